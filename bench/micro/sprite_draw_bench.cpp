// The sprite draw path on the NullRenderer: a frame of N sprites through the per-frame update,
// the collection and sort, the batching and the vertex building, with the upload the null back
// end makes (a copy of the vertices). Items are sprites, so the rate reads as sprites per second.
#include "tests/support/headless_engine.h"
#include <brightloom/engine.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace
{

struct Scene
{
    std::vector<uint32_t> sprites;
    std::vector<float> x, y;
};

std::filesystem::path Root() { return std::filesystem::temp_directory_path() / "brightloom_sprite_bench"; }

// The engine on a 1920 x 1080 NullRenderer with N sprites of one built-in picture.
Scene Start(int count, bool blended)
{
    Orv::Testing::StartHeadless(Root(), "brightloom_bench");
    Orv::Testing::StartOnNullRenderer(1920, 1080);
    Orv::Engine::SetVirtualResolution(1920, 1080);
    uint32_t image = Orv::Engine::LoadImage("Button.png");
    Scene scene;
    uint32_t seed = 12345;
    for (int i = 0; i < count; i++)
    {
        uint32_t id = Orv::Engine::CreateSprite(image);
        Orv::Engine::SetSpriteSize(id, 32, 32);
        if (blended) Orv::Engine::SetSpriteColorAlpha(id, 200);
        seed = seed * 214013u + 2531011u;
        scene.x.push_back(static_cast<float>((seed >> 16) % 1888));
        seed = seed * 214013u + 2531011u;
        scene.y.push_back(static_cast<float>((seed >> 16) % 1048));
        scene.sprites.push_back(id);
    }
    return scene;
}

void Move(Scene& scene, int frame)
{
    for (size_t i = 0; i < scene.sprites.size(); i++)
    {
        float shift = static_cast<float>((frame + static_cast<int>(i)) % 32);
        Orv::Engine::SetSpritePosition(scene.sprites[i], scene.x[i] + shift, scene.y[i]);
    }
}

// Moving sprites at one depth: the sort finds them in order and does nothing.
void BM_SpriteFrame(benchmark::State& state)
{
    Scene scene = Start(static_cast<int>(state.range(0)), state.range(1) != 0);
    int frame = 0;
    for (auto _ : state)
    {
        Move(scene, frame++);
        Orv::Engine::Update(1.0f / 60.0f);
        Orv::Engine::Render();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Orv::Testing::StopHeadless(Root());
}
BENCHMARK(BM_SpriteFrame)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"sprites", "blended"})
    ->Unit(benchmark::kMicrosecond);

// Every depth changes every frame: the full radix sort runs.
void BM_SpriteFrameShuffledDepths(benchmark::State& state)
{
    Scene scene = Start(static_cast<int>(state.range(0)), false);
    int frame = 0;
    for (auto _ : state)
    {
        frame++;
        for (size_t i = 0; i < scene.sprites.size(); i++)
            Orv::Engine::SetSpriteDepth(scene.sprites[i],
                                        static_cast<int>((i * 7919u + static_cast<size_t>(frame)) % 1000));
        Orv::Engine::Update(1.0f / 60.0f);
        Orv::Engine::Render();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Orv::Testing::StopHeadless(Root());
}
BENCHMARK(BM_SpriteFrameShuffledDepths)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace
