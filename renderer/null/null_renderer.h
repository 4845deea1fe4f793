// NullRenderer: the complete renderer interface without a graphics API.
//
// It reports the OpenGL 2 capability values, keeps every resource (texture pixels, vertex and
// index data) in memory, applies the same refusals and result codes as the OpenGL 2 back end, and
// counts what it is asked to do, so tests and tools check draw calls, uploads and bound state
// deterministically without a window.
//
// Shaders are not compiled: the declarations of a text ("attribute vec3 position;", "uniform mat4
// orv_Ortho;", arrays as "name[n]") stand for the linked program, so uniform entries, the name
// table and the constant uploads behave as with a real program. A text never fails to compile.
#pragma once

#include "renderer/renderer.h"

#include <string>
#include <vector>

namespace Orv
{

class NullRenderer : public Renderer
{
public:
    // Counters tests read; reset them freely.
    struct Counters
    {
        uint32_t presents = 0;
        uint32_t clears = 0;
        uint32_t depthClears = 0;
        uint32_t vsyncCalls = 0;
        int lastVSync = -1;
        int antialiasMode = -1;
        float lastClear[4] = {0, 0, 0, 0};

        uint32_t drawCalls = 0;
        uint32_t lastDrawCount = 0; // vertices or indices of the last draw
        uint32_t pipelineBinds = 0;
        uint32_t programChanges = 0;
        uint32_t attributeSetups = 0;
        uint32_t constantBindings = 0;
        uint32_t uniformUploads = 0;
        uint32_t textureUploads = 0; // creations with pixels and sub-image updates
        uint32_t textureBinds = 0;   // changes of a unit's texture
        uint32_t vertexUploads = 0;  // SetVertices and UpdateVertices
        uint32_t indexUploads = 0;
        uint32_t frameBufferBinds = 0;
    };

    // The state as last applied, what a real API would hold now.
    struct BoundState
    {
        OrvShader* shader = nullptr;
        const VertexLayout* layout = nullptr;
        RenderState renderState;
        bool scissorOn = false;
        uint16_t scissor[4] = {0, 0, 0, 0}; // applied rectangle
        uint16_t globalScissor[4] = {0, 0, 0, 0};
        uint32_t viewport[4] = {0, 0, 0, 0};
        bool blendOn = false;
        uint32_t blendSource = 0, blendDestination = 0; // after the OpenGL 2 factor mapping
        RendererTexture* textures[kMaxTextureUnits] = {};
        RendererFrameBuffer* frameBuffer = nullptr;
        RendererVertices* vertices = nullptr;
    };

    explicit NullRenderer(uint32_t width = 1024, uint32_t height = 768);
    ~NullRenderer() override;

    Counters& GetCounters() { return m_Counters; }
    const BoundState& GetBoundState() const { return m_Bound; }
    // Uploads of one uniform (by declared name, without brackets) since the shader was built.
    uint32_t GetUniformUploads(const OrvShader* shader, const char* name) const;
    // The floats of its last upload; empty when never uploaded.
    std::vector<float> GetUniformValues(const OrvShader* shader, const char* name) const;
    // What a texture or vertex object holds.
    uint32_t GetTextureWidth(const RendererTexture* texture) const;
    uint32_t GetTextureFlags(const RendererTexture* texture) const; // bit 0 mipmaps, bit 1 generate
    bool GetTextureRepeatU(const RendererTexture* texture) const;
    bool GetTextureRepeatV(const RendererTexture* texture) const;
    const std::vector<uint8_t>* GetVertexData(const RendererVertices* vertices) const;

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
    void ReleaseWindow() override {}
    void DestroySurface() override {}

    int BeginFrame() override { return 0; }
    int Present() override;
    void SetPresentMode(int) override {}
    void SetVSync(int interval) override;

    void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) override;
    void SetGlobalScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height) override;
    void ClearRenderTarget(float red, float green, float blue, float alpha) override;
    void ClearDepthBuffer() override;
    void SetAntialiasMode(int mode) override { m_Counters.antialiasMode = mode; }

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
    OrvShader* BuildBuiltIn(OrvShader* shader, const char* name, const char* vertexText, const char* pixelText);
    bool BuildProgram(OrvShader& shader);
    void BindTexture(uint32_t unit, RendererTexture* texture);
    RendererTexture* PrepareTexture(uint32_t format, uint32_t width, uint32_t height, uint32_t textureFlags,
                                    RendererTexture** handle);

    uint32_t m_iInitialWidth;
    uint32_t m_iInitialHeight;
    uint32_t m_iNextName = 1;
    uint32_t m_iCurrentProgram = 0;
    bool m_bAttributesValid = false;
    VertexLayout m_AppliedLayout;
    Counters m_Counters;
    BoundState m_Bound;
    // The storage of the last deleted texture, handed back by AdoptImage2D when the texture it
    // fills had none: a driver reuses its memory the same way, and a load after a delete then
    // decodes into memory already mapped.
    PixelBuffer m_SparePixels;
};

} // namespace Orv
