// Start-up for the physics tests: the sprite fixture's 1920 x 1080 screen on a NullRenderer, the
// game's physics settings (scale 0.02, gravity 500 virtual units per second squared), and
// helpers that make box sprites and run frames of 1/60 s.
#pragma once

#include "common/source/physics/physics_sprite.h"
#include "sprite_fixture.h"

#include <string>
#include <vector>

class PhysicsFixture : public SpriteFixture
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        SpriteFixture::SetUp();
        Orv::Engine::SetPhysicsScale(0.02f);
        Orv::Engine::SetPhysicsGravity(0, 500);
        TakeReportedLines();
    }

public:
    // An imageless sprite of the given size with its top-left corner at (x, y).
    static uint32_t Box(float x, float y, float width, float height)
    {
        uint32_t id = Orv::Engine::CreateSprite(0);
        Orv::Engine::SetSpriteSize(id, width, height);
        Orv::Engine::SetSpritePosition(id, x, y);
        return id;
    }

    static uint32_t DynamicBox(float x, float y, float width, float height)
    {
        uint32_t id = Box(x, y, width, height);
        Orv::Engine::SetSpritePhysicsOn(id, 2);
        return id;
    }

    // Frames of physics step and sprite update, as the frame cycle runs them.
    static void RunFrames(int frames)
    {
        for (int i = 0; i < frames; i++) Orv::Engine::Update(kFrame);
    }

protected:
    static b2Body* Body(uint32_t id) { return Orv::SpritePhysics::Body(*Sprite(id)); }
    static b2World& World() { return *Orv::GetPhysicsState().world; }

    // The one line reported since the last call, or the lines joined when there were several.
    std::string Reported()
    {
        std::string joined;
        for (const std::string& line : TakeReportedLines())
        {
            if (line.empty()) continue;
            if (!joined.empty()) joined += " | ";
            joined += line;
        }
        return joined;
    }
};
