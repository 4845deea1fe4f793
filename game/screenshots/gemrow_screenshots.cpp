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
#include "common/source/engine.h"
#include "game/driver/gemrow_driver.h"
#include "game/gemrow_state.h"
#include "platform/platform.h"
#include "renderer/renderer.h"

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

const std::vector<Gemrow::Block>& Blocks() { return Gemrow::State().blocks; }

// The first connected group of exactly three, as the done-when clear scores 16 for it.
std::vector<uint32_t> GroupOfThree()
{
    for (std::vector<uint32_t>& group : Driver::Groups())
        if (group.size() == 3) return group;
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
