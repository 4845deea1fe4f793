// cSprite: a textured, coloured, rotatable rectangle placed in virtual coordinates.
//
// A sprite keeps its position as the position of its offset (pivot) point; its corners come from
// the offset, the size, the angle and the display stretch. Everything the draw manager needs to
// batch it (shader, image, state word, colour, UVs) and to draw it alone (its own render state,
// vertex layout, private vertices, per-sprite constants and texture stages) lives here too.
//
// What physics holds of a sprite (its body, shapes and contact cursors) is a record of the physics
// family; the sprite keeps only that record's handle. Sprite operations that move or reshape a
// sprite with a record call physics through the hook table of sprite_state.h.
//
// The object is in sprite.cpp, its animation in sprite_animation.cpp, its vertices and the
// on-screen test in sprite_vertices.cpp; the facade functions in sprite_facade*.cpp.
#pragma once

#include "renderer/render_state.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orv
{

class cImage;
class OrvShader;
class OrvShaderConstantValue;
struct RendererPipeline;
struct RendererConstantBindings;
struct SpriteDrawContext;

// A 2D transform a sprite can follow (a skeleton bone): its local extents are scaled by `scale`,
// then every corner is mapped through the matrix and the translation.
struct SpriteTransform2D
{
    float m00 = 1, m01 = 0; // x' = m00 * x + m01 * y + tx
    float m10 = 0, m11 = 1; // y' = m10 * x + m11 * y + ty
    float tx = 0, ty = 0;
    float scale = 1;
};

// One animation frame: a rectangle of an image in texture coordinates and its size in pixels.
struct SpriteFrame
{
    float u1, v1, u2, v2;
    int width, height;
    cImage* image;
};

class alignas(64) cSprite
{
public:
    // Flags.
    static constexpr uint32_t kVisible = 0x1;
    static constexpr uint32_t kActive = 0x2;
    static constexpr uint32_t kAutoWidth = 0x4;
    static constexpr uint32_t kAutoHeight = 0x8;
    static constexpr uint32_t kOwnScissor = 0x10;
    static constexpr uint32_t kLayoutStale = 0x20;
    static constexpr uint32_t kColorsStale = 0x40;
    static constexpr uint32_t kExplicitOffset = 0x80;
    static constexpr uint32_t kLoop = 0x100;
    static constexpr uint32_t kPlaying = 0x200;
    static constexpr uint32_t kSharedImage = 0x400;
    static constexpr uint32_t kExplicitShader = 0x800;
    static constexpr uint32_t kPlacedByCorner = 0x1000;
    static constexpr uint32_t kFollowsView = 0x2000;
    static constexpr uint32_t kFlipH = 0x4000;
    static constexpr uint32_t kFlipV = 0x8000;
    static constexpr uint32_t kSnap = 0x10000;
    static constexpr uint32_t kRegistersWithImages = 0x20000;
    static constexpr uint32_t kExplicitTransparency = 0x40000;
    // A new sprite is shown and active, lays itself out and colours its vertices on its first
    // draw, loops its animation, moves with the view and hears of changes to its image.
    static constexpr uint32_t kDefaultFlags =
        kVisible | kActive | kLayoutStale | kColorsStale | kLoop | kFollowsView | kRegistersWithImages;

    // Opaque: depth tested and written with "less", no blending; counter-clockwise faces are the
    // front and back faces are culled.
    static constexpr uint32_t kDefaultStateWord = StateBits::kDepthTest | StateBits::kDepthWrite |
                                                  (kDepthLess << StateBits::kDepthCompareShift) |
                                                  StateBits::kFrontFaceCCW | (kCullBack << StateBits::kCullShift);
    static constexpr float kMinSize = 0.00001f;
    static constexpr int kMaxStages = 8;

    enum Transparency : uint8_t
    {
        kOpaque = 0,
        kAlphaBlend = 1,
        kAdditive = 2,
        kCustomBlend = 3,
    };

    cSprite();
    // Built with an image (or none): registered with it, sized from it, top-left at the origin.
    // `owned` makes the sprite the image's owner (LoadSprite).
    explicit cSprite(cImage* image, bool owned = false);
    // A copy of every property with a new serial and no physics body. An owned image is loaded
    // again from its file for the copy.
    explicit cSprite(const cSprite& source);
    ~cSprite();
    cSprite& operator=(const cSprite&) = delete;

    //-------------------------------------------------------------------------
    // Identity and lists
    //-------------------------------------------------------------------------
    uint32_t GetID() const { return m_iID; }
    void SetID(uint32_t id) { m_iID = id; }
    uint32_t GetSerial() const { return m_iSerial; }
    uint32_t GetFlags() const { return m_iFlags; }
    bool HasFlag(uint32_t flag) const { return (m_iFlags & flag) != 0; }
    bool IsInDrawList() const { return m_bInDrawList != 0; }

    //-------------------------------------------------------------------------
    // Placement
    //-------------------------------------------------------------------------
    float GetX() const { return m_fX; } // the offset point
    float GetY() const { return m_fY; }
    float GetOffsetX() const { return m_fOffsetX; }
    float GetOffsetY() const { return m_fOffsetY; }
    float GetWidth() const { return m_fWidth; }
    float GetHeight() const { return m_fHeight; }
    float GetUnscaledWidth() const { return m_fUnscaledWidth; }
    float GetUnscaledHeight() const { return m_fUnscaledHeight; }
    float GetAngle() const { return m_fAngle; } // radians in [0, 2 pi)
    int GetDepth() const { return m_iDepth; }
    float GetZ() const { return m_fZ; }
    float GetVisualRadius() const { return m_fVisualRadius; }

    void SetPosition(float x, float y);         // top-left corner
    void SetPositionByOffset(float x, float y); // offset point
    void SetX(float x);                         // top-left, one axis
    void SetY(float y);
    void SetOffset(float x, float y);
    void SetAngleRad(float radians);
    void SetDepth(int depth);
    // The size rule: a negative side is derived from the image (or frame) and the other side.
    void SetSize(float width, float height, bool rebuildShape = true);
    void SetScale(float x, float y);         // keeps the top-left corner
    void SetScaleByOffset(float x, float y); // keeps the offset point
    void SetFlip(bool horizontal, bool vertical);
    void SetParentTransform(const SpriteTransform2D* transform);
    const SpriteTransform2D* GetParentTransform() const { return m_pParentTransform; }

    //-------------------------------------------------------------------------
    // Appearance
    //-------------------------------------------------------------------------
    cImage* GetImage() const { return m_pImage; }
    uint32_t GetImageID() const { return m_iImageID; }
    bool OwnsImage() const { return m_pImage && !HasFlag(kSharedImage); }
    void SetImage(cImage* image, bool rebuildShape = false); // shared
    void SetAdditionalImage(cImage* image, int stage);       // stage 1 to 7
    cImage* GetStageImage(int stage) const { return m_pStages[stage]; }
    int GetHighestStage() const { return m_iHighestStage; }
    // Lets go of an image that is being deleted, wherever the sprite uses it.
    void DropImage(cImage* image);

    float GetRed() const { return m_Color.red; }
    float GetGreen() const { return m_Color.green; }
    float GetBlue() const { return m_Color.blue; }
    float GetAlpha() const { return m_Color.alpha; }
    void SetColor(float red, float green, float blue, float alpha);
    void SetRed(float red);
    void SetGreen(float green);
    void SetBlue(float blue);
    void SetAlpha(float alpha);

    uint8_t GetTransparency() const { return m_iTransparency; }
    void SetTransparency(uint8_t mode); // explicit: no longer chosen automatically
    void SetBlendModes(uint32_t source, uint32_t destination);
    uint8_t GetBlendFactors() const { return m_iBlendFactors; }
    const RenderState& GetRenderState() const { return m_RenderState; }

    OrvShader* GetShader() const { return m_pShader; }
    void SetShader(OrvShader* shader); // null restores the default

    void SetUV(const float corners[8]); // top-left, bottom-left, top-right, bottom-right
    bool HasCustomUVs() const { return m_bCustomUVs != 0; }
    void SetUVOffset(float u, float v);
    void SetUVScale(float u, float v);
    void SetUVBorder(float border);
    float GetUVBorder() const { return m_fUVBorder; }
    void SetScissor(float x1, float y1, float x2, float y2); // virtual units; all 0 removes it
    const float* GetScissor() const { return m_fScissor; }

    void SetVisible(bool visible);
    void SetActive(bool active);
    void SetSnap(bool snap);
    void SetFollowsView(bool follows);
    // Off for private sprites whose owner hears of image deletion itself (a text's characters);
    // set before the sprite takes an image.
    void SetRegistersWithImages(bool registers);

    //-------------------------------------------------------------------------
    // Animation (sprite_animation.cpp)
    //-------------------------------------------------------------------------
    // Cuts frames of the given pixel size from the image; reports when it holds too few.
    void SetAnimation(int frameWidth, int frameHeight, int frameCount);
    void ClearAnimation();
    int GetFrameCount() const { return static_cast<int>(m_Frames.size()); }
    int GetCurrentFrame() const { return m_iCurrentFrame; } // 0-based
    float GetFrameDelay() const { return m_fFrameDelay; }
    void Play(float fps, bool loop, int from, int to); // frame numbers 1-based
    void Stop();
    void Resume();
    void SetFrame(int frame); // 1-based; reports and clamps
    void SetSpeed(float fps);
    // The per-frame update of an active sprite: its animation (physics has written its body's
    // place back already). Inline because the manager calls it for every sprite every frame.
    void Update(float step)
    {
        if ((m_iFlags & (kActive | kPlaying)) == (kActive | kPlaying)) StepAnimation(step);
    }
    // The frame shown now, null without an animation.
    const SpriteFrame* GetShownFrame() const
    {
        return m_Frames.empty() ? nullptr : &m_Frames[static_cast<size_t>(m_iCurrentFrame)];
    }

    //-------------------------------------------------------------------------
    // Physics
    //-------------------------------------------------------------------------
    // The physics family's record of this sprite: 0 for none, else what physics gave it.
    uint32_t GetPhysicsHandle() const { return m_iPhysicsHandle; }
    void SetPhysicsHandle(uint32_t handle) { m_iPhysicsHandle = handle; }
    // The place and angle of the sprite's body, with the rotation's cosine and sine the body holds
    // already, so the corners need no trigonometry.
    void TakeBodyPlacement(float x, float y, float angle, float cosine, float sine)
    {
        m_fX = x;
        m_fY = y;
        m_fAngle = angle;
        m_fCos = cosine;
        m_fSin = sine;
    }
    // The next in the list of every sprite, with an id or without, that starts at the sprite
    // family's first sprite.
    cSprite* GetNextSprite() const { return m_pNextSprite; }

    //-------------------------------------------------------------------------
    // Drawing (sprite_vertices.cpp)
    //-------------------------------------------------------------------------
    // The shader a draw uses: the sprite's own, else the default for whether it has an image.
    OrvShader* GetDrawShader() const { return m_pShader ? m_pShader : DefaultDrawShader(); }
    // Whether the bounding circle touches the visible area.
    bool IsOnScreen(const SpriteDrawContext& context) const;
    // The four corners (top-left, bottom-left, top-right, bottom-right) with colour and UVs.
    void WriteVertices(Vertex2D* out, const SpriteDrawContext& context) const;
    // The frame's share of the fill statistic: its size in whole device pixels. Sizes are
    // positive, so adding a half and truncating rounds them.
    uint64_t DevicePixelArea(float pixelsPerVirtualX, float pixelsPerVirtualY) const
    {
        return static_cast<uint64_t>(m_fWidth * pixelsPerVirtualX + 0.5f) *
               static_cast<uint64_t>(m_fHeight * pixelsPerVirtualY + 0.5f);
    }
    // Sprite-local coordinates of a world point (no stretch correction).
    float LocalX(float worldX, float worldY) const;
    float LocalY(float worldX, float worldY) const;

private:
    friend class cSpriteMgrEx;

    void Link();
    void Unlink();
    void ReleaseRendererCaches();

    // Size-rule steps 4 to 7 for a final and an unscaled size.
    void ApplySize(float width, float height, float unscaledWidth, float unscaledHeight, bool rebuildShape);
    // The automatic dimensions follow a new image or frame size; the scale factors stay.
    void FollowAutomaticSize(bool rebuildShape);
    void AutomaticSize(float& width, float& height, uint32_t& autoFlags) const;
    // How the shapes follow a scale change: coordinates by the change of each side, circle radii
    // by the change of the larger scale factor.
    struct ShapeScale
    {
        float x, y, radius;
    };
    ShapeScale ScaleTo(float x, float y);
    void UpdateVisualRadius();
    void RebuildShape();
    void ScaleShapes(const ShapeScale& scale);
    void MirrorShapes(bool horizontal, bool vertical);
    void MovedBody(bool angleChanged = false);

    void ReleaseImage();
    void CountStages();
    void Register(cImage* image);
    void Unregister(cImage* image);
    bool UsesImage(const cImage* image) const;
    void ChooseDefaultShader();
    OrvShader* DefaultDrawShader() const;
    void ApplyAutomaticTransparency();
    void ApplyTransparency(uint8_t mode);
    bool ImagesHaveTransparency() const;
    void ShowFrame(int frame, bool fromStep);
    void CheckPlainUVs();
    void UVRect(float& uL, float& vT, float& uR, float& vB) const;
    void WriteQuad(Vertex2D* out, float x0, float y0, float x1, float y1, float uL, float vT, float uR, float vB) const;
    void WriteTransformedVertices(Vertex2D* out, const SpriteDrawContext& context) const;
    void StepAnimation(float step);
    void BaseSize(float& width, float& height) const; // image or frame size in pixels

    //-------------------------------------------------------------------------
    // Fields
    //-------------------------------------------------------------------------
    // The placement, read by every frame's drawing and written by the physics write-back, fills
    // the object's first cache line (the class is aligned to one), so either touches one line.
    float m_fX = 0, m_fY = 0; // the offset point
    float m_fAngle = 0;
    float m_fCos = 1, m_fSin = 0; // of the angle, for the corners
    uint32_t m_iFlags = kDefaultFlags;
    float m_fZ = 0.001f;
    int m_iDepth = 10;
    float m_fWidth = 1, m_fHeight = 1;
    float m_fOffsetX = 0.5f, m_fOffsetY = 0.5f;

    RendererPipeline* m_pPipeline = nullptr;
    RendererConstantBindings* m_pConstantBindings = nullptr;
    VertexLayout m_Layout;
    RenderState m_RenderState;

    cImage* m_pStages[kMaxStages] = {};
    int m_iHighestStage = -1;
    std::unique_ptr<Vertex2D[]> m_pVertices;
    std::unique_ptr<OrvShaderConstantValue> m_pSpritePos;
    std::unique_ptr<OrvShaderConstantValue> m_pSpriteSize;

    uint32_t m_iSerial = 0;
    uint32_t m_iID = 0;
    float m_fUnscaledWidth = 1, m_fUnscaledHeight = 1;
    float m_fVisualRadius = 0;
    const SpriteTransform2D* m_pParentTransform = nullptr;
    cImage* m_pImage = nullptr;
    uint32_t m_iImageID = 0;
    struct Color
    {
        float red = 1, green = 1, blue = 1, alpha = 1;
    } m_Color; // as a vertex holds it
    OrvShader* m_pShader = nullptr;
    float m_fUVBorder = 0;
    float m_fUVOffsetU = 0, m_fUVOffsetV = 0;
    float m_fUVScaleU = 1, m_fUVScaleV = 1;
    float m_fScissor[4] = {0, 0, 0, 0}; // left, top, right, bottom
    uint8_t m_bInDrawList = 0;
    uint8_t m_bCustomUVs = 0;
    // No UV scale, offset, border or flip: the image's own rectangle as it stands.
    uint8_t m_bPlainUVs = 1;
    float m_fCornerUVs[8] = {0, 0, 0, 1, 1, 0, 1, 1};

    std::vector<SpriteFrame> m_Frames;
    int m_iFrameWidth = 0, m_iFrameHeight = 0;
    int m_iCurrentFrame = 0;
    int m_iFirstFrame = 0, m_iLastFrame = 0;
    float m_fFrameDelay = 0; // seconds per frame; 0 until a rate was set
    float m_fFrameTime = 0;

    uint32_t m_iPhysicsHandle = 0;

    cSprite* m_pPrevSprite = nullptr;
    cSprite* m_pNextSprite = nullptr;

    uint8_t m_iBlendFactors = 0x10;
    uint8_t m_iTransparency = kOpaque;

    // The draw manager's entry for this sprite, so removing it needs no search.
    void* m_pDrawEntry = nullptr;
};

// The sprite table and its lookup, for families that take sprite ids.
cSprite* FindSprite(uint32_t id);
// The lookup of a facade function: a miss reports "Sprite <id> does not exist".
cSprite* FindSpriteOrReport(uint32_t id);

// Families that keep pointers to sprites (tween instances, chain entries) hear of every sprite's
// deletion before its memory goes. Listeners are forgotten by the sprite family's reset.
using SpriteDeletionListener = void (*)(cSprite* sprite);
void ListenToSpriteDeletion(SpriteDeletionListener listener);

// Deletes every sprite, with an id or without, and restarts the creation serial.
void DeleteEverySprite();

// Deletes every sprite (with or without an id), empties the draw manager and forgets the
// one-time warnings, so one process can start the engine many times. Runs while the renderer and
// the images still exist.
void ResetSpriteState();

// Resolves shader ids for SetSpriteShader; the shader family installs it.
using ShaderLookup = OrvShader* (*)(uint32_t id);
void SetSpriteShaderLookup(ShaderLookup lookup);
ShaderLookup GetSpriteShaderLookup();

} // namespace Orv
