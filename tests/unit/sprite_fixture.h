// Start-up for the sprite and draw-manager tests: the engine on a NullRenderer that records every
// draw (shader, texture, state and the vertices it drew), the game's 1920 x 1080 virtual screen on
// a device of the same size, and pictures made on the fly.
#pragma once

#include "common/source/display/default_shaders.h"
#include "common/source/sprites/sprite.h"
#include "common/source/sprites/sprite_manager.h"
#include "image_fixture.h"

#include <limits>
#include <vector>

class RecordingRenderer : public Orv::NullRenderer
{
public:
    struct Draw
    {
        Orv::OrvShader* shader;
        Orv::RendererTexture* texture; // unit 0 as bound
        size_t textureCount;           // textures the draw handed over
        Orv::RenderState state;
        int count;
        std::vector<Orv::Vertex2D> vertices; // what the vertex object held
    };

    RecordingRenderer(uint32_t width, uint32_t height) : NullRenderer(width, height) {}

    int DrawVertices(void* unused, Orv::RendererVertices* vertices, int count) override
    {
        int result = NullRenderer::DrawVertices(unused, vertices, count);
        const BoundState& bound = GetBoundState();
        Draw draw{bound.shader, bound.textures[0], m_iTextureCount, bound.renderState, count, {}};
        if (const std::vector<uint8_t>* data = GetVertexData(vertices))
        {
            draw.vertices.resize(data->size() / sizeof(Orv::Vertex2D));
            std::memcpy(draw.vertices.data(), data->data(), draw.vertices.size() * sizeof(Orv::Vertex2D));
        }
        draws.push_back(std::move(draw));
        return result;
    }

    int BindShaderConstants(void* unused, Orv::OrvShader* shader, Orv::ShaderConstantList objectConstants,
                            Orv::ShaderConstantList drawConstants, std::span<const Orv::TextureBinding> textures,
                            Orv::RendererConstantBindings** bindings) override
    {
        m_iTextureCount = textures.size();
        return NullRenderer::BindShaderConstants(unused, shader, objectConstants, drawConstants, textures, bindings);
    }

    std::vector<Draw> draws;

private:
    size_t m_iTextureCount = 0;
};

class SpriteFixture : public ImageFixture
{
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        Start(1920, 1080);
    }

    void Start(uint32_t deviceWidth, uint32_t deviceHeight)
    {
        m_pRecorder = new RecordingRenderer(deviceWidth, deviceHeight);
        Orv::Engine::InitGraphicsOn(m_pRecorder);
        Orv::Engine::SetVirtualResolution(1920, 1080);
        TakeReportedLines();
    }

    // A picture of one colour loaded as an image; alpha below 255 gives it transparency.
    uint32_t MakeImage(const std::string& name, uint32_t width, uint32_t height, std::array<uint8_t, 4> colour)
    {
        WritePng(name, width, height, Solid(width, height, colour));
        uint32_t id = Orv::Engine::LoadImage(name.c_str());
        TakeReportedLines();
        return id;
    }

    static Orv::cSprite* Sprite(uint32_t id) { return Orv::FindSprite(id); }

    // One frame's drawing, with the recorder and the counters emptied first.
    std::vector<RecordingRenderer::Draw>& RenderFrame()
    {
        m_pRecorder->draws.clear();
        m_pRecorder->GetCounters() = Orv::NullRenderer::Counters{};
        Orv::Engine::Render();
        return m_pRecorder->draws;
    }

    static Orv::cSpriteMgrEx& Manager() { return Orv::GetSpriteManager(); }

    // Scissors with corners past any int, shared by the sprite and text scissor tests, and the
    // device rectangle (x, y, width, height; rows counted from the bottom) each should become:
    // left and top held at 0, width and height at 65535.
    struct FarScissor
    {
        float x1, y1, x2, y2;
        uint16_t x, y, width, height;
    };
    static std::vector<FarScissor> FarScissors()
    {
        const float inf = std::numeric_limits<float>::infinity();
        return {
            {-inf, -inf, inf, inf, 0, 0, 0xFFFF, 0xFFFF},
            {-7.7e30f, -7.7e30f, 7.7e30f, 7.7e30f, 0, 0, 0xFFFF, 0xFFFF},
            {10, 20, inf, 200, 10, 880, 0xFFFF, 180},
            {10, -inf, 110, 200, 10, 880, 100, 0xFFFF},
        };
    }
    // Sets each far scissor on the object with setScissor(x1, y1, x2, y2) and checks the rectangle
    // of the one draw that follows.
    template <typename SetScissor> void ExpectFarScissorsClipWhereTheyEnd(SetScissor setScissor)
    {
        for (const FarScissor& c : FarScissors())
        {
            setScissor(c.x1, c.y1, c.x2, c.y2);
            auto& draws = RenderFrame();
            ASSERT_EQ(draws.size(), 1u);
            const Orv::RenderState& state = draws[0].state;
            EXPECT_EQ((std::array<int, 4>{state.scissorX, state.scissorY, state.scissorWidth, state.scissorHeight}),
                      (std::array<int, 4>{c.x, c.y, c.width, c.height}))
                << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2;
        }
    }

    RecordingRenderer* m_pRecorder = nullptr;
};
