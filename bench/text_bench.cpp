// A 10,000-character wrapped text on the NullRenderer: the time of a re-layout, of a new string
// and of a drawn frame, beside the sprite path drawing 10,000 sprites of one picture. Prints the
// median of each over the rounds, per character and per sprite, and the ratio of a drawn
// character to a drawn sprite.
//
// Usage: text_bench [rounds] [section]   (default 50 rounds)
// Under `valgrind --tool=callgrind --instr-atstart=no` only the timed sections are counted, or
// only one of them when a section is named (layout, string, text, sprite), so the instructions
// of one section divided by rounds x 10,000 read as instructions per character.
#include "tests/support/headless_engine.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace
{

constexpr int kCharacters = 10000;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char* g_Section = nullptr; // the one section counted, or all of them

template <typename F> double TimeMicroseconds(const char* section, F&& work)
{
    bool counted = !g_Section || std::string(g_Section) == section;
    if (counted) CALLGRIND_START_INSTRUMENTATION;
    auto start = Clock::now();
    work();
    auto end = Clock::now();
    if (counted) CALLGRIND_STOP_INSTRUMENTATION;
    return std::chrono::duration<double, std::micro>(end - start).count();
}

// Words of three to eight letters, so the wrap finds spaces as game text would.
std::string MakeString()
{
    std::string text;
    uint32_t seed = 12345;
    while (text.size() < kCharacters)
    {
        seed = seed * 214013u + 2531011u;
        int length = 3 + static_cast<int>((seed >> 16) % 6);
        for (int i = 0; i < length; i++) text.push_back(static_cast<char>('a' + (seed >> (i + 8)) % 26));
        text.push_back(' ');
    }
    text.resize(kCharacters);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    if (argc > 2) g_Section = argv[2];
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "brightloom_text_bench";
    Orv::Testing::StartHeadless(root, "text_bench");
    Orv::Testing::StartOnNullRenderer(1920, 1080);
    Orv::Engine::SetVirtualResolution(1920, 1080);

    // The text: 10,000 characters of 10 units wrapped at 1900, about 60 lines, all on screen.
    const std::string string = MakeString();
    uint32_t text = Orv::Engine::CreateText(string.c_str());
    Orv::Engine::SetTextSize(text, 10);
    Orv::Engine::SetTextMaxWidth(text, 1900);
    std::vector<double> layout, rebuild, textFrame;
    for (int round = 0; round < rounds; round++)
    {
        float spacing = (round & 1) ? 0.0f : 0.5f;
        layout.push_back(TimeMicroseconds("layout", [&] { Orv::Engine::SetTextSpacing(text, spacing); }));
        rebuild.push_back(TimeMicroseconds("string", [&] { Orv::Engine::SetTextString(text, string.c_str()); }));
        textFrame.push_back(TimeMicroseconds("text", [&] { Orv::Engine::Render(); }));
        Orv::Engine::Swap();
    }
    int lines = Orv::Engine::GetTextLines(text);
    Orv::Engine::DeleteText(text);

    // The sprite path: the same number of quads of one picture, same size, same area.
    uint32_t image = Orv::Engine::LoadImage("ascii.png");
    for (int i = 0; i < kCharacters; i++)
    {
        uint32_t sprite = Orv::Engine::CreateSprite(image);
        Orv::Engine::SetSpriteSize(sprite, 6, 10);
        Orv::Engine::SetSpritePosition(sprite, static_cast<float>((i % 300) * 6), static_cast<float>((i / 300) * 10));
    }
    std::vector<double> spriteFrame;
    for (int round = 0; round < rounds; round++)
    {
        spriteFrame.push_back(TimeMicroseconds("sprite", [&] { Orv::Engine::Render(); }));
        Orv::Engine::Swap();
    }

    double layoutUs = Median(layout), rebuildUs = Median(rebuild), textUs = Median(textFrame);
    double spriteUs = Median(spriteFrame);
    std::printf("text of %d characters in %d lines, %d rounds, medians:\n", kCharacters, lines, rounds);
    std::printf("  re-layout      %9.1f us  %7.2f ns/character\n", layoutUs, layoutUs * 1000 / kCharacters);
    std::printf("  new string     %9.1f us  %7.2f ns/character\n", rebuildUs, rebuildUs * 1000 / kCharacters);
    std::printf("  text frame     %9.1f us  %7.2f ns/character\n", textUs, textUs * 1000 / kCharacters);
    std::printf("  sprite frame   %9.1f us  %7.2f ns/sprite\n", spriteUs, spriteUs * 1000 / kCharacters);
    std::printf("RESULT layout_us=%.1f string_us=%.1f text_frame_us=%.1f sprite_frame_us=%.1f "
                "character_to_sprite=%.2f\n",
                layoutUs, rebuildUs, textUs, spriteUs, textUs / spriteUs);
    Orv::Testing::StopHeadless(root);
    return 0;
}
