/*
 * Shared checks and draw statistics that the back ends call before acting. Each check passes
 * quietly, or logs the engine's message and returns a refusal code or false for the caller to hand
 * on. CountDraw and ImageByteCount only do arithmetic and never log.
 */
#include "renderer_checks.h"

#include "common/source/base/error_report.h"

namespace Orv
{

bool CheckImageFormat(uint32_t format)
{
    // Only the upper bound is tested, so every code from 0 to kImageFormatLast passes, including
    // values that sit between the named formats.
    if (format <= kImageFormatLast) return true;
    LogMessage("Error", __FILE__, __LINE__, "Image format %d is not recognised", static_cast<int>(format));
    return false;
}

int CheckMipLevel(uint32_t level, bool hasMipmaps)
{
    // Level 0 always exists. With mipmaps every level passes because the level count is not
    // checked here, so the message can only ever report one level.
    if (level == 0 || hasMipmaps) return kRendererOk;
    LogMessage("Error", __FILE__, __LINE__, "Image mipmap level %d does not exist, image has %d mip levels",
               static_cast<int>(level), 1);
    return kRendererNoMipLevel;
}

int CheckVertexRange(uint32_t first, uint32_t count, uint32_t total)
{
    // The sum is widened to 64 bits so it cannot wrap: in 32 bits, first 0xFFFFFFFF with count 2
    // would become 1 and pass. For example, first 10 and count 5 fit a total of 15, but a total of
    // 14 is refused.
    if (static_cast<uint64_t>(first) + count <= total) return kRendererOk;
    LogMessage("Error", __FILE__, __LINE__,
               "Vertex data update for offset %d with %d vertices exceeds total number of vertices %d",
               static_cast<int>(first), static_cast<int>(count), static_cast<int>(total));
    return kRendererVertexRange;
}

int CheckIndexRange(uint32_t first, uint32_t count, uint32_t total)
{
    // The same 64-bit sum as the vertex check, applied to indices.
    if (static_cast<uint64_t>(first) + count <= total) return kRendererOk;
    LogMessage("Error", __FILE__, __LINE__,
               "Index data update for offset %d with %d indices exceeds total number of indices %d",
               static_cast<int>(first), static_cast<int>(count), static_cast<int>(total));
    return kRendererIndexRange;
}

bool CheckRepeatAllowed(uint32_t repeat, uint32_t side)
{
    // side & (side - 1) clears the lowest set bit, so it is zero only for a power of two: 256 &
    // 255 is 0 and passes, while 320 & 319 is 256 and is refused. Zero is excluded explicitly, and
    // asking for clamp (repeat 0) is always allowed.
    if (!repeat || (side != 0 && (side & (side - 1)) == 0)) return true;
    ReportError("Cannot set image wrap mode to repeat on an image that is not a power of two in size when using "
                "OpenGL2");
    return false;
}

int CheckDrawBindings(const OrvShader* shader, const VertexLayout* layout)
{
    // The shader is tested first, so a draw missing both the shader and the layout reports only
    // the shader.
    if (!shader)
    {
        LogMessage("Error", __FILE__, __LINE__, "You must call BindPipeline with a valid shader before DrawVertices");
        return kRendererNoShaderBound;
    }
    if (!layout)
    {
        LogMessage("Error", __FILE__, __LINE__,
                   "You must call BindPipeline with a valid vertex layout before DrawVertices");
        return kRendererNoLayoutBound;
    }
    return kRendererOk;
}

void ReportSpirvGivenToLoadShader()
{
    LogMessage("Error", __FILE__, __LINE__,
               "LoadShader() does not support SPIRV shaders, use LoadShaderSPIRV() instead");
}

void ReportSpirvUnsupported() { ReportError("Failed to load shader, SPIRV is not supported in OpenGL2"); }

int ReportConstantUpdatesUnused()
{
    LogMessage("Error", __FILE__, __LINE__, "BindShaderConstantUpdates currently not used");
    return kRendererNullHandle;
}

void CountDraw(RendererCapabilities& caps, uint8_t primitive, uint32_t drawn, uint32_t verticesCounted)
{
    // Polygons are counted only for triangle lists and strips; fans, lines and points add vertices
    // but no polygons. A list of 6 adds 2 and a strip of 6 adds 4. A strip shorter than 2 adds
    // nothing, which keeps drawn - 2 from wrapping.
    caps.vertexCounter += static_cast<int32_t>(verticesCounted);
    if (primitive == kPrimitiveTriangles)
        caps.polygonCounter += static_cast<int32_t>(drawn / 3);
    else if (primitive == kPrimitiveTriangleStrip && drawn >= 2)
        caps.polygonCounter += static_cast<int32_t>(drawn - 2);
}

uint64_t ImageByteCount(uint32_t format, uint32_t width, uint32_t height)
{
    // Alpha takes 1 byte a pixel and every other format, depth included, takes 4. For example, 256
    // × 128 RGBA gives 131072. The product is 64-bit, so 65536 × 65536 × 4 does not overflow.
    return static_cast<uint64_t>(width) * height * (format == kImageAlpha ? 1u : 4u);
}

} // namespace Orv
