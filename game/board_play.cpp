// Gemrow play, one App::Loop per frame: rows of blocks fall and settle; a release selects a block,
// a second release marks its group (spreading one step per frame), a third clears a group of three
// or more for 2 x 2^n points; an arrow swaps two blocks with a half-second slide.
//
// Sections: [selection] [marking] [clearing] [release] [rows] [loop] [burst]
#include "game/gemrow_state.h"
#include <brightloom/app.h>
#include <brightloom/engine.h>

#include <cstddef>
#include <string>

using Gemrow::Block;
using Gemrow::GameState;
using Orv::Engine;

namespace
{
constexpr uint32_t kKeyEscape = 27;
constexpr float kSettledSpeed = 2.0f;     // units per second downward
constexpr float kLandingCooldown = 50.0f; // frames
constexpr size_t kFullBoard = 80;
constexpr float kHealthyFps = 40.0f;

bool ValidIndex(const GameState& game, int index)
{
    return index >= 0 && static_cast<size_t>(index) < game.blocks.size();
}

//-----------------------------------------------------------------------------
// [selection]
//-----------------------------------------------------------------------------

void ResetSelection(GameState& game)
{
    for (Block& block : game.blocks)
    {
        if (!block.selected && !block.marked) continue;
        Engine::SetSpriteColor(block.sprite, 255, 255, 255, 255);
        block.selected = false;
        block.marked = false;
    }
    game.markedCount = 0;
    for (uint32_t icon : game.swapIcons) Engine::SetSpritePosition(icon, -5000, -5000);
}

void ClearVisitFlags(GameState& game)
{
    for (Block& block : game.blocks) block.toVisit = false;
}

void SelectBlock(GameState& game, int index)
{
    Block& block = game.blocks[static_cast<size_t>(index)];
    Engine::SetSpriteColorAlpha(block.sprite, 150);
    block.selected = true;
    game.markedCount = 1;
    game.selectedIndex = index;
    game.selectedColour = block.colour;

    const float cx = Engine::GetSpriteXByOffset(block.sprite);
    const float cy = Engine::GetSpriteYByOffset(block.sprite);
    const float places[4][2] = {{cx, cy - 64}, {cx, cy + 64}, {cx - 64, cy}, {cx + 64, cy}};
    for (int icon = Gemrow::kIconUp; icon <= Gemrow::kIconRight; ++icon)
    {
        // An arrow only shows where something lies; off the board it stays parked.
        if (Engine::GetSpriteHit(places[icon][0], places[icon][1]) == 0) continue;
        Engine::SetSpritePositionByOffset(game.swapIcons[icon], places[icon][0], places[icon][1]);
    }
}

//-----------------------------------------------------------------------------
// [marking]
//-----------------------------------------------------------------------------

void VisitBlock(GameState& game, size_t index)
{
    Block& block = game.blocks[index];
    if (!block.selected && !block.marked)
    {
        Engine::SetSpriteColor(block.sprite, 255, 255, 255, 100);
        block.selected = true;
        block.marked = true;
        ++game.markedCount;
    }
    const float cx = Engine::GetSpriteXByOffset(block.sprite);
    const float cy = Engine::GetSpriteYByOffset(block.sprite);
    Engine::SetSpritePositionByOffset(game.horizontalProbe, cx, cy);
    Engine::SetSpritePositionByOffset(game.verticalProbe, cx, cy);
    // The probes reach 50 units from the centre: the four direct neighbours on the 64-unit pitch,
    // never the diagonal ones.
    for (Block& other : game.blocks)
    {
        if (other.marked || other.colour != game.selectedColour) continue;
        if (Engine::GetSpriteCollision(game.horizontalProbe, other.sprite) ||
            Engine::GetSpriteCollision(game.verticalProbe, other.sprite))
            other.toVisit = true;
    }
}

// Visited blocks keep their flag and are visited again every frame; blocks flagged further down
// the list are reached in this same walk, earlier ones in the next frame.
void SpreadMarks(GameState& game)
{
    for (size_t i = 0; i < game.blocks.size(); ++i)
        if (game.blocks[i].toVisit) VisitBlock(game, i);
}

//-----------------------------------------------------------------------------
// [clearing]
//-----------------------------------------------------------------------------

void ClearGroup(GameState& game)
{
    // 2 doubled once per block; the board's largest group (89) needs 91 bits.
    Gemrow::Points points = 2;
    for (int i = 0; i < game.markedCount && i < 120; ++i) points *= 2;
    game.score += points;
    game.lastPoints = points;

    const std::string label = "+" + Gemrow::PointsToDecimal(points);
    Engine::SetTextString(game.pointsLabel, label.c_str());
    Engine::SetTextPosition(game.pointsLabel, 900, 450);
    Engine::PlaySound(game.removeSound);

    for (size_t i = 0; i < game.blocks.size();)
    {
        if (!game.blocks[i].marked)
        {
            ++i;
            continue;
        }
        const Block& block = game.blocks[i];
        Gemrow::Burst(Engine::GetSpriteXByOffset(block.sprite), Engine::GetSpriteYByOffset(block.sprite), block.colour);
        Engine::DeleteSprite(game.blocks[i].sprite);
        game.blocks.erase(game.blocks.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

//-----------------------------------------------------------------------------
// [release]
//-----------------------------------------------------------------------------

void StartSwap(GameState& game, uint32_t icon)
{
    for (Block& block : game.blocks) Engine::SetSpritePhysicsOff(block.sprite);
    for (size_t j = 0; j < game.blocks.size(); ++j)
    {
        if (!Engine::GetSpriteCollision(icon, game.blocks[j].sprite)) continue;
        // The arrows are parked whenever the selection is reset, so the index is in range here;
        // checked all the same, since a clear can leave it past the end.
        if (!ValidIndex(game, game.selectedIndex)) return;
        const uint32_t selected = game.blocks[static_cast<size_t>(game.selectedIndex)].sprite;
        const uint32_t other = game.blocks[j].sprite;
        const float sx = Engine::GetSpriteX(selected), sy = Engine::GetSpriteY(selected);
        const float tx = Engine::GetSpriteX(other), ty = Engine::GetSpriteY(other);
        Engine::SetTweenSpriteAlpha(game.swapTweenA, 100, 255, 5);
        Engine::SetTweenSpriteX(game.swapTweenA, sx, tx, 5);
        Engine::SetTweenSpriteY(game.swapTweenA, sy, ty, 5);
        Engine::SetTweenSpriteAlpha(game.swapTweenB, 100, 255, 5);
        Engine::SetTweenSpriteX(game.swapTweenB, tx, sx, 5);
        Engine::SetTweenSpriteY(game.swapTweenB, ty, sy, 5);
        ResetSelection(game);
        Engine::PlaySound(game.swapSound);
        Engine::PlayTweenSprite(game.swapTweenA, selected, 0);
        Engine::PlayTweenSprite(game.swapTweenB, other, 0);
    }
}

void HandleRelease(GameState& game)
{
    if (!Engine::GetPointerReleased()) return;
    game.hitSprite = Engine::GetSpriteHit(Engine::GetPointerX(), Engine::GetPointerY());
    if (game.hitSprite == 0) return;

    for (size_t i = 0; i < game.blocks.size(); ++i)
    {
        Block& block = game.blocks[i];
        if (block.sprite != game.hitSprite) continue;
        if (!block.selected && !block.marked)
        {
            ClearVisitFlags(game);
            ResetSelection(game);
            SelectBlock(game, static_cast<int>(i));
            Engine::PlaySound(game.selectSound);
            break;
        }
        if (block.selected && !block.marked)
        {
            // A second release on the selected block: its group is marked from here, one step a frame.
            ResetSelection(game);
            game.selectedColour = block.colour;
            block.selected = false;
            game.markedCount = 0;
            block.toVisit = true;
            Engine::PlaySound(game.selectSound);
            break;
        }
        if (game.markedCount < 3) break;
        ClearGroup(game);
        ResetSelection(game);
        // The walk goes on over the shortened list; the hit sprite is gone, so nothing more matches.
    }

    for (uint32_t icon : game.swapIcons)
        if (game.hitSprite == icon) StartSwap(game, icon);
}

//-----------------------------------------------------------------------------
// [rows]
//-----------------------------------------------------------------------------

void SpawnRow(GameState& game)
{
    for (int x = 640; x < 1280; x += 64)
    {
        const int colour = Gemrow::NextRandom() % Gemrow::kColourCount;
        const uint32_t sprite = Engine::CloneSprite(game.blockTemplates[colour]);
        Engine::SetSpritePosition(sprite, static_cast<float>(x), 0);
        Engine::SetSpritePhysicsOn(sprite, 2);
        Engine::SetSpritePhysicsRestitution(sprite, 0);
        Engine::SetSpritePhysicsFriction(sprite, 0);
        Engine::SetSpritePhysicsCanRotate(sprite, 0);
        Block block;
        block.sprite = sprite;
        block.colour = colour;
        game.blocks.push_back(block);
    }
}

//-----------------------------------------------------------------------------
// [loop]
//-----------------------------------------------------------------------------

// Landing shows as a drop in downward speed; the cool-down keeps a block that keeps bumping quiet.
bool SettleAndListen(GameState& game)
{
    bool settled = true;
    for (Block& block : game.blocks)
    {
        block.velocityY = Engine::GetSpritePhysicsVelocityY(block.sprite);
        if (block.landingCooldown > 0) block.landingCooldown -= 1;
        if (block.velocityY - block.previousVelocityY < 0)
        {
            if (block.landingCooldown <= 0 && Engine::GetSoundsPlaying(game.collideSound) == 0)
                Engine::PlaySound(game.collideSound);
            block.landingCooldown = kLandingCooldown;
        }
        block.previousVelocityY = block.velocityY;
        if (block.velocityY > kSettledSpeed) settled = false;
    }
    return settled;
}

// A clear can leave the selected index past the end of the list; no block there means no swap
// is running, so play goes on.
bool SwapRunning(const GameState& game)
{
    if (!ValidIndex(game, game.selectedIndex)) return false;
    return Engine::GetTweenSpritePlaying(game.swapTweenA,
                                         game.blocks[static_cast<size_t>(game.selectedIndex)].sprite) != 0;
}

void Play(GameState& game)
{
    if (!game.blocks.empty() && !SwapRunning(game))
    {
        for (const Block& block : game.blocks) Engine::SetSpritePhysicsOn(block.sprite, 2);
        if (SettleAndListen(game)) HandleRelease(game);
        SpreadMarks(game);
        const std::string score = "Score: " + Gemrow::PointsToDecimal(game.score);
        Engine::SetTextString(game.scoreText, score.c_str());
    }
    Engine::SetTextPosition(game.pointsLabel, Engine::GetTextX(game.pointsLabel),
                            Engine::GetTextY(game.pointsLabel) - 2);
    if (Engine::GetScreenFPS() > kHealthyFps && game.blocks.size() < kFullBoard) SpawnRow(game);
}
} // namespace

int App::Loop()
{
    GameState& game = Gemrow::State();
    if (!game.titleDismissed && Engine::GetPointerPressed())
    {
        Engine::DeleteSprite(game.title);
        game.titleDismissed = 1;
    }
    if (game.titleDismissed) Play(game);
    Engine::UpdateAllTweens(Engine::GetFrameTime());
    Engine::Sync();
    return Engine::GetRawKeyState(kKeyEscape) ? 1 : 0;
}

//-----------------------------------------------------------------------------
// [burst]
//-----------------------------------------------------------------------------

namespace
{
struct BurstColour
{
    int red, green, blue;
};
constexpr BurstColour kBurstColours[Gemrow::kColourCount] = {
    {255, 85, 150}, {70, 200, 255}, {120, 255, 65}, {255, 255, 0}};
} // namespace

uint32_t Gemrow::Burst(float x, float y, int colour)
{
    const uint32_t burst = Engine::CreateParticles(x, y);
    Engine::SetParticlesImage(burst, Engine::LoadImage("star-particle.png"));
    Engine::SetParticlesSize(burst, 150);
    Engine::SetParticlesLife(burst, 1);
    Engine::SetParticlesAngle(burst, 90);
    Engine::SetParticlesRotationRange(burst, -180, 180);
    Engine::SetParticlesDirection(burst, 0, -25);
    Engine::SetParticlesFrequency(burst, 75);
    Engine::SetParticlesMax(burst, 15);
    Engine::SetParticlesVelocityRange(burst, 3, 6);
    const BurstColour& c = kBurstColours[colour];
    Engine::AddParticlesColorKeyFrame(burst, 0.0f, c.red, c.green, c.blue, 255);
    Engine::AddParticlesColorKeyFrame(burst, 0.5f, c.red, c.green, c.blue, 30);
    Engine::AddParticlesColorKeyFrame(burst, 1.0f, 255, 255, 255, 0);
    Engine::AddParticlesScaleKeyFrame(burst, 0.0f, 0.2f);
    Engine::AddParticlesScaleKeyFrame(burst, 1.0f, 1.5f);
    return burst;
}
