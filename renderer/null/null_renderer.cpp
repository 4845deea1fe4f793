// NullRenderer: every renderer operation kept in memory and counted.
//
// Sections:
//   [objects]   the null back end's textures, vertex objects, frame buffers and programs
//   [set-up]    window, frame and state
//   [textures]
//   [vertices]
//   [targets]   frame buffers
//   [shaders]   declaration scan standing in for compile and link
//   [drawing]   pipeline, constants, draws
#include "null_renderer.h"

#include "common/source/base/error_report.h"
#include "renderer/builtin_shader_texts.h"
#include "renderer/renderer_checks.h"

#include <cctype>
#include <cstring>

namespace Orv
{

//-----------------------------------------------------------------------------
// [objects]
//-----------------------------------------------------------------------------

namespace
{

struct NullTexture : RendererTexture
{
    // Taken from m_iNextName, the counter that programs also draw from; OverrideImage overwrites
    // it with the caller's external name instead.
    uint32_t name = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t format = kImageRGBA;
    // PrepareTexture stores 3 when mipmaps are generated, CreateDepthImage2D forces bit 16, and
    // SetImageSampleSettings rewrites only the low two bits.
    uint32_t flags = 0; // bit 0 has mipmaps, bit 1 generates them, bit 16 depth
    bool repeatU = false;
    bool repeatV = false;
    bool magLinear = true;
    bool minLinear = true;
    // Left empty for depth textures and overridden textures, so GetImageData returns 0 for them.
    PixelBuffer pixels; // level 0
};

// Vertex and index data kept as raw byte copies; the vertex size in bytes turns counts into byte
// offsets.
struct NullVertices : RendererVertices
{
    uint32_t vertexSize = 0;
    uint32_t vertexCount = 0;
    // When nonzero, DrawVertices limits a draw by this count instead of vertexCount.
    uint32_t indexCount = 0;
    // Selects 4 or 2 bytes per stored index, both when storing indices and when updating a range.
    bool indices32 = false;
    std::vector<uint8_t> vertexData;
    std::vector<uint8_t> indexData;
};

// Attachments are plain pointers to textures the caller created; deleting the frame buffer leaves
// them alive.
struct NullFrameBuffer : RendererFrameBuffer
{
    NullTexture* color = nullptr;
    NullTexture* depth = nullptr;
};

// Per-program record. A uniform's location is its index in these three parallel vectors, in the
// order BuildProgram lists the uniforms.
struct NullProgram : ShaderProgramData
{
    // Compared with m_iCurrentProgram so that only real program switches are counted and
    // invalidate the attribute setup.
    uint32_t program = 0;
    std::vector<std::string> locationNames; // uniform names by location, brackets removed
    // Incremented by Binder::UploadUniform and read back through GetUniformUploads.
    std::vector<uint32_t> uploads;          // by location
    // Holds the floats of the latest upload only; each upload replaces the previous contents.
    std::vector<std::vector<float>> values; // by location
};

// Unchecked downcasts: every handle passed in must have been made by this back end.
NullTexture* AsTexture(RendererTexture* texture) { return static_cast<NullTexture*>(texture); }
const NullTexture* AsTexture(const RendererTexture* texture) { return static_cast<const NullTexture*>(texture); }
NullVertices* AsVertices(RendererVertices* vertices) { return static_cast<NullVertices*>(vertices); }
// Gives null both for a null shader and for a shader with no programData, which is the state
// before a successful build or after DeleteShader.
NullProgram* AsProgram(OrvShader* shader)
{
    return shader ? static_cast<NullProgram*>(shader->programData.get()) : nullptr;
}
const NullProgram* AsProgram(const OrvShader* shader)
{
    return shader ? static_cast<const NullProgram*>(shader->programData.get()) : nullptr;
}

// Source colour factors, and any factor ordered after kBlendSrcAlphaSaturate, become kBlendOne;
// every other factor passes through unchanged.
uint32_t GL2BlendSource(uint32_t factor)
{
    return (factor == kBlendSrcColor || factor == kBlendOneMinusSrcColor || factor > kBlendSrcAlphaSaturate)
               ? static_cast<uint32_t>(kBlendOne)
               : factor;
}
// Any destination factor ordered after kBlendOneMinusSrcColor becomes kBlendZero.
uint32_t GL2BlendDestination(uint32_t factor)
{
    return factor > kBlendOneMinusSrcColor ? static_cast<uint32_t>(kBlendZero) : factor;
}

//-- The declaration scan -----------------------------------------------------

struct Declaration
{
    std::string name; // "name[0]" for arrays, as a linker reports them
    // One of the codes from TypeCode, shared by every declarator in the same list.
    uint8_t type;
};

// Only an exact, case-sensitive match counts, so a type such as ivec2 or bool yields
// kActiveUnsupported.
uint8_t TypeCode(const std::string& type)
{
    static const struct
    {
        const char* name;
        uint8_t code;
    } kTypes[] = {{"float", kConstantFloat}, {"vec2", kConstantVec2},         {"vec3", kConstantVec3},
                  {"vec4", kConstantVec4},   {"mat2", kConstantMat2},         {"mat3", kConstantMat3},
                  {"mat4", kConstantMat4},   {"sampler2D", kActiveSampler2D}, {"samplerCube", kActiveSamplerCube}};
    for (const auto& known : kTypes)
        if (type == known.name) return known.code;
    return kActiveUnsupported;
}

// Splits text into runs of letters, digits and underscores, plus one token for each other
// non-space character. For example, "uniform mat4 uMVP[2];" gives uniform, mat4, uMVP, [, 2, ], ;
// and "2.0" gives 2, ., 0.
std::vector<std::string> Tokenize(const char* text)
{
    std::vector<std::string> tokens;
    for (const char* p = text; *p;)
    {
        // Converting to unsigned char keeps isspace and isalnum defined for bytes above 127.
        unsigned char c = static_cast<unsigned char>(*p);
        if (isspace(c))
        {
            p++;
        }
        else if (isalnum(c) || c == '_')
        {
            const char* start = p;
            while (isalnum(static_cast<unsigned char>(*p)) || *p == '_') p++;
            tokens.emplace_back(start, p);
        }
        else
        {
            tokens.emplace_back(1, *p);
            p++;
        }
    }
    return tokens;
}

// Every declaration that starts with the keyword, each declarator of a list on its own.
std::vector<Declaration> ScanDeclarations(const char* text, const char* keyword)
{
    std::vector<Declaration> found;
    std::vector<std::string> tokens = Tokenize(text);
    for (size_t i = 0; i < tokens.size(); i++)
    {
        if (tokens[i] != keyword) continue;
        // The keyword is matched only as a whole token, so an identifier that merely contains it
        // is not a declaration.
        size_t at = i + 1;
        while (at < tokens.size() && (tokens[at] == "lowp" || tokens[at] == "mediump" || tokens[at] == "highp")) at++;
        // A keyword at the very end of the text has no type after it, so scanning stops.
        if (at >= tokens.size()) break;
        uint8_t type = TypeCode(tokens[at++]);
        while (at < tokens.size())
        {
            // The first token after the type (or after a comma) is taken as the declarator name
            // without checking that it is an identifier.
            Declaration declaration{tokens[at++], type};
            // An array needs the three tokens "[", size and "]". The size is dropped, so
            // "uBones[4]" is recorded as "uBones[0]".
            if (at + 2 < tokens.size() && tokens[at] == "[")
            {
                declaration.name += "[0]";
                at += 3;
            }
            found.push_back(declaration);
            // Any token other than a comma, normally ";", ends the list.
            if (at >= tokens.size() || tokens[at] != ",") break;
            at++;
        }
        // The loop's i++ then steps past the terminator, and the scan goes on after this
        // declaration.
        i = at;
    }
    return found;
}

// Gives "uBones" for "uBones[0]"; a name without a bracket finds npos and is returned whole.
std::string WithoutBrackets(const std::string& name) { return name.substr(0, name.find('[')); }

} // namespace

// The initial size is only a fallback for SetupWindow when it is given a zero dimension.
NullRenderer::NullRenderer(uint32_t width, uint32_t height) : m_iInitialWidth(width), m_iInitialHeight(height) {}

NullRenderer::~NullRenderer() = default;

// Linear search by the bracket-free name. A shader that is not built, or a name it lacks, gives 0
// instead of an error.
uint32_t NullRenderer::GetUniformUploads(const OrvShader* shader, const char* name) const
{
    const NullProgram* program = AsProgram(shader);
    if (!program) return 0;
    for (size_t i = 0; i < program->locationNames.size(); i++)
        if (program->locationNames[i] == name) return program->uploads[i];
    return 0;
}

// Gives the floats of the latest upload, or an empty vector when the shader is not built or has no
// such uniform.
std::vector<float> NullRenderer::GetUniformValues(const OrvShader* shader, const char* name) const
{
    const NullProgram* program = AsProgram(shader);
    if (!program) return {};
    for (size_t i = 0; i < program->locationNames.size(); i++)
        if (program->locationNames[i] == name) return program->values[i];
    return {};
}

// These getters accept null and then give zero or false, so a test can query a handle that was
// never created.
uint32_t NullRenderer::GetTextureWidth(const RendererTexture* texture) const
{
    return texture ? AsTexture(texture)->width : 0;
}
uint32_t NullRenderer::GetTextureFlags(const RendererTexture* texture) const
{
    return texture ? AsTexture(texture)->flags : 0;
}
bool NullRenderer::GetTextureRepeatU(const RendererTexture* texture) const
{
    return texture && AsTexture(texture)->repeatU;
}
bool NullRenderer::GetTextureRepeatV(const RendererTexture* texture) const
{
    return texture && AsTexture(texture)->repeatV;
}
// The pointer refers to the object's own vector; it becomes invalid when SetVertices reallocates
// the data or DeleteVertices frees the object.
const std::vector<uint8_t>* NullRenderer::GetVertexData(const RendererVertices* vertices) const
{
    return vertices ? &static_cast<const NullVertices*>(vertices)->vertexData : nullptr;
}

//-----------------------------------------------------------------------------
// [set-up]
//-----------------------------------------------------------------------------

int NullRenderer::Init()
{
    SetOpenGL2Capabilities();
    return 0;
}

int NullRenderer::SetupWindow(void*, void*, uint32_t width, uint32_t height)
{
    // Without a window there is no client size to take; keep the size the test asked for.
    m_Caps.surfaceWidth = width ? width : m_iInitialWidth;
    m_Caps.surfaceHeight = height ? height : m_iInitialHeight;
    return 0;
}

// Unlike SetupWindow, a zero size is stored as given, with no fallback to the initial size.
int NullRenderer::ResizeWindow(void*, void*, uint32_t width, uint32_t height)
{
    m_Caps.surfaceWidth = width;
    m_Caps.surfaceHeight = height;
    return 0;
}

int NullRenderer::Setup()
{
    // Limits of a modest OpenGL 2 card, so code that sizes things by them has numbers to use.
    m_Caps.maxTextureSize = 4096;
    m_Caps.maxVertexUniformVectors = 256;
    m_Caps.maxFragmentUniformVectors = 256;
    m_Caps.maxVaryingFloats = 32;
    return 0;
}

int NullRenderer::Present()
{
    // No frame exists; each call only advances the present counter.
    m_Counters.presents++;
    return 0;
}

// Forgets all cached bindings so the next bind of each kind counts again and the next draw sets up
// attributes again. The frame buffer binding, the scissor and the blend state are left as they
// are.
void NullRenderer::ResetStateCache()
{
    m_iCurrentProgram = 0;
    m_bAttributesValid = false;
    for (RendererTexture*& texture : m_Bound.textures) texture = nullptr;
    m_Bound.shader = nullptr;
    m_Bound.layout = nullptr;
    m_Bound.vertices = nullptr;
}

void NullRenderer::SetVSync(int interval)
{
    m_Counters.vsyncCalls++;
    m_Counters.lastVSync = interval;
}

// BindPipeline uses this rectangle whenever a render state has no scissor of its own; an all-zero
// rectangle means no scissor.
void NullRenderer::SetGlobalScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    m_Bound.globalScissor[0] = x;
    m_Bound.globalScissor[1] = y;
    m_Bound.globalScissor[2] = width;
    m_Bound.globalScissor[3] = height;
}

void NullRenderer::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    m_Bound.viewport[0] = x;
    m_Bound.viewport[1] = y;
    m_Bound.viewport[2] = width;
    m_Bound.viewport[3] = height;
}

// Clearing turns the scissor off; the next BindPipeline turns it on again when its rectangle is
// nonzero.
void NullRenderer::ClearRenderTarget(float red, float green, float blue, float alpha)
{
    m_Bound.scissorOn = false;
    m_Counters.clears++;
    m_Counters.lastClear[0] = red;
    m_Counters.lastClear[1] = green;
    m_Counters.lastClear[2] = blue;
    m_Counters.lastClear[3] = alpha;
}

void NullRenderer::ClearDepthBuffer()
{
    m_Bound.scissorOn = false;
    m_Counters.depthClears++;
}

void NullRenderer::GetScreenPixels(uint8_t** pixels, uint32_t, uint32_t, uint32_t width, uint32_t height)
{
    // With a null output pointer nothing is allocated or written.
    if (!pixels) return;
    // No picture exists; the caller still gets a buffer of the size it asked for.
    size_t bytes = static_cast<size_t>(width) * height * 4;
    *pixels = new uint8_t[bytes ? bytes : 1]();
}

//-----------------------------------------------------------------------------
// [textures]
//-----------------------------------------------------------------------------

void NullRenderer::BindTexture(uint32_t unit, RendererTexture* texture)
{
    // An out-of-range unit is ignored, and binding the texture a unit already holds is not
    // counted, just as a state cache would skip it.
    if (unit >= kMaxTextureUnits || m_Bound.textures[unit] == texture) return;
    m_Bound.textures[unit] = texture;
    m_Counters.textureBinds++;
}

bool NullRenderer::IsImageFormatSupported(uint32_t format)
{
    return format == kImageAlpha || format == kImageRGBA || format == kImageDepth16 || format == kImageDepth24;
}

// Shared first half of CreateImage2D and AdoptImage2D: creates a texture when *handle is null,
// otherwise resets the existing one in place.
RendererTexture* NullRenderer::PrepareTexture(uint32_t format, uint32_t width, uint32_t height, uint32_t textureFlags,
                                              RendererTexture** handle)
{
    if (!handle) return nullptr;
    // A format that fails the shared check creates nothing and leaves *handle untouched.
    if (!CheckImageFormat(format)) return nullptr;
    if (!*handle)
    {
        auto* created = new NullTexture;
        created->name = m_iNextName++;
        *handle = created;
    }
    NullTexture* texture = AsTexture(*handle);
    texture->width = width;
    texture->height = height;
    // Any accepted format other than alpha is stored as RGBA, which decides the byte size and the
    // bytes per texel used later.
    texture->format = format == kImageAlpha ? kImageAlpha : kImageRGBA;
    // Generated mipmaps set both low bits; otherwise only the caller's kMipmaps bit is kept.
    texture->flags = (textureFlags & TextureFlags::kGenerateMipmaps) ? 3u : (textureFlags & TextureFlags::kMipmaps);
    // Both axes follow kRepeatU alone.
    texture->repeatU = texture->repeatV = (textureFlags & TextureFlags::kRepeatU) != 0;
    texture->magLinear = !(textureFlags & TextureFlags::kMagNearest);
    texture->minLinear = !(textureFlags & TextureFlags::kMinNearest);
    return texture;
}

int NullRenderer::CreateImage2D(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels,
                                uint32_t textureFlags, RendererTexture** handle)
{
    NullTexture* texture = AsTexture(PrepareTexture(format, width, height, textureFlags, handle));
    if (!texture) return kRendererNullHandle;
    // The byte count comes from the stored format, not the requested one, so it matches the
    // one-byte-or-four-byte layout that UpdateSubImage2D assumes.
    const size_t bytes = ImageByteCount(texture->format, width, height);
    if (pixels)
    {
        texture->pixels.resize(bytes);
        memcpy(texture->pixels.data(), pixels, bytes);
        m_Counters.textureUploads++;
    }
    else
    {
        // Without source pixels the storage is zero-filled and no upload is counted.
        texture->pixels.assign(bytes, 0);
    }
    // Leaves the texture on unit 0; this counts a bind unless unit 0 already held it.
    BindTexture(0, texture);
    return kRendererOk;
}

// Takes the caller's buffer by swapping instead of copying. A buffer too small for the size is
// rejected before any texture is created or changed.
int NullRenderer::AdoptImage2D(uint32_t format, uint32_t width, uint32_t height, PixelBuffer& pixels,
                               uint32_t textureFlags, RendererTexture** handle)
{
    const uint32_t known = format == kImageAlpha ? kImageAlpha : kImageRGBA;
    if (pixels.size() < ImageByteCount(known, width, height)) return kRendererNullHandle;
    NullTexture* texture = AsTexture(PrepareTexture(format, width, height, textureFlags, handle));
    if (!texture) return kRendererNullHandle;
    // Trims or grows the buffer to the exact byte count for the stored format.
    pixels.resize(ImageByteCount(texture->format, width, height));
    // After the swap, the caller's buffer holds the texture's previous pixels.
    texture->pixels.swap(pixels);
    // When those previous pixels had no storage, the caller gets the spare buffer instead, which
    // DeleteImage fills with freed storage.
    if (pixels.capacity() == 0) pixels.swap(m_SparePixels);
    m_Counters.textureUploads++;
    BindTexture(0, texture);
    return kRendererOk;
}

// Unit 0 is bound before any check. The upload is counted even when nothing is copied, because of
// a level above 0 or a rectangle outside the texture.
int NullRenderer::UpdateSubImage2D(RendererTexture* handle, uint32_t mipLevel, uint32_t x, uint32_t y, uint32_t width,
                                   uint32_t height, const uint8_t* pixels)
{
    if (!handle || !pixels) return kRendererNullHandle;
    NullTexture* texture = AsTexture(handle);
    BindTexture(0, texture);
    // Bit 0 of the flags says whether the texture has mipmaps, which decides which levels pass.
    int result = CheckMipLevel(mipLevel, (texture->flags & 1u) != 0);
    if (result != kRendererOk) return result;
    m_Counters.textureUploads++;
    // The sums are taken in 64 bits so that a huge x plus width cannot wrap around and pass the
    // bounds test.
    if (mipLevel != 0 || static_cast<uint64_t>(x) + width > texture->width ||
        static_cast<uint64_t>(y) + height > texture->height)
        return kRendererOk; // a real API rejects the rectangle itself; levels above 0 are not kept
    uint32_t bpp = texture->format == kImageAlpha ? 1 : 4;
    // Copies one row at a time into the level-0 storage. For a 4x4 RGBA texture with x=1, y=2 and
    // width 2, row 0 goes to byte (2*4+1)*4 = 36 and 8 bytes are copied.
    for (uint32_t row = 0; row < height; row++)
        memcpy(&texture->pixels[(static_cast<size_t>(y + row) * texture->width + x) * bpp],
               pixels + static_cast<size_t>(row) * width * bpp, static_cast<size_t>(width) * bpp);
    return kRendererOk;
}

// Depth textures keep the requested format as given and have no pixel storage. Repeat and filter
// settings of a reused texture stay as they were.
int NullRenderer::CreateDepthImage2D(uint32_t format, uint32_t width, uint32_t height, uint32_t textureFlags,
                                     RendererTexture** handle)
{
    if (!handle) return kRendererNullHandle;
    if (!CheckImageFormat(format)) return kRendererNullHandle;
    if (!*handle)
    {
        auto* created = new NullTexture;
        created->name = m_iNextName++;
        *handle = created;
    }
    NullTexture* texture = AsTexture(*handle);
    texture->width = width;
    texture->height = height;
    texture->format = format;
    // Drops the mipmap bits 0 and 1 and bits 6 and 7 of the caller's flags, then sets the depth
    // bit 16.
    texture->flags = (textureFlags & ~(0x01u | 0x02u | 0x40u | 0x80u)) | 0x10000u;
    texture->pixels.clear();
    return kRendererOk;
}

int NullRenderer::DeleteImage(RendererTexture* handle, int)
{
    if (!handle) return kRendererNullHandle;
    // Every unit holding the texture is cleared directly, without counting binds.
    for (RendererTexture*& bound : m_Bound.textures)
        if (bound == handle) bound = nullptr;
    NullTexture* texture = AsTexture(handle);
    // The larger storage of the two is kept as the spare, so AdoptImage2D can hand back a buffer
    // that already has capacity.
    if (texture->pixels.capacity() > m_SparePixels.capacity()) m_SparePixels.swap(texture->pixels);
    delete texture;
    return kRendererOk;
}

// Only the low two flag bits are rewritten, so the depth bit 16 of a depth texture survives.
// Either mipmap flag sets bit 0.
int NullRenderer::SetImageSampleSettings(RendererTexture* handle, uint32_t textureFlags)
{
    if (!handle) return kRendererNullHandle;
    NullTexture* texture = AsTexture(handle);
    texture->flags &= ~3u;
    if (textureFlags & (TextureFlags::kMipmaps | TextureFlags::kGenerateMipmaps)) texture->flags |= 1u;
    if (textureFlags & TextureFlags::kGenerateMipmaps) texture->flags |= 2u;
    texture->repeatU = texture->repeatV = (textureFlags & TextureFlags::kRepeatU) != 0;
    texture->magLinear = !(textureFlags & TextureFlags::kMagNearest);
    texture->minLinear = !(textureFlags & TextureFlags::kMinNearest);
    return kRendererOk;
}

void NullRenderer::SetImageMagFilter(RendererTexture* handle, uint32_t linear)
{
    if (handle) AsTexture(handle)->magLinear = linear != 0;
}

// The mag filter is set as well, to the same value as the min filter.
void NullRenderer::SetImageMinFilter(RendererTexture* handle, uint32_t linear)
{
    if (!handle) return;
    AsTexture(handle)->minLinear = linear != 0;
    AsTexture(handle)->magLinear = linear != 0;
}

void NullRenderer::SetImageWrapU(RendererTexture* handle, uint32_t repeat)
{
    // When the shared check refuses repeat for this width, the call is ignored and the current
    // mode stays.
    if (!handle || !CheckRepeatAllowed(repeat, AsTexture(handle)->width)) return;
    AsTexture(handle)->repeatU = repeat != 0;
}

void NullRenderer::SetImageWrapV(RendererTexture* handle, uint32_t repeat)
{
    if (!handle || !CheckRepeatAllowed(repeat, AsTexture(handle)->height)) return;
    AsTexture(handle)->repeatV = repeat != 0;
}

// Returns the byte count together with a new[] copy that the caller must free. It returns 0,
// leaving *pixels untouched, when the texture keeps no pixels.
uint32_t NullRenderer::GetImageData(RendererTexture** handle, uint8_t** pixels)
{
    if (!handle || !*handle || !pixels) return 0;
    NullTexture* texture = AsTexture(*handle);
    if (texture->pixels.empty()) return 0;
    *pixels = new uint8_t[texture->pixels.size()];
    memcpy(*pixels, texture->pixels.data(), texture->pixels.size());
    return static_cast<uint32_t>(texture->pixels.size());
}

uint32_t NullRenderer::GetImageInternalHandle(RendererTexture* handle) { return handle ? AsTexture(handle)->name : 0; }

// Goes through BindTexture, so each unit that held a texture counts one bind and empty units count
// none.
void NullRenderer::ClearImageBindings()
{
    for (uint32_t unit = 0; unit < kMaxTextureUnits; unit++) BindTexture(unit, nullptr);
}

// Wraps a texture named from outside. A newly made texture takes no name from m_iNextName, and no
// pixels are kept, so GetImageData returns 0 for it.
void NullRenderer::OverrideImage(uint32_t width, uint32_t height, uint32_t format, uint32_t externalName,
                                 RendererTexture** handle)
{
    if (!handle) return;
    if (!*handle) *handle = new NullTexture;
    NullTexture* texture = AsTexture(*handle);
    texture->name = externalName;
    texture->width = width;
    texture->height = height;
    texture->format = format == kExternalAlpha ? kImageAlpha : kImageRGBA;
    texture->flags = 0;
    texture->pixels.clear();
}

//-----------------------------------------------------------------------------
// [vertices]
//-----------------------------------------------------------------------------

int NullRenderer::CreateVertices(uint32_t vertexSize, RendererVertices** handle)
{
    // Only the vertex size is recorded; the data arrives through SetVertices. An existing object
    // keeps its data while its size changes.
    if (!handle) return kRendererNullHandle;
    if (!*handle) *handle = new NullVertices;
    AsVertices(*handle)->vertexSize = vertexSize;
    return kRendererOk;
}

// Rewrites a range inside the existing data without changing vertexCount. The range is checked
// against the count set by the latest SetVertices.
int NullRenderer::UpdateVertices(RendererVertices* handle, const void* data, uint32_t first, uint32_t count)
{
    if (!handle || !data) return kRendererNullHandle;
    NullVertices* vertices = AsVertices(handle);
    int result = CheckVertexRange(first, count, vertices->vertexCount);
    if (result != kRendererOk) return result;
    memcpy(vertices->vertexData.data() + static_cast<size_t>(first) * vertices->vertexSize, data,
           static_cast<size_t>(count) * vertices->vertexSize);
    m_Counters.vertexUploads++;
    return kRendererOk;
}

int NullRenderer::UpdateIndices(RendererVertices* handle, const void* data, uint32_t first, uint32_t count)
{
    if (!handle || !data) return kRendererNullHandle;
    NullVertices* vertices = AsVertices(handle);
    // The index range is checked against the count from the latest SetIndices or SetIndicesInt.
    int result = CheckIndexRange(first, count, vertices->indexCount);
    if (result != kRendererOk) return result;
    size_t width = vertices->indices32 ? 4 : 2;
    // The offset and length are in bytes at the object's current index width, chosen by the latest
    // SetIndices or SetIndicesInt call.
    memcpy(vertices->indexData.data() + first * width, data, count * width);
    m_Counters.indexUploads++;
    return kRendererOk;
}

// Replaces all vertex data and the vertex count, and also makes the object the bound one.
int NullRenderer::SetVertices(RendererVertices* handle, const void* data, uint32_t count)
{
    if (!handle || !data) return kRendererNullHandle;
    NullVertices* vertices = AsVertices(handle);
    vertices->vertexCount = count;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    vertices->vertexData.assign(bytes, bytes + static_cast<size_t>(count) * vertices->vertexSize);
    // A different object marks the attribute setup stale, so the next draw counts one more
    // attribute setup.
    if (m_Bound.vertices != handle)
    {
        m_Bound.vertices = handle;
        m_bAttributesValid = false;
    }
    m_Counters.vertexUploads++;
    return kRendererOk;
}

namespace
{
// Both index widths are kept as raw bytes; the draw reads them back by the object's width.
int StoreIndices(NullVertices* vertices, const void* indices, uint32_t count, bool wide)
{
    // Replaces the whole index set; a zero count leaves indexCount at 0, so draws fall back to
    // counting vertices.
    vertices->indexCount = count;
    vertices->indices32 = wide;
    const uint8_t* bytes = static_cast<const uint8_t*>(indices);
    vertices->indexData.assign(bytes, bytes + static_cast<size_t>(count) * (wide ? 4 : 2));
    return kRendererOk;
}
} // namespace

int NullRenderer::SetIndices(RendererVertices* handle, const uint16_t* indices, uint32_t count)
{
    if (!handle || !indices) return kRendererNullHandle;
    m_Counters.indexUploads++;
    return StoreIndices(AsVertices(handle), indices, count, false);
}

int NullRenderer::SetIndicesInt(RendererVertices* handle, const uint32_t* indices, uint32_t count)
{
    if (!handle || !indices) return kRendererNullHandle;
    m_Counters.indexUploads++;
    return StoreIndices(AsVertices(handle), indices, count, true);
}

int NullRenderer::DeleteVertices(RendererVertices* handle)
{
    if (!handle) return kRendererNullHandle;
    // Unbinding first keeps m_Bound.vertices from pointing at freed memory, and the next draw sets
    // up attributes again.
    if (m_Bound.vertices == handle)
    {
        m_Bound.vertices = nullptr;
        m_bAttributesValid = false;
    }
    delete AsVertices(handle);
    return kRendererOk;
}

//-----------------------------------------------------------------------------
// [targets]
//-----------------------------------------------------------------------------

int NullRenderer::CreateFrameBuffer(RendererTexture* color, RendererTexture* depth, int forceDepth,
                                    RendererFrameBuffer** handle)
{
    // An existing frame buffer behind the handle is deleted, and unbound if bound, before a new
    // one takes its place.
    if (!handle) return kRendererNullHandle;
    if (*handle) DeleteFrameBuffer(*handle);
    auto* frameBuffer = new NullFrameBuffer;
    frameBuffer->color = AsTexture(color);
    frameBuffer->depth = AsTexture(depth);
    *handle = frameBuffer;
    // forceDepth counts only together with a colour texture and creates no depth texture. With
    // neither texture, the error is logged and returned.
    bool hasDepth = depth || (forceDepth && color);
    if (!color && !hasDepth)
    {
        LogMessage("Error", __FILE__, __LINE__, "%s", "GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT");
        LogMessage("Error", __FILE__, __LINE__, "CreateFrameBuffer error: %d", kRendererFrameBufferIncomplete);
        return kRendererFrameBufferIncomplete;
    }
    return kRendererOk;
}

// Clears the binding if it points here; attached textures are not deleted.
void NullRenderer::DeleteFrameBuffer(RendererFrameBuffer* frameBuffer)
{
    if (!frameBuffer) return;
    if (m_Bound.frameBuffer == frameBuffer) m_Bound.frameBuffer = nullptr;
    delete static_cast<NullFrameBuffer*>(frameBuffer);
}

// Only a change of binding is counted; rebinding the same frame buffer, or null again, costs
// nothing.
int NullRenderer::BindFrameBuffer(void*, RendererFrameBuffer* frameBuffer)
{
    if (m_Bound.frameBuffer == frameBuffer) return kRendererOk;
    m_Bound.frameBuffer = frameBuffer;
    m_Counters.frameBufferBinds++;
    return kRendererOk;
}

//-----------------------------------------------------------------------------
// [shaders]
//-----------------------------------------------------------------------------

const char* NullRenderer::GetQuadVertexShaderSource() { return kQuadVertex; }
const char* NullRenderer::GetSpriteVertexShaderSource() { return kSpriteVertex; }

// Scans the shader texts in place of compiling and linking. Attribute locations follow their
// declaration order. Uniforms list the vertex text's declarations first, then pixel-only ones. For
// example, vertex "uniform mat4 uMVP;" with pixel "uniform mat4 uMVP; uniform sampler2D tex;"
// gives uMVP location 0 and tex location 1.
bool NullRenderer::BuildProgram(OrvShader& shader)
{
    auto program = std::make_unique<NullProgram>();
    program->program = m_iNextName++;

    std::vector<Declaration> attributes = ScanDeclarations(shader.vertexText.GetStr(), "attribute");
    std::vector<ActiveVariable> activeAttributes;
    // ActiveVariable names point into the Declaration strings, so attributes and uniforms must
    // stay alive and unmodified until the inspections below return.
    for (size_t i = 0; i < attributes.size(); i++)
        activeAttributes.push_back({attributes[i].name.c_str(), static_cast<uint32_t>(attributes[i].name.size()),
                                    static_cast<int32_t>(i), attributes[i].type});

    // A uniform both stages declare is one uniform of the program.
    std::vector<Declaration> uniforms = ScanDeclarations(shader.vertexText.GetStr(), "uniform");
    for (Declaration& declaration : ScanDeclarations(shader.pixelText.GetStr(), "uniform"))
    {
        bool seen = false;
        // Duplicates are matched by full name, including any "[0]" suffix.
        for (const Declaration& other : uniforms) seen = seen || other.name == declaration.name;
        if (!seen) uniforms.push_back(declaration);
    }
    std::vector<ActiveVariable> activeUniforms;
    for (size_t i = 0; i < uniforms.size(); i++)
    {
        activeUniforms.push_back({uniforms[i].name.c_str(), static_cast<uint32_t>(uniforms[i].name.size()),
                                  static_cast<int32_t>(i), uniforms[i].type});
        program->locationNames.push_back(WithoutBrackets(uniforms[i].name));
    }
    // Every location starts with no uploads and no values.
    program->uploads.assign(uniforms.size(), 0);
    program->values.assign(uniforms.size(), {});

    // The valid flag is set before the inspections run. A false from either one discards the new
    // program and leaves programData as it was.
    shader.flags |= ShaderFlags::kValid;
    if (!InspectShaderAttributes(shader, activeAttributes, 0)) return false;
    if (!InspectShaderUniforms(shader, *program, activeUniforms, 0)) return false;
    // programData is replaced only after both inspections succeed.
    shader.programData = std::move(program);
    return true;
}

OrvShader* NullRenderer::BuildBuiltIn(OrvShader* shader, const char* name, const char* vertexText,
                                      const char* pixelText)
{
    // When shader is null, PrepareBuiltinShader makes a new object, and only that object is
    // deleted on failure; a caller's shader survives.
    OrvShader* built = PrepareBuiltinShader(shader, name, vertexText, pixelText);
    if (BuildProgram(*built)) return built;
    if (!shader) delete built;
    return nullptr;
}

OrvShader* NullRenderer::BuildColorShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default Color Shader", kColorVertex, kColorPixel);
}
OrvShader* NullRenderer::BuildTexColorShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default TexColor Shader", kTexColorVertex, kTexColorPixel);
}
OrvShader* NullRenderer::BuildFontShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default Font Shader", kFontVertex, kFontPixel);
}
OrvShader* NullRenderer::Build3DParticlesTexShader(OrvShader* shader)
{
    // The temporary string lives until the end of this full expression, so its text stays valid
    // for the whole BuildBuiltIn call.
    return BuildBuiltIn(shader, "Default 3D Particles Tex Shader", ShaderTextThroughCamera(kTexColorVertex).c_str(),
                        kTexColorPixel);
}
OrvShader* NullRenderer::Build3DParticlesColorShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default 3D Particles Color Shader", ShaderTextThroughCamera(kColorVertex).c_str(),
                        kColorPixel);
}
OrvShader* NullRenderer::BuildQuadShader(OrvShader* shader)
{
    return BuildBuiltIn(shader, "Default Quad Shader", kQuadVertex, kQuadPixel);
}

OrvShader* NullRenderer::LoadShader(OrvShader* shader, const char* vertexSource, const char* pixelSource,
                                    const char* vertexName, const char* pixelName)
{
    OrvShader* loaded = PrepareLoadedShader(shader, vertexSource, pixelSource, vertexName, pixelName);
    if (!loaded) return nullptr;
    // Template shaders are returned as loaded, without a program being built.
    if (loaded->IsTemplate()) return loaded;
    if (BuildProgram(*loaded)) return loaded;
    if (!shader) delete loaded;
    return nullptr;
}

OrvShader* NullRenderer::LoadShaderSPIRV(OrvShader*, const uint32_t*, uint32_t)
{
    ReportSpirvUnsupported();
    return nullptr;
}

void NullRenderer::ReloadShader(OrvShader* shader)
{
    // Drops the current program and rebuilds it from the texts the shader holds. On failure the
    // shader is left without a program, so later binds report kRendererNoProgram.
    if (!shader || shader->IsTemplate()) return;
    DeleteShader(shader);
    if (BuildProgram(*shader)) shader->flags |= ShaderFlags::kAssignSamplers;
}

void NullRenderer::DeleteShader(OrvShader* shader)
{
    if (!shader) return;
    NullProgram* program = AsProgram(shader);
    // Clearing the current program makes the next bind of any program count as a change.
    if (program && program->program == m_iCurrentProgram) m_iCurrentProgram = 0;
    if (m_Bound.shader == shader) m_Bound.shader = nullptr;
    shader->programData.reset();
}

void NullRenderer::SetShaderConstantSlot(OrvShader* shader, uint32_t uniform, OrvShaderConstantValue* constant)
{
    // A shader without a program ignores the request.
    if (shader && shader->programData) SetUniformSlot(*shader->programData, uniform, constant);
}

//-----------------------------------------------------------------------------
// [drawing]
//-----------------------------------------------------------------------------

class NullRenderer::Binder : public ShaderBindingTarget
{
public:
    // Adapter through which the shared binding code reaches this renderer's texture binds and
    // per-location upload records.
    Binder(NullRenderer& renderer, NullProgram& program) : m_Renderer(renderer), m_Program(program) {}
    void BindUnitTexture(uint32_t unit, RendererTexture* texture) override { m_Renderer.BindTexture(unit, texture); }
    // Every upload is counted globally, even one whose location lies outside this program's table,
    // which is then not recorded per location.
    void UploadUniform(const UniformEntry& entry, const OrvShaderConstantValue& constant) override
    {
        m_Renderer.m_Counters.uniformUploads++;
        if (entry.location < 0 || static_cast<size_t>(entry.location) >= m_Program.uploads.size()) return;
        m_Program.uploads[entry.location]++;
        const float* values = constant.GetValues();
        // Stores components times upload count floats, so an array upload keeps every element in
        // one vector.
        m_Program.values[entry.location].assign(values, values + constant.GetComponents() * constant.GetUploadCount());
    }
    // Sampler units have no state to record here.
    void SetSamplerUnit(int32_t, uint32_t) override {}

private:
    NullRenderer& m_Renderer;
    NullProgram& m_Program;
};

int NullRenderer::BindShaderConstants(void*, OrvShader* shader, ShaderConstantList objectConstants,
                                      ShaderConstantList drawConstants, std::span<const TextureBinding> textures,
                                      RendererConstantBindings**)
{
    if (!shader) return kRendererNullHandle;
    NullProgram* program = AsProgram(shader);
    if (!program) return kRendererNoProgram;
    // A program switch invalidates the attribute setup, as glUseProgram does for attribute
    // locations.
    if (program->program != m_iCurrentProgram)
    {
        m_iCurrentProgram = program->program;
        m_bAttributesValid = false;
        m_Counters.programChanges++;
    }
    m_Counters.constantBindings++;
    Binder binder(*this, *program);
    // Constants and textures go through the shared code; each upload and texture bind comes back
    // through the Binder.
    BindShaderConstantsCommon(*shader, *program, objectConstants, drawConstants, textures, binder);
    return kRendererOk;
}

int NullRenderer::BindShaderConstantUpdates() { return ReportConstantUpdatesUnused(); }

int NullRenderer::BindPipeline(RendererPipeline**, OrvShader* shader, const RenderState* state,
                               const VertexLayout* layout, void*)
{
    if (!shader || !state) return kRendererNullHandle;
    NullProgram* program = AsProgram(shader);
    // Clearing the bound shader makes the next draw fail CheckDrawBindings instead of drawing with
    // a stale program.
    if (!program)
    {
        m_Bound.shader = nullptr;
        return kRendererNoProgram;
    }
    m_Counters.pipelineBinds++;
    if (program->program != m_iCurrentProgram)
    {
        m_iCurrentProgram = program->program;
        m_bAttributesValid = false;
        m_Counters.programChanges++;
    }

    // A state's own scissor replaces the global one. An all-zero result turns the scissor off, and
    // m_Bound.scissor then keeps its previous rectangle.
    uint16_t rectangle[4] = {m_Bound.globalScissor[0], m_Bound.globalScissor[1], m_Bound.globalScissor[2],
                             m_Bound.globalScissor[3]};
    if (state->Has(StateBits::kOwnScissor))
    {
        rectangle[0] = state->scissorX;
        rectangle[1] = state->scissorY;
        rectangle[2] = state->scissorWidth;
        rectangle[3] = state->scissorHeight;
    }
    m_Bound.scissorOn = rectangle[0] || rectangle[1] || rectangle[2] || rectangle[3];
    if (m_Bound.scissorOn) memcpy(m_Bound.scissor, rectangle, sizeof(rectangle));

    // Blend factors are updated only while blending is on; otherwise the last factors stay
    // recorded.
    m_Bound.blendOn = state->Has(StateBits::kBlend);
    if (m_Bound.blendOn)
    {
        m_Bound.blendSource = GL2BlendSource(state->BlendSource());
        m_Bound.blendDestination = GL2BlendDestination(state->BlendDestination());
    }
    m_Bound.renderState = *state;
    m_Bound.shader = shader;
    m_Bound.layout = layout;
    return kRendererOk;
}

int NullRenderer::DrawVertices(void*, RendererVertices* handle, int count)
{
    // Shader and layout bindings are checked before the handle, so a draw without a pipeline
    // reports that error even when the handle is null.
    int result = CheckDrawBindings(m_Bound.shader, m_Bound.layout);
    if (result != kRendererOk) return result;
    if (!handle) return kRendererNullHandle;
    NullVertices* vertices = AsVertices(handle);
    if (m_Bound.vertices != handle)
    {
        m_Bound.vertices = handle;
        m_bAttributesValid = false;
    }
    const VertexLayout& layout = *m_Bound.layout;
    // Only a change of stride or offsets forces a new attribute setup; a different primitive alone
    // does not.
    if (m_bAttributesValid && (m_AppliedLayout.stride != layout.stride ||
                               memcmp(m_AppliedLayout.offsets, layout.offsets, sizeof(layout.offsets)) != 0))
        m_bAttributesValid = false;
    if (!m_bAttributesValid)
    {
        m_Counters.attributeSetups++;
        m_AppliedLayout = layout;
        m_bAttributesValid = true;
    }

    // Indexed objects are limited by their index count, others by their vertex count.
    uint32_t available = vertices->indexCount ? vertices->indexCount : vertices->vertexCount;
    // A negative count means everything available, and larger counts are clamped. With 6 indices,
    // a count of -1 or of 10 both draw 6.
    uint32_t drawn = count < 0 ? available : static_cast<uint32_t>(count);
    if (drawn > available) drawn = available;
    // For an indexed draw the vertex count is passed on as well; otherwise the drawn count stands
    // for both.
    CountDraw(m_Caps, layout.primitive, drawn, vertices->indexCount ? vertices->vertexCount : drawn);
    m_Counters.drawCalls++;
    m_Counters.lastDrawCount = drawn;
    return kRendererOk;
}

} // namespace Orv
