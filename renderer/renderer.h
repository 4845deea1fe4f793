// Renderer: the one interface all drawing goes through.
//
// The engine core never calls a graphics API; it creates textures, frame buffers, vertex objects
// and shaders through the active renderer, describes each draw with a RenderState and a
// VertexLayout, and asks the renderer to bind, draw and present. Exactly one renderer exists at a
// time, owned by the engine from initialisation on, and only the main thread calls it.
//
// Back ends: OpenGL2Renderer (renderer/opengl2) and NullRenderer (renderer/null: no graphics API,
// counts what it is asked to do). Both declare their operations in the order and sections below.
//
// Sections of the interface:
//   [device and frame]    identity, set-up, window and surface, present, vsync, viewport, scissor, clears
//   [textures]            creation, updates, sampling, read-back of a texture, outside textures
//   [vertices]            vertex objects with their index buffers
//   [render targets]      frame buffers and the image-layout hooks
//   [pipeline and shader constants]  shader programs, built-in shaders, binding and drawing
//   [read-back]           the window's pixels
//
// Draw protocol for one batch: BindPipeline (shader, state, layout), BindShaderConstants (shader,
// constant lists, textures of units 0-7), SetVertices or UpdateVertices, DrawVertices.
//
// Handles: every resource is an opaque pointer the renderer allocates and frees. A create
// operation given the address of a null handle allocates one; given an existing handle it
// reuses it. Operations that return a result answer RendererResult codes; a null handle gives
// kRendererNullHandle (or nothing happens) without a message.
//
// Operations that only an API recording into command buffers needs (present modes, surfaces,
// image layouts, pipeline references, constant-binding data) are part of the interface so the
// engine drives every back end the same way; the back ends here do nothing in them.
#pragma once

#include "pixel_buffer.h"
#include "render_state.h"
#include "shader.h"

#include <cstdint>
#include <span>

namespace Orv
{

// Opaque handle types; each back end derives its own objects from them.
struct RendererTexture
{
};
struct RendererFrameBuffer
{
};
struct RendererVertices
{
};
struct RendererPipeline
{
};
struct RendererConstantBindings
{
};

// Capability and size fields the rest of the engine reads directly.
struct RendererCapabilities
{
    // What the unnamed capabilities govern is not defined; each holds the value every back end
    // reports (OpenGL 2: 1, 1, 0, 1, then 0, 1 and 0; a Vulkan back end: all four of the first
    // 1, and the last 1). Nothing in the engine reads them.
    uint32_t unnamedCapabilities[4] = {0, 0, 0, 0};
    uint32_t supportsNPOT = 0;        // images need no padding to powers of two
    uint32_t supportsNPOTMipmaps = 0; // 0: mipmapped images are padded to powers of two
    uint32_t unnamedCapabilityOffInOpenGL2 = 0;
    uint32_t unnamedCapabilityOnEverywhere = 0;
    uint32_t renderToImageFlipsY = 0; // the projection's Y is negated when drawing into an image
    uint32_t deviceYPointsDown = 0;   // 0: device rows count from the bottom
    uint32_t unnamedCapabilityVulkanOnly = 0;
    uint32_t invertedDepth = 0; // depth cleared to 0, comparisons and ranges mirrored
    uint32_t maxTextureSize = 0;
    uint32_t maxVertexUniformVectors = 0;
    uint32_t maxFragmentUniformVectors = 0;
    uint32_t maxVaryingFloats = 0;
    uint32_t surfaceWidth = 0; // drawable size in pixels: the engine's device size
    uint32_t surfaceHeight = 0;
    uint32_t surfaceSamples = 0; // samples a pixel of the window's surface: 0 for a plain one
    int32_t vertexCounter = 0;   // statistics every draw adds to
    int32_t polygonCounter = 0;
};

class Renderer
{
public:
    virtual ~Renderer() = default;

    //-------------------------------------------------------------------------
    // [device and frame]
    //-------------------------------------------------------------------------
    virtual int GetRendererType() = 0;         // 0 OpenGL 2, 2 Vulkan
    virtual const char* GetRendererName() = 0; // "OpenGL" or "Vulkan"
    virtual const char* GetDeviceName() = 0;   // null when unknown
    // Queries whose meaning is not defined: 0 in OpenGL 2; the first two answer 1 in Vulkan.
    virtual int QueryUnnamedCapability1() = 0;
    virtual int QueryUnnamedCapability2() = 0;
    virtual int QueryUnnamedCapability3() = 0;

    // set-up; 0 is success
    virtual int Init() = 0;             // capability flags, graphics library; non-zero: this back end cannot run
    virtual int Setup() = 0;            // after SetupWindow: limits, initial clear, one present
    virtual void ResetStateCache() = 0; // after foreign code touched the API's state

    // window and its surface
    virtual int SetupWindow(void* module, void* window, uint32_t width, uint32_t height) = 0; // 2 on failure
    virtual int ResizeWindow(void* module, void* window, uint32_t width, uint32_t height) = 0;
    virtual void WindowResized() = 0; // the surface must be rebuilt before the next frame
    virtual void ReleaseWindow() = 0;
    virtual void DestroySurface() = 0;

    // present
    virtual int BeginFrame() = 0;
    virtual int Present() = 0;
    virtual void SetPresentMode(int mode) = 0;
    virtual void SetVSync(int interval) = 0; // 0 off, 1 every vertical blank

    // viewport, scissor, clears; rectangles in device pixels
    virtual void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) = 0;
    virtual void SetGlobalScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) = 0; // all 0: off
    virtual void ClearRenderTarget(float red, float green, float blue, float alpha) = 0;
    virtual void ClearDepthBuffer() = 0;
    virtual void SetAntialiasMode(int mode) = 0; // 1 multisampling on, other off

    //-------------------------------------------------------------------------
    // [textures]
    //-------------------------------------------------------------------------
    virtual bool IsImageFormatSupported(uint32_t format) = 0;
    virtual int CreateImage2D(uint32_t format, uint32_t width, uint32_t height, const uint8_t* pixels,
                              uint32_t textureFlags, RendererTexture** handle) = 0; // pixels may be null
    // CreateImage2D from a buffer the caller gives up, which must hold at least the texture's bytes.
    // A back end that keeps pixels in memory takes the buffer as the texture's storage instead of
    // copying it. pixels is left holding a buffer the caller may reuse for the next picture (its
    // own, storage the back end no longer needs, or none); its contents are unspecified.
    virtual int AdoptImage2D(uint32_t format, uint32_t width, uint32_t height, PixelBuffer& pixels,
                             uint32_t textureFlags, RendererTexture** handle) = 0;
    virtual int UpdateSubImage2D(RendererTexture* texture, uint32_t mipLevel, uint32_t x, uint32_t y, uint32_t width,
                                 uint32_t height, const uint8_t* pixels) = 0;
    virtual int CreateDepthImage2D(uint32_t format, uint32_t width, uint32_t height, uint32_t textureFlags,
                                   RendererTexture** handle) = 0;
    virtual int DeleteImage(RendererTexture* texture, int unbind) = 0; // frees the handle
    virtual int SetImageSampleSettings(RendererTexture* texture, uint32_t textureFlags) = 0;
    virtual void SetImageMagFilter(RendererTexture* texture, uint32_t linear) = 0;
    virtual void SetImageMinFilter(RendererTexture* texture, uint32_t linear) = 0; // magnification follows
    virtual void SetImageWrapU(RendererTexture* texture, uint32_t repeat) = 0;
    virtual void SetImageWrapV(RendererTexture* texture, uint32_t repeat) = 0;
    // Level 0 into a new[] buffer: 1 byte a pixel for alpha, 4 for RGBA. The byte count, 0 without a texture.
    virtual uint32_t GetImageData(RendererTexture** texture, uint8_t** pixels) = 0;
    virtual uint32_t GetImageInternalHandle(RendererTexture* texture) = 0; // the API's own name, or 0
    virtual void ClearImageBindings() = 0;                                 // all 8 units
    // Wraps a texture made outside the renderer (format: ExternalImageFormat).
    virtual void OverrideImage(uint32_t width, uint32_t height, uint32_t format, uint32_t externalName,
                               RendererTexture** handle) = 0;

    //-------------------------------------------------------------------------
    // [vertices]; counts and offsets are in vertices or indices
    //-------------------------------------------------------------------------
    virtual int CreateVertices(uint32_t vertexSize, RendererVertices** handle) = 0;
    virtual int SetVertices(RendererVertices* vertices, const void* data, uint32_t count) = 0;
    virtual int UpdateVertices(RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) = 0;
    virtual int SetIndices(RendererVertices* vertices, const uint16_t* indices, uint32_t count) = 0;
    virtual int SetIndicesInt(RendererVertices* vertices, const uint32_t* indices, uint32_t count) = 0;
    virtual int UpdateIndices(RendererVertices* vertices, const void* data, uint32_t first, uint32_t count) = 0;
    virtual int DeleteVertices(RendererVertices* vertices) = 0; // frees the handle

    //-------------------------------------------------------------------------
    // [render targets]
    //-------------------------------------------------------------------------
    virtual int CreateFrameBuffer(RendererTexture* color, RendererTexture* depth, int forceDepth,
                                  RendererFrameBuffer** handle) = 0;
    virtual void DeleteFrameBuffer(RendererFrameBuffer* frameBuffer) = 0; // frees the handle
    // The first argument of BindFrameBuffer, BindShaderConstants and DrawVertices is the command
    // buffer a back end that records commands writes into. The back ends here issue every call at
    // once and ignore it; callers pass null.
    virtual int BindFrameBuffer(void* commandBuffer, RendererFrameBuffer* frameBuffer) = 0; // null: the window
    // Layout changes before an image is sampled or drawn into.
    virtual void PrepareImageForSampling(RendererTexture* texture) = 0;
    virtual void PrepareImageForColorTarget(RendererTexture* texture) = 0;
    virtual void PrepareImageForDepthTarget(RendererTexture* texture) = 0;
    virtual void PrepareFrameBufferForDrawing(RendererFrameBuffer* frameBuffer) = 0;
    virtual void PrepareFrameBufferForSampling(RendererFrameBuffer* frameBuffer) = 0;

    //-------------------------------------------------------------------------
    // [pipeline and shader constants]
    //-------------------------------------------------------------------------
    // shader programs
    virtual const char* GetQuadVertexShaderSource() = 0;
    virtual const char* GetSpriteVertexShaderSource() = 0;
    // GLSL texts. Null when the build failed; a shader the call allocated is then freed, one the
    // caller handed in is left without its valid flag for the caller to free.
    virtual OrvShader* LoadShader(OrvShader* shader, const char* vertexSource, const char* pixelSource,
                                  const char* vertexName, const char* pixelName) = 0;
    virtual OrvShader* LoadShaderSPIRV(OrvShader* shader, const uint32_t* code, uint32_t words) = 0;
    virtual void ReloadShader(OrvShader* shader) = 0;
    virtual void DeleteShader(OrvShader* shader) = 0; // the program and per-shader data; not the object
    // The uniform's default from now on; the shader takes ownership of the constant.
    virtual void SetShaderConstantSlot(OrvShader* shader, uint32_t uniform, OrvShaderConstantValue* constant) = 0;

    // Built-in shaders: fill the given object, or a new one when it is null. Null when this back
    // end has no such shader.
    virtual OrvShader* BuildColorShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildTexColorShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildFontShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildShadowShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildShadowAlphaMaskShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildShadowBoneShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildShadowBoneAlphaMaskShader(OrvShader* shader) = 0;
    virtual OrvShader* Build3DParticlesTexShader(OrvShader* shader) = 0;
    virtual OrvShader* Build3DParticlesColorShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildVideoFullScreenShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildCameraFullScreenShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildARFullScreenShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildARFullScreenShader2(OrvShader* shader) = 0;
    virtual OrvShader* BuildQuadShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildSkyBoxSunShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildSkyBoxShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildGenerated3DShader(OrvShader* shader) = 0;
    virtual OrvShader* BuildInternalGenerated3DShader(OrvShader* shader) = 0;

    // binding and drawing
    virtual int BindPipeline(RendererPipeline** pipeline, OrvShader* shader, const RenderState* state,
                             const VertexLayout* layout, void* owner) = 0;
    virtual void ReleasePipeline(RendererPipeline* pipeline) = 0;
    virtual int BindShaderConstants(void* commandBuffer, OrvShader* shader, ShaderConstantList objectConstants,
                                    ShaderConstantList drawConstants, std::span<const TextureBinding> textures,
                                    RendererConstantBindings** bindings) = 0;
    virtual int BindShaderConstantUpdates() = 0;
    virtual void ReleaseConstantBindings(RendererConstantBindings* bindings) = 0; // the caller is going away
    virtual int DrawVertices(void* commandBuffer, RendererVertices* vertices, int count) = 0; // count < 0: all

    //-------------------------------------------------------------------------
    // [read-back]
    //-------------------------------------------------------------------------
    // RGBA, first row the top one, into a new[] buffer the caller delete[]s. The rectangle is in
    // the back end's own pixel coordinates (OpenGL 2: y counts from the bottom).
    virtual void GetScreenPixels(uint8_t** pixels, uint32_t x, uint32_t y, uint32_t width, uint32_t height) = 0;

    const RendererCapabilities& GetCapabilities() const { return m_Caps; }
    uint32_t GetSurfaceWidth() const { return m_Caps.surfaceWidth; }
    uint32_t GetSurfaceHeight() const { return m_Caps.surfaceHeight; }
    void ResetStatistics()
    {
        m_Caps.vertexCounter = 0;
        m_Caps.polygonCounter = 0;
    }

protected:
    // The OpenGL 2 values, which the null back end reports too.
    void SetOpenGL2Capabilities();

    RendererCapabilities m_Caps;
};

inline void Renderer::SetOpenGL2Capabilities()
{
    m_Caps.unnamedCapabilities[0] = 1;
    m_Caps.unnamedCapabilities[1] = 1;
    m_Caps.unnamedCapabilities[2] = 0;
    m_Caps.unnamedCapabilities[3] = 1;
    m_Caps.supportsNPOT = 1;
    m_Caps.supportsNPOTMipmaps = 0;
    m_Caps.unnamedCapabilityOffInOpenGL2 = 0;
    m_Caps.unnamedCapabilityOnEverywhere = 1;
    m_Caps.renderToImageFlipsY = 1;
    m_Caps.deviceYPointsDown = 0;
    m_Caps.unnamedCapabilityVulkanOnly = 0;
    m_Caps.invertedDepth = 0;
}

} // namespace Orv
