// The records a draw is described with: render state, vertex layout, texture formats and flags,
// and the result codes renderer operations return.
//
// The drawing code fills these; a back end only reads them. Keeping them plain values lets a
// batcher compare two draws field by field and lets a back end skip state it already applied.
#pragma once

#include <cstdint>

namespace Orv
{

//-----------------------------------------------------------------------------
// Render state
//-----------------------------------------------------------------------------

// Blend factors of the state word (bits 0-3 source, 4-7 destination).
enum BlendFactor : uint32_t
{
    kBlendZero = 0,
    kBlendOne = 1,
    kBlendSrcAlpha = 2,
    kBlendOneMinusSrcAlpha = 3,
    kBlendDstAlpha = 4,
    kBlendOneMinusDstAlpha = 5,
    kBlendSrcColor = 6,
    kBlendOneMinusSrcColor = 7,
    kBlendDstColor = 8,
    kBlendOneMinusDstColor = 9,
    kBlendSrcAlphaSaturate = 10,
};

// Depth comparisons of the state word (bits 12-14).
enum DepthCompare : uint32_t
{
    kDepthNever = 0,
    kDepthLess = 1,
    kDepthEqual = 2,
    kDepthLessEqual = 3,
    kDepthGreater = 4,
    kDepthNotEqual = 5,
    kDepthGreaterEqual = 6,
    kDepthAlways = 7,
};

// Culling of the state word (bits 18-19).
enum CullMode : uint32_t
{
    kCullNone = 0,
    kCullBack = 1,
    kCullFront = 2,
};

namespace StateBits
{
constexpr uint32_t kBlendSrcShift = 0;
constexpr uint32_t kBlendDstShift = 4;
constexpr uint32_t kBlendFactorMask = 0xF;
constexpr uint32_t kBlend = 1u << 8;
constexpr uint32_t kDepthTest = 1u << 9;
constexpr uint32_t kDepthWrite = 1u << 10;
constexpr uint32_t kDepthClamp = 1u << 11;
constexpr uint32_t kDepthCompareShift = 12;
constexpr uint32_t kDepthCompareMask = 0x7;
constexpr uint32_t kFrontFaceCCW = 1u << 17;
constexpr uint32_t kCullShift = 18;
constexpr uint32_t kCullMask = 0x3;
constexpr uint32_t kOwnScissor = 1u << 20;
} // namespace StateBits

struct RenderState
{
    uint16_t scissorX = 0; // device pixels; read only with StateBits::kOwnScissor
    uint16_t scissorY = 0;
    uint16_t scissorWidth = 0;
    uint16_t scissorHeight = 0;
    uint32_t stateWord = 0;
    float depthBias = 0; // polygon offset units; 0 disables the offset
    float depthRangeNear = 0;
    float depthRangeFar = 1;

    uint32_t BlendSource() const { return (stateWord >> StateBits::kBlendSrcShift) & StateBits::kBlendFactorMask; }
    uint32_t BlendDestination() const { return (stateWord >> StateBits::kBlendDstShift) & StateBits::kBlendFactorMask; }
    uint32_t DepthFunction() const
    {
        return (stateWord >> StateBits::kDepthCompareShift) & StateBits::kDepthCompareMask;
    }
    uint32_t Cull() const { return (stateWord >> StateBits::kCullShift) & StateBits::kCullMask; }
    bool Has(uint32_t bit) const { return (stateWord & bit) != 0; }

    void SetBlend(uint32_t source, uint32_t destination)
    {
        stateWord &= ~((StateBits::kBlendFactorMask << StateBits::kBlendSrcShift) |
                       (StateBits::kBlendFactorMask << StateBits::kBlendDstShift));
        stateWord |= (source & StateBits::kBlendFactorMask) << StateBits::kBlendSrcShift;
        stateWord |= (destination & StateBits::kBlendFactorMask) << StateBits::kBlendDstShift;
        stateWord |= StateBits::kBlend;
    }
    void SetDepthFunction(uint32_t compare)
    {
        stateWord &= ~(StateBits::kDepthCompareMask << StateBits::kDepthCompareShift);
        stateWord |= (compare & StateBits::kDepthCompareMask) << StateBits::kDepthCompareShift;
    }
    void SetCull(uint32_t mode)
    {
        stateWord &= ~(StateBits::kCullMask << StateBits::kCullShift);
        stateWord |= (mode & StateBits::kCullMask) << StateBits::kCullShift;
    }
};

//-----------------------------------------------------------------------------
// Vertex layout
//-----------------------------------------------------------------------------

enum PrimitiveType : uint8_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveTriangleFan = 2,
    kPrimitiveLineLoop = 3,
    kPrimitiveLines = 4,
    kPrimitivePoints = 5,
};

// One byte offset per attribute of the shader the layout was built for, in the order of the
// shader's attribute table. kAttributeAbsent leaves that shader input without an array.
struct VertexLayout
{
    static constexpr uint32_t kMaxAttributes = 16;
    static constexpr uint16_t kAttributeAbsent = 0xFFFF;

    uint16_t offsets[kMaxAttributes] = {};
    uint16_t stride = 0;
    uint8_t attributeCount = 0;
    uint8_t primitive = kPrimitiveTriangles;
};

// The 2D vertex every sprite, text and emitter draws with: position, colour, texture coordinates.
struct Vertex2D
{
    float x, y, z;
    float r, g, b, a;
    float u, v;
};
static_assert(sizeof(Vertex2D) == 36, "the 2D vertex is 36 bytes");

constexpr uint16_t kVertex2DPositionOffset = 0;
constexpr uint16_t kVertex2DColorOffset = 12;
constexpr uint16_t kVertex2DUVOffset = 28;

//-----------------------------------------------------------------------------
// Textures
//-----------------------------------------------------------------------------

enum ImageFormat : uint32_t
{
    kImageAlpha = 0,
    kImageRGBA = 2,
    kImageDepth16 = 9,
    kImageDepth24 = 10,
    kImageDepth32 = 11,
};
constexpr uint32_t kImageFormatLast = 11;

// Formats of OverrideImage, for textures made outside the renderer.
enum ExternalImageFormat : uint32_t
{
    kExternalAlpha = 0,
    kExternalLuminanceAlpha = 1,
    kExternalRGBA = 2,
};

// Sampling requests carried by an image.
namespace TextureFlags
{
constexpr uint32_t kMipmaps = 0x01;         // the texture has mip levels
constexpr uint32_t kGenerateMipmaps = 0x02; // the renderer makes the mip levels at upload
constexpr uint32_t kRenderTarget = 0x04;    // created without pixels to be drawn into
constexpr uint32_t kMinNearest = 0x08;
constexpr uint32_t kMagNearest = 0x10;
constexpr uint32_t kNearestPair = 0x20; // set with kMinNearest by images; no meaning here
// Creation repeats both directions on kRepeatU; SetImageWrapV alone answers to kRepeatV.
constexpr uint32_t kRepeatU = 0x40;
constexpr uint32_t kRepeatV = 0x80;
constexpr uint32_t kUVBounds = 0x100; // the image uses part of its texture
} // namespace TextureFlags

constexpr uint32_t kMaxTextureUnits = 8;

//-----------------------------------------------------------------------------
// Result codes
//-----------------------------------------------------------------------------

enum RendererResult : int
{
    kRendererOk = 0,
    kRendererNullHandle = 1,
    kRendererNoProgram = 2,
    kRendererNoMipLevel = 51,
    kRendererVertexRange = 53,
    kRendererIndexRange = 54,
    kRendererFrameBufferIncomplete = 56,
    kRendererNoShaderBound = 57,
    kRendererNoLayoutBound = 58,
};

} // namespace Orv
