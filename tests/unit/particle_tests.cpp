// Particle emitters on the NullRenderer: emission budget and maximum, the ring and its growth,
// key frames, forces and facing, drawing in depth order with culling, and the family's messages.
#include "common/source/base/random.h"
#include "common/source/particles/particle_emitter.h"
#include "sprite_fixture.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>

using Orv::cParticleEmitter;
using Orv::Engine;

namespace
{

// Fixture for the particle tests. Its helpers read emitters straight from the engine's table, and
// Emitter dereferences the lookup result without a check, so it must only be given an id that
// exists.
class ParticleTest : public SpriteFixture
{
protected:
    static cParticleEmitter& Emitter(uint32_t id) { return *Orv::FindParticleEmitter(id); }

    // Sums the alive flag over every record in the pool, not only those before the ring index, so
    // it counts particles wherever wrapping or growth has put them.
    static int AliveCount(uint32_t id)
    {
        const cParticleEmitter& emitter = Emitter(id);
        int alive = 0;
        for (uint32_t i = 0; i < emitter.GetPoolSize(); i++) alive += emitter.GetParticle(i).alive;
        return alive;
    }

    // The emitter the game makes for a cleared block.
    static uint32_t GameEmitter(float x, float y)
    {
        // The pool follows ceil(frequency × life) + 2 records and only ever grows, so 75 per
        // second with a life of 1 leaves this emitter with 77 records.
        uint32_t id = Engine::CreateParticles(x, y);
        Engine::SetParticlesSize(id, 150);
        Engine::SetParticlesLife(id, 1);
        Engine::SetParticlesAngle(id, 90);
        Engine::SetParticlesRotationRange(id, -180, 180);
        Engine::SetParticlesDirection(id, 0, -25);
        // At 75 per second a 1/60 s frame owes 1.25 particles, so the maximum of 15 is reached in
        // exactly twelve frames.
        Engine::SetParticlesFrequency(id, 75);
        Engine::SetParticlesMax(id, 15);
        Engine::SetParticlesVelocityRange(id, 3, 6);
        // Alpha falls from 255 through 30 to 0 over the life, while the scale keys grow each
        // particle from 0.2 to 1.5.
        Engine::AddParticlesColorKeyFrame(id, 0, 200, 40, 40, 255);
        Engine::AddParticlesColorKeyFrame(id, 0.5f, 200, 40, 40, 30);
        Engine::AddParticlesColorKeyFrame(id, 1, 255, 255, 255, 0);
        Engine::AddParticlesScaleKeyFrame(id, 0, 0.2f);
        Engine::AddParticlesScaleKeyFrame(id, 1, 1.5f);
        return id;
    }

    // Drains any lines reported earlier, so only the call's own output is seen. Returns the first
    // line it reported, or an empty string when the call said nothing.
    std::string MessageOf(const std::function<void()>& call)
    {
        TakeReportedLines();
        call();
        std::vector<std::string> lines = TakeReportedLines();
        return lines.empty() ? std::string() : lines.front();
    }
};

TEST_F(ParticleTest, TheGamesEmitterEmitsFifteenInTwelveFramesThenFinishes)
{
    uint32_t id = GameEmitter(500, 500);
    // 77 = ceil(75 × 1) + 2.
    EXPECT_EQ(Emitter(id).GetPoolSize(), 77u);
    const float step = 1.0f / 60.0f;
    int emitted = 0;
    // Each frame owes 1.25, so it emits one or two particles, and the twelve frames add up to
    // exactly 15.
    for (int frame = 1; frame <= 12; frame++)
    {
        Engine::UpdateParticles(id, step);
        int now = Emitter(id).GetEmitted();
        EXPECT_GE(now - emitted, 1) << "frame " << frame;
        EXPECT_LE(now - emitted, 2) << "frame " << frame;
        emitted = now;
    }
    EXPECT_EQ(emitted, 15);
    EXPECT_EQ(AliveCount(id), 15);

    // No more are made; the maximum reads as reached in the step after the last one died.
    int steps = 0;
    // The 200-step guard ends the loop if particles never died; with a life of 1 s they die in
    // about 60 steps.
    while (AliveCount(id) > 0 && steps < 200)
    {
        Engine::UpdateParticles(id, step);
        steps++;
        // While any particle of the capped emitter still lives, max reached reads 0 even though
        // nothing more is emitted.
        EXPECT_EQ(Engine::GetParticlesMaxReached(id), 0);
    }
    EXPECT_EQ(Emitter(id).GetEmitted(), 15);
    // Only the step after the last particle died sets the flag.
    Engine::UpdateParticles(id, step);
    EXPECT_EQ(Engine::GetParticlesMaxReached(id), 1);
    EXPECT_TRUE(RenderFrame().empty()); // finished: nothing to draw

    // It stays in the table; resetting the count starts it again.
    Engine::ResetParticleCount(id);
    Engine::UpdateParticles(id, step);
    EXPECT_EQ(Emitter(id).GetEmitted(), 1);
    // A finished emitter skips its pool; the new particles must still fly and be drawn.
    EXPECT_EQ(AliveCount(id), 1);
    // After a second step the new particle should be about two steps old. An age of 1.5 steps or
    // less would mean the finished emitter stopped ageing its pool.
    Engine::UpdateParticles(id, step);
    bool aged = false;
    for (uint32_t i = 0; i < Emitter(id).GetPoolSize(); i++)
        if (Emitter(id).GetParticle(i).alive) aged = aged || Emitter(id).GetParticle(i).age > step * 1.5f;
    EXPECT_TRUE(aged);
    EXPECT_FALSE(RenderFrame().empty());
}

TEST_F(ParticleTest, TheMaximumIsCheckedBeforeTheBurst)
{
    // A 1 s step at 30 per second owes a burst of 30. The maximum of 10 is compared with the count
    // before the burst, so all 30 go out, and the second step finds 30 ≥ 10 and emits none.
    uint32_t id = Engine::CreateParticles(0, 0);
    Engine::SetParticlesFrequency(id, 30);
    Engine::SetParticlesMax(id, 10);
    Engine::UpdateParticles(id, 1);
    EXPECT_EQ(Emitter(id).GetEmitted(), 30);
    Engine::UpdateParticles(id, 1);
    EXPECT_EQ(Emitter(id).GetEmitted(), 30);

    // A maximum of 0 never emits and reads as reached at once.
    uint32_t none = Engine::CreateParticles(0, 0);
    Engine::SetParticlesMax(none, 0);
    Engine::UpdateParticles(none, 1);
    EXPECT_EQ(Emitter(none).GetEmitted(), 0);
    EXPECT_EQ(Engine::GetParticlesMaxReached(none), 1);
}

TEST_F(ParticleTest, ThePoolGrowsAndNeverShrinks)
{
    // Order matters, starting from 12 records. Life 1 then frequency 75 gives 75 × 1 + 2 = 77.
    // Frequency first, at the default life, gives 75 × 3 + 2 = 227; the later life of 1 would ask
    // for only 77, but the pool never shrinks.
    struct Case
    {
        bool lifeFirst;
        uint32_t size;
    } cases[] = {{true, 77}, {false, 227}};
    for (const Case& c : cases)
    {
        uint32_t id = Engine::CreateParticles(0, 0);
        // A new emitter starts with 12 records, whatever its settings would ask for.
        EXPECT_EQ(Emitter(id).GetPoolSize(), 12u);
        if (c.lifeFirst) Engine::SetParticlesLife(id, 1);
        Engine::SetParticlesFrequency(id, 75);
        if (!c.lifeFirst) Engine::SetParticlesLife(id, 1);
        EXPECT_EQ(Emitter(id).GetPoolSize(), c.size);
    }
}

TEST_F(ParticleTest, GrowingKeepsEveryLivingParticleAndUsesTheFreshRecordsNext)
{
    uint32_t id = Engine::CreateParticles(0, 0);
    Engine::SetParticlesAngle(id, 0);
    // Fifteen at the defaults: the ring has wrapped and every one of its 12 records lives.
    for (int i = 0; i < 15; i++) Engine::UpdateParticles(id, 0.1f);
    // At the default 10 per second each 0.1 s step emits one particle. Fifteen steps fill records
    // 0..11 and wrap back over 0..2, leaving the next write at 3.
    ASSERT_EQ(Emitter(id).GetRingIndex(), 3u);
    std::vector<float> ages;
    for (uint32_t i = 0; i < 12; i++) ages.push_back(Emitter(id).GetParticle(i).age);
    Engine::SetParticlesFrequency(id, 20); // ceil(20 * 3) + 2 = 62
    const cParticleEmitter& emitter = Emitter(id);
    // Growing from 12 to 62 records leaves records 0..2 in place and moves 3..11 up by 50 to
    // 53..61. Records 3..52 are left dead, so ring index 3 now names a fresh record instead of a
    // living particle.
    ASSERT_EQ(emitter.GetPoolSize(), 62u);
    EXPECT_EQ(emitter.GetRingIndex(), 3u);
    for (uint32_t i = 0; i < 3; i++) EXPECT_FLOAT_EQ(emitter.GetParticle(i).age, ages[i]);
    for (uint32_t i = 3; i < 53; i++) EXPECT_FALSE(emitter.GetParticle(i).alive) << i;
    for (uint32_t i = 53; i < 62; i++) EXPECT_FLOAT_EQ(emitter.GetParticle(i).age, ages[i - 50]);
    // No particle was lost: all 12 still live.
    EXPECT_EQ(AliveCount(id), 12);
}

TEST_F(ParticleTest, TheRingWrapsBeforeParticlesDie)
{
    uint32_t id = Engine::CreateParticles(0, 0);
    // Twelve one-particle steps fill the 12 records and bring the ring index back to 0. Record 0
    // was aged in its own step, so it reads 1.2, still well inside a 3 s life.
    for (int i = 0; i < 12; i++) Engine::UpdateParticles(id, 0.1f);
    EXPECT_EQ(Emitter(id).GetRingIndex(), 0u);
    EXPECT_NEAR(Emitter(id).GetParticle(0).age, 1.2f, 1e-5f);
    Engine::UpdateParticles(id, 0.1f);
    // The thirteenth took the first one's record while it was still alive.
    EXPECT_NEAR(Emitter(id).GetParticle(0).age, 0.1f, 1e-5f);
    EXPECT_EQ(AliveCount(id), 12);
}

TEST_F(ParticleTest, EmissionFollowsTheZoneConeAndSpeedFactor)
{
    // The zone corners are given reversed, yet they still bound x to 90..110 and y to 195..205
    // around the emitter at (100, 200). Direction (0, −20) is straight up at speed 20, and the 90°
    // angle spreads it ±45°.
    uint32_t id = Engine::CreateParticles(100, 200);
    Engine::SetParticlesStartZone(id, 10, -5, -10, 5);
    Engine::SetParticlesDirection(id, 0, -20);
    Engine::SetParticlesAngle(id, 90);
    // The range 4, 2 is reordered to 2..4 and multiplies the direction's length, giving speeds of
    // 40 to 80. At 100 per second, 0.5 s yields the 50 records checked.
    Engine::SetParticlesVelocityRange(id, 4, 2);
    Engine::SetParticlesFrequency(id, 100);
    // A fixed seed makes the random spread repeat on every run.
    Orv::SeedRandom(99);
    Engine::UpdateParticles(id, 0.5f);
    const float quarterTurn = 3.1415927f / 4;
    for (uint32_t i = 0; i < 50; i++)
    {
        const Orv::Particle& p = Emitter(id).GetParticle(i);
        float speed = std::hypot(p.velocityX, p.velocityY);
        EXPECT_GE(speed, 2 * 20 - 1e-3f);
        EXPECT_LE(speed, 4 * 20 + 1e-3f);
        // atan2(vx, −vy) measures the turn away from straight up; it is 0 for (0, −speed).
        float turn = std::atan2(p.velocityX, -p.velocityY);
        EXPECT_LE(std::fabs(turn), quarterTurn + 1e-5f);
    }
    // Without a velocity a particle stays where it started, inside the zone.
    uint32_t still = Engine::CreateParticles(100, 200);
    Engine::SetParticlesStartZone(still, 10, -5, -10, 5);
    // A zero direction gives no velocity, so the particle is checked at the point where it was
    // emitted.
    Engine::SetParticlesDirection(still, 0, 0);
    Engine::UpdateParticles(still, 0.1f);
    const Orv::Particle& p = Emitter(still).GetParticle(0);
    EXPECT_GE(p.x, 90);
    EXPECT_LE(p.x, 110);
    EXPECT_GE(p.y, 195);
    EXPECT_LE(p.y, 205);
}

TEST_F(ParticleTest, AParticleMovesOnByOneColourKeyAStep)
{
    // Runs the same three keys with colour interpolation off, then on.
    for (int interpolate = 0; interpolate <= 1; interpolate++)
    {
        uint32_t id = Engine::CreateParticles(0, 0);
        Engine::SetParticlesColorInterpolation(id, interpolate);
        // Added out of order: kept sorted by time.
        Engine::AddParticlesColorKeyFrame(id, 0.2f, 0, 0, 255, 255);
        // Sorted, the keys are 0 red, 0.1 green and 0.2 blue, with channels read back in the range
        // 0..1.
        Engine::AddParticlesColorKeyFrame(id, 0, 255, 0, 0, 255);
        Engine::AddParticlesColorKeyFrame(id, 0.1f, 0, 255, 0, 255);
        Engine::SetParticlesFrequency(id, 1);
        Engine::UpdateParticles(id, 1); // one particle, aged 1 in the step it was made
        const Orv::Particle& p = Emitter(id).GetParticle(0);
        // Age 1 is past all three keys, but in its one step the particle advanced only from key 0
        // to key 1.
        EXPECT_EQ(p.colorIndex, 1);
        // Interpolation extrapolates from key 1 (time 0.1, blue 0) to key 2 (time 0.2, blue 1).
        // That gives (1 − 0.1) / (0.2 − 0.1) = 9, with no clamp to 1. Without interpolation the
        // particle shows key 1's colour exactly.
        if (interpolate)
        {
            // Between key 1 and key 2, carried on past key 2 by the age it jumped.
            EXPECT_NEAR(p.blue, 9.0f, 1e-4f);
        }
        else
        {
            EXPECT_FLOAT_EQ(p.green, 1);
            EXPECT_FLOAT_EQ(p.blue, 0);
        }
        Engine::SetParticlesActive(id, 0);
    }
}

TEST_F(ParticleTest, OneOrNoColourKeyAndTheScaleKeys)
{
    uint32_t one = Engine::CreateParticles(0, 0), none = Engine::CreateParticles(0, 0);
    // A lone colour key applies at every age, whatever its time, so record 0 at age 1 has alpha
    // 40/255.
    Engine::AddParticlesColorKeyFrame(one, 0.5f, 10, 20, 30, 40);
    // Keys at 0 → 1 and 1 → 3 ramp the scale up; the key at 2 holds it at 3.
    Engine::AddParticlesScaleKeyFrame(one, 0, 1);
    Engine::AddParticlesScaleKeyFrame(one, 1, 3);
    Engine::AddParticlesScaleKeyFrame(one, 2, 3);
    for (int i = 0; i < 10; i++)
    {
        Engine::UpdateParticles(one, 0.1f);
        Engine::UpdateParticles(none, 0.1f);
    }
    // After ten 0.1 s steps record 0 is 1.0 old and record 1 is 0.9 old, so record 1's scale is 1
    // + 0.9 × (3 − 1) = 2.8.
    const Orv::Particle& first = Emitter(one).GetParticle(0);
    EXPECT_FLOAT_EQ(first.alpha, 40 / 255.0f);
    EXPECT_FLOAT_EQ(first.red, 10 / 255.0f);
    EXPECT_NEAR(first.scale, 3, 1e-4f); // aged 1: at the second scale key
    EXPECT_NEAR(Emitter(one).GetParticle(1).scale, 2.8f, 1e-4f);
    const Orv::Particle& white = Emitter(none).GetParticle(0);
    // With no colour key a particle is opaque white, every channel 1.
    EXPECT_EQ(white.red + white.green + white.blue + white.alpha, 4.0f);
}

TEST_F(ParticleTest, ForcesActBetweenTheirAgesAndFacingFollowsTheFlight)
{
    uint32_t id = Engine::CreateParticles(0, 0);
    // Angle 0 removes the spread, so each particle launches at exactly (0, −30).
    Engine::SetParticlesAngle(id, 0);
    Engine::SetParticlesDirection(id, 0, -30);
    Engine::SetParticlesFaceDirection(id, 1);
    // Adds 100 per second² along x for ages 0.25 to 0.45.
    Engine::AddParticlesForce(id, 0.25f, 0.45f, 100, 0);
    Engine::AddParticlesForce(id, 2, 1, 999, 999); // ends before it starts: ignored
    // At 10 per second and 0.1 s steps one particle is made each step, and record 0 is aged 0.1
    // after the first.
    Engine::SetParticlesFrequency(id, 10);
    Engine::UpdateParticles(id, 0.1f);
    const Orv::Particle& p = Emitter(id).GetParticle(0);
    EXPECT_FLOAT_EQ(p.angle, 0); // straight up
    // Five more steps age it through 0.2 to 0.6. Two of those steps fall in the force's range, so
    // vx = 2 × 100 × 0.1 = 20, while vy stays −30.
    for (int i = 0; i < 5; i++) Engine::UpdateParticles(id, 0.1f);
    // Ages 0.3 and 0.4 were inside the force's range.
    EXPECT_NEAR(p.velocityX, 20, 1e-3f);
    EXPECT_NEAR(p.velocityY, -30, 1e-3f);
    // Facing is the flight's atan2(vy, vx) plus a quarter turn, so straight up reads as 0.
    EXPECT_NEAR(p.angle, std::atan2(-30.0f, 20.0f) + 1.5707964f, 1e-5f);
}

TEST_F(ParticleTest, SettersClampAndOrderTheirValues)
{
    uint32_t id = Engine::CreateParticles(0, 0);
    // 400° clamps to 360°, which is 2π radians.
    Engine::SetParticlesAngle(id, 400);
    EXPECT_FLOAT_EQ(Engine::GetParticlesAngleRad(id), 6.2831855f);
    EXPECT_FLOAT_EQ(Engine::GetParticlesAngle(id), 360);
    // The frequency caps at 500, the life and the minimum velocity floor at 0.001 once the
    // velocity pair is ordered, and the size floors at 0.
    Engine::SetParticlesFrequency(id, 1e7f);
    EXPECT_FLOAT_EQ(Engine::GetParticlesFrequency(id), 500);
    Engine::SetParticlesLife(id, 0);
    EXPECT_FLOAT_EQ(Engine::GetParticlesLife(id), 0.001f);
    Engine::SetParticlesVelocityRange(id, 5, -1);
    EXPECT_FLOAT_EQ(Engine::GetParticlesMinVelocity(id), 0.001f);
    EXPECT_FLOAT_EQ(Engine::GetParticlesMaxVelocity(id), 5);
    Engine::SetParticlesSize(id, -4);
    EXPECT_FLOAT_EQ(Engine::GetParticlesSize(id), 0);
    // The largest pool the clamps allow.
    Engine::SetParticlesLife(id, 1000);
    // With the frequency held at 500, a life of 1000 gives 60002 = 500 × 120 + 2 records.
    EXPECT_EQ(Emitter(id).GetPoolSize(), 60002u);
}

TEST_F(ParticleTest, HugeAndOddStepsEndAndInactiveEmittersFreeze)
{
    uint32_t id = Engine::CreateParticles(0, 0);
    Engine::SetParticlesFrequency(id, 500);
    Engine::UpdateParticles(id, 1e30f); // would be an endless burst if made one by one
    // The emitted count saturates at INT32_MAX instead of wrapping.
    EXPECT_EQ(Emitter(id).GetEmitted(), INT32_MAX);
    EXPECT_EQ(AliveCount(id), 0); // each lived far past its life in that step
    // With the maximum at 5 and the count reset, a NaN step and a negative step each emit nothing.
    Engine::SetParticlesMax(id, 5);
    Engine::ResetParticleCount(id);
    Engine::UpdateParticles(id, std::nanf(""));
    Engine::UpdateParticles(id, -1);
    EXPECT_EQ(Emitter(id).GetEmitted(), 0);
    // 500 × 0.1 = 50 particles are owed. The maximum of 5 is checked before the burst, so all 50
    // go out.
    Engine::UpdateParticles(id, 0.1f);
    ASSERT_EQ(AliveCount(id), 50);
    // An inactive emitter keeps its particles' age and position through Engine::Update, yet it is
    // still drawn.
    Engine::SetParticlesActive(id, 0);
    float age = Emitter(id).GetParticle(0).age, y = Emitter(id).GetParticle(0).y;
    Engine::Update(0.5f); // the frame's update step reaches every emitter
    EXPECT_EQ(Emitter(id).GetParticle(0).age, age);
    EXPECT_EQ(Emitter(id).GetParticle(0).y, y);
    EXPECT_EQ(RenderFrame().size(), 1u); // still drawn
    Engine::SetParticlesActive(id, 1);
    // A new emitter at the default 10 per second emits 10 × 0.5 = 5 through Engine::Update.
    uint32_t fresh = Engine::CreateParticles(0, 0);
    Engine::Update(0.5f);
    EXPECT_EQ(Emitter(fresh).GetEmitted(), 5);
}

// Steps so long that step x frequency leaves the float range: the count owed is no longer a
// number, and the emitter must come out of it able to emit, not wedged for good.
TEST_F(ParticleTest, AStepPastTheFloatRangeLeavesTheEmitterWorking)
{
    struct Case
    {
        const char* name;
        float step;
        bool throughFrame; // the frame's update step rather than UpdateParticles
    };
    // 6.9e35 × 500 = 3.45e38, just over FLT_MAX. The other steps overflow the product by far more.
    const Case cases[] = {
        {"3e38 s", 3e38f, false},
        {"the largest float", FLT_MAX, false},
        {"just past the overflow at 500 per second", 6.9e35f, false},
        {"3e38 s through the frame", 3e38f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        uint32_t id = Engine::CreateParticles(0, 0);
        Engine::SetParticlesFrequency(id, 500);
        const uint32_t pool = Emitter(id).GetPoolSize();
        if (c.throughFrame)
            Engine::Update(c.step);
        else
            Engine::UpdateParticles(id, c.step);
        // Even with an owed count that is not a number, the ring index stays inside the pool.
        EXPECT_LT(Emitter(id).GetRingIndex(), pool);
        EXPECT_EQ(Emitter(id).GetEmitted(), INT32_MAX);
        EXPECT_EQ(AliveCount(id), 0); // each lived far past its life in that step

        // Unlimited: the next ordinary step emits its share at once.
        Engine::UpdateParticles(id, 0.1f);
        // 500 × 0.1 = 50.
        EXPECT_EQ(AliveCount(id), 50);
        // Limited and reset: it starts again.
        Engine::SetParticlesMax(id, 20);
        Engine::ResetParticleCount(id);
        // With the count reset, this step also bursts, but every particle is far past its life by
        // the step's end.
        Engine::UpdateParticles(id, 1000); // every living particle dies
        Engine::ResetParticleCount(id);
        // 500 × 0.02 = 10, under the maximum of 20.
        Engine::UpdateParticles(id, 0.02f);
        EXPECT_EQ(AliveCount(id), 10);
        EXPECT_EQ(Emitter(id).GetEmitted(), 10);
        EXPECT_LT(Emitter(id).GetRingIndex(), pool);
        Engine::DeleteParticles(id);
    }
}

// Adds nothing to ParticleTest; the drawing tests run under this name.
class ParticleDrawTest : public ParticleTest
{
};

TEST_F(ParticleDrawTest, OneDrawPerEmitterInDepthOrderWithSprites)
{
    uint32_t image = MakeImage("dot.png", 8, 8, {255, 255, 255, 255});
    uint32_t sprite = Engine::CreateSprite(image);
    Engine::SetSpriteSize(sprite, 100, 100);
    Engine::SetSpritePosition(sprite, 450, 450);
    Engine::SetSpriteDepth(sprite, 10);
    uint32_t front = Engine::CreateParticles(500, 500), back = Engine::CreateParticles(500, 500);
    Engine::SetParticlesDepth(front, 5);
    Engine::SetParticlesDepth(back, 20);
    for (uint32_t id : {front, back})
    {
        Engine::SetParticlesSize(id, 10);
        Engine::SetParticlesImage(id, image);
        Engine::SetParticlesDirection(id, 0, 0);
        // The default 10 per second over 0.5 s makes five particles, and six indices per quad
        // gives counts of 30.
        Engine::UpdateParticles(id, 0.5f); // five particles
    }
    // Three draws: the two emitters and the sprite, ordered by depth from 20 down to 5.
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 3u);
    // Back to front: the deeper emitter, the sprite, the nearer emitter.
    EXPECT_EQ(draws[0].count, 30);
    // Depth reaches each vertex as z = depth / 10000.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].z, 20 / 10000.0f);
    // The sprite is one quad of six indices.
    EXPECT_EQ(draws[1].count, 6);
    EXPECT_EQ(draws[2].count, 30);
    EXPECT_FLOAT_EQ(draws[2].vertices[0].z, 5 / 10000.0f);
    EXPECT_EQ(draws[2].texture, Orv::FindImage(image)->GetTexture());
    EXPECT_TRUE(draws[2].state.Has(Orv::StateBits::kBlend));
    // A quad of edge 10 around the emitter, with the image's rectangle.
    const Orv::Vertex2D* v = draws[2].vertices.data();
    // Size 10 spans 495 to 505 around the emitter at 500, since a zero direction keeps every
    // particle there.
    EXPECT_FLOAT_EQ(v[0].x, 495);
    EXPECT_FLOAT_EQ(v[0].y, 495);
    EXPECT_FLOAT_EQ(v[3].x, 505);
    EXPECT_FLOAT_EQ(v[3].y, 505);
    EXPECT_FLOAT_EQ(v[3].u, Orv::FindImage(image)->GetU2());

    // A deleted image leaves the emitter drawing untextured.
    Engine::DeleteImage(image);
    auto& after = RenderFrame();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back().shader, Orv::GetDefaultShaders().color);
    // Once the image is deleted, the emitter's image id reads 0 and its draw uses the default
    // colour shader.
    EXPECT_EQ(Emitter(front).GetImageID(), 0u);
}

TEST_F(ParticleDrawTest, OffScreenParticlesAreCulledAndHiddenEmittersSkipped)
{
    uint32_t id = Engine::CreateParticles(100, 100);
    Engine::SetParticlesSize(id, 20);
    Engine::SetParticlesDirection(id, 0, 0);
    Engine::UpdateParticles(id, 0.3f);
    // 10 × 0.3 = 3 particles, at six indices each, give 18.
    EXPECT_EQ(RenderFrame().front().count, 18);
    // The cull margin is 1.42 × half of size 20, so 14.2. A centre 13 px past the edge is still
    // drawn; one 15 px past is not.
    Engine::OffsetParticles(id, -113, 0); // centre 13 left of the edge: within 1.42 * 10
    EXPECT_EQ(RenderFrame().size(), 1u);
    Engine::OffsetParticles(id, -2, 0); // 15 left: out
    EXPECT_TRUE(RenderFrame().empty());
    // A culled frame leaves the last draw count at 0.
    EXPECT_EQ(Emitter(id).GetLastDrawCount(), 0u);
    Engine::OffsetParticles(id, 115, 0);
    // Back at x 100 and on screen, a hidden emitter still draws nothing.
    Engine::SetParticlesVisible(id, 0);
    EXPECT_TRUE(RenderFrame().empty());
    Engine::SetParticlesVisible(id, 1);

    // The view moves and zooms world particles, not fixed ones.
    Engine::SetViewOffset(50, 0);
    // The world vertex at 100 − 10 = 90 is moved by the view offset to 40. Fixed to the screen, it
    // stays at 90.
    EXPECT_FLOAT_EQ(RenderFrame().front().vertices[0].x, 40);
    Engine::FixParticlesToScreen(id, 1);
    EXPECT_FLOAT_EQ(RenderFrame().front().vertices[0].x, 90);
}

TEST_F(ParticleDrawTest, IndexWidthFollowsThePoolSize)
{
    uint32_t small = Engine::CreateParticles(100, 100), large = Engine::CreateParticles(100, 100);
    Engine::SetParticlesFrequency(large, 500);
    // The small emitter keeps 12 records, 48 vertices. The large one has 500 × 40 + 2 = 20002
    // records, and at four vertices each that is 80008, more than a 16-bit index can reach.
    Engine::SetParticlesLife(large, 40); // 20002 records: 80008 vertices
    for (uint32_t id : {small, large})
    {
        Engine::SetParticlesSize(id, 4);
        Engine::UpdateParticles(id, 0.1f);
    }
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FALSE(Emitter(small).HasFlag(cParticleEmitter::kIndices32));
    EXPECT_TRUE(Emitter(large).HasFlag(cParticleEmitter::kIndices32));
    // The index buffers are built once per pool size.
    uint32_t indexUploads = m_pRecorder->GetCounters().indexUploads;
    RenderFrame();
    EXPECT_EQ(m_pRecorder->GetCounters().indexUploads, 0u);
    EXPECT_GT(indexUploads, 0u);
}

TEST_F(ParticleDrawTest, SizeZeroDrawsNothingVisible)
{
    // At the default size of 0, all four corners of each quad share one x.
    uint32_t id = Engine::CreateParticles(100, 100);
    Engine::UpdateParticles(id, 0.1f);
    auto& draws = RenderFrame();
    ASSERT_EQ(draws.size(), 1u);
    for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(draws[0].vertices[static_cast<size_t>(i)].x, draws[0].vertices[0].x);
}

// Counting emitters by id: a created one exists until deleted, under an automatic or a chosen id.
TEST_F(ParticleTest, ExistsFollowsCreationAndDeletion)
{
    // One automatic id and one chosen id of 7. An id of 0 never exists.
    const uint32_t automatic = Engine::CreateParticles(0, 0);
    Engine::CreateParticles(7, 0, 0);
    EXPECT_EQ(Engine::GetParticlesExists(automatic), 1);
    EXPECT_EQ(Engine::GetParticlesExists(7), 1);
    EXPECT_EQ(Engine::GetParticlesExists(0), 0);
    Engine::DeleteParticles(automatic);
    EXPECT_EQ(Engine::GetParticlesExists(automatic), 0);
    EXPECT_EQ(Engine::GetParticlesExists(7), 1);
}

TEST_F(ParticleTest, BadInputGetsTheFamilysMessages)
{
    uint32_t id = Engine::CreateParticles(0, 0);
    std::string e = std::to_string(id);
    const float nan = std::nanf("");
    struct Case
    {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[] { Engine::CreateParticles(0u, 1.0f, 1.0f); },
         "Failed to create particle emitter 0, ID must be greater than 0"},
        {[&] { Engine::CreateParticles(id, 1, 1); }, "Failed to create particle emitter " + e + ", ID already exists"},
        {[] { Engine::SetParticlesAngle(5, 1); }, "Failed to set particle emitter 5 angle, emitter does not exist"},
        {[] { Engine::SetParticlesColorInterpolation(5, 1); },
         "Failed to set particle emitter 5 color interpolation, emitter does not exist"},
        {[] { Engine::SetParticlesVisible(5, 1); },
         "Failed to set particle emitter 5 visibility, emitter does not exist"},
        {[] { Engine::SetParticlesRotationRangeRad(5, 1, 2); },
         "Failed to set particle emitter 5 rotation range, emitter does not exist"},
        {[&] { Engine::SetParticlesImage(id, 77); },
         "Failed to set particle emitter " + e + " image, image 77 does not exist"},
        {[] { Engine::AddParticlesForce(5, 0, 1, 0, 0); },
         "Failed to add particle emitter 5 force, emitter does not exist"},
        {[] { Engine::ClearParticlesScales(5); }, "Failed to clear particle emitter 5 scales, emitter does not exist"},
        {[] { Engine::OffsetParticles(5, 1, 1); }, "Failed to offset particle emitter 5, emitter does not exist"},
        {[] { Engine::ResetParticleCount(5); }, "Failed to reset particle emitter 5 count, emitter does not exist"},
        {[] { Engine::FixParticlesToScreen(5, 1); },
         "Failed to fix particle emitter 5 to screen, emitter does not exist"},
        {[] { Engine::UpdateParticles(5, 1); }, "Failed to update particle emitter 5, emitter does not exist"},
        {[] { Engine::DrawParticles(5); }, "Failed to draw particle emitter 5, emitter does not exist"},
        {[] { Engine::GetParticlesMaxReached(5); },
         "Failed to get particle emitter 5 max reached, emitter does not exist"},
        {[&] { Engine::SetParticlesFrequency(id, nan); },
         "Failed to set particle emitter " + e + " frequency, values must be numbers"},
        {[&] { Engine::SetParticlesTransparency(id, 3); },
         "Failed to set particle emitter " + e + " transparency, mode must be 0, 1 or 2"},
        {[] { Engine::DeleteParticles(5); }, ""},
        {[] { Engine::GetParticlesExists(5); }, ""},
    };
    // Each message must match exactly, and calls on missing emitters that are not meant to speak
    // must stay silent.
    for (const Case& test : cases) EXPECT_EQ(MessageOf(test.call), test.message);
    // After all the refusals, the NaN frequency changed nothing: the frequency is still 10 and the
    // pool still 12.
    EXPECT_FLOAT_EQ(Engine::GetParticlesFrequency(id), 10);
    EXPECT_EQ(Emitter(id).GetPoolSize(), 12u);
}

} // namespace
