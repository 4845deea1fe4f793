// What the pictures and the sounds of gen_game_media hand to its encoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace GameMedia
{

// Straight (not premultiplied) 8-bit RGBA rows, top row first.
struct Picture
{
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

constexpr int kSampleRate = 44100;

// Interleaved 16-bit samples at kSampleRate.
struct Audio
{
    int channels = 1;
    std::vector<int16_t> samples;
};

// The font folder holds Debian's DejaVu fonts; the pictures with text read DejaVu Sans Bold there.
Picture DrawSplash(const std::string& fontFolder);
Picture DrawTitleScreen(const std::string& fontFolder);
Picture DrawFontSheet(const std::string& fontFolder);
Picture DrawBlock(int colour, int size); // colour 0 red, 1 blue, 2 green, 3 yellow
Picture DrawBackground();
Picture DrawSwapIcon();
Picture DrawStarParticle();

Audio SynthSelectSound();
Audio SynthRemoveSound();
Audio SynthCollideSound();
Audio SynthSwapSound();
Audio SynthMusic();

} // namespace GameMedia
