// The game's own state: the ids Begin creates, the block list and the selection. Everything else
// lives in the engine and is reached through its facade by id.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Gemrow
{

// Scores can pass any 64-bit range: a group of n blocks is worth 2^(n+1), and a board holds up to 89
// blocks, so points and the total are kept in 128 bits (2^90 per clear at most).
__extension__ typedef unsigned __int128 Points;
std::string PointsToDecimal(Points value);

enum Colour : int
{
    kRed = 0,
    kBlue = 1,
    kGreen = 2,
    kYellow = 3,
};
constexpr int kColourCount = 4;

enum SwapIcon : int
{
    kIconUp = 0,
    kIconDown = 1,
    kIconLeft = 2,
    kIconRight = 3,
};

struct Block
{
    uint32_t sprite = 0;
    float previousVelocityY = 0.0f;
    float velocityY = 0.0f;
    float landingCooldown = 0.0f; // frames before another landing may sound
    int colour = kRed;
    bool selected = false;
    bool marked = false;
    bool toVisit = false;
};

struct GameState
{
    // Created by Begin.
    uint32_t splash = 0;
    uint32_t title = 0;
    uint32_t scoreText = 0;
    uint32_t pointsLabel = 0;
    uint32_t spareTextTween = 0;
    uint32_t swapTweenA = 0;
    uint32_t swapTweenB = 0;
    std::array<uint32_t, kColourCount> blockTemplates{};
    uint32_t background = 0;
    uint32_t selectSound = 0;
    uint32_t removeSound = 0;
    uint32_t collideSound = 0;
    uint32_t swapSound = 0;
    uint32_t music = 0;
    uint32_t horizontalProbe = 0;
    uint32_t verticalProbe = 0;
    std::array<uint32_t, 4> swapIcons{};

    // Play.
    int titleDismissed = 0;
    std::vector<Block> blocks;
    int selectedIndex = 0; // not adjusted when blocks come and go; may lie past the end
    int selectedColour = 0;
    int markedCount = 0;
    uint32_t hitSprite = 0;
    Points score = 0;
    Points lastPoints = 0;
    uint32_t randomState = 1; // the C library generator, unseeded
};

GameState& State();
void ResetState(); // back to process start, so tests can run the game more than once

// The particle burst a cleared block leaves at (x, y) in its colour's tint: an emitter and its own
// star image, which the game never deletes. Returns the emitter.
uint32_t Burst(float x, float y, int colour);

// The C library's generator as the deal depends on it: the same colours on every run and machine.
int NextRandom(); // 0 to 32767

} // namespace Gemrow
