// Refusals and statistics every back end applies the same way, with the engine's messages.
#pragma once

#include "renderer.h"

namespace Orv
{

// False (reported) for a format code the renderer does not know.
bool CheckImageFormat(uint32_t format);
// kRendererNoMipLevel (reported) for a level other than 0 on a texture without mipmaps.
int CheckMipLevel(uint32_t level, bool hasMipmaps);
// kRendererVertexRange / kRendererIndexRange (reported) for an update past the end.
int CheckVertexRange(uint32_t first, uint32_t count, uint32_t total);
int CheckIndexRange(uint32_t first, uint32_t count, uint32_t total);
// False (reported) when repeat is asked for on a side that is not a power of two.
bool CheckRepeatAllowed(uint32_t repeat, uint32_t side);
// kRendererNoShaderBound / kRendererNoLayoutBound (reported) when a draw lacks either.
int CheckDrawBindings(const OrvShader* shader, const VertexLayout* layout);
void ReportSpirvGivenToLoadShader();
void ReportSpirvUnsupported();
int ReportConstantUpdatesUnused();

// Adds a draw to the renderer's vertex and polygon statistics.
void CountDraw(RendererCapabilities& caps, uint8_t primitive, uint32_t drawn, uint32_t verticesCounted);

// The bytes a 2D texture of the format takes at level 0.
uint64_t ImageByteCount(uint32_t format, uint32_t width, uint32_t height);

} // namespace Orv
