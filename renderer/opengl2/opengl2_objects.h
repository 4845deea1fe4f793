// The OpenGL 2 back end's objects behind the renderer's opaque handles.
#pragma once

#include "opengl2.h"

#include <vector>

namespace Orv
{

namespace GL2TextureFlags
{
constexpr uint32_t kHasMipmaps = 0x1;
constexpr uint32_t kGeneratesMipmaps = 0x2;
constexpr uint32_t kDepth = 0x10000;
constexpr uint32_t kExternal = 0x20000; // made outside the renderer: never deleted here
} // namespace GL2TextureFlags

struct GL2Texture : RendererTexture
{
    GLuint name = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t flags = 0;
    GLenum format = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
};

struct GL2Vertices : RendererVertices
{
    uint32_t vertexSize = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t indexFlags = 0; // bit 0: 32-bit indices
    GLuint arrayBuffer = 0;
    GLuint indexBuffer = 0;
};

struct GL2FrameBuffer : RendererFrameBuffer
{
    GL2Texture* color = nullptr;
    GL2Texture* depth = nullptr;
    uint32_t flags = 0; // bit 16: owns a depth render buffer
    GLuint depthRenderBuffer = 0;
    GLuint name = 0;
};

struct GL2Program : ShaderProgramData
{
    GLuint program = 0;
    std::vector<uint32_t> uploads; // per uniform entry, since the program was built
};

inline GL2Texture* AsGL2(RendererTexture* texture) { return static_cast<GL2Texture*>(texture); }
inline const GL2Texture* AsGL2(const RendererTexture* texture) { return static_cast<const GL2Texture*>(texture); }
inline GL2Vertices* AsGL2(RendererVertices* vertices) { return static_cast<GL2Vertices*>(vertices); }
inline GL2FrameBuffer* AsGL2(RendererFrameBuffer* frameBuffer) { return static_cast<GL2FrameBuffer*>(frameBuffer); }
inline GL2Program* ProgramOf(OrvShader* shader)
{
    return shader ? static_cast<GL2Program*>(shader->programData.get()) : nullptr;
}
inline const GL2Program* ProgramOf(const OrvShader* shader)
{
    return shader ? static_cast<const GL2Program*>(shader->programData.get()) : nullptr;
}

} // namespace Orv
