// Gemrow's screenshots: the real game on a real window, played through a short script of clicks,
// with pictures of the splash, the title, the settled board, a marked group and a clear in progress
// saved as PNG files. Run under Xvfb by scripts/screenshots.sh.
//
// Usage: gemrow_screenshots OUTPUT-FOLDER
//
// The clicks are window events handed to the engine's window procedure, as the message loop hands
// the system's; the targets come from the board itself (a group of three, found on the settled
// board). A picture is the back buffer read just before it is presented. Pictures are written at
// half size, which is plenty for a README. The program ends as a player would, with Escape.
#include "common/source/core/app.h"
#include "common/source/core/frame_cycle.h"
#include "common/source/core/shell.h"
#include "common/source/display/display.h"
#include "common/source/engine.h"
#include "game/gemrow_state.h"
#include "platform/platform.h"
#include "renderer/renderer.h"

#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using Orv::Engine;
using Orv::Platform::Event;
using Orv::Platform::EventType;

namespace
{

std::filesystem::path g_Folder;
std::string g_PendingPicture; // written at the next present
int g_iSplashPresents = 0;
bool g_bInBegin = false;

// The back buffer, halved by averaging 2 x 2 pixels, as an opaque PNG.
void WritePicture(const std::string& name)
{
    // The window's own drawable: while the splash is up no window message has told the engine
    // the window's new size yet, and the picture should show what the player sees.
    int drawableWidth = 0, drawableHeight = 0;
    Orv::Platform::GetGLDrawableSize(Orv::GetFrameCycle().window, drawableWidth, drawableHeight);
    const uint32_t width = static_cast<uint32_t>(drawableWidth), height = static_cast<uint32_t>(drawableHeight);
    uint8_t* pixels = nullptr;
    Orv::GetRenderer()->GetScreenPixels(&pixels, 0, 0, width, height);
    if (!pixels) return;
    const uint32_t halfWidth = width / 2, halfHeight = height / 2;
    std::vector<uint8_t> half(size_t{halfWidth} * halfHeight * 3);
    for (uint32_t y = 0; y < halfHeight; ++y)
        for (uint32_t x = 0; x < halfWidth; ++x)
            for (uint32_t c = 0; c < 3; ++c)
            {
                auto at = [&](uint32_t dx, uint32_t dy)
                { return pixels[((size_t{y} * 2 + dy) * width + x * 2 + dx) * 4 + c]; };
                half[(size_t{y} * halfWidth + x) * 3 + c] =
                    static_cast<uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
            }
    delete[] pixels;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = halfWidth;
    image.height = halfHeight;
    image.format = PNG_FORMAT_RGB;
    const std::string path = (g_Folder / name).string();
    if (png_image_write_to_file(&image, path.c_str(), 0, half.data(), 0, nullptr))
        printf("%s\n", path.c_str());
    else
        fprintf(stderr, "Could not write %s: %s\n", path.c_str(), image.message);
}

void CaptureAndPresent(void*)
{
    if (g_bInBegin && ++g_iSplashPresents == 40) g_PendingPicture = "1-splash.png";
    if (!g_PendingPicture.empty())
    {
        WritePicture(g_PendingPicture);
        g_PendingPicture.clear();
    }
    Orv::GetRenderer()->Present();
}

//-----------------------------------------------------------------------------
// The script's pointer and board
//-----------------------------------------------------------------------------

void Send(const Event& event) { Orv::HandleWindowEvent(event); }

void MoveTo(float x, float y)
{
    Event move;
    move.type = EventType::MouseMove;
    // The window-to-virtual mapping is linear: invert it from two points.
    const float x0 = Orv::WindowToVirtualX(0), xs = Orv::WindowToVirtualX(1) - x0;
    const float y0 = Orv::WindowToVirtualY(0), ys = Orv::WindowToVirtualY(1) - y0;
    move.x = static_cast<int>(std::lround((x - x0) / xs));
    move.y = static_cast<int>(std::lround((y - y0) / ys));
    Send(move);
    Send(move); // the first move only creates the mouse
}

void Button(bool down)
{
    Event button;
    button.type = EventType::MouseButton;
    button.down = down;
    Send(button);
}

const std::vector<Gemrow::Block>& Blocks() { return Gemrow::State().blocks; }

bool Resting()
{
    for (const Gemrow::Block& block : Blocks())
        if (Engine::GetSpritePhysicsVelocityY(block.sprite) > 2.0f) return false;
    return !Blocks().empty();
}

bool Neighbours(const Gemrow::Block& a, const Gemrow::Block& b)
{
    if (a.colour != b.colour) return false;
    const float dx = std::fabs(Engine::GetSpriteXByOffset(a.sprite) - Engine::GetSpriteXByOffset(b.sprite));
    const float dy = std::fabs(Engine::GetSpriteYByOffset(a.sprite) - Engine::GetSpriteYByOffset(b.sprite));
    return (dx < 1.0f && dy < 81.0f) || (dy < 1.0f && dx < 81.0f);
}

// The sprites of the first connected same-colour group of exactly three.
std::vector<uint32_t> GroupOfThree()
{
    const auto& blocks = Blocks();
    std::vector<int> seen(blocks.size(), 0);
    for (size_t start = 0; start < blocks.size(); ++start)
    {
        if (seen[start]) continue;
        std::vector<size_t> group{start};
        seen[start] = 1;
        for (size_t k = 0; k < group.size(); ++k)
            for (size_t j = 0; j < blocks.size(); ++j)
                if (!seen[j] && Neighbours(blocks[group[k]], blocks[j]))
                {
                    seen[j] = 1;
                    group.push_back(j);
                }
        if (group.size() != 3) continue;
        std::vector<uint32_t> sprites;
        for (size_t i : group) sprites.push_back(blocks[i].sprite);
        return sprites;
    }
    return {};
}

//-----------------------------------------------------------------------------
// The script: one step a frame, run before the game's own frame
//-----------------------------------------------------------------------------

enum class Step
{
    ShowTitle,
    DismissTitle,
    Settle,
    Select,
    Mark,
    Clear,
    Burst,
    Escape,
};

struct Script
{
    Step step = Step::ShowTitle;
    int frames = 0; // in this step
    int quiet = 0;  // frames the board has rested without growing
    size_t blockCount = 0;
    int clickFrame = 0; // frames since the press of a click in progress
    std::vector<uint32_t> group;
    uint32_t target = 0; // the block of the group the clearing click lands on
} g_Script;

void Next(Step step)
{
    g_Script.step = step;
    g_Script.frames = 0;
}

// A press this frame and the release two frames later; true once the release was seen.
bool Click(float x, float y)
{
    if (g_Script.clickFrame == 0)
    {
        MoveTo(x, y);
        Button(true);
    }
    else if (g_Script.clickFrame == 1)
    {
        Button(false);
    }
    if (++g_Script.clickFrame < 3) return false;
    g_Script.clickFrame = 0;
    return true;
}

bool ClickSprite(uint32_t sprite)
{
    return Click(Engine::GetSpriteXByOffset(sprite), Engine::GetSpriteYByOffset(sprite));
}

void Fail(const char* what)
{
    fprintf(stderr, "The screenshot script stopped: %s\n", what);
    exit(1);
}

void RunScriptStep()
{
    Script& script = g_Script;
    ++script.frames;
    switch (script.step)
    {
    case Step::ShowTitle:
        if (script.frames == 30) g_PendingPicture = "2-title.png";
        if (script.frames == 31) Next(Step::DismissTitle);
        break;
    case Step::DismissTitle:
        if (Click(100, 100)) Next(Step::Settle);
        break;
    case Step::Settle:
        // Full, or no longer growing: new rows stop while the frame rate is low, on a busy machine.
        script.quiet = Resting() && Blocks().size() == script.blockCount ? script.quiet + 1 : 0;
        script.blockCount = Blocks().size();
        if (script.quiet == (script.blockCount >= 80 ? 30 : 120))
        {
            g_PendingPicture = "3-board.png";
            script.group = GroupOfThree();
            if (script.group.empty()) Fail("the settled board has no group of three");
            Next(Step::Select);
        }
        else if (script.frames > 1800)
        {
            Fail("the board did not settle in 30 seconds");
        }
        break;
    case Step::Select:
        if (ClickSprite(script.group[0])) Next(Step::Mark);
        break;
    case Step::Mark:
        if (script.frames <= 3) ClickSprite(script.group[0]);
        if (script.frames == 8) g_PendingPicture = "4-marked.png";
        if (script.frames == 9)
        {
            // The probes rest on the block the marking visited last and answer there: release on
            // a block of the group they do not cover.
            for (uint32_t sprite : script.group)
                if (Engine::GetSpriteHit(Engine::GetSpriteXByOffset(sprite), Engine::GetSpriteYByOffset(sprite)) ==
                    sprite)
                    script.target = sprite;
            if (script.target == 0) Fail("no block of the group answers a click");
            Next(Step::Clear);
        }
        break;
    case Step::Clear:
        if (ClickSprite(script.target)) Next(Step::Burst);
        break;
    case Step::Burst:
        if (script.frames == 12) g_PendingPicture = "5-clear.png";
        if (script.frames == 60) Next(Step::Escape);
        break;
    case Step::Escape:
        if (script.frames == 1)
        {
            Event escape;
            escape.type = EventType::KeyDown;
            escape.key = 27;
            Send(escape);
        }
        break;
    }
}

void Begin()
{
    Orv::FrameCycleState& cycle = Orv::GetFrameCycle();
    cycle.externalPresent = true;
    cycle.hostPresent = &CaptureAndPresent;
    g_bInBegin = true;
    App::Begin();
    g_bInBegin = false;
}

int Loop()
{
    RunScriptStep();
    return App::Loop();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    g_Folder = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(g_Folder);
    Orv::AppEntryPoints app;
    app.begin = &Begin;
    app.loop = &Loop;
    app.end = &App::End;
    return Orv::RunApplication(app);
}
