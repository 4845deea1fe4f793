// Gemrow start-up and shutdown: the screen, the splash and the title, then every object play uses.
// The order of the calls matters: the title is on screen (one Sync) while the rest loads.
#include "game/gemrow_state.h"
#include <brightloom/app.h>
#include <brightloom/engine.h>

#include <cstdlib>

using Orv::Engine;

namespace
{
constexpr const char* kBlockFiles[Gemrow::kColourCount] = {"block-red.png", "block-blue.png", "block-green.png",
                                                           "block-yellow.png"};

void ShowSplash(Gemrow::GameState& game)
{
    game.splash = Engine::CreateSprite(Engine::LoadImage("flurb-mobile.png"));
    Engine::SetSpritePositionByOffset(game.splash, 960, 540);
    const uint32_t fade = Engine::CreateTweenSprite(4.0f);
    Engine::SetTweenSpriteAlpha(fade, 255, 0, 3);
    Engine::PlayTweenSprite(fade, game.splash, 0.0f);
    // No window messages are handled here: the message loop does not exist yet. A splash that
    // failed to load has no sprite, whose alpha reads 0, so the loop cannot hang on it.
    while (Engine::GetSpriteColorAlpha(game.splash) != 0)
    {
        Engine::UpdateAllTweens(Engine::GetFrameTime());
        Engine::Sync();
    }
}

uint32_t MakeProbe(float width, float height)
{
    const uint32_t probe = Engine::CreateSprite(0u);
    Engine::SetSpriteSize(probe, width, height);
    Engine::SetSpriteVisible(probe, 0);
    return probe;
}
} // namespace

void App::Begin()
{
    Gemrow::ResetState();
    Gemrow::GameState& game = Gemrow::State();

    Engine::SetVirtualResolution(1920, 1080);
    Engine::SetWindowSize(1920, 1080, 0);
    Engine::SetWindowPosition(0, 0);
    Engine::SetWindowTitle("Orv Gemrow Game");
    Engine::SetScissor(0, 0, 1920, 1080);
    Engine::SetSyncRate(60, 0);
    Engine::SetPhysicsScale(0.02f);
    Engine::SetPhysicsGravity(0, 500);
    // The drawable the window really has: on a desktop of 1080 rows or fewer the window was just
    // shrunk to fit, and a device of 1920 x 1080 would leave the score line and the board's top
    // row above the window's edge.
    Engine::UpdateDeviceSize(0, 0);

    ShowSplash(game);

    game.title = Engine::CreateSprite(Engine::LoadImage("title-screen.jpg"));
    Engine::SetSpriteDepth(game.title, 1);
    Engine::Sync();

    Engine::SetTextDefaultFontImage(Engine::LoadImage("gemrow-font.png"));

    game.scoreText = Engine::CreateText("");
    Engine::SetTextSize(game.scoreText, 70);
    Engine::SetTextPosition(game.scoreText, 1400, 0);
    Engine::SetTextSpacing(game.scoreText, -13);

    game.pointsLabel = Engine::CreateText("");
    Engine::SetTextSize(game.pointsLabel, 100);
    Engine::SetTextSpacing(game.pointsLabel, -16);

    game.spareTextTween = Engine::CreateTweenText(1.0f);
    game.swapTweenA = Engine::CreateTweenSprite(0.5f);
    game.swapTweenB = Engine::CreateTweenSprite(0.5f);

    for (int colour = 0; colour < Gemrow::kColourCount; ++colour)
    {
        const uint32_t block = Engine::CreateSprite(Engine::LoadImage(kBlockFiles[colour]));
        Engine::SetSpriteSize(block, 62, 62);
        Engine::SetSpritePosition(block, -1500, -1500);
        game.blockTemplates[colour] = block;
    }

    game.background = Engine::CreateSprite(Engine::LoadImage("retro-game-background.jpg"));
    Engine::SetSpriteDepth(game.background, 500);

    game.selectSound = Engine::LoadSound("select-blocks-sound.wav");
    game.removeSound = Engine::LoadSound("remove-blocks-sound.wav");
    game.collideSound = Engine::LoadSound("block-collide-sound.wav");
    game.swapSound = Engine::LoadSound("swap-sound.wav");

    game.music = Engine::LoadMusicOGG("gemrow-music-2.ogg");
    Engine::PlayMusicOGG(game.music, 1);
    Engine::SetMusicVolumeOGG(game.music, 60);

    game.horizontalProbe = MakeProbe(100, 1);
    game.verticalProbe = MakeProbe(1, 100);

    for (int icon = Gemrow::kIconUp; icon <= Gemrow::kIconRight; ++icon)
    {
        game.swapIcons[icon] = Engine::CreateSprite(Engine::LoadImage("swap-icon.png"));
        if (icon == Gemrow::kIconUp || icon == Gemrow::kIconDown) Engine::SetSpriteAngle(game.swapIcons[icon], 90);
    }
    for (uint32_t icon : game.swapIcons) Engine::SetSpritePosition(icon, -5000, -5000);
    for (uint32_t icon : game.swapIcons) Engine::SetSpriteDepth(icon, 1);
}

void App::End() { exit(0); }
