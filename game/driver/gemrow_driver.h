// Playing Gemrow from a program: pointer events handed to the engine's window procedure, as the
// message loop hands the system's, and what a player sees of the board (blocks at rest, groups
// of one colour). The screenshot program and the frame-time benchmark drive the real game with it,
// one step per frame.
#pragma once

#include <cstdint>
#include <vector>

namespace Gemrow::Driver
{

void MoveTo(float x, float y); // the pointer to a virtual point
void Button(bool down);        // the left button
void PressEscape();

// A click one step a frame: the press on the first call, the release on the second; true on the
// third, when the game has seen both.
class Click
{
public:
    bool Step(float x, float y);
    bool StepOnSprite(uint32_t sprite);
    bool InProgress() const { return m_iFrame > 0; }

private:
    int m_iFrame = 0;
};

// True when no block falls faster than the game's settling speed.
bool BlocksResting();

// The sprites of every connected group of one colour, as the probes see neighbours.
std::vector<std::vector<uint32_t>> Groups();

// The block of a marked group a release clears it from: the probes rest on the block the marking
// visited last and answer there, so the release must land on one they do not cover. 0 if none.
uint32_t ClearTarget(const std::vector<uint32_t>& group);

} // namespace Gemrow::Driver
