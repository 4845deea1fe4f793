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
#include "common/source/core/frame_cycle.h"
#include "common/source/core/shell.h"
#include "game/driver/gemrow_driver.h"
#include "game/gemrow_state.h"
#include "platform/platform.h"
#include "renderer/renderer.h"
#include <brightloom/app.h>
#include <brightloom/engine.h>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Driver = Gemrow::Driver;
using Orv::Engine;

namespace
{

std::filesystem::path g_Folder;
std::string g_PendingPicture; // written at the next present
int g_iSplashPresents = 0;
bool g_bInBegin = false;

// The back buffer, halved by averaging 2 x 2 pixels, as an opaque PNG.
void WritePicture(const std::string& name)
{
    // The window's own drawable, which is what the player sees whatever size the engine draws at.
    int drawableWidth = 0, drawableHeight = 0;
    Orv::Platform::GetGLDrawableSize(Orv::GetEngineContext().window, drawableWidth, drawableHeight);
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

const std::vector<Gemrow::Block>& Blocks() { return Gemrow::State().blocks; }

// The smallest connected group of three or more, three if there is one (its clear scores 16). A
// busy machine deals fewer rows, and a small board may have none of exactly three.
std::vector<uint32_t> SmallestGroup()
{
    std::vector<uint32_t> smallest;
    for (std::vector<uint32_t>& group : Driver::Groups())
        if (group.size() >= 3 && (smallest.empty() || group.size() < smallest.size())) smallest = std::move(group);
    return smallest;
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
    Driver::Click click;
    std::vector<uint32_t> group;
    uint32_t target = 0; // the block of the group the clearing click lands on
} g_Script;

void Next(Step step)
{
    g_Script.step = step;
    g_Script.frames = 0;
}

void Fail(const char* what)
{
    fprintf(stderr, "The screenshot script stopped: %s\n", what);
    exit(1);
}

std::string TextOf(uint32_t text)
{
    char* copy = Engine::GetTextString(text);
    std::string string = copy ? copy : "";
    delete[] copy;
    return string;
}

// A clear of n blocks scores 2 x 2^n (16 for three) and shows "+16" placed at (900, 450), rising 2
// units a frame: on the label's first frame, the click's last, it already rose once.
void CheckTheLabelRises(size_t groupSize, int framesSinceTheClear)
{
    const Gemrow::GameState& game = Gemrow::State();
    const Gemrow::Points expected = Gemrow::Points{2} << groupSize;
    const std::string label = "+" + Gemrow::PointsToDecimal(expected);
    const float expectedY = 450.0f - 2.0f * static_cast<float>(framesSinceTheClear);
    if (game.score != expected || TextOf(game.pointsLabel) != label || Engine::GetTextX(game.pointsLabel) != 900.0f ||
        Engine::GetTextY(game.pointsLabel) != expectedY)
    {
        fprintf(stderr, "After the clear: score %s, label \"%s\" at (%g, %g); expected %s, \"%s\" at (900, %g)\n",
                Gemrow::PointsToDecimal(game.score).c_str(), TextOf(game.pointsLabel).c_str(),
                Engine::GetTextX(game.pointsLabel), Engine::GetTextY(game.pointsLabel),
                Gemrow::PointsToDecimal(expected).c_str(), label.c_str(), expectedY);
        exit(1);
    }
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
        if (script.click.Step(100, 100)) Next(Step::Settle);
        break;
    case Step::Settle:
        // Full, or no longer growing: new rows stop while the frame rate is low, on a busy machine.
        script.quiet = Driver::BlocksResting() && Blocks().size() == script.blockCount ? script.quiet + 1 : 0;
        script.blockCount = Blocks().size();
        if (script.quiet == 30)
        {
            g_PendingPicture = "3-board.png";
            script.group = SmallestGroup();
            if (script.group.empty()) Fail("the settled board has no group of three or more");
            Next(Step::Select);
        }
        else if (script.frames > 3600)
        {
            Fail("the board did not settle in 3600 frames");
        }
        break;
    case Step::Select:
        if (script.click.StepOnSprite(script.group[0])) Next(Step::Mark);
        break;
    case Step::Mark:
        if (script.frames <= 3) script.click.StepOnSprite(script.group[0]);
        if (script.frames == 8) g_PendingPicture = "4-marked.png";
        if (script.frames == 9)
        {
            script.target = Driver::ClearTarget(script.group);
            if (script.target == 0) Fail("no block of the group answers a click");
            Next(Step::Clear);
        }
        break;
    case Step::Clear:
        if (script.click.StepOnSprite(script.target)) Next(Step::Burst);
        break;
    case Step::Burst:
        CheckTheLabelRises(script.group.size(), script.frames);
        if (script.frames == 12) g_PendingPicture = "5-clear.png";
        if (script.frames == 60) Next(Step::Escape);
        break;
    case Step::Escape:
        if (script.frames == 1) Driver::PressEscape();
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
