// The sprite facade: colour, images, transparency, flips, UVs, scissor, shader and the switches.
#include "common/source/base/error_report.h"
#include "common/source/base/saturate.h"
#include "common/source/images/image.h"
#include "sprite.h"
#include "sprite_manager.h"
#include <brightloom/engine.h>

#include <cmath>

namespace Orv
{

namespace
{
// Channel maps 0..255 to 0..1 with no clamp, so 510 becomes 2.0 and -255 becomes -1.0.
// ChannelValue reverses it with rounding: Channel(128) is about 0.50196, and round(128.0) gives
// back 128.
float Channel(int value) { return static_cast<float>(value) / 255.0f; }
// Colours are kept unclamped, so a channel set near an int's end reads back held there.
int ChannelValue(float value) { return SaturateToInt(std::round(value * 255.0f)); }

// An image id for a sprite: 0 is none, anything else must exist.
bool ResolveImage(uint32_t imageId, cImage*& image)
{
    // The out-parameter is cleared first, so the caller sees nullptr both for id 0 and for a
    // failed lookup.
    image = nullptr;
    // Id 0 succeeds with a null image, which lets callers detach an image.
    if (imageId == 0) return true;
    image = FindImage(imageId);
    // On failure the missing image is reported and false is returned, so the caller leaves the
    // sprite untouched.
    if (!image) ReportMissing("Image", imageId);
    return image != nullptr;
}
} // namespace

void Engine::SetSpriteColor(uint32_t id, int red, int green, int blue, int alpha)
{
    // Each channel goes through Channel, so values outside 0..255 are stored unclamped.
    if (cSprite* sprite = FindSpriteOrReport(id))
        sprite->SetColor(Channel(red), Channel(green), Channel(blue), Channel(alpha));
}

void Engine::SetSpriteColorRed(uint32_t id, int red)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetRed(Channel(red));
}

void Engine::SetSpriteColorGreen(uint32_t id, int green)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetGreen(Channel(green));
}

void Engine::SetSpriteColorBlue(uint32_t id, int blue)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetBlue(Channel(blue));
}

void Engine::SetSpriteColorAlpha(uint32_t id, int alpha)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetAlpha(Channel(alpha));
}

int Engine::GetSpriteColorRed(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // A missing sprite reads as 0, the same value as a zero channel.
    return sprite ? ChannelValue(sprite->GetRed()) : 0;
}

int Engine::GetSpriteColorGreen(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? ChannelValue(sprite->GetGreen()) : 0;
}

int Engine::GetSpriteColorBlue(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? ChannelValue(sprite->GetBlue()) : 0;
}

int Engine::GetSpriteColorAlpha(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? ChannelValue(sprite->GetAlpha()) : 0;
}

// The two-argument form never asks the sprite to rebuild its shape.
void Engine::SetSpriteImage(uint32_t id, uint32_t imageId) { SetSpriteImage(id, imageId, 0); }

void Engine::SetSpriteImage(uint32_t id, uint32_t imageId, int rebuildShape)
{
    cSprite* sprite = FindSpriteOrReport(id);
    cImage* image;
    // The short-circuit means that when the sprite is missing, the image is never looked up or
    // reported.
    if (!sprite || !ResolveImage(imageId, image)) return;
    sprite->SetImage(image, rebuildShape != 0);
}

uint32_t Engine::GetSpriteImageID(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetImageID() : 0;
}

void Engine::SetSpriteAdditionalImage(uint32_t id, uint32_t imageId, int stage)
{
    cSprite* sprite = FindSpriteOrReport(id);
    if (!sprite) return;
    // Only stages 1 to 7 are accepted. The stage is checked before the image is resolved, so a bad
    // stage is reported even if the image id is also wrong.
    if (stage < 1 || stage > 7)
    {
        ReportError("SetSpriteAdditionalImage using invalid stage index, must be in the range 1 to 7");
        return;
    }
    cImage* image;
    if (!ResolveImage(imageId, image)) return;
    // Image id 0 resolves to nullptr, which is passed on to detach that stage.
    sprite->SetAdditionalImage(image, stage);
}

void Engine::SetSpriteTransparency(uint32_t id, int mode)
{
    // Modes below 0 or above kCustomBlend are ignored silently, with no error report.
    if (cSprite* sprite = FindSpriteOrReport(id))
        if (mode >= 0 && mode <= cSprite::kCustomBlend) sprite->SetTransparency(static_cast<uint8_t>(mode));
}

int Engine::GetSpriteTransparency(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetTransparency() : 0;
}

void Engine::SetSpriteBlendModes(uint32_t id, int source, int destination)
{
    // The ints are reinterpreted as uint32_t unchecked, so a negative value arrives as a large
    // unsigned one.
    if (cSprite* sprite = FindSpriteOrReport(id))
        sprite->SetBlendModes(static_cast<uint32_t>(source), static_cast<uint32_t>(destination));
}

void Engine::SetSpriteFlip(uint32_t id, int horizontal, int vertical)
{
    // Any nonzero argument turns on the flip for that axis.
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetFlip(horizontal != 0, vertical != 0);
}

int Engine::GetSpriteFlippedH(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite && sprite->HasFlag(cSprite::kFlipH) ? 1 : 0;
}

int Engine::GetSpriteFlippedV(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite && sprite->HasFlag(cSprite::kFlipV) ? 1 : 0;
}

void Engine::SetSpriteUV(uint32_t id, float u1, float v1, float u2, float v2, float u3, float v3, float u4, float v4)
{
    // The four corner pairs are packed in order u1,v1 through u4,v4 into one array for SetUV.
    const float corners[8] = {u1, v1, u2, v2, u3, v3, u4, v4};
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetUV(corners);
}

void Engine::SetSpriteUVOffset(uint32_t id, float u, float v)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetUVOffset(u, v);
}

void Engine::SetSpriteUVScale(uint32_t id, float u, float v)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetUVScale(u, v);
}

void Engine::SetSpriteUVBorder(uint32_t id, float border)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetUVBorder(border);
}

void Engine::SetSpriteSnap(uint32_t id, int snap)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetSnap(snap != 0);
}

void Engine::SetSpriteScissor(uint32_t id, float x1, float y1, float x2, float y2)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetScissor(x1, y1, x2, y2);
}

void Engine::SetSpriteShader(uint32_t id, uint32_t shaderId)
{
    // This uses a plain FindSprite plus its own message, not FindSpriteOrReport, so the report
    // names the shader operation.
    cSprite* sprite = FindSprite(id);
    if (!sprite)
    {
        ReportErrorF("Failed to set shader for sprite %u - sprite does not exist", id);
        return;
    }
    OrvShader* shader = nullptr;
    // Shader id 0 passes a null shader to the sprite and skips the lookup entirely.
    if (shaderId)
    {
        ShaderLookup lookup = GetSpriteShaderLookup();
        // With no lookup registered, every nonzero id is treated as a missing shader and the
        // sprite keeps its current one.
        shader = lookup ? lookup(shaderId) : nullptr;
        if (!shader)
        {
            ReportMissing("Shader", shaderId);
            return;
        }
    }
    sprite->SetShader(shader);
}

void Engine::SetSpriteVisible(uint32_t id, int visible)
{
    // Only values above 0 make the sprite visible, so a negative value hides it, unlike the flips,
    // which test != 0.
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetVisible(visible > 0);
}

int Engine::GetSpriteVisible(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite && sprite->HasFlag(cSprite::kVisible) ? 1 : 0;
}

void Engine::SetSpriteActive(uint32_t id, int active)
{
    // The same rule applies here: active > 0 means active, and a negative value deactivates.
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetActive(active > 0);
}

int Engine::GetSpriteActive(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite && sprite->HasFlag(cSprite::kActive) ? 1 : 0;
}

int Engine::GetSpriteInScreen(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // The on-screen test uses the current draw context, meaning the present view and screen
    // bounds.
    return sprite && sprite->IsOnScreen(SpriteDrawContext::Current()) ? 1 : 0;
}

void Engine::FixSpriteToScreen(uint32_t id, int fixed)
{
    // The argument is inverted: a nonzero fixed stops the sprite following the view, and 0 makes
    // it follow again.
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetFollowsView(fixed == 0);
}

} // namespace Orv
