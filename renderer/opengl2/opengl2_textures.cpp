// OpenGL2Renderer: textures and the texture-unit cache.
#include "opengl2_objects.h"

#include "renderer/renderer_checks.h"

namespace Orv
{

namespace
{
// With mipmaps, nearest selects GL_NEAREST_MIPMAP_NEAREST and otherwise GL_LINEAR_MIPMAP_LINEAR.
// Without mipmaps it selects plain GL_NEAREST or GL_LINEAR.
GLint MinFilter(bool hasMipmaps, bool nearest)
{
    if (hasMipmaps) return nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    return nearest ? GL_NEAREST : GL_LINEAR;
}
} // namespace

// m_iActiveUnit caches the active unit, stored as uint8_t, so repeated selections of the same unit
// skip the API call.
void OpenGL2Renderer::SelectUnit(uint32_t unit)
{
    if (m_iActiveUnit == unit) return;
    m_GL.ActiveTexture(GL_TEXTURE0 + unit);
    m_iActiveUnit = static_cast<uint8_t>(unit);
}

// m_BoundTextures caches the 2D texture name for each unit. Units at or beyond kMaxTextureUnits
// are ignored, and a name already cached skips both the unit switch and the bind. Any code that
// binds textures must go through this cache or update it, or later binds may be skipped by
// mistake.
void OpenGL2Renderer::BindTextureUnit(uint32_t unit, uint32_t name)
{
    if (unit >= kMaxTextureUnits || m_BoundTextures[unit] == name) return;
    SelectUnit(unit);
    m_GL.BindTexture(GL_TEXTURE_2D, name);
    m_BoundTextures[unit] = name;
}

// Puts the texture on unit 0 so the TexParameteri, TexImage2D and other edit calls that follow act
// on it. This replaces whatever unit 0 held, in the cache as well.
void OpenGL2Renderer::BindForEdit(const GL2Texture& texture)
{
    BindTextureUnit(0, texture.name);
    // Texture parameters go to the active unit's texture, which the cache alone does not ensure.
    SelectUnit(0);
}

// Sets wrap and filter on the texture that BindForEdit bound. The min filter reads the texture's
// kHasMipmaps, so the mipmap flags must be updated before this call.
void OpenGL2Renderer::ApplySampling(const GL2Texture& texture, uint32_t textureFlags)
{
    GLint wrap = (textureFlags & TextureFlags::kRepeatU) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                       (textureFlags & TextureFlags::kMagNearest) ? GL_NEAREST : GL_LINEAR);
    m_GL.TexParameteri(
        GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
        MinFilter(texture.flags & GL2TextureFlags::kHasMipmaps, textureFlags & TextureFlags::kMinNearest));
}

// Only the alpha, RGBA and two depth formats are accepted.
bool OpenGL2Renderer::IsImageFormatSupported(uint32_t format)
{
    return format == kImageAlpha || format == kImageRGBA || format == kImageDepth16 || format == kImageDepth24;
}

// Reuses the GL name of an existing handle and creates a new one only when *handle is null. Any
// format other than kImageAlpha is uploaded as 8-bit RGBA, and pixels may be null to allocate
// storage without data.
int OpenGL2Renderer::CreateImage2D(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels,
                                   uint32_t textureFlags, RendererTexture** handle)
{
    if (!handle) return kRendererNullHandle;
    if (!CheckImageFormat(format)) return kRendererNullHandle;
    if (!*handle)
    {
        auto* created = new GL2Texture;
        m_GL.GenTextures(1, &created->name);
        *handle = created;
    }
    GL2Texture& texture = *AsGL2(*handle);
    texture.width = width;
    texture.height = height;
    texture.format = format == kImageAlpha ? GL_ALPHA : GL_RGBA;
    texture.type = GL_UNSIGNED_BYTE;
    bool generate = (textureFlags & TextureFlags::kGenerateMipmaps) != 0;
    texture.flags = generate ? (GL2TextureFlags::kHasMipmaps | GL2TextureFlags::kGeneratesMipmaps)
                             : (textureFlags & TextureFlags::kMipmaps);

    BindForEdit(texture);
    // Without a GenerateMipmap function, the GL_GENERATE_MIPMAP parameter is set before the upload
    // so the upload itself builds the mipmap chain. With that function, the chain is generated
    // after the upload instead.
    if (!m_GL.GenerateMipmap) m_GL.TexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, generate ? GL_TRUE : GL_FALSE);
    m_GL.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(texture.format), static_cast<GLsizei>(width),
                    static_cast<GLsizei>(height), 0, texture.format, texture.type, pixels);
    if (m_GL.GenerateMipmap && generate) m_GL.GenerateMipmap(GL_TEXTURE_2D);
    ApplySampling(texture, textureFlags);
    return kRendererOk;
}

// The driver copies the pixels at once, so the buffer stays with the caller for its next picture.
int OpenGL2Renderer::AdoptImage2D(uint32_t format, uint32_t width, uint32_t height, PixelBuffer& pixels,
                                  uint32_t textureFlags, RendererTexture** handle)
{
    // Formats other than alpha are measured as RGBA, matching how CreateImage2D uploads them. A
    // buffer that is too short is refused before any GL call.
    if (pixels.size() < ImageByteCount(format == kImageAlpha ? kImageAlpha : kImageRGBA, width, height))
        return kRendererNullHandle;
    return CreateImage2D(format, width, height, pixels.data(), textureFlags, handle);
}

// Writes a rectangle into an existing level, using the format and type stored at creation; the
// pixels must match them, for example 4 bytes per texel for RGBA. For textures that generate
// mipmaps, the chain is rebuilt after the write.
int OpenGL2Renderer::UpdateSubImage2D(RendererTexture* handle, uint32_t mipLevel, uint32_t x, uint32_t y,
                                      uint32_t width, uint32_t height, const uint8_t* pixels)
{
    if (!handle || !pixels) return kRendererNullHandle;
    GL2Texture& texture = *AsGL2(handle);
    BindForEdit(texture);
    int result = CheckMipLevel(mipLevel, texture.flags & GL2TextureFlags::kHasMipmaps);
    if (result != kRendererOk) return result;
    bool generate = (texture.flags & GL2TextureFlags::kGeneratesMipmaps) != 0;
    if (!m_GL.GenerateMipmap) m_GL.TexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, generate ? GL_TRUE : GL_FALSE);
    m_GL.TexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(mipLevel), static_cast<GLint>(x), static_cast<GLint>(y),
                       static_cast<GLsizei>(width), static_cast<GLsizei>(height), texture.format, texture.type, pixels);
    if (generate && m_GL.GenerateMipmap) m_GL.GenerateMipmap(GL_TEXTURE_2D);
    return kRendererOk;
}

// Allocates 24-bit depth storage with no data. The mipmap and repeat flags are stripped, wrapping
// is clamped, and compare mode is off so samplers read raw depth values.
int OpenGL2Renderer::CreateDepthImage2D(uint32_t format, uint32_t width, uint32_t height, uint32_t textureFlags,
                                        RendererTexture** handle)
{
    if (!handle) return kRendererNullHandle;
    if (!CheckImageFormat(format)) return kRendererNullHandle;
    if (!*handle)
    {
        auto* created = new GL2Texture;
        m_GL.GenTextures(1, &created->name);
        *handle = created;
    }
    GL2Texture& texture = *AsGL2(*handle);
    texture.width = width;
    texture.height = height;
    texture.flags = (textureFlags & ~(TextureFlags::kMipmaps | TextureFlags::kGenerateMipmaps | TextureFlags::kRepeatU |
                                      TextureFlags::kRepeatV)) |
                    GL2TextureFlags::kDepth;
    texture.format = GL_DEPTH_COMPONENT;
    texture.type = GL_UNSIGNED_INT;

    BindForEdit(texture);
    m_GL.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(width), static_cast<GLsizei>(height),
                    0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                       (textureFlags & TextureFlags::kMagNearest) ? GL_NEAREST : GL_LINEAR);
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                       (textureFlags & TextureFlags::kMinNearest) ? GL_NEAREST : GL_LINEAR);
    return kRendererOk;
}

// Clears every cache entry holding the texture's name; when unbind is nonzero, those units are
// also bound to 0 in GL. External names are not deleted, but the handle object is deleted in every
// case.
int OpenGL2Renderer::DeleteImage(RendererTexture* handle, int unbind)
{
    if (!handle) return kRendererNullHandle;
    GL2Texture* texture = AsGL2(handle);
    for (uint32_t unit = 0; unit < kMaxTextureUnits; unit++)
    {
        if (m_BoundTextures[unit] != texture->name) continue;
        if (unbind)
        {
            SelectUnit(unit);
            m_GL.BindTexture(GL_TEXTURE_2D, 0);
        }
        // Deleting a bound texture unbinds it anyway; the cache must not keep a name the API
        // may hand out again.
        m_BoundTextures[unit] = 0;
    }
    if (!(texture->flags & GL2TextureFlags::kExternal)) m_GL.DeleteTextures(1, &texture->name);
    delete texture;
    return kRendererOk;
}

// Recomputes the mipmap flags from textureFlags: either mipmap bit sets kHasMipmaps.
// kGenerateMipmaps also rebuilds the chain right away from the current level 0.
int OpenGL2Renderer::SetImageSampleSettings(RendererTexture* handle, uint32_t textureFlags)
{
    if (!handle) return kRendererNullHandle;
    GL2Texture& texture = *AsGL2(handle);
    BindForEdit(texture);
    texture.flags &= ~(GL2TextureFlags::kHasMipmaps | GL2TextureFlags::kGeneratesMipmaps);
    if (textureFlags & (TextureFlags::kMipmaps | TextureFlags::kGenerateMipmaps))
        texture.flags |= GL2TextureFlags::kHasMipmaps;
    if (textureFlags & TextureFlags::kGenerateMipmaps)
    {
        texture.flags |= GL2TextureFlags::kGeneratesMipmaps;
        if (m_GL.GenerateMipmap)
            m_GL.GenerateMipmap(GL_TEXTURE_2D);
        else
            m_GL.TexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    }
    ApplySampling(texture, textureFlags);
    return kRendererOk;
}

void OpenGL2Renderer::SetImageMagFilter(RendererTexture* handle, uint32_t linear)
{
    if (!handle) return;
    BindForEdit(*AsGL2(handle));
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
}

void OpenGL2Renderer::SetImageMinFilter(RendererTexture* handle, uint32_t linear)
{
    if (!handle) return;
    GL2Texture& texture = *AsGL2(handle);
    BindForEdit(texture);
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                       MinFilter(texture.flags & GL2TextureFlags::kHasMipmaps, !linear));
}

// Returns without any change when CheckRepeatAllowed rejects the request for this width.
void OpenGL2Renderer::SetImageWrapU(RendererTexture* handle, uint32_t repeat)
{
    if (!handle) return;
    GL2Texture& texture = *AsGL2(handle);
    if (!CheckRepeatAllowed(repeat, texture.width)) return;
    BindForEdit(texture);
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

void OpenGL2Renderer::SetImageWrapV(RendererTexture* handle, uint32_t repeat)
{
    if (!handle) return;
    GL2Texture& texture = *AsGL2(handle);
    if (!CheckRepeatAllowed(repeat, texture.height)) return;
    BindForEdit(texture);
    m_GL.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

// Returns the byte count and a new[] buffer in *pixels that the caller owns. It returns 0 and
// leaves *pixels untouched for depth textures, empty sizes, or sizes over 0xFFFFFFFF bytes. For
// example, a 256×128 RGBA texture gives 131072 bytes; alpha textures use one byte per texel.
uint32_t OpenGL2Renderer::GetImageData(RendererTexture** handle, uint8_t** pixels)
{
    if (!handle || !*handle || !pixels) return 0;
    GL2Texture& texture = *AsGL2(*handle);
    if (texture.flags & GL2TextureFlags::kDepth) return 0;
    bool alpha = texture.format == GL_ALPHA;
    uint64_t bytes = static_cast<uint64_t>(texture.width) * texture.height * (alpha ? 1 : 4);
    if (bytes == 0 || bytes > 0xFFFFFFFFu) return 0;
    BindForEdit(texture);
    *pixels = new uint8_t[bytes];
    m_GL.GetTexImage(GL_TEXTURE_2D, 0, alpha ? GL_ALPHA : GL_RGBA, GL_UNSIGNED_BYTE, *pixels);
    return static_cast<uint32_t>(bytes);
}

uint32_t OpenGL2Renderer::GetImageInternalHandle(RendererTexture* handle) { return handle ? AsGL2(handle)->name : 0; }

void OpenGL2Renderer::ClearImageBindings()
{
    // Goes through the cache, so units already at 0 cost no API call.
    for (uint32_t unit = 0; unit < kMaxTextureUnits; unit++) BindTextureUnit(unit, 0);
}

// Wraps a texture name created outside the renderer. The texture's own previous name is first
// dropped from the cache and deleted. kExternal then marks the new name, so neither DeleteImage
// nor a later override deletes it. No storage or sampling state is set.
void OpenGL2Renderer::OverrideImage(uint32_t width, uint32_t height, uint32_t format, uint32_t externalName,
                                    RendererTexture** handle)
{
    if (!handle) return;
    if (!*handle) *handle = new GL2Texture;
    GL2Texture& texture = *AsGL2(*handle);
    if (texture.name && !(texture.flags & GL2TextureFlags::kExternal))
    {
        for (uint32_t& bound : m_BoundTextures)
            if (bound == texture.name) bound = 0;
        m_GL.DeleteTextures(1, &texture.name);
    }
    texture.name = externalName;
    texture.width = width;
    texture.height = height;
    texture.format = format == kExternalAlpha            ? GL_ALPHA
                     : format == kExternalLuminanceAlpha ? GL_LUMINANCE_ALPHA
                                                         : GL_RGBA;
    texture.type = GL_UNSIGNED_BYTE;
    texture.flags = GL2TextureFlags::kExternal;
}

} // namespace Orv
