// Particle emitters on a real OpenGL 2 window: an emitter of a particle picture over and under a
// sprite, read back pixel for pixel, so the draw manager's depth order holds across both kinds.
#include "common/source/images/decode/image_decode.h"
#include "gl_fixture.h"

#include <fstream>

using Orv::Engine;

namespace
{

class ParticleGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || !Orv::GetRenderer()) return;
        m_Folder = std::filesystem::temp_directory_path() / ("brightloom_gl_particles_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Folder);
        Engine::SetVirtualResolution(kWidth, kHeight);
        Engine::SetDefaultMagFilter(0);
        Engine::SetDefaultMinFilter(0);
        NextFrame();
    }

    void TearDown() override
    {
        GLTest::TearDown();
        if (!m_Folder.empty()) std::filesystem::remove_all(m_Folder);
    }

    // A particle picture: an opaque white disc on a transparent 32 x 32 square.
    uint32_t ParticleImage()
    {
        std::vector<uint8_t> pixels(32 * 32 * 4, 0);
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++)
            {
                float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
                if (dx * dx + dy * dy > 15.0f * 15.0f) continue;
                uint8_t* p = &pixels[static_cast<size_t>(y * 32 + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        std::vector<uint8_t> png;
        EXPECT_TRUE(Orv::EncodePNG(pixels.data(), 32, 32, png));
        std::ofstream(m_Folder / "particle.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return Engine::LoadImage(("raw:" + (m_Folder / "particle.png").string()).c_str());
    }

    std::filesystem::path m_Folder;
};

TEST_F(ParticleGLTest, AnEmitterDrawsOverOrUnderASpriteByDepth)
{
    uint32_t sprite = Engine::CreateSprite(0);
    Engine::SetSpriteSize(sprite, 200, 200);
    Engine::SetSpritePosition(sprite, 412, 284);
    Engine::SetSpriteColor(sprite, 255, 0, 0, 255);
    Engine::SetSpriteDepth(sprite, 10);

    // One green particle of edge 64 standing at the sprite's centre.
    uint32_t emitter = Engine::CreateParticles(512, 384);
    Engine::SetParticlesImage(emitter, ParticleImage());
    Engine::SetParticlesSize(emitter, 64);
    Engine::SetParticlesDirection(emitter, 0, 0);
    Engine::SetParticlesMax(emitter, 1);
    Engine::AddParticlesColorKeyFrame(emitter, 0, 0, 255, 0, 255);
    Engine::SetParticlesDepth(emitter, 5);
    Engine::UpdateParticles(emitter, 0.1f);

    Engine::Render();
    ExpectColour(512, 384, {0, 255, 0, 255}, 2); // the particle, nearer than the sprite
    ExpectColour(485, 357, {255, 0, 0, 255}, 2); // the picture's transparent corner shows the sprite
    ExpectColour(450, 384, {255, 0, 0, 255}, 2); // the sprite beside the particle
    ExpectColour(100, 100, {0, 0, 0, 255}, 2);   // neither
    NextFrame();

    Engine::SetParticlesDepth(emitter, 20);
    Engine::Render();
    ExpectColour(512, 384, {255, 0, 0, 255}, 2); // behind the sprite now
    NextFrame();

    // With the sprite moved away the particle shows at any depth.
    Engine::SetSpritePosition(sprite, 700, 284);
    Engine::Render();
    ExpectColour(512, 384, {0, 255, 0, 255}, 2);
    for (const std::string& line : TakeReported()) EXPECT_EQ(line.rfind("Failed", 0), std::string::npos) << line;
}

} // namespace
