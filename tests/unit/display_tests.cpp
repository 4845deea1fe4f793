// The display mapping on a NullRenderer: content rectangle, bands, projection, conversions,
// scissor, device-size changes and the clear at the start of a frame.
#include "common/source/display/default_shaders.h"
#include "common/source/display/display.h"
#include "engine_fixture.h"
#include "renderer/null/null_renderer.h"
#include "renderer/shader_constants.h"

#include <array>
#include <cmath>
#include <limits>

using Orv::Engine;

namespace
{

// Where the projection puts a virtual point, in device pixels from the top-left.
std::array<float, 2> Project(float x, float y, float deviceWidth, float deviceHeight)
{
    const float* m = Orv::GetEngineShaderConstants().ortho.GetValues();
    float clipX = m[0] * x + m[4] * y + m[12];
    float clipY = m[1] * x + m[5] * y + m[13];
    return {(clipX + 1) / 2 * deviceWidth, (1 - clipY) / 2 * deviceHeight};
}

} // namespace

class DisplayTest : public EngineTest
{
protected:
    // The engine on a NullRenderer, in a headless window of the given client size.
    Orv::NullRenderer* Start(int width, int height)
    {
        Orv::Platform::CreateMainWindow(0, 0, width, height, false);
        auto* renderer = new Orv::NullRenderer(1, 1);
        Engine::InitGraphicsOn(renderer);
        return renderer;
    }

    const Orv::DisplayState& Display() { return Orv::GetDisplay(); }
};

TEST_F(DisplayTest, TheMappingKeepsTheAspectWithWholePixelBands)
{
    struct Case
    {
        int deviceWidth, deviceHeight;
        float contentWidth, contentHeight, offsetX, offsetY, borderX, borderY;
    };
    const Case cases[] = {
        {1920, 1080, 1920, 1080, 0, 0, 0, 0},
        {1024, 768, 1024, 576, 0, 96, 0, 180},
        // The ideal height 562.5 floors to 562, which has the parity of 700: bands of 69.
        {1000, 700, 1000, 562, 0, 69, 0, 69 * (1080.0f / 562)},
        // Pillarbox: a device wider than 16:9.
        {2000, 1080, 1920, 1080, 40, 0, 40, 0},
        // The ideal width 1365.33 floors to 1365, odd against the even 1366: the ceiling 1366 is taken.
        {1366, 768, 1366, 768, 0, 0, 0, 0},
        {1367, 768, 1365, 768, 1, 0, 1 * (1920.0f / 1365), 0},
    };
    for (const Case& c : cases)
    {
        Orv::ResetEngineState();
        Orv::Headless::Reset();
        Start(c.deviceWidth, c.deviceHeight);
        Engine::SetVirtualResolution(1920, 1080);
        SCOPED_TRACE(testing::Message() << c.deviceWidth << " x " << c.deviceHeight);
        EXPECT_EQ(Display().contentWidth, c.contentWidth);
        EXPECT_EQ(Display().contentHeight, c.contentHeight);
        EXPECT_EQ(Display().contentOffsetX, c.offsetX);
        EXPECT_EQ(Display().contentOffsetY, c.offsetY);
        EXPECT_FLOAT_EQ(Display().borderX, c.borderX);
        EXPECT_FLOAT_EQ(Display().borderY, c.borderY);
        EXPECT_FLOAT_EQ(Engine::GetScreenBoundsLeft(), -c.borderX);
        EXPECT_FLOAT_EQ(Engine::GetScreenBoundsRight(), 1920 + c.borderX);
        EXPECT_FLOAT_EQ(Engine::GetScreenBoundsTop(), -c.borderY);
        EXPECT_FLOAT_EQ(Engine::GetScreenBoundsBottom(), 1080 + c.borderY);

        // The projection puts the virtual rectangle exactly on the content rectangle.
        auto topLeft = Project(0, 0, static_cast<float>(c.deviceWidth), static_cast<float>(c.deviceHeight));
        auto bottomRight = Project(1920, 1080, static_cast<float>(c.deviceWidth), static_cast<float>(c.deviceHeight));
        EXPECT_NEAR(topLeft[0], c.offsetX, 1e-3);
        EXPECT_NEAR(topLeft[1], c.offsetY, 1e-3);
        EXPECT_NEAR(bottomRight[0], c.offsetX + c.contentWidth, 1e-3);
        EXPECT_NEAR(bottomRight[1], c.offsetY + c.contentHeight, 1e-3);
    }
}

TEST_F(DisplayTest, ScreenBoundsOfTheGamesResolutionOnTheDefaultWindow)
{
    Start(1024, 768);
    Engine::SetVirtualResolution(1920, 1080);
    EXPECT_EQ(Engine::GetScreenBoundsTop(), -180.0f);
    EXPECT_EQ(Engine::GetScreenBoundsBottom(), 1260.0f);
    EXPECT_EQ(Engine::GetVirtualWidth(), 1920);
    EXPECT_EQ(Engine::GetDeviceWidth(), 1024);
    EXPECT_EQ(Engine::GetDeviceHeight(), 768);
}

TEST_F(DisplayTest, AClickInWindowPixelsBecomesVirtual)
{
    Start(1024, 768);
    Engine::SetVirtualResolution(1920, 1080);
    EXPECT_FLOAT_EQ(Orv::WindowToVirtualX(512), 960);
    EXPECT_FLOAT_EQ(Orv::WindowToVirtualY(96), 0);
    EXPECT_FLOAT_EQ(Orv::WindowToVirtualY(672), 1080);

    // A window shown at half its drawable size: window pixels scale to device pixels first.
    Engine::UpdateDeviceSize(2048, 1536);
    Orv::GetDisplay().windowWidth = 1024;
    Orv::GetDisplay().windowHeight = 768;
    EXPECT_FLOAT_EQ(Orv::WindowToVirtualX(512), 960);
    EXPECT_FLOAT_EQ(Orv::WindowToVirtualY(96), 0);
}

TEST_F(DisplayTest, VirtualToDevicePixelsMirrorYForAnUpwardDevice)
{
    Start(1024, 768);
    Engine::SetVirtualResolution(1920, 1080);
    struct Case
    {
        float x, y;
        int deviceX, deviceY;
    };
    // Device rows count from the bottom in OpenGL 2, so virtual y 0 is the top of the content.
    for (Case c : {Case{0, 0, 0, 672}, Case{1920, 1080, 1024, 96}, Case{960, 540, 512, 384}})
    {
        EXPECT_EQ(Orv::VirtualToDeviceX(c.x), c.deviceX) << c.x;
        EXPECT_EQ(Orv::VirtualToDeviceY(c.y), c.deviceY) << c.y;
        EXPECT_FLOAT_EQ(Orv::DeviceToVirtualX(static_cast<float>(c.deviceX)), c.x);
    }
    // Round half to even: 0.5 of a device pixel goes to the even neighbour.
    Engine::SetVirtualResolution(2048, 1536);
    EXPECT_EQ(Orv::VirtualToDeviceX(1), 0);
    EXPECT_EQ(Orv::VirtualToDeviceX(3), 2);
}

TEST_F(DisplayTest, AMinimisedWindowKeepsTheDeviceSize)
{
    Orv::NullRenderer* renderer = Start(1024, 768);
    Engine::SetVirtualResolution(1920, 1080);
    float bottomBefore = Engine::GetScreenBoundsBottom();
    Orv::Platform::SetMainWindowRect(0, 0, 0, 0);
    Engine::UpdateDeviceSize(0, 0);
    EXPECT_EQ(Engine::GetDeviceWidth(), 1024);
    EXPECT_EQ(Engine::GetDeviceHeight(), 768);
    EXPECT_EQ(Engine::GetScreenBoundsBottom(), bottomBefore);

    // Restored: the client area is read again and handed to the renderer.
    Orv::Platform::SetMainWindowRect(0, 0, 800, 600);
    Engine::UpdateDeviceSize(0, 0);
    EXPECT_EQ(Engine::GetDeviceWidth(), 800);
    EXPECT_EQ(renderer->GetSurfaceWidth(), 800u);
    const float* resolution = Orv::GetEngineShaderConstants().resolution.GetValues();
    EXPECT_EQ(resolution[0], 800);
    EXPECT_EQ(resolution[1], 600);
}

TEST_F(DisplayTest, TheDefaultScissorCoversTheContentUntilTheGameSetsOne)
{
    Orv::NullRenderer* renderer = Start(1024, 768);
    Engine::SetVirtualResolution(1920, 1080);
    const uint16_t* global = renderer->GetBoundState().globalScissor;
    EXPECT_EQ((std::array<uint16_t, 4>{global[0], global[1], global[2], global[3]}),
              (std::array<uint16_t, 4>{0, 96, 1024, 576}));

    // The game's rectangle in virtual units, corners in any order; its device origin is the
    // corner with the larger virtual y because device rows count upwards.
    Engine::SetScissor(1920, 540, 960, 0);
    EXPECT_EQ((std::array<uint16_t, 4>{global[0], global[1], global[2], global[3]}),
              (std::array<uint16_t, 4>{512, 384, 512, 288}));
    Engine::UpdateDeviceSize(2048, 1536);
    EXPECT_EQ((std::array<uint16_t, 4>{global[0], global[1], global[2], global[3]}),
              (std::array<uint16_t, 4>{1024, 768, 1024, 576}));
}

TEST_F(DisplayTest, RemovingTheScissorSurvivesLaterMappingChanges)
{
    Orv::NullRenderer* renderer = Start(1024, 768);
    Engine::SetVirtualResolution(1920, 1080);
    Engine::SetScissor(0, 0, 0, 0);
    const uint16_t* global = renderer->GetBoundState().globalScissor;
    auto off = std::array<uint16_t, 4>{0, 0, 0, 0};
    EXPECT_EQ((std::array<uint16_t, 4>{global[0], global[1], global[2], global[3]}), off);
    Engine::UpdateDeviceSize(1000, 700);
    Engine::SetVirtualResolution(640, 480);
    Engine::SetDisplayAspect(2.0f);
    EXPECT_EQ((std::array<uint16_t, 4>{global[0], global[1], global[2], global[3]}), off);
}

TEST_F(DisplayTest, AScissorWhollyOffTheDeviceClipsEverything)
{
    Orv::NullRenderer* renderer = Start(1024, 768);
    Engine::SetVirtualResolution(1920, 1080);
    Engine::SetScissor(-5000, -5000, -4000, -4000);
    const uint16_t* global = renderer->GetBoundState().globalScissor;
    // Not all zero (which would mean no clipping) and empty.
    EXPECT_TRUE(global[0] || global[1] || global[2] || global[3]);
    EXPECT_TRUE(global[2] == 0 || global[3] == 0);
}

// Corners beyond any int (infinite, or merely huge) are held at the far ends, so a rectangle
// that reaches past the device on every side clips nothing, and one open on one side clips there.
TEST_F(DisplayTest, ScissorsReachingFarPastTheDeviceClipOnlyWhereTheyEnd)
{
    Orv::NullRenderer* renderer = Start(1024, 768);
    Engine::SetVirtualResolution(1920, 1080);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float x1, y1, x2, y2;
        std::array<uint16_t, 4> expected;
    };
    const Case cases[] = {
        {-inf, -inf, inf, inf, {0, 0, 0xFFFF, 0xFFFF}},
        {-7.7e30f, -7.7e30f, 7.7e30f, 7.7e30f, {0, 0, 0xFFFF, 0xFFFF}},
        {960, -inf, inf, 540, {512, 384, 0xFFFF - 512, 0xFFFF - 384}},
        {-inf, 540, 960, inf, {0, 0, 512, 384}},
    };
    const uint16_t* global = renderer->GetBoundState().globalScissor;
    for (const Case& c : cases)
    {
        Engine::SetScissor(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ((std::array<uint16_t, 4>{global[0], global[1], global[2], global[3]}), c.expected)
            << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2;
    }
}

TEST_F(DisplayTest, VirtualSizesBelowOneBecomeOne)
{
    Engine::SetVirtualResolution(0, -5);
    EXPECT_EQ(Engine::GetVirtualWidth(), 1);
    EXPECT_EQ(Engine::GetVirtualHeight(), 1);
    EXPECT_EQ(Engine::GetDisplayAspect(), 1.0f);
}

TEST_F(DisplayTest, DisplayAspectChoices)
{
    // Without a renderer nothing changes.
    Engine::SetVirtualResolution(1920, 1080);
    Engine::SetDisplayAspect(4.0f / 3.0f);
    EXPECT_FLOAT_EQ(Engine::GetDisplayAspect(), 16.0f / 9.0f);

    Orv::ResetEngineState();
    Start(1024, 768);
    Engine::SetVirtualResolution(1920, 1080);
    Engine::SetDisplayAspect(-1);
    EXPECT_FLOAT_EQ(Engine::GetDisplayAspect(), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(Orv::GetDisplay().stretch, (4.0f / 3.0f) / (16.0f / 9.0f));
    EXPECT_EQ(Orv::GetDisplay().contentOffsetY, 0);
    Engine::UpdateDeviceSize(1000, 500);
    EXPECT_FLOAT_EQ(Engine::GetDisplayAspect(), 2.0f);
    // A fixed aspect stops following the device.
    Engine::SetDisplayAspect(1.5f);
    Engine::UpdateDeviceSize(800, 800);
    EXPECT_FLOAT_EQ(Engine::GetDisplayAspect(), 1.5f);
    Engine::SetDisplayAspect(0);
    EXPECT_FLOAT_EQ(Engine::GetDisplayAspect(), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(Orv::GetDisplay().stretch, 1.0f);
}

TEST_F(DisplayTest, ClearColourCarriesTheBorderOnlyWhileTheyAreEqual)
{
    Engine::SetClearColor(255, 0, 0);
    EXPECT_EQ(Orv::GetDisplay().borderColor[0], 1.0f);
    Engine::SetBorderColor(0, 255, 0);
    Engine::SetClearColor(0, 0, 255);
    EXPECT_EQ(Orv::GetDisplay().clearColor[2], 1.0f);
    EXPECT_EQ(Orv::GetDisplay().borderColor[1], 1.0f);
    EXPECT_EQ(Orv::GetDisplay().borderColor[2], 0.0f);
}

TEST_F(DisplayTest, TheFrameClearPaintsBandsAndContent)
{
    struct Case
    {
        int width, height;
        bool differentBorder;
        float expectedClearRed; // the colour the target is cleared to
        uint32_t quads;         // content quads drawn over it
    };
    // Clear colour red (1, 0, 0), border green when it differs.
    for (Case c : {Case{1920, 1080, true, 1, 0}, Case{1024, 768, false, 1, 0}, Case{1024, 768, true, 0, 1}})
    {
        Orv::ResetEngineState();
        Orv::Headless::Reset();
        Orv::NullRenderer* renderer = Start(c.width, c.height);
        Engine::SetVirtualResolution(1920, 1080);
        Engine::SetClearColor(255, 0, 0);
        if (c.differentBorder) Engine::SetBorderColor(0, 255, 0);
        renderer->GetCounters() = {};
        Engine::Sync();
        Engine::Sync();
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " border " << c.differentBorder);
        EXPECT_EQ(renderer->GetCounters().clears, 2u);
        EXPECT_EQ(renderer->GetCounters().lastClear[0], c.expectedClearRed);
        EXPECT_EQ(renderer->GetCounters().drawCalls, 2 * c.quads);
        // The quad's vertices are uploaded once while nothing about them changes.
        EXPECT_EQ(renderer->GetCounters().vertexUploads, c.quads);
        if (c.quads)
        {
            EXPECT_EQ(renderer->GetBoundState().shader, Orv::GetDefaultShaders().color);
            EXPECT_FALSE(renderer->GetBoundState().blendOn);
            EXPECT_EQ(renderer->GetCounters().lastDrawCount, 4u);
        }
    }
}

TEST_F(DisplayTest, TheProjectionIsUploadedOnceUntilTheMappingChanges)
{
    Orv::NullRenderer* renderer = Start(1024, 768);
    Engine::SetVirtualResolution(1920, 1080);
    Orv::OrvShader* shader = Orv::GetDefaultShaders().color;
    Orv::RenderState state;
    Orv::VertexLayout layout;
    Orv::BuildVertex2DLayout(*shader, layout);
    auto draw = [&]
    {
        renderer->BindPipeline(nullptr, shader, &state, &layout, nullptr);
        renderer->BindShaderConstants(nullptr, shader, {}, {}, {}, nullptr);
    };
    draw();
    uint32_t first = renderer->GetUniformUploads(shader, "orv_Ortho");
    draw();
    EXPECT_EQ(renderer->GetUniformUploads(shader, "orv_Ortho"), first);
    Engine::UpdateDeviceSize(800, 600);
    draw();
    EXPECT_EQ(renderer->GetUniformUploads(shader, "orv_Ortho"), first + 1);
    // The same size again changes nothing, so nothing is uploaded.
    Engine::UpdateDeviceSize(800, 600);
    draw();
    EXPECT_EQ(renderer->GetUniformUploads(shader, "orv_Ortho"), first + 1);
}

TEST_F(DisplayTest, DrawingIntoAnImageMapsOntoTheImageAndFlipsTheProjection)
{
    Start(1024, 768);
    Engine::SetVirtualResolution(1920, 1080);
    float screenScaleY = Orv::GetEngineShaderConstants().ortho.GetValues()[5];
    Orv::SetDisplayImageTarget(512, 512);
    // 16:9 on a square image: letterboxed, and image rows count the other way.
    EXPECT_EQ(Orv::GetDisplay().contentHeight, 288);
    EXPECT_LT(screenScaleY, 0);
    EXPECT_FLOAT_EQ(Orv::GetEngineShaderConstants().ortho.GetValues()[5], 2.0f / (512 * (1080.0f / 288)));
    EXPECT_EQ(Orv::VirtualToDeviceX(0), 0);
    EXPECT_EQ(Orv::VirtualToDeviceY(1080), 400);
    Orv::ClearDisplayImageTarget();
    EXPECT_FLOAT_EQ(Orv::GetEngineShaderConstants().ortho.GetValues()[5], screenScaleY);
}

TEST_F(DisplayTest, VirtualAndWorldCoordinatesThroughTheView)
{
    Engine::SetVirtualResolution(1000, 500);
    struct Case
    {
        Orv::View2D view;
        float x, y, worldX, worldY;
    };
    const Case cases[] = {
        {{0, 0, 1, false}, 100, 50, 100, 50},
        {{10, 20, 2, false}, 100, 50, 60, 45},
        {{10, 20, 2, true}, 100, 50, 310, 170},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(Orv::VirtualToWorldX(c.x, c.view), c.worldX);
        EXPECT_FLOAT_EQ(Orv::VirtualToWorldY(c.y, c.view), c.worldY);
        EXPECT_FLOAT_EQ(Orv::WorldToVirtualX(c.worldX, c.view), c.x);
        EXPECT_FLOAT_EQ(Orv::WorldToVirtualY(c.worldY, c.view), c.y);
    }
}

TEST_F(DisplayTest, StartUpTakesTheDeviceFromTheRendererAndSetsTheEngineConstants)
{
    auto* renderer = new Orv::NullRenderer(640, 480);
    Engine::InitGraphicsOn(renderer);
    EXPECT_EQ(Engine::GetVirtualWidth(), 100);
    EXPECT_EQ(Engine::GetDisplayAspect(), 1.0f);
    EXPECT_EQ(Engine::GetDeviceWidth(), 640);
    EXPECT_EQ(Orv::GetDisplay().contentWidth, 480);
    EXPECT_EQ(Orv::GetDisplay().contentOffsetX, 80);
    const Orv::EngineShaderConstants& constants = Orv::GetEngineShaderConstants();
    EXPECT_EQ(constants.invert.GetValues()[0], 1.0f);
    EXPECT_EQ(constants.resolution.GetValues()[0], 640.0f);
    EXPECT_NE(Orv::GetDefaultShaders().color, nullptr);
    EXPECT_NE(Orv::GetDefaultShaders().texColor, nullptr);

    // Each frame's update pushes the clock into the time constants.
    Orv::Headless::AdvanceClock(2500000);
    Engine::Timer();
    Engine::Update(0);
    EXPECT_NEAR(constants.time.GetValues()[0], 2.5f, 1e-3);
    EXPECT_NEAR(constants.sinTime.GetValues()[0], std::sin(2.5f), 1e-3);
}
