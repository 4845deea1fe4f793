/*
 * Drives the game as a player would, by building pointer and key events and handing them to the
 * engine's window procedure, and reads the board back from the state's block list and the sprites'
 * positions. Click spreads a press and release over three calls, one per frame. Groups collects
 * same-colour neighbours, and ClearTarget picks a block in a group that a click would reach.
 */
#include "gemrow_driver.h"

#include "common/source/core/shell.h"
#include "common/source/display/display.h"
#include "game/gemrow_state.h"
#include <brightloom/engine.h>

#include <cmath>

using Orv::Engine;
using Orv::Platform::Event;
using Orv::Platform::EventType;

namespace Gemrow::Driver
{

namespace
{
// A block falling no faster than this counts as resting.
constexpr float kSettledSpeed = 2.0f;
constexpr float kBlockPitch = 81.0f; // closer than this, side by side or stacked, is touching
} // namespace

void MoveTo(float x, float y)
{
    Event move;
    move.type = EventType::MouseMove;
    // The window-to-virtual mapping is linear: invert it from two points.
    const float x0 = Orv::WindowToVirtualX(0), xs = Orv::WindowToVirtualX(1) - x0;
    const float y0 = Orv::WindowToVirtualY(0), ys = Orv::WindowToVirtualY(1) - y0;
    // Inverts virtual = x0 + window × xs, rounded to the nearest window pixel: with x0 = 0 and xs
    // = 2, virtual 960 becomes window 480.
    move.x = static_cast<int>(std::lround((x - x0) / xs));
    move.y = static_cast<int>(std::lround((y - y0) / ys));
    Orv::HandleWindowEvent(move);
    Orv::HandleWindowEvent(move); // the first move only creates the mouse
}

void Button(bool down)
{
    Event button;
    button.type = EventType::MouseButton;
    button.down = down;
    Orv::HandleWindowEvent(button);
}

void PressEscape()
{
    Event escape;
    escape.type = EventType::KeyDown;
    escape.key = 27;
    Orv::HandleWindowEvent(escape);
}

bool Click::Step(float x, float y)
{
    if (m_iFrame == 0)
    {
        MoveTo(x, y);
        Button(true);
    }
    else if (m_iFrame == 1)
    {
        Button(false);
    }
    // Frame 0 presses, frame 1 releases and frame 2 returns true and resets, so the next call
    // starts a new click.
    if (++m_iFrame < 3) return false;
    m_iFrame = 0;
    return true;
}

bool Click::StepOnSprite(uint32_t sprite)
{
    return Step(Engine::GetSpriteXByOffset(sprite), Engine::GetSpriteYByOffset(sprite));
}

bool BlocksResting()
{
    for (const Block& block : State().blocks)
        if (Engine::GetSpritePhysicsVelocityY(block.sprite) > kSettledSpeed) return false;
    // An empty board is never resting, so a wait for rest cannot pass before any block exists.
    return !State().blocks.empty();
}

std::vector<std::vector<uint32_t>> Groups()
{
    const std::vector<Block>& blocks = State().blocks;
    auto touching = [](const Block& a, const Block& b)
    {
        if (a.colour != b.colour) return false;
        const float dx = std::fabs(Engine::GetSpriteXByOffset(a.sprite) - Engine::GetSpriteXByOffset(b.sprite));
        const float dy = std::fabs(Engine::GetSpriteYByOffset(a.sprite) - Engine::GetSpriteYByOffset(b.sprite));
        // Neighbours share a row or column within one unit and lie closer than the pitch on the
        // other axis, so diagonal blocks never join.
        return (dx < 1.0f && dy < kBlockPitch) || (dy < 1.0f && dx < kBlockPitch);
    };
    std::vector<char> seen(blocks.size(), 0);
    std::vector<std::vector<uint32_t>> groups;
    std::vector<size_t> members;
    for (size_t start = 0; start < blocks.size(); ++start)
    {
        if (seen[start]) continue;
        members.assign(1, start);
        seen[start] = 1;
        // members grows while it is scanned, so the search spreads breadth first and each block
        // lands in exactly one group, single blocks included.
        for (size_t k = 0; k < members.size(); ++k)
            for (size_t j = 0; j < blocks.size(); ++j)
                if (!seen[j] && touching(blocks[members[k]], blocks[j]))
                {
                    seen[j] = 1;
                    members.push_back(j);
                }
        std::vector<uint32_t>& group = groups.emplace_back();
        for (size_t i : members) group.push_back(blocks[i].sprite);
    }
    return groups;
}

uint32_t ClearTarget(const std::vector<uint32_t>& group)
{
    uint32_t target = 0;
    for (uint32_t sprite : group)
        if (Engine::GetSpriteHit(Engine::GetSpriteXByOffset(sprite), Engine::GetSpriteYByOffset(sprite)) == sprite)
            target = sprite;
    return target;
}

} // namespace Gemrow::Driver
