// The sprite facade: frame animation. Frames are numbered from 1 here, from 0 inside.
#include "sprite.h"
#include <brightloom/engine.h>

namespace Orv
{

namespace
{
// Frame rate used by the one-argument PlaySprite overload.
constexpr float kDefaultFps = 10.0f;
} // namespace

void Engine::SetSpriteAnimation(uint32_t id, int frameWidth, int frameHeight, int frameCount)
{
    // A missing id is reported by FindSpriteOrReport and the call does nothing; every setter in
    // this file follows that pattern.
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetAnimation(frameWidth, frameHeight, frameCount);
}

void Engine::SetSpriteFrame(uint32_t id, int frame)
{
    // The frame number is passed through unchanged, while GetSpriteCurrentFrame adds 1 to what it
    // reads back.
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetFrame(frame);
}

void Engine::SetSpriteSpeed(uint32_t id, float fps)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->SetSpeed(fps);
}

// The shorter overloads fill in looping on (1) and -1 for both frame bounds, then forward to the
// five-argument form.
void Engine::PlaySprite(uint32_t id) { PlaySprite(id, kDefaultFps, 1, -1, -1); }
void Engine::PlaySprite(uint32_t id, float fps) { PlaySprite(id, fps, 1, -1, -1); }
void Engine::PlaySprite(uint32_t id, float fps, int loop) { PlaySprite(id, fps, loop, -1, -1); }

void Engine::PlaySprite(uint32_t id, float fps, int loop, int fromFrame, int toFrame)
{
    // Any nonzero loop value turns looping on, so 2 or -1 loop just as 1 does.
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->Play(fps, loop != 0, fromFrame, toFrame);
}

void Engine::StopSprite(uint32_t id)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->Stop();
}

void Engine::ResumeSprite(uint32_t id)
{
    if (cSprite* sprite = FindSpriteOrReport(id)) sprite->Resume();
}

int Engine::GetSpriteCurrentFrame(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // A sprite with no frames reads as frame 0, and so does a missing id, so 0 never collides with
    // a real frame.
    if (!sprite || sprite->GetFrameCount() == 0) return 0;
    // Converts the 0-based inside frame to the 1-based outside numbering, so inside frame 0 reads
    // as 1.
    return sprite->GetCurrentFrame() + 1;
}

int Engine::GetSpriteFrameCount(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    return sprite ? sprite->GetFrameCount() : 0;
}

int Engine::GetSpritePlaying(uint32_t id)
{
    cSprite* sprite = FindSpriteOrReport(id);
    // Gives 1 only when the kPlaying flag is set; a missing sprite reads as 0 after being
    // reported.
    return sprite && sprite->HasFlag(cSprite::kPlaying) ? 1 : 0;
}

} // namespace Orv
