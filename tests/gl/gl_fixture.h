// Shared start-up for the GL tests: one real window for the whole run, the engine started on it
// with the OpenGL 2 back end for each test, reported messages collected, pixels read back.
#pragma once

#include "common/source/core/frame_cycle.h"
#include "common/source/display/default_shaders.h"
#include "platform/platform.h"
#include "renderer/opengl2/opengl2.h"
#include <brightloom/engine.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

class GLTest : public ::testing::Test
{
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    using Pixel = std::array<int, 4>;

protected:
    void SetUp() override
    {
        // The write folder goes to a throw-away place, not the user's data folder.
        static const std::filesystem::path data =
            std::filesystem::temp_directory_path() / ("brightloom_gl_tests_" + std::to_string(getpid()));
        std::filesystem::create_directories(data);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        // These tests draw; they ask for no sound card, whatever the machine has.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Nor do they need the driver probed for the window's surface (its own tests do that in
        // processes of their own): one context in the process, plain samples.
        setenv("BRIGHTLOOM_MSAA", "0", 1);

        Orv::ResetEngineState();
        if (!Window()) GTEST_SKIP() << "no display can be opened for an OpenGL window";
        Orv::Platform::SetMainWindowRect(0, 0, kWidth, kHeight);
        s_Reported.clear();
        Orv::Engine::SetErrorCallback(&Record);
        Orv::Engine::SetWarningCallback(&Record);
        if (!StartEngine()) return;
        // The engine runs silently without a sound device and says so; the drawing tests check
        // what else was reported.
        std::erase(s_Reported, std::string("Failed to open an audio device, the engine will run without sound"));
        // No pacing: the frames of a test run back to back.
        Orv::Engine::SetSyncRate(0, 0);
    }

    void TearDown() override
    {
        for (Orv::RendererVertices*& vertices : m_Vertices)
        {
            if (vertices && Orv::GetRenderer()) Orv::GetRenderer()->DeleteVertices(vertices);
            vertices = nullptr;
        }
        Orv::ResetEngineState();
    }

    // Starts the engine on the window; a test that wants another start overrides it.
    virtual bool StartEngine()
    {
        Orv::Engine::InitGraphics(Window(), 2, 0);
        if (!Orv::GetRenderer())
        {
            ADD_FAILURE() << "the OpenGL 2 back end did not start: " << LastReported();
            return false;
        }
        return true;
    }

    static void* Window()
    {
        static void* window = Orv::Platform::CreateMainWindow(0, 0, kWidth, kHeight, false);
        return window;
    }

    static Orv::OpenGL2Renderer* Renderer() { return static_cast<Orv::OpenGL2Renderer*>(Orv::GetRenderer()); }

    static std::string LastReported() { return s_Reported.empty() ? std::string() : s_Reported.back(); }
    static std::vector<std::string> TakeReported()
    {
        std::vector<std::string> taken;
        taken.swap(s_Reported);
        return taken;
    }

    // The back buffer's pixel in device pixels from the top-left corner.
    static Pixel ReadPixel(int x, int y)
    {
        uint8_t* pixels = nullptr;
        Renderer()->GetScreenPixels(&pixels, static_cast<uint32_t>(x), static_cast<uint32_t>(kHeight - 1 - y), 1, 1);
        Pixel pixel = {pixels[0], pixels[1], pixels[2], pixels[3]};
        delete[] pixels;
        return pixel;
    }

    static void ExpectColour(int x, int y, Pixel expected, int tolerance = 0)
    {
        Pixel actual = ReadPixel(x, y);
        for (int channel = 0; channel < 3; channel++)
            EXPECT_NEAR(actual[channel], expected[channel], tolerance)
                << "pixel (" << x << ", " << y << ") channel " << channel;
    }

    enum class Indices
    {
        None,  // a strip of four vertices
        Short, // two triangles, 16-bit indices
        Int,   // two triangles, 32-bit indices
    };

    // A rectangle in virtual units through the draw protocol with the Default Color Shader.
    void DrawQuad(float x0, float y0, float x1, float y1, std::array<float, 4> colour,
                  const Orv::RenderState& state = {}, float z = 0, Indices indices = Indices::None)
    {
        Orv::Renderer* renderer = Orv::GetRenderer();
        Orv::OrvShader* shader = Orv::GetDefaultShaders().color;
        ASSERT_NE(shader, nullptr);
        Orv::RendererVertices*& vertices = m_Vertices[static_cast<int>(indices)];
        if (!vertices) renderer->CreateVertices(sizeof(Orv::Vertex2D), &vertices);
        const auto [r, g, b, a] = colour;
        const Orv::Vertex2D corners[4] = {{x0, y0, z, r, g, b, a, 0, 0},
                                          {x0, y1, z, r, g, b, a, 0, 1},
                                          {x1, y0, z, r, g, b, a, 1, 0},
                                          {x1, y1, z, r, g, b, a, 1, 1}};
        static const uint16_t shortIndices[6] = {0, 1, 2, 2, 1, 3};
        static const uint32_t intIndices[6] = {0, 1, 2, 2, 1, 3};
        Orv::BuildVertex2DLayout(*shader, m_Layout);
        m_Layout.primitive = indices == Indices::None ? Orv::kPrimitiveTriangleStrip : Orv::kPrimitiveTriangles;
        ASSERT_EQ(renderer->BindPipeline(nullptr, shader, &state, &m_Layout, nullptr), 0);
        ASSERT_EQ(renderer->BindShaderConstants(nullptr, shader, {}, {}, {}, nullptr), 0);
        ASSERT_EQ(renderer->SetVertices(vertices, corners, 4), 0);
        if (indices == Indices::Short) renderer->SetIndices(vertices, shortIndices, 6);
        if (indices == Indices::Int) renderer->SetIndicesInt(vertices, intIndices, 6);
        ASSERT_EQ(renderer->DrawVertices(nullptr, vertices, -1), 0);
    }

    // The frame so far is thrown away and the next one starts cleared.
    static void NextFrame() { Orv::Engine::Swap(); }

    static void Record(const char* message) { s_Reported.emplace_back(message); }

    Orv::RendererVertices* m_Vertices[3] = {};
    Orv::VertexLayout m_Layout;

private:
    static inline std::vector<std::string> s_Reported;
};
