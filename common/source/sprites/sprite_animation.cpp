// cSprite: frame animation cut from the sprite's image, and its per-frame step.
#include "common/source/base/error_report.h"
#include "common/source/images/image.h"
#include "sprite.h"

#include <algorithm>

namespace Orv
{

namespace
{
float DelayForRate(float fps) { return 1.0f / (fps <= 0 ? 0.001f : fps); }
} // namespace

// The frame list is swapped out before its images are unregistered, so m_Frames is already empty
// while that runs. Each frame unregisters its image once.
void cSprite::ClearAnimation()
{
    std::vector<SpriteFrame> frames;
    frames.swap(m_Frames);
    for (const SpriteFrame& frame : frames) Unregister(frame.image);
    m_iFlags &= ~kPlaying;
    m_iCurrentFrame = 0;
    m_iFrameWidth = m_iFrameHeight = 0;
}

void cSprite::SetAnimation(int frameWidth, int frameHeight, int frameCount)
{
    ClearAnimation();
    // With no frames asked for or no image, the sprite is left without an animation, because
    // ClearAnimation has already run.
    if (frameCount <= 0 || !m_pImage) return;
    cImage* image = m_pImage;
    int imageWidth = image->GetWidth(), imageHeight = image->GetHeight();
    // An image without area holds no frames; counting them from a negative side would give a
    // negative count, or a positive one from two.
    int columns = frameWidth > 0 ? std::max(imageWidth, 0) / frameWidth : 0;
    int rows = frameHeight > 0 ? std::max(imageHeight, 0) / frameHeight : 0;
    // The product is 64-bit so a huge column and row count cannot overflow. For example, a 256x128
    // image cut into 64x64 frames gives 4 columns and 2 rows, so 8 are available.
    int64_t available = static_cast<int64_t>(columns) * rows;
    if (available < frameCount)
    {
        cString message("Image is not big enough to have that many animation frames ");
        message.Append(image->GetName());
        ReportError(message.GetStr());
        // A request for too many frames is reported and cut down to what fits. If nothing fits, no
        // frames are made.
        frameCount = static_cast<int>(available);
        if (frameCount == 0) return;
    }

    // Frames are rectangles of the image's own part of its texture.
    float uPerPixel = (image->GetU2() - image->GetU1()) / static_cast<float>(imageWidth);
    float vPerPixel = (image->GetV2() - image->GetV1()) / static_cast<float>(imageHeight);
    m_Frames.reserve(static_cast<size_t>(frameCount));
    for (int i = 0; i < frameCount; i++)
    {
        // Frames run left to right, then top to bottom. With 4 columns of 64-pixel frames, frame 5
        // sits at column 1, row 1, which is pixel (64, 64).
        float x = static_cast<float>((i % columns) * frameWidth);
        float y = static_cast<float>((i / columns) * frameHeight);
        SpriteFrame frame;
        frame.u1 = image->GetU1() + x * uPerPixel;
        frame.v1 = image->GetV1() + y * vPerPixel;
        frame.u2 = image->GetU1() + (x + static_cast<float>(frameWidth)) * uPerPixel;
        frame.v2 = image->GetV1() + (y + static_cast<float>(frameHeight)) * vPerPixel;
        frame.width = frameWidth;
        frame.height = frameHeight;
        frame.image = image;
        m_Frames.push_back(frame);
    }
    m_iFrameWidth = frameWidth;
    m_iFrameHeight = frameHeight;
    m_iCurrentFrame = 0;
    // The automatic sides now follow the frame size, and the physics shape is rebuilt to match.
    FollowAutomaticSize(true);
}

// The frame is 0-based and must be within m_Frames; every caller here keeps it in range. Stage 0
// and the image registration follow the frame's image. From the per-frame step, a size change does
// not rebuild the shape.
void cSprite::ShowFrame(int frame, bool fromStep)
{
    m_iCurrentFrame = frame;
    const SpriteFrame& shown = m_Frames[static_cast<size_t>(frame)];
    if (shown.image != m_pImage)
    {
        cImage* old = m_pImage;
        m_pImage = shown.image;
        m_pStages[0] = shown.image;
        m_iImageID = shown.image ? shown.image->GetID() : 0;
        Unregister(old);
        Register(shown.image);
    }
    if (shown.width != m_iFrameWidth || shown.height != m_iFrameHeight)
    {
        m_iFrameWidth = shown.width;
        m_iFrameHeight = shown.height;
        FollowAutomaticSize(!fromStep);
    }
}

void cSprite::Play(float fps, bool loop, int from, int to)
{
    if (m_Frames.empty()) return;
    int count = static_cast<int>(m_Frames.size());
    m_fFrameDelay = DelayForRate(fps);
    m_iFlags = loop ? (m_iFlags | kLoop) : (m_iFlags & ~kLoop);
    // Converts 1-based numbers to indices. A start of 0 or below means the first frame. An end of
    // 0 or below, or past the count, means the last frame. For example, with 8 frames, Play(10,
    // true, 3, 0) runs indices 2 to 7. A start after the end plays backwards.
    m_iFirstFrame = from <= 0 ? 0 : std::min(from, count) - 1;
    m_iLastFrame = (to <= 0 || to > count) ? count - 1 : to - 1;
    m_iFlags |= kPlaying;
    // The timer restarts so the first frame shown gets a full delay.
    m_fFrameTime = 0;
    ShowFrame(m_iFirstFrame, false);
}

void cSprite::Stop() { m_iFlags &= ~kPlaying; }

void cSprite::Resume()
{
    // A delay of 0 means no rate was ever set. Resume then falls back to 60 fps and reports it.
    if (m_fFrameDelay == 0)
    {
        m_fFrameDelay = 1.0f / 60.0f;
        ReportError("ResumeSprite called without first calling PlaySprite");
    }
    m_iFlags |= kPlaying;
}

void cSprite::SetSpeed(float fps) { m_fFrameDelay = DelayForRate(fps); }

void cSprite::SetFrame(int frame)
{
    int count = static_cast<int>(m_Frames.size());
    if (count == 0)
    {
        ReportErrorF("Tried to set an animation frame on a sprite (%u) that has no animation", m_iID);
        return;
    }
    if (frame < 1 || frame > count)
    {
        ReportErrorF("Invalid frame number %d for sprite (%u), should be in the range 1 to %d.", frame, m_iID, count);
        // An out-of-range frame is reported, then clamped. With 8 frames, 0 becomes 1 and 12
        // becomes 8.
        frame = std::clamp(frame, 1, count);
    }
    ShowFrame(frame - 1, false);
}

void cSprite::StepAnimation(float step)
{
    // The delay stays 0 until Play or SetSpeed sets a rate.
    if (m_Frames.empty() || m_fFrameDelay <= 0) return;
    m_fFrameTime += step;
    int frame = m_iCurrentFrame;
    int direction = m_iFirstFrame <= m_iLastFrame ? 1 : -1;
    // One step can pass several delays. For example, with a 0.1 s delay and 0.35 s gathered, it
    // moves 3 frames and keeps 0.05 s.
    while (m_fFrameTime > m_fFrameDelay)
    {
        m_fFrameTime -= m_fFrameDelay;
        int next = frame + direction;
        // Past the end also covers a current frame that SetSpriteFrame put outside the range.
        bool pastEnd = direction > 0 ? next > m_iLastFrame : next < m_iLastFrame;
        if (pastEnd)
        {
            // Without looping, the animation stops on the last frame.
            if (!(m_iFlags & kLoop))
            {
                frame = m_iLastFrame;
                m_iFlags &= ~kPlaying;
                break;
            }
            next = m_iFirstFrame;
        }
        frame = next;
    }
    // Only the final frame is shown, once, however many frames the step passed.
    if (frame != m_iCurrentFrame) ShowFrame(frame, true);
}

} // namespace Orv
