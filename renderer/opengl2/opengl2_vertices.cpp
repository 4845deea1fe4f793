// OpenGL2Renderer: vertex objects and draws.
#include "opengl2_objects.h"

#include "renderer/renderer_checks.h"

#include <cstring>

namespace Orv
{

namespace
{
// Unknown primitive codes draw triangles.
GLenum Primitive(uint8_t primitive)
{
    switch (primitive)
    {
    case kPrimitiveTriangleStrip:
        return GL_TRIANGLE_STRIP;
    case kPrimitiveTriangleFan:
        return GL_TRIANGLE_FAN;
    case kPrimitiveLineLoop:
        return GL_LINE_LOOP;
    case kPrimitiveLines:
        return GL_LINES;
    case kPrimitivePoints:
        return GL_POINTS;
    default:
        return GL_TRIANGLES;
    }
}
} // namespace

// Changing the array buffer marks the attributes stale, because attribute pointers capture the
// buffer that was bound when they were set.
void OpenGL2Renderer::BindArrayBuffer(uint32_t name)
{
    if (m_iCurrentArrayBuffer == name) return;
    m_GL.BindBuffer(GL_ARRAY_BUFFER, name);
    m_iCurrentArrayBuffer = name;
    m_bAttributesValid = false;
}

// The index binding does not affect attribute pointers, so nothing is invalidated here.
void OpenGL2Renderer::BindIndexBuffer(uint32_t name)
{
    if (m_iCurrentIndexBuffer == name) return;
    m_GL.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    m_iCurrentIndexBuffer = name;
}

// Only records the vertex size; the GL buffers are created on the first SetVertices or SetIndices
// call.
int OpenGL2Renderer::CreateVertices(uint32_t vertexSize, RendererVertices** handle)
{
    if (!handle) return kRendererNullHandle;
    if (!*handle) *handle = new GL2Vertices;
    AsGL2(*handle)->vertexSize = vertexSize;
    return kRendererOk;
}

// first and count are in vertices and become byte ranges. For example, with vertexSize 32, first
// 10 and count 5 write bytes 320 to 479. A count of 0 returns the check's result without any GL
// call.
int OpenGL2Renderer::UpdateVertices(RendererVertices* handle, const void* data, uint32_t first, uint32_t count)
{
    if (!handle || !data) return kRendererNullHandle;
    GL2Vertices& vertices = *AsGL2(handle);
    int result = CheckVertexRange(first, count, vertices.vertexCount);
    if (result != kRendererOk || count == 0) return result;
    BindArrayBuffer(vertices.arrayBuffer);
    m_GL.BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first) * vertices.vertexSize,
                       static_cast<GLsizeiptr>(count) * vertices.vertexSize, data);
    return kRendererOk;
}

int OpenGL2Renderer::UpdateIndices(RendererVertices* handle, const void* data, uint32_t first, uint32_t count)
{
    if (!handle || !data) return kRendererNullHandle;
    GL2Vertices& vertices = *AsGL2(handle);
    int result = CheckIndexRange(first, count, vertices.indexCount);
    if (result != kRendererOk || count == 0) return result;
    // Bit 0 of indexFlags marks 32-bit indices; SetIndicesInt sets it and SetIndices clears it.
    GLsizeiptr width = (vertices.indexFlags & 1) ? 4 : 2;
    BindIndexBuffer(vertices.indexBuffer);
    m_GL.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(first) * width,
                       static_cast<GLsizeiptr>(count) * width, data);
    return kRendererOk;
}

// Replaces the whole buffer content, creating the buffer on first use. vertexCount becomes the
// limit that UpdateVertices and DrawVertices check against.
int OpenGL2Renderer::SetVertices(RendererVertices* handle, const void* data, uint32_t count)
{
    if (!handle || !data) return kRendererNullHandle;
    GL2Vertices& vertices = *AsGL2(handle);
    if (!vertices.arrayBuffer) m_GL.GenBuffers(1, &vertices.arrayBuffer);
    vertices.vertexCount = count;
    BindArrayBuffer(vertices.arrayBuffer);
    m_GL.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * vertices.vertexSize, data, GL_STATIC_DRAW);
    return kRendererOk;
}

int OpenGL2Renderer::SetIndices(RendererVertices* handle, const uint16_t* indices, uint32_t count)
{
    if (!handle || !indices) return kRendererNullHandle;
    GL2Vertices& vertices = *AsGL2(handle);
    if (!vertices.indexBuffer) m_GL.GenBuffers(1, &vertices.indexBuffer);
    vertices.indexCount = count;
    vertices.indexFlags &= ~1u;
    BindIndexBuffer(vertices.indexBuffer);
    m_GL.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 2, indices, GL_STATIC_DRAW);
    return kRendererOk;
}

int OpenGL2Renderer::SetIndicesInt(RendererVertices* handle, const uint32_t* indices, uint32_t count)
{
    if (!handle || !indices) return kRendererNullHandle;
    GL2Vertices& vertices = *AsGL2(handle);
    if (!vertices.indexBuffer) m_GL.GenBuffers(1, &vertices.indexBuffer);
    vertices.indexCount = count;
    vertices.indexFlags |= 1u;
    BindIndexBuffer(vertices.indexBuffer);
    m_GL.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 4, indices, GL_STATIC_DRAW);
    return kRendererOk;
}

int OpenGL2Renderer::DeleteVertices(RendererVertices* handle)
{
    if (!handle) return kRendererNullHandle;
    GL2Vertices* vertices = AsGL2(handle);
    // The cached bindings are reset before deletion, so a name the API later reuses is not skipped
    // as already bound.
    if (vertices->arrayBuffer && m_iCurrentArrayBuffer == vertices->arrayBuffer) BindArrayBuffer(0);
    if (vertices->indexBuffer && m_iCurrentIndexBuffer == vertices->indexBuffer) BindIndexBuffer(0);
    if (vertices->arrayBuffer) m_GL.DeleteBuffers(1, &vertices->arrayBuffer);
    if (vertices->indexBuffer) m_GL.DeleteBuffers(1, &vertices->indexBuffer);
    delete vertices;
    return kRendererOk;
}

// Pairs the shader's i-th attribute with the layout's i-th offset. Attributes beyond the layout,
// or marked absent, are left disabled. Locations 32 and above are skipped because enabled arrays
// are tracked in a 32-bit mask. Arrays enabled by the previous setup but unused now are disabled;
// for example, enabled 0b1011 and used 0b0011 disable location 3.
void OpenGL2Renderer::SetUpAttributes(const OrvShader& shader, const VertexLayout& layout)
{
    uint32_t used = 0;
    size_t count = shader.attributes.size();
    for (size_t i = 0; i < count; i++)
    {
        const ShaderAttribute& attribute = shader.attributes[i];
        if (attribute.location >= 32) continue;
        uint16_t offset = i < layout.attributeCount ? layout.offsets[i] : VertexLayout::kAttributeAbsent;
        if (offset == VertexLayout::kAttributeAbsent) continue;
        uint32_t bit = 1u << attribute.location;
        used |= bit;
        if (!(m_iEnabledAttributes & bit)) m_GL.EnableVertexAttribArray(attribute.location);
        // The offset is passed as a pointer value because, with an array buffer bound, it is read
        // as a byte offset into that buffer.
        m_GL.VertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE, layout.stride,
                                 reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
    }
    uint32_t stale = m_iEnabledAttributes & ~used;
    for (GLuint location = 0; stale; location++, stale >>= 1)
        if (stale & 1) m_GL.DisableVertexAttribArray(location);
    m_iEnabledAttributes = used;
    m_AppliedLayout = layout;
    m_bAttributesValid = true;
    m_iAttributeSetups++;
}

// A count below 0 draws every index or vertex, and a larger count is clamped; for example, 900 on
// a 600-index mesh draws 600. The CheckDrawBindings error is returned when no shader or layout is
// bound.
int OpenGL2Renderer::DrawVertices(void*, RendererVertices* handle, int count)
{
    int result = CheckDrawBindings(m_pBoundShader, m_pBoundLayout);
    if (result != kRendererOk) return result;
    if (!handle) return kRendererNullHandle;
    GL2Vertices& vertices = *AsGL2(handle);
    if (!vertices.arrayBuffer) return kRendererNullHandle;

    BindArrayBuffer(vertices.arrayBuffer);
    // Non-indexed meshes leave the current index buffer bound, since DrawArrays does not read it.
    if (vertices.indexCount) BindIndexBuffer(vertices.indexBuffer);
    // Another layout over the same buffer and program needs its own attribute pointers.
    const VertexLayout& layout = *m_pBoundLayout;
    if (m_bAttributesValid &&
        (layout.stride != m_AppliedLayout.stride || layout.attributeCount != m_AppliedLayout.attributeCount ||
         memcmp(layout.offsets, m_AppliedLayout.offsets, sizeof(layout.offsets)) != 0))
        m_bAttributesValid = false;
    if (!m_bAttributesValid) SetUpAttributes(*m_pBoundShader, layout);

    GLenum primitive = Primitive(layout.primitive);
    // A count past the uploaded data would make the API read beyond the buffer.
    if (vertices.indexCount)
    {
        uint32_t drawn = count < 0 ? vertices.indexCount : static_cast<uint32_t>(count);
        if (drawn > vertices.indexCount) drawn = vertices.indexCount;
        m_GL.DrawElements(primitive, static_cast<GLsizei>(drawn),
                          (vertices.indexFlags & 1) ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
        CountDraw(m_Caps, layout.primitive, drawn, vertices.vertexCount);
    }
    else
    {
        uint32_t drawn = count < 0 ? vertices.vertexCount : static_cast<uint32_t>(count);
        if (drawn > vertices.vertexCount) drawn = vertices.vertexCount;
        m_GL.DrawArrays(primitive, 0, static_cast<GLsizei>(drawn));
        CountDraw(m_Caps, layout.primitive, drawn, drawn);
    }
    return kRendererOk;
}

} // namespace Orv
