// OpenGL2Renderer: the renderer on desktop OpenGL 2.0 with the frame-buffer-object extension.
//
// Implemented: every Renderer operation; a context created on the platform's main window (4
// samples asked for, the plain format as fallback) or the host's current context; entry points
// looked up by name through the platform; a state cache that skips every binding and state
// change already in effect; textures (alpha and RGBA, mipmaps by function or by automatic
// generation), vertex objects with 16- and 32-bit indices, frame buffers, GLSL 1.10 programs.
//
// Left out: SPIR-V, present modes, surfaces, image layouts, pipeline caches and constant-binding
// data (they concern other APIs and do nothing here); shadow, sky box, generated 3D, video,
// camera and augmented-reality shaders (their builders answer null).
//
// Limits: one context, used on the thread that created it. The cache assumes no other code
// touches the context; after foreign code did, call ResetStateCache.
#pragma once

#include "opengl2_functions.h"
#include "renderer/renderer.h"

namespace Orv
{

// The back-end objects behind the opaque Renderer handles; the implementation files turn a handle
// into one of these with AsGL2, so the header only needs the names.
struct GL2Texture;
struct GL2Vertices;
struct GL2FrameBuffer;
struct GL2Program;

// Each cached field in the private section mirrors a piece of GL state as last sent, and the
// setters compare against it before calling GL, so a redundant binding or state change costs no GL
// call.
class OpenGL2Renderer : public Renderer
{
public:
    // The lookup finds entry points by name; the platform's unless a caller hands in another.
    explicit OpenGL2Renderer(GLLookup lookup = nullptr);
    ~OpenGL2Renderer() override;

    // Below 2, shader compile and link failures are reported (0 also reports attribute types).
    void SetErrorVerbosity(uint32_t verbosity) { m_iErrorVerbosity = verbosity; }
    // True when the lookup found the entry point; only then does leaving a render target
    // regenerate the smaller levels of its mipmapped colour image.
    bool HasGenerateMipmapFunction() const { return m_GL.GenerateMipmap != nullptr; }
    // What the cache saved and did, for tests.
    uint32_t GetAttributeSetups() const { return m_iAttributeSetups; }
    uint32_t GetUniformUploads(const OrvShader* shader, const char* name) const;
    uint32_t GetTextureName(const RendererTexture* texture) const;
    const GL2Functions& GetFunctions() const { return m_GL; }

    //-------------------------------------------------------------------------
    // [device and frame]
    //-------------------------------------------------------------------------
    int GetRendererType() override { return 0; }
    const char* GetRendererName() override { return "OpenGL"; }
    const char* GetDeviceName() override { return nullptr; }
    int QueryUnnamedCapability1() override { return 0; }
    int QueryUnnamedCapability2() override { return 0; }
    int QueryUnnamedCapability3() override { return 0; }

    int Init() override;
    int Setup() override;
    void ResetStateCache() override;

    int SetupWindow(void* module, void* window, uint32_t width, uint32_t height) override;
    int ResizeWindow(void* module, void* window, uint32_t width, uint32_t height) override;
    void WindowResized() override {}
    void ReleaseWindow() override;
    void DestroySurface() override {}

    int BeginFrame() override { return 0; }
    int Present() override;
    void SetPresentMode(int) override {}
    void SetVSync(int interval) override;

    void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) override;
    void SetGlobalScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;
    void ClearRenderTarget(float red, float green, float blue, float alpha) override;
    void ClearDepthBuffer() override;
    void SetAntialiasMode(int mode) override;

    //-------------------------------------------------------------------------
    // [textures]
    //-------------------------------------------------------------------------
    bool IsImageFormatSupported(uint32_t format) override;
    int CreateImage2D(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t textureFlags,
                      RendererTexture** handle) override;
    int AdoptImage2D(uint32_t format, uint32_t width, uint32_t height, PixelBuffer& pixels, uint32_t textureFlags,
                     RendererTexture** handle) override;
    int UpdateSubImage2D(RendererTexture* texture, uint32_t mipLevel, uint32_t x, uint32_t y, uint32_t width,
                         uint32_t height, const uint8_t* pixels) override;
    int CreateDepthImage2D(uint32_t format, uint32_t width, uint32_t height, uint32_t textureFlags,
                           RendererTexture** handle) override;
    int DeleteImage(RendererTexture* texture, int unbind) override;
    int SetImageSampleSettings(RendererTexture* texture, uint32_t textureFlags) override;
    void SetImageMagFilter(RendererTexture* texture, uint32_t linear) override;
    void SetImageMinFilter(RendererTexture* texture, uint32_t linear) override;
    void SetImageWrapU(RendererTexture* texture, uint32_t repeat) override;
    void SetImageWrapV(RendererTexture* texture, uint32_t repeat) override;
    uint32_t GetImageData(RendererTexture** texture, uint8_t** pixels) override;
    uint32_t GetImageInternalHandle(RendererTexture* texture) override;
    void ClearImageBindings() override;
    void OverrideImage(uint32_t width, uint32_t height, uint32_t format, uint32_t externalName,
                       RendererTexture** handle) override;

    //-------------------------------------------------------------------------
    // [vertices]
    //-------------------------------------------------------------------------
    int CreateVertices(uint32_t vertexSize, RendererVertices** handle) override;
    int SetVertices(RendererVertices* vertices, const void* data, uint32_t count) override;
    int UpdateVertices(RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) override;
    int SetIndices(RendererVertices* vertices, const uint16_t* indices, uint32_t count) override;
    int SetIndicesInt(RendererVertices* vertices, const uint32_t* indices, uint32_t count) override;
    int UpdateIndices(RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) override;
    int DeleteVertices(RendererVertices* vertices) override;

    //-------------------------------------------------------------------------
    // [render targets]
    //-------------------------------------------------------------------------
    int CreateFrameBuffer(RendererTexture* color, RendererTexture* depth, int forceDepth,
                          RendererFrameBuffer** handle) override;
    void DeleteFrameBuffer(RendererFrameBuffer* frameBuffer) override;
    int BindFrameBuffer(void* commandBuffer, RendererFrameBuffer* frameBuffer) override;
    void PrepareImageForSampling(RendererTexture*) override {}
    void PrepareImageForColorTarget(RendererTexture*) override {}
    void PrepareImageForDepthTarget(RendererTexture*) override {}
    void PrepareFrameBufferForDrawing(RendererFrameBuffer*) override {}
    void PrepareFrameBufferForSampling(RendererFrameBuffer*) override {}

    //-------------------------------------------------------------------------
    // [pipeline and shader constants]
    //-------------------------------------------------------------------------
    const char* GetQuadVertexShaderSource() override;
    const char* GetSpriteVertexShaderSource() override;
    OrvShader* LoadShader(OrvShader* shader, const char* vertexSource, const char* pixelSource, const char* vertexName,
                          const char* pixelName) override;
    OrvShader* LoadShaderSPIRV(OrvShader* shader, const uint32_t* code, uint32_t words) override;
    void ReloadShader(OrvShader* shader) override;
    void DeleteShader(OrvShader* shader) override;
    void SetShaderConstantSlot(OrvShader* shader, uint32_t uniform, OrvShaderConstantValue* constant) override;

    OrvShader* BuildColorShader(OrvShader* shader) override;
    OrvShader* BuildTexColorShader(OrvShader* shader) override;
    OrvShader* BuildFontShader(OrvShader* shader) override;
    OrvShader* BuildShadowShader(OrvShader*) override { return nullptr; }
    OrvShader* BuildShadowAlphaMaskShader(OrvShader*) override { return nullptr; }
    OrvShader* BuildShadowBoneShader(OrvShader*) override { return nullptr; }
    OrvShader* BuildShadowBoneAlphaMaskShader(OrvShader*) override { return nullptr; }
    OrvShader* Build3DParticlesTexShader(OrvShader* shader) override;
    OrvShader* Build3DParticlesColorShader(OrvShader* shader) override;
    OrvShader* BuildVideoFullScreenShader(OrvShader*) override { return nullptr; }
    OrvShader* BuildCameraFullScreenShader(OrvShader*) override { return nullptr; }
    OrvShader* BuildARFullScreenShader(OrvShader*) override { return nullptr; }
    OrvShader* BuildARFullScreenShader2(OrvShader*) override { return nullptr; }
    OrvShader* BuildQuadShader(OrvShader* shader) override;
    OrvShader* BuildSkyBoxSunShader(OrvShader*) override { return nullptr; }
    OrvShader* BuildSkyBoxShader(OrvShader*) override { return nullptr; }
    OrvShader* BuildGenerated3DShader(OrvShader*) override { return nullptr; }
    OrvShader* BuildInternalGenerated3DShader(OrvShader*) override { return nullptr; }

    int BindPipeline(RendererPipeline** pipeline, OrvShader* shader, const RenderState* state,
                     const VertexLayout* layout, void* owner) override;
    void ReleasePipeline(RendererPipeline*) override {}
    int BindShaderConstants(void* commandBuffer, OrvShader* shader, ShaderConstantList objectConstants,
                            ShaderConstantList drawConstants, std::span<const TextureBinding> textures,
                            RendererConstantBindings** bindings) override;
    int BindShaderConstantUpdates() override;
    void ReleaseConstantBindings(RendererConstantBindings*) override {}
    int DrawVertices(void* commandBuffer, RendererVertices* vertices, int count) override;

    //-------------------------------------------------------------------------
    // [read-back]
    //-------------------------------------------------------------------------
    void GetScreenPixels(uint8_t** pixels, uint32_t x, uint32_t y, uint32_t width, uint32_t height) override;

private:
    class Binder;
    // Marks a cached int8 state as never sent, so the first setter call always reaches GL: -1
    // never equals a boolean 0 or 1 being requested.
    static constexpr int8_t kUnknown = -1;

    // textures
    void SelectUnit(uint32_t unit);
    // Binds a texture name to a unit, going through the cache in m_BoundTextures so a unit already
    // holding that name is left alone.
    void BindTextureUnit(uint32_t unit, uint32_t name);
    // GenerateMipmap and the other GL_TEXTURE_2D calls act on whatever the active unit holds, so
    // edits go through here; afterwards unit 0 holds this texture, which a later draw binding on
    // unit 0 must take into account.
    void BindForEdit(const GL2Texture& texture); // bound on unit 0 with unit 0 active
    void ApplySampling(const GL2Texture& texture, uint32_t textureFlags);
    // vertices
    void BindArrayBuffer(uint32_t name);
    void BindIndexBuffer(uint32_t name);
    // Enables and points the attribute locations the shader uses at the layout's fields;
    // m_AppliedLayout, m_bAttributesValid and m_iEnabledAttributes record what this left in
    // effect.
    void SetUpAttributes(const OrvShader& shader, const VertexLayout& layout);
    // shaders
    void UseProgram(uint32_t program);
    // Compiles and links the shader's texts; false on failure, and BuildBuiltIn then answers null.
    bool BuildProgram(OrvShader& shader);
    void ReleaseProgram(OrvShader& shader);
    // Fills a shader through PrepareBuiltinShader and builds it; on failure it deletes the shader
    // only when the caller passed none in, so a shader the caller handed over stays the caller's
    // to release.
    OrvShader* BuildBuiltIn(OrvShader* shader, const char* name, const char* vertexText, const char* pixelText);
    // state
    void SetEnabled(int8_t& cached, uint32_t capability, bool on);
    void ApplyScissor(const int16_t rectangle[4]);
    void ApplyDepthWrite(bool on);

    // Null means the platform's lookup, as the constructor argument allows.
    GLLookup m_Lookup;
    // Entry points as the lookup found them; a missing one stays null, and callers test the
    // pointers they need, as CreateFrameBuffer does with GenFramebuffers and
    // CheckFramebufferStatus.
    GL2Functions m_GL;
    void* m_pWindow = nullptr;
    void* m_pContext = nullptr; // ours to delete; null on a host's context
    uint32_t m_iErrorVerbosity = 0;

    // GL texture name held by each unit as far as the cache knows, 0 for none; BindTextureUnit
    // compares against this before binding.
    uint32_t m_BoundTextures[kMaxTextureUnits] = {};
    // Starts at 255, outside the unit indices used, so the first SelectUnit issues the GL call
    // instead of assuming a unit is already active.
    uint8_t m_iActiveUnit = 255;
    // Buffer names currently bound as array and element-array buffer, 0 meaning none, so
    // BindArrayBuffer and BindIndexBuffer skip repeats.
    uint32_t m_iCurrentArrayBuffer = 0;
    uint32_t m_iCurrentIndexBuffer = 0;
    bool m_bAttributesValid = false;
    VertexLayout m_AppliedLayout;
    // Bit n set means attribute location n is enabled; a 32-bit word holds at most locations 0 to
    // 31.
    uint32_t m_iEnabledAttributes = 0; // bit per attribute location
    // Program name in use, 0 before any; UseProgram skips a repeat of the same name.
    uint32_t m_iCurrentProgram = 0;
    // Shader and layout of the last pipeline bound, compared by address so binding the same pair
    // again does no work.
    OrvShader* m_pBoundShader = nullptr;
    const VertexLayout* m_pBoundLayout = nullptr;
    // Target drawing goes to, null for the default frame buffer (GL name 0); CreateFrameBuffer
    // binds back to it after building a new target, and BindFrameBuffer compares against it to
    // skip repeats.
    GL2FrameBuffer* m_pBoundFrameBuffer = nullptr;

    // Rectangle given to SetGlobalScissor, kept as signed 16-bit values like the applied rectangle
    // it is compared with.
    int16_t m_GlobalScissor[4] = {0, 0, 0, 0};
    // All -1 at start, unlike any rectangle with non-negative coordinates, so the first
    // ApplyScissor always sends glScissor.
    int16_t m_AppliedScissor[4] = {-1, -1, -1, -1};
    // This and each int8 state below holds the last value sent to GL, or kUnknown until the first
    // send; ResetStateCache exists for when other code changed the context behind the cache.
    int8_t m_iScissorOn = kUnknown;
    int8_t m_iCullMode = kUnknown;
    int8_t m_iFrontFace = kUnknown;
    int8_t m_iDepthTest = kUnknown;
    int8_t m_iDepthFunction = kUnknown;
    int8_t m_iDepthClamp = kUnknown;
    int8_t m_iDepthWrite = kUnknown;
    int8_t m_iStencilOn = kUnknown;
    int8_t m_iBlendOn = kUnknown;
    int8_t m_iBlendSource = kUnknown;
    int8_t m_iBlendDestination = kUnknown;
    int8_t m_iPolygonOffset = kUnknown;
    // -1 means not yet sent; a first depth range inside 0 to 1 therefore always differs and is
    // applied.
    float m_fDepthBias = -1;
    float m_fDepthRangeNear = -1;
    float m_fDepthRangeFar = -1;

    // Attribute setups actually carried out, read by GetAttributeSetups, so a test sees whether
    // the cache skipped a repeat with an unchanged shader and layout.
    uint32_t m_iAttributeSetups = 0;
};

} // namespace Orv
