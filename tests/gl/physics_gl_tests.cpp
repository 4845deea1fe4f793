// The physics debug view on a real OpenGL 2 window: outlines of bodies and of bodiless shapes
// drawn as lines over a cleared screen, and nothing inside them.
#include "gl_fixture.h"

using Orv::Engine;

namespace
{

class PhysicsGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || !Orv::GetRenderer()) return;
        // One virtual unit per device pixel.
        Engine::SetVirtualResolution(kWidth, kHeight);
        Engine::SetPhysicsScale(0.02f);
        NextFrame();
    }

    // The brightest pixel of a small cross around (x, y): a one-pixel line may land on either
    // side of its exact row or column.
    static Pixel BrightestNear(int x, int y)
    {
        Pixel best = {0, 0, 0, 0};
        for (int dy = -2; dy <= 2; dy++)
            for (int dx = -2; dx <= 2; dx++)
            {
                Pixel p = ReadPixel(x + dx, y + dy);
                if (p[0] + p[1] + p[2] > best[0] + best[1] + best[2]) best = p;
            }
        return best;
    }

    static uint32_t HiddenSquare(float x, float y, float size)
    {
        uint32_t id = Engine::CreateSprite(0);
        Engine::SetSpriteSize(id, size, size);
        Engine::SetSpritePosition(id, x, y);
        Engine::SetSpriteVisible(id, 0);
        return id;
    }
};

TEST_F(PhysicsGLTest, TheDebugViewDrawsOutlines)
{
    uint32_t body = HiddenSquare(200, 200, 200);
    Engine::SetSpritePhysicsOn(body, 1);
    // A visible sprite with a shape but no body is drawn in its own colour; its picture sits
    // behind the lines, so it is made black.
    uint32_t shape = HiddenSquare(600, 200, 100);
    Engine::SetSpriteVisible(shape, 1);
    Engine::SetSpriteColor(shape, 0, 0, 0, 255);
    Engine::SetSpriteShape(shape, 2);

    Engine::Render();
    // Nothing without the debug view.
    ExpectColour(300, 200, {0, 0, 0, 255});

    NextFrame();
    Engine::SetPhysicsDebugOn();
    Engine::Render();
    Pixel edge = BrightestNear(300, 200);
    EXPECT_GT(edge[0] + edge[1] + edge[2], 300) << "the static body's top edge";
    Pixel side = BrightestNear(400, 300);
    EXPECT_GT(side[0] + side[1] + side[2], 300) << "its right edge";
    // Inside the outline (away from the centre-of-mass axes at its middle) nothing is drawn.
    ExpectColour(250, 260, {0, 0, 0, 255});
    Pixel blue = BrightestNear(650, 200);
    EXPECT_NEAR(blue[0], 102, 8) << "the bodiless shape's colour";
    EXPECT_NEAR(blue[1], 196, 8);
    EXPECT_NEAR(blue[2], 255, 8);
    ExpectColour(650, 250, {0, 0, 0, 255});

    NextFrame();
    Engine::SetPhysicsDebugOff();
    Engine::Render();
    ExpectColour(300, 200, {0, 0, 0, 255});
    ExpectColour(300, 201, {0, 0, 0, 255});
    for (const std::string& message : TakeReported()) EXPECT_EQ(message.find("Unsupported"), std::string::npos);
}

} // namespace
