// A world of 1000 dynamic boxes falling onto the floor of a 1920 x 1080 screen, stepped by the
// engine (physics step and the write-back to every sprite, as Update runs them) against a bare
// Box2D world with the same bodies, fixtures, walls and settings. The two runs alternate; the
// medians and their ratio are printed, and the write-back of the 1000 sprites on its own.
//
// Usage: physics_bench [rounds] [frames]   (default 7 rounds of 300 frames)
#include "common/source/physics/physics_sprite.h"
#include "tests/support/headless_engine.h"
#include <brightloom/engine.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr int kBoxes = 1000;
constexpr float kScale = 0.02f;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kWidth = 1920, kHeight = 1080;

// Box i: 30 x 30 units on a 40-unit grid of 40 columns from the top of the screen.
float BoxX(int i) { return 160 + 40.0f * static_cast<float>(i % 40) + 15; }
float BoxY(int i) { return 40 + 40.0f * static_cast<float>(i / 40) + 15; }

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct EngineRun
{
    double total = 0;     // Update: step and write-back
    double writeBack = 0; // the write-back alone, measured on separate frames
};

EngineRun RunEngine(int frames)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "brightloom_physics_bench";
    Orv::Testing::StartHeadless(root, "physics_bench");
    Orv::Testing::StartOnNullRenderer(1920, 1080);
    Orv::Engine::SetVirtualResolution(1920, 1080);
    Orv::Engine::SetPhysicsScale(kScale);
    Orv::Engine::SetPhysicsGravity(0, 500);
    for (int i = 0; i < kBoxes; i++)
    {
        uint32_t id = Orv::Engine::CreateSprite(0);
        Orv::Engine::SetSpriteSize(id, 30, 30);
        Orv::Engine::SetSpritePositionByOffset(id, BoxX(i), BoxY(i));
        Orv::Engine::SetSpritePhysicsOn(id, 2);
    }
    EngineRun run;
    Clock::time_point start = Clock::now();
    for (int frame = 0; frame < frames; frame++) Orv::Engine::Update(kStep);
    run.total = Seconds(Clock::now() - start);

    // The write-back on its own, over frames that stepped first.
    std::vector<double> writeBacks;
    for (int frame = 0; frame < 50; frame++)
    {
        Orv::Engine::StepPhysics(kStep);
        Clock::time_point before = Clock::now();
        Orv::SpritePhysics::WriteBackBodies();
        writeBacks.push_back(Seconds(Clock::now() - before));
    }
    run.writeBack = Median(writeBacks);
    Orv::Testing::StopHeadless(root);
    return run;
}

// The engine's walls and bodies, built straight on Box2D.
double RunBare(int frames)
{
    b2World world(b2Vec2(0, 10));
    b2BodyDef groundDef;
    world.CreateBody(&groundDef);
    struct Wall
    {
        float x, y, halfWidth, halfHeight;
    } walls[4] = {{kWidth / 2, kHeight + 1, kWidth / 2, 1},
                  {kWidth + 1, kHeight / 2, 1, kHeight / 2},
                  {-1.1f, kHeight / 2, 1, kHeight / 2},
                  {kWidth / 2, -1.1f, kWidth / 2, 1}};
    for (const Wall& wall : walls)
    {
        b2BodyDef def;
        def.position.Set(wall.x * kScale, wall.y * kScale);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(wall.halfWidth * kScale, wall.halfHeight * kScale);
        body->CreateFixture(&box, 0);
    }
    for (int i = 0; i < kBoxes; i++)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(BoxX(i) * kScale, BoxY(i) * kScale);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(15 * kScale, 15 * kScale, b2Vec2(0, 0), 0);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.friction = 0.3f;
        fixture.restitution = 0.1f;
        fixture.density = 1;
        body->CreateFixture(&fixture);
    }
    Clock::time_point start = Clock::now();
    for (int frame = 0; frame < frames; frame++) world.Step(kStep, 10, 10);
    return Seconds(Clock::now() - start);
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    std::vector<double> engine, bare, writeBack;
    for (int round = 0; round < rounds; round++)
    {
        EngineRun run = RunEngine(frames);
        engine.push_back(run.total);
        writeBack.push_back(run.writeBack);
        bare.push_back(RunBare(frames));
    }
    double engineMedian = Median(engine), bareMedian = Median(bare);
    std::printf("physics_bench: %d boxes, %d frames, %d rounds\n", kBoxes, frames, rounds);
    std::printf("engine (step + write-back): %.3f ms per frame\n", engineMedian / frames * 1000);
    std::printf("bare Box2D step:            %.3f ms per frame\n", bareMedian / frames * 1000);
    std::printf("ratio engine / bare:        %.3f\n", engineMedian / bareMedian);
    std::printf("write-back of %d sprites:  %.2f us\n", kBoxes, Median(writeBack) * 1e6);
    return 0;
}
