// Sections:
//   [state]       the engine-wide list of sprites and the creation serial
//   [lifetime]    construction, cloning, destruction
//   [placement]   position, offset, angle, depth
//   [size]        the size rule, scale, flips, the visual radius
//   [image]       changing the image, additional images, image deletion
//   [appearance]  colour, automatic transparency, blend factors, shader, UVs, scissor, switches
#include "sprite.h"

#include "sprite_state.h"

#include "common/source/base/error_report.h"
#include "common/source/core/engine_context.h"
#include "common/source/display/default_shaders.h"
#include "common/source/display/display.h"
#include "common/source/images/image.h"
#include "renderer/renderer.h"
#include "renderer/shader_constants.h"
#include "sprite_manager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

namespace
{

// The period SetAngleRad wraps angles into.
constexpr float kTwoPi = 6.2831855f;

// Display aspect over virtual aspect: how much taller than wide a virtual unit is shown.
float Stretch()
{
    const DisplayState& d = GetDisplay();
    // Must match the stretch in SpriteDrawContext::Current, because UpdateVisualRadius sizes the
    // circle that IsOnScreen tests with it.
    return d.displayAspect / (static_cast<float>(d.virtualWidth) / static_cast<float>(d.virtualHeight));
}

// Transparency is a property of the picture, which a sub-image shares with its parent.
bool ImageHasTransparency(cImage* image)
{
    if (!image) return false;
    cImage* source = image->GetParent() ? image->GetParent() : image;
    return source->HasTransparency();
}

} // namespace

// Pushes the sprite onto the front of the engine-wide doubly linked list and gives it the next
// serial; after DeleteEverySprite the serials start again at 1.
void cSprite::Link()
{
    SpriteFamilyState& sprites = GetSpriteState();
    m_iSerial = ++sprites.lastSerial;
    m_pPrevSprite = nullptr;
    m_pNextSprite = sprites.firstSprite;
    if (sprites.firstSprite) sprites.firstSprite->m_pPrevSprite = this;
    sprites.firstSprite = this;
}

// Works for a head, middle or tail sprite, and clears the sprite's own links afterwards.
void cSprite::Unlink()
{
    if (m_pPrevSprite) m_pPrevSprite->m_pNextSprite = m_pNextSprite;
    if (m_pNextSprite) m_pNextSprite->m_pPrevSprite = m_pPrevSprite;
    if (GetSpriteState().firstSprite == this) GetSpriteState().firstSprite = m_pNextSprite;
    m_pPrevSprite = m_pNextSprite = nullptr;
}

//-----------------------------------------------------------------------------
// [lifetime]
//-----------------------------------------------------------------------------

cSprite::cSprite()
{
    // SetSize runs before SetPosition because SetPosition adds the offset that SetSize computes.
    // With no image and a stretch of 1 the size is 10x10 and the offset is 5, so the stored
    // position is (5, 5) and the corner sits at (0, 0).
    m_RenderState.stateWord = kDefaultStateWord;
    Link();
    SetSize(-1, -1);
    SetPosition(0, 0);
}

cSprite::cSprite(cImage* image, bool owned)
{
    m_RenderState.stateWord = kDefaultStateWord;
    Link();
    // SetImage marks the image as shared; the next line clears that mark for an owned image, so
    // the destructor deletes it and a copy reloads its own.
    SetImage(image);
    if (owned && image) m_iFlags &= ~kSharedImage;
    SetSize(-1, -1);
    SetPosition(0, 0);
}

// Renderer caches, list links and draw-list membership are not in this list: Link below and the
// first draw supply the copy's own.
cSprite::cSprite(const cSprite& source)
    : m_fX(source.m_fX), m_fY(source.m_fY), m_fAngle(source.m_fAngle), m_fCos(source.m_fCos), m_fSin(source.m_fSin),
      m_iFlags(source.m_iFlags), m_fZ(source.m_fZ), m_iDepth(source.m_iDepth), m_fWidth(source.m_fWidth),
      m_fHeight(source.m_fHeight), m_fOffsetX(source.m_fOffsetX), m_fOffsetY(source.m_fOffsetY),
      m_Layout(source.m_Layout), m_RenderState(source.m_RenderState), m_iHighestStage(source.m_iHighestStage),
      m_fUnscaledWidth(source.m_fUnscaledWidth), m_fUnscaledHeight(source.m_fUnscaledHeight),
      m_fVisualRadius(source.m_fVisualRadius), m_pParentTransform(source.m_pParentTransform), m_pImage(source.m_pImage),
      m_iImageID(source.m_iImageID), m_Color(source.m_Color), m_pShader(source.m_pShader),
      m_fUVBorder(source.m_fUVBorder), m_fUVOffsetU(source.m_fUVOffsetU), m_fUVOffsetV(source.m_fUVOffsetV),
      m_fUVScaleU(source.m_fUVScaleU), m_fUVScaleV(source.m_fUVScaleV), m_bCustomUVs(source.m_bCustomUVs),
      m_bPlainUVs(source.m_bPlainUVs), m_Frames(source.m_Frames), m_iFrameWidth(source.m_iFrameWidth),
      m_iFrameHeight(source.m_iFrameHeight), m_iCurrentFrame(source.m_iCurrentFrame),
      m_iFirstFrame(source.m_iFirstFrame), m_iLastFrame(source.m_iLastFrame), m_fFrameDelay(source.m_fFrameDelay),
      m_fFrameTime(source.m_fFrameTime), m_iBlendFactors(source.m_iBlendFactors),
      m_iTransparency(source.m_iTransparency)
{
    // Stage images are shared by pointer, except an owned main image, which is replaced below.
    std::copy(source.m_pStages, source.m_pStages + kMaxStages, m_pStages);
    std::copy(source.m_fScissor, source.m_fScissor + 4, m_fScissor);
    std::copy(source.m_fCornerUVs, source.m_fCornerUVs + 8, m_fCornerUVs);
    // The copy draws through its own caches and builds its own layout on its first single draw.
    m_iFlags |= kLayoutStale | kColorsStale;
    Link();

    // An owned image is reloaded from the same name into a new cImage, so each sprite deletes only
    // its own. Frames that pointed at the source's image are moved to the new one. If loading
    // fails, the frames are dropped and the copy is left with no image, marked shared, so its
    // destructor deletes nothing.
    if (source.OwnsImage())
    {
        cImage* image = new cImage;
        if (!image->Load(source.m_pImage->GetName().GetStr(), false))
        {
            delete image;
            image = nullptr;
        }
        for (SpriteFrame& frame : m_Frames)
            if (frame.image == source.m_pImage) frame.image = image;
        if (!image) m_Frames.clear();
        m_pImage = image;
        m_pStages[0] = image;
        if (!image) m_iFlags |= kSharedImage;
    }
    // Every non-null stage image and frame image is told about the copy, so deleting one of those
    // images can reach the copy as well as the source.
    if (m_iFlags & kRegistersWithImages)
    {
        for (cImage* image : m_pStages)
            if (image) image->AddSpriteUser(this);
        for (const SpriteFrame& frame : m_Frames)
            if (frame.image) frame.image->AddSpriteUser(this);
    }
    // The shapes and collision settings are the sprite's own, so the copy gets copies; only the
    // body stays behind.
    if (source.m_iPhysicsHandle) GetSpriteState().physicsHooks.copy(*this, source);
}

// Physics and the deletion listeners run first, while the sprite is still whole. The image
// pointers are moved out and cleared before any RemoveSpriteUser call, so anything those calls
// reach sees a sprite with no images. The owned image is deleted last, after every user record is
// removed.
cSprite::~cSprite()
{
    // Physics forgets its record of the sprite and every reference it keeps to it.
    if (m_iPhysicsHandle) GetSpriteState().physicsHooks.release(*this);
    GetSpriteState().deletionListeners.Notify(this);
    if (m_bInDrawList) GetSpriteManager().RemoveSprite(this);
    ReleaseRendererCaches();
    Unlink();
    // Taken before m_pImage is cleared, because OwnsImage reads the sprite's members.
    cImage* owned = OwnsImage() ? m_pImage : nullptr;
    cImage* stages[kMaxStages];
    std::copy(m_pStages, m_pStages + kMaxStages, stages);
    std::vector<SpriteFrame> frames;
    frames.swap(m_Frames);
    std::fill(m_pStages, m_pStages + kMaxStages, nullptr);
    m_pImage = nullptr;
    for (cImage* image : stages)
        if (image) image->RemoveSpriteUser(this);
    for (const SpriteFrame& frame : frames)
        if (frame.image) frame.image->RemoveSpriteUser(this);
    delete owned;
}

void cSprite::ReleaseRendererCaches()
{
    // With no renderer nothing is released, but the pointers are still cleared so a later call
    // cannot release them twice.
    Renderer* renderer = GetRenderer();
    if (renderer)
    {
        if (m_pPipeline) renderer->ReleasePipeline(m_pPipeline);
        if (m_pConstantBindings) renderer->ReleaseConstantBindings(m_pConstantBindings);
    }
    m_pPipeline = nullptr;
    m_pConstantBindings = nullptr;
}

void ListenToSpriteDeletion(SpriteDeletionListener listener) { GetSpriteState().deletionListeners.Add(listener); }

// Each delete unlinks the current head, so the loop walks the whole list and stops when it is
// empty.
void DeleteEverySprite()
{
    SpriteFamilyState& sprites = GetSpriteState();
    while (sprites.firstSprite) delete sprites.firstSprite;
    sprites.lastSerial = 0;
}

//-----------------------------------------------------------------------------
// [placement]
//-----------------------------------------------------------------------------

void cSprite::MovedBody(bool angleChanged)
{
    // Only sprites with a physics handle report a move; the others skip the hook.
    if (m_iPhysicsHandle) GetSpriteState().physicsHooks.moved(*this, angleChanged);
}

void cSprite::RebuildShape()
{
    if (m_iPhysicsHandle) GetSpriteState().physicsHooks.reshape(*this);
}

// Takes the top-left corner and stores the offset point. Example: offset (16, 16) and
// SetPosition(100, 50) store (116, 66). kPlacedByCorner makes later size changes keep the corner
// fixed.
void cSprite::SetPosition(float x, float y)
{
    m_fX = x + m_fOffsetX;
    m_fY = y + m_fOffsetY;
    m_iFlags |= kPlacedByCorner;
    MovedBody();
}

void cSprite::SetPositionByOffset(float x, float y)
{
    m_fX = x;
    m_fY = y;
    // With the flag cleared, ApplySize keeps the offset point fixed instead of the corner.
    m_iFlags &= ~kPlacedByCorner;
    MovedBody();
}

void cSprite::SetX(float x)
{
    m_fX = x + m_fOffsetX;
    // Setting a single axis still marks the whole sprite as placed by its corner.
    m_iFlags |= kPlacedByCorner;
    MovedBody();
}

void cSprite::SetY(float y)
{
    m_fY = y + m_fOffsetY;
    m_iFlags |= kPlacedByCorner;
    MovedBody();
}

void cSprite::SetOffset(float x, float y)
{
    // The sprite stays where it is on screen: its corner keeps its place and the position, which
    // is the offset point's, moves with the offset.
    float cornerX = m_fX - m_fOffsetX;
    // Example: corner (100, 50), offset (16, 16), position (116, 66); SetOffset(0, 0) moves the
    // position to (100, 50). kExplicitOffset makes size changes scale this offset instead of
    // recentring it.
    float cornerY = m_fY - m_fOffsetY;
    m_fOffsetX = x;
    m_fOffsetY = y;
    m_fX = cornerX + x;
    m_fY = cornerY + y;
    m_iFlags |= kExplicitOffset;
    UpdateVisualRadius();
    RebuildShape();
}

void cSprite::SetAngleRad(float radians)
{
    // fmod keeps the sign of its input, hence the add below. Example: -pi/2 becomes 3pi/2. The
    // cached cosine and sine feed WriteVertices and LocalX/LocalY.
    float angle = std::fmod(radians, kTwoPi);
    if (angle < 0) angle += kTwoPi;
    m_fAngle = angle;
    m_fCos = std::cos(angle);
    m_fSin = std::sin(angle);
    MovedBody(true);
}

void cSprite::SetDepth(int depth)
{
    m_iDepth = depth;
    // Example: depth 5000 gives vertex z 0.5.
    m_fZ = static_cast<float>(depth) / 10000.0f;
}

//-----------------------------------------------------------------------------
// [size]
//-----------------------------------------------------------------------------

void cSprite::BaseSize(float& width, float& height) const
{
    // When frames exist, the frame size wins over the image size; with neither, the base size is
    // 0x0.
    if (!m_Frames.empty())
    {
        width = static_cast<float>(m_iFrameWidth);
        height = static_cast<float>(m_iFrameHeight);
    }
    else if (m_pImage)
    {
        width = static_cast<float>(m_pImage->GetWidth());
        height = static_cast<float>(m_pImage->GetHeight());
    }
    else
    {
        width = height = 0;
    }
}

// Size-rule steps 1 to 3: negative sides become automatic ones.
void cSprite::AutomaticSize(float& width, float& height, uint32_t& autoFlags) const
{
    float baseWidth, baseHeight;
    BaseSize(baseWidth, baseHeight);
    bool hasPicture = m_pImage != nullptr;
    // Without a picture, or with a zero base height, the aspect falls back to 1.
    float aspect = (hasPicture && baseHeight > 0) ? baseWidth / baseHeight : 1.0f;
    float stretch = Stretch();
    autoFlags = 0;
    if (width < 0 && height < 0)
    {
        // Height is set to -1 so the next branch derives it from this width.
        width = hasPicture ? baseWidth : 10.0f;
        height = -1;
        autoFlags = kAutoWidth | kAutoHeight;
    }
    if (height < 0)
    {
        // Example: a 200x100 image at stretch 1.333 gives width 200 and height 1.333 * (200 / 2) =
        // 133.3.
        height = stretch * (std::max(width, kMinSize) / aspect);
        autoFlags |= kAutoHeight;
    }
    else if (width < 0)
    {
        // Example: height 50, aspect 2, stretch 1.333 gives width 2 * 50 / 1.333 = 75.
        width = aspect * std::max(height, kMinSize) / stretch;
        autoFlags |= kAutoWidth;
    }
}

void cSprite::SetSize(float width, float height, bool rebuildShape)
{
    // Clearing the flags first means a side given explicitly stops following later image changes.
    m_iFlags &= ~(kAutoWidth | kAutoHeight);
    uint32_t autoFlags;
    AutomaticSize(width, height, autoFlags);
    m_iFlags |= autoFlags;
    width = std::max(width, kMinSize);
    height = std::max(height, kMinSize);
    // The scaled and unscaled sizes are the same, so any earlier scale resets to 1.
    ApplySize(width, height, width, height, rebuildShape);
}

void cSprite::ApplySize(float width, float height, float unscaledWidth, float unscaledHeight, bool rebuildShape)
{
    // The corner is captured before the sizes change, so a sprite placed by its corner keeps it.
    float cornerX = m_fX - m_fOffsetX;
    float cornerY = m_fY - m_fOffsetY;
    float oldWidth = m_fWidth, oldHeight = m_fHeight;
    m_fWidth = std::max(width, kMinSize);
    m_fHeight = std::max(height, kMinSize);
    m_fUnscaledWidth = std::max(unscaledWidth, kMinSize);
    m_fUnscaledHeight = std::max(unscaledHeight, kMinSize);
    if (m_iFlags & kExplicitOffset)
    {
        // Example: offset 10 on width 20, new width 40, gives offset 20. The divisor is the
        // previous size, which ApplySize keeps at or above kMinSize.
        m_fOffsetX *= m_fWidth / oldWidth;
        m_fOffsetY *= m_fHeight / oldHeight;
    }
    else
    {
        // Without an explicit offset, the offset point is always recentred.
        m_fOffsetX = m_fWidth / 2;
        m_fOffsetY = m_fHeight / 2;
    }
    if (m_iFlags & kPlacedByCorner)
    {
        m_fX = cornerX + m_fOffsetX;
        m_fY = cornerY + m_fOffsetY;
    }
    UpdateVisualRadius();
    if (rebuildShape) RebuildShape();
}

void cSprite::FollowAutomaticSize(bool rebuildShape)
{
    uint32_t autoFlags = m_iFlags & (kAutoWidth | kAutoHeight);
    if (!autoFlags) return;
    // Keeps the current scale while only the automatic sides follow the new base size. Example:
    // scale 2, both sides automatic, new 80x40 image at stretch 1 gives an applied size of 160x80.
    float scaleX = m_fWidth / m_fUnscaledWidth;
    float scaleY = m_fHeight / m_fUnscaledHeight;
    float width = (autoFlags & kAutoWidth) ? -1 : m_fUnscaledWidth;
    float height = (autoFlags & kAutoHeight) ? -1 : m_fUnscaledHeight;
    AutomaticSize(width, height, autoFlags);
    m_iFlags = (m_iFlags & ~(kAutoWidth | kAutoHeight)) | autoFlags;
    width = std::max(width, kMinSize);
    height = std::max(height, kMinSize);
    ApplySize(width * scaleX, height * scaleY, width, height, rebuildShape);
}

// The scale is relative to the unscaled size, not cumulative. Example: unscaled 50x50, currently
// 100x50, ScaleTo(1, 3) gives 50x150 and returns {0.5, 3, 1.5}; the radius ratio compares the
// largest axis factors, 3 against 2.
cSprite::ShapeScale cSprite::ScaleTo(float x, float y)
{
    float oldWidth = m_fWidth, oldHeight = m_fHeight;
    float oldFactor = std::max(m_fWidth / m_fUnscaledWidth, m_fHeight / m_fUnscaledHeight);
    x = std::max(x, kMinSize);
    y = std::max(y, kMinSize);
    m_fWidth = x * m_fUnscaledWidth;
    m_fHeight = y * m_fUnscaledHeight;
    // The offset scales with the size and the position is untouched, so the offset point stays
    // put; SetScale then moves it back under the old corner.
    m_fOffsetX *= m_fWidth / oldWidth;
    m_fOffsetY *= m_fHeight / oldHeight;
    UpdateVisualRadius();
    return {m_fWidth / oldWidth, m_fHeight / oldHeight, std::max(x, y) / oldFactor};
}

void cSprite::ScaleShapes(const ShapeScale& scale)
{
    if (m_iPhysicsHandle) GetSpriteState().physicsHooks.scaleShapes(*this, scale.x, scale.y, scale.radius);
}

void cSprite::MirrorShapes(bool horizontal, bool vertical)
{
    if (m_iPhysicsHandle) GetSpriteState().physicsHooks.mirrorShapes(*this, horizontal, vertical);
}

void cSprite::SetScaleByOffset(float x, float y) { ScaleShapes(ScaleTo(x, y)); }

void cSprite::SetScale(float x, float y)
{
    float cornerX = m_fX - m_fOffsetX;
    float cornerY = m_fY - m_fOffsetY;
    ShapeScale scale = ScaleTo(x, y);
    m_fX = cornerX + m_fOffsetX;
    m_fY = cornerY + m_fOffsetY;
    // After the corner is back in place, so a body moves to the new offset point.
    ScaleShapes(scale);
}

void cSprite::SetFlip(bool horizontal, bool vertical)
{
    // Returning early when nothing changes keeps the shapes from being mirrored for no reason.
    bool wasHorizontal = HasFlag(kFlipH), wasVertical = HasFlag(kFlipV);
    if (horizontal == wasHorizontal && vertical == wasVertical) return;
    // Mirrors the offset inside the sprite. Example: width 64, offset 10 becomes 54; the position
    // stays, so the image turns about the offset point.
    if (horizontal != wasHorizontal) m_fOffsetX = m_fWidth - m_fOffsetX;
    if (vertical != wasVertical) m_fOffsetY = m_fHeight - m_fOffsetY;
    m_iFlags = (m_iFlags & ~(kFlipH | kFlipV)) | (horizontal ? kFlipH : 0) | (vertical ? kFlipV : 0);
    CheckPlainUVs();
    MirrorShapes(horizontal != wasHorizontal, vertical != wasVertical);
}

// Only the pointer is kept; WriteVertices and IsOnScreen read through it, so it must stay valid
// while the sprite is drawn or be set to null.
void cSprite::SetParentTransform(const SpriteTransform2D* transform) { m_pParentTransform = transform; }

void cSprite::UpdateVisualRadius()
{
    // The corners lie at (dx, dy / s) before the rotation and the stretch; the circle through
    // the farthest one, widened by the stretch when that exceeds 1, holds every rotation.
    float stretch = Stretch();
    float dx = std::max(std::fabs(m_fOffsetX), std::fabs(m_fWidth - m_fOffsetX));
    float dy = std::max(std::fabs(m_fOffsetY), std::fabs(m_fHeight - m_fOffsetY)) / stretch;
    // Example: 64x32 with a centred offset at stretch 1 gives dx 32, dy 16 and a radius of about
    // 35.8.
    m_fVisualRadius = std::sqrt(dx * dx + dy * dy) * std::max(1.0f, stretch);
}

//-----------------------------------------------------------------------------
// [image]
//-----------------------------------------------------------------------------

bool cSprite::UsesImage(const cImage* image) const
{
    // The main image lives in stage 0, so this loop covers it too.
    for (const cImage* stage : m_pStages)
        if (stage == image) return true;
    for (const SpriteFrame& frame : m_Frames)
        if (frame.image == image) return true;
    return false;
}

void cSprite::Register(cImage* image)
{
    if (image && (m_iFlags & kRegistersWithImages)) image->AddSpriteUser(this);
}

void cSprite::Unregister(cImage* image)
{
    // An image still held by another stage or frame keeps its record, so callers clear their own
    // pointer before calling this.
    if (image && !UsesImage(image)) image->RemoveSpriteUser(this);
}

void cSprite::ReleaseImage()
{
    cImage* old = m_pImage;
    if (!old) return;
    bool owned = OwnsImage();
    // The pointers are cleared before Unregister, so UsesImage no longer finds the image in stage
    // 0.
    m_pImage = nullptr;
    m_pStages[0] = nullptr;
    CountStages();
    m_iFlags |= kSharedImage;
    Unregister(old);
    if (owned) delete old;
}

void cSprite::SetImage(cImage* image, bool rebuildShape)
{
    // The old image and the animation go first; the new image starts out shared, and only the
    // constructor marks it owned.
    ReleaseImage();
    ClearAnimation();
    m_pImage = image;
    m_pStages[0] = image;
    CountStages();
    m_iFlags |= kSharedImage;
    Register(image);
    m_iImageID = image ? image->GetID() : 0;
    if (!(m_iFlags & kExplicitShader)) ChooseDefaultShader();
    // A sub-image gets a border of at least half a texel into its parent texture; a plain image or
    // no image resets the border to 0.
    m_fUVBorder = (image && image->GetParent()) ? std::max(m_fUVBorder, 0.5f) : 0.0f;
    CheckPlainUVs();
    ApplyAutomaticTransparency();
    // Transparency and automatic size run last because both depend on the new image.
    FollowAutomaticSize(rebuildShape);
}

void cSprite::CountStages()
{
    // Ends as -1 when every stage is empty.
    m_iHighestStage = -1;
    for (int i = kMaxStages - 1; i >= 0; i--)
    {
        if (m_pStages[i])
        {
            m_iHighestStage = i;
            return;
        }
    }
}

void cSprite::SetAdditionalImage(cImage* image, int stage)
{
    // Stage 0 belongs to SetImage; stages out of range are ignored.
    if (stage < 1 || stage >= kMaxStages) return;
    cImage* old = m_pStages[stage];
    m_pStages[stage] = image;
    // Unregistered after the slot is overwritten, so UsesImage no longer sees the old image here.
    Unregister(old);
    Register(image);
    CountStages();
}

// Removes every use of an image: frames first, then extra stages, then the main image, then the
// image's record of this sprite.
void cSprite::DropImage(cImage* image)
{
    if (!image) return;
    bool framesUse = false;
    for (const SpriteFrame& frame : m_Frames) framesUse = framesUse || frame.image == image;
    if (framesUse) ClearAnimation();
    for (int stage = 1; stage < kMaxStages; stage++)
        if (m_pStages[stage] == image) SetAdditionalImage(nullptr, stage);
    if (m_pImage == image)
    {
        // Whoever deletes the image owns it now; the sprite must not delete it again.
        m_iFlags |= kSharedImage;
        SetImage(nullptr);
    }
    image->RemoveSpriteUser(this);
}

//-----------------------------------------------------------------------------
// [appearance]
//-----------------------------------------------------------------------------

void cSprite::ChooseDefaultShader()
{
    // The textured shader goes with an image and the colour-only one without, and the layout is
    // rebuilt on the next draw.
    const DefaultShaders& shaders = GetDefaultShaders();
    m_pShader = m_pImage ? shaders.texColor : shaders.color;
    m_iFlags |= kLayoutStale;
}

OrvShader* cSprite::DefaultDrawShader() const
{
    // A sprite made before the default shaders existed takes them when it is first drawn.
    if (m_iFlags & kExplicitShader) return nullptr;
    const DefaultShaders& shaders = GetDefaultShaders();
    return m_pImage ? shaders.texColor : shaders.color;
}

void cSprite::SetShader(OrvShader* shader)
{
    // Passing null returns to the automatic choice, which SetImage then keeps in step with the
    // image.
    if (!shader)
    {
        m_iFlags &= ~kExplicitShader;
        ChooseDefaultShader();
        return;
    }
    m_pShader = shader;
    m_iFlags |= kExplicitShader | kLayoutStale;
}

void cSprite::SetColor(float red, float green, float blue, float alpha)
{
    m_Color.red = red;
    m_Color.green = green;
    m_Color.blue = blue;
    m_Color.alpha = alpha;
    m_iFlags |= kColorsStale;
    // Alpha may have changed, so the blend mode is chosen again; the single-channel setters below
    // leave it alone except SetAlpha.
    ApplyAutomaticTransparency();
}

void cSprite::SetRed(float red)
{
    m_Color.red = red;
    m_iFlags |= kColorsStale;
}

void cSprite::SetGreen(float green)
{
    m_Color.green = green;
    m_iFlags |= kColorsStale;
}

void cSprite::SetBlue(float blue)
{
    m_Color.blue = blue;
    m_iFlags |= kColorsStale;
}

void cSprite::SetAlpha(float alpha)
{
    m_Color.alpha = alpha;
    m_iFlags |= kColorsStale;
    ApplyAutomaticTransparency();
}

bool cSprite::ImagesHaveTransparency() const
{
    if (ImageHasTransparency(m_pImage)) return true;
    for (const SpriteFrame& frame : m_Frames)
        if (frame.image != m_pImage && ImageHasTransparency(frame.image)) return true;
    return false;
}

void cSprite::ApplyAutomaticTransparency()
{
    if (m_iFlags & kExplicitTransparency) return;
    // Alpha below 1 or transparent pixels give alpha blending; otherwise the sprite is opaque. An
    // explicit mode set through SetTransparency is never overridden.
    ApplyTransparency((m_Color.alpha < 1.0f || ImagesHaveTransparency()) ? kAlphaBlend : kOpaque);
}

void cSprite::ApplyTransparency(uint8_t mode)
{
    // Returning early when the mode is unchanged means a later call with the same mode does not
    // reapply the stored blend factors; SetBlendModes sets them directly for that reason.
    if (mode == m_iTransparency) return;
    m_iTransparency = mode;
    RenderState& state = m_RenderState;
    switch (mode)
    {
    case kOpaque:
        // Opaque sprites write depth with a strict test; every blended mode below tests with
        // less-or-equal and writes no depth.
        state.stateWord &= ~StateBits::kBlend;
        state.stateWord |= StateBits::kDepthWrite;
        state.SetDepthFunction(kDepthLess);
        return;
    case kAlphaBlend:
        state.SetBlend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha);
        break;
    case kAdditive:
        state.SetBlend(kBlendOne, kBlendOne);
        break;
    default:
        // Custom mode unpacks the source factor from the high nibble and the destination factor
        // from the low one.
        state.SetBlend(m_iBlendFactors >> 4, m_iBlendFactors & 0xF);
        break;
    }
    state.stateWord &= ~StateBits::kDepthWrite;
    state.SetDepthFunction(kDepthLessEqual);
}

void cSprite::SetTransparency(uint8_t mode)
{
    // Modes above kCustomBlend are ignored without marking the mode explicit.
    if (mode > kCustomBlend) return;
    m_iFlags |= kExplicitTransparency;
    ApplyTransparency(mode);
}

void cSprite::SetBlendModes(uint32_t source, uint32_t destination)
{
    // Four bits per factor. Example: source 6 and destination 7 pack to 0x67. These apply at once
    // only in custom mode; otherwise they wait for SetTransparency(kCustomBlend).
    m_iBlendFactors = static_cast<uint8_t>(((source & 0xF) << 4) | (destination & 0xF));
    if (m_iTransparency == kCustomBlend) m_RenderState.SetBlend(source & 0xF, destination & 0xF);
}

void cSprite::SetUV(const float corners[8])
{
    std::copy(corners, corners + 8, m_fCornerUVs);
    // From here on WriteVertices uses these corners and ignores the frame, image, offset, scale,
    // border and flip UVs.
    m_bCustomUVs = 1;
}

void cSprite::SetUVOffset(float u, float v)
{
    m_fUVOffsetU = u;
    m_fUVOffsetV = v;
    CheckPlainUVs();
}

void cSprite::SetUVScale(float u, float v)
{
    m_fUVScaleU = u;
    m_fUVScaleV = v;
    CheckPlainUVs();
}

void cSprite::SetUVBorder(float border)
{
    m_fUVBorder = std::max(border, 0.0f);
    CheckPlainUVs();
}

void cSprite::CheckPlainUVs()
{
    // True only for the image's own mapping. !(border > 0) also treats a NaN border as no border;
    // custom corner UVs are not considered.
    m_bPlainUVs = m_fUVOffsetU == 0 && m_fUVOffsetV == 0 && m_fUVScaleU == 1 && m_fUVScaleV == 1 &&
                  !(m_fUVBorder > 0) && !(m_iFlags & (kFlipH | kFlipV));
}

void cSprite::SetScissor(float x1, float y1, float x2, float y2)
{
    // All zeros turns the sprite's own scissor off, in both the flags and the render state.
    if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0)
    {
        std::fill(m_fScissor, m_fScissor + 4, 0.0f);
        m_iFlags &= ~kOwnScissor;
        m_RenderState.stateWord &= ~StateBits::kOwnScissor;
        return;
    }
    // Corners may come in either order. Example: (100, 80, 20, 10) is stored as (20, 10, 100, 80).
    m_fScissor[0] = std::min(x1, x2);
    m_fScissor[1] = std::min(y1, y2);
    m_fScissor[2] = std::max(x1, x2);
    m_fScissor[3] = std::max(y1, y2);
    m_iFlags |= kOwnScissor;
    m_RenderState.stateWord |= StateBits::kOwnScissor;
}

namespace
{
// Sets the bit when on is true and clears it otherwise, leaving every other bit alone.
void SetBit(uint32_t& flags, uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
} // namespace

void cSprite::SetVisible(bool visible) { SetBit(m_iFlags, kVisible, visible); }
void cSprite::SetActive(bool active) { SetBit(m_iFlags, kActive, active); }
void cSprite::SetSnap(bool snap) { SetBit(m_iFlags, kSnap, snap); }
void cSprite::SetFollowsView(bool follows) { SetBit(m_iFlags, kFollowsView, follows); }
void cSprite::SetRegistersWithImages(bool registers) { SetBit(m_iFlags, kRegistersWithImages, registers); }

} // namespace Orv
