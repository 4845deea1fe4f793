/*
 * Helpers that feed fuzzer bytes to the engine. Each Run function writes the bytes as a file in
 * the media or write folder, drives the engine's loader and a few follow-up calls through it, then
 * removes the file again. The Little and Big readers assemble fixed-width values byte by byte from
 * raw input. DeclaredPicturesWithin is a pre-check on the sizes a picture declares.
 * ParseTextLayoutInput splits raw bytes into a TextLayoutInput, which RunTextLayoutInput replays
 * and checks for measures that do not depend on position.
 */
#include "fuzz_inputs.h"

#include "common/source/audio/music.h"
#include "common/source/files/folders.h"
#include "common/source/images/image.h"
#include "common/source/window/main_window.h"
#include "platform/headless/source/headless.h"
#include <brightloom/engine.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace Orv::Testing
{

namespace
{

// An empty input makes an empty file without calling fwrite. The result is false if either the
// write or the close fails, and the file is closed in both cases.
bool WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = size == 0 || fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && written;
}

void RemoveFile(const std::string& path) { std::remove(path.c_str()); }

// The name is appended straight to the folder string, with no separator added here.
std::string MediaPath(const char* name) { return std::string(MediaFolder().GetStr()) + name; }

// Built a byte at a time, so the result is the same on any host byte order and at any alignment:
// bytes 01 02 03 04 give 0x04030201.
uint32_t Little32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint32_t Little16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }

uint32_t Big16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }

// Two big-endian halves, high half first: bytes 00 00 01 00 give 256.
uint32_t Big32(const uint8_t* p) { return Big16(p) << 16 | Big16(p + 2); }

// memcpy reinterprets the bits without breaking aliasing rules, so any pattern, NaN and infinities
// included, reaches the text layout unchanged.
float LittleFloat(const uint8_t* p)
{
    uint32_t bits = Little32(p);
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

} // namespace

bool WriteMediaFile(const char* name, const uint8_t* data, size_t size)
{
    return WriteFile(MediaPath(name), data, size);
}

void RunWavInput(const uint8_t* data, size_t size)
{
    if (!WriteMediaFile("t.wav", data, size)) return;
    Engine::LoadSound(1, "t.wav");
    // Only a sound that started playing is mixed; the mix pulls the audio through the headless
    // output.
    if (Engine::PlaySound(1) != 0) Headless::MixAudio(256);
    Engine::DeleteSound(1);
    RemoveFile(MediaPath("t.wav"));
}

void RunSideFileInput(const char* sideFile, const uint8_t* data, size_t size)
{
    // A 4 x 4 white picture, 4 bytes per pixel, is written before the side file so that loading
    // "sheet.png" finds the fuzzed side file beside it.
    std::vector<uint8_t> pixels(4 * 4 * 4, 0xff);
    std::vector<uint8_t> png;
    if (!EncodePNG(pixels.data(), 4, 4, png) || !WriteMediaFile("sheet.png", png.data(), png.size())) return;
    if (!WriteMediaFile(sideFile, data, size)) return;
    uint32_t sheet = Engine::LoadImage("sheet.png");
    if (sheet != 0)
    {
        std::vector<std::string> names;
        for (const SubImageEntry& entry : FindImage(sheet)->GetSubImages())
        {
            // At most four names are taken, and they are copied before any LoadSubImage call, so
            // the loop over GetSubImages is finished before the sub-images are loaded.
            if (names.size() == 4) break;
            names.emplace_back(entry.name.GetStr());
        }
        for (const std::string& name : names) Engine::LoadSubImage(sheet, name.c_str());
        Engine::DeleteImage(sheet);
    }
    RemoveFile(MediaPath(sideFile));
    RemoveFile(MediaPath("sheet.png"));
}

void RunWindowPositionInput(const uint8_t* data, size_t size)
{
    std::string path = std::string(WriteFolder().GetStr()) + "window_position.dat";
    if (!WriteFile(path, data, size)) return;
    Headless::ResetWindow();
    if (size >= 32)
    {
        // A coordinate is raw modulo 2^21 shifted down by 2^20, so it lies from -1048576 to
        // 1048575 (raw 0 gives -1048576); an extent lies from 0 to 1048576.
        auto coordinate = [](uint32_t raw) { return static_cast<int>(raw % (2u << 20)) - (1 << 20); };
        auto extent = [](uint32_t raw) { return static_cast<int>(raw % ((1u << 20) + 1)); };
        Headless::SetVirtualScreen(coordinate(Little32(data + 16)), coordinate(Little32(data + 20)),
                                   extent(Little32(data + 24)), extent(Little32(data + 28)));
    }
    // The position is saved again only when the window was created; ResetWindow before and after
    // leaves each run starting and ending without a window.
    if (CreateEngineWindow(640, 480, -1, -1, false)) SaveWindowPosition();
    Headless::ResetWindow();
    RemoveFile(path);
}

void RunImageInput(const uint8_t* data, size_t size)
{
    const char* name = "t.jpg";
    // Anything that is neither a GIF nor a PNG signature is named as a JPEG.
    if (size >= 3 && memcmp(data, "GIF", 3) == 0)
        name = "t.gif";
    else if (size >= 4 && memcmp(data, "\x89PNG", 4) == 0)
        name = "t.png";
    if (!WriteMediaFile(name, data, size)) return;
    {
        auto image = std::make_unique<cImage>();
        // The parity of the size picks the load path, so both Load and LoadResized get inputs.
        if (size % 2 == 0)
            image->Load(name, false);
        else
            image->LoadResized(name, 0.5f, 1.5f, true);
        // Past any delay a GIF can state (at most 655.35 seconds), so every step shows a new frame.
        for (int step = 1; step <= 3; step++) image->UpdateFrame(1000.0 * step);
        image->GetAlphaMaskBit(0, 0);
    }
    RemoveFile(MediaPath(name));
}

bool DeclaredPicturesWithin(const uint8_t* data, size_t size, uint64_t maxPixels)
{
    if (size >= 10 && memcmp(data, "GIF", 3) == 0)
        return uint64_t{Little16(data + 6)} * Little16(data + 8) <= maxPixels;
    if (size >= 4 && memcmp(data, "\x89PNG", 4) == 0)
        return size < 24 || uint64_t{Big32(data + 16)} * Big32(data + 20) <= maxPixels;
    // A JPEG decoder skips bytes it does not expect, so any start-of-frame marker (0xFFC0 to
    // 0xFFCF but for the table markers C4, C8 and CC) may be the one it reads: height and width
    // follow its length and precision.
    for (size_t at = 0; at + 9 <= size; at++)
    {
        // Every offset is tried; at + 9 <= size keeps the reads at at + 5 to at + 8 inside the
        // input.
        if (data[at] != 0xff || (data[at + 1] & 0xf0) != 0xc0) continue;
        const uint8_t marker = data[at + 1];
        if (marker == 0xc4 || marker == 0xc8 || marker == 0xcc) continue;
        // One oversized candidate is enough to reject the input, whichever marker the decoder
        // would settle on.
        if (uint64_t{Big16(data + at + 5)} * Big16(data + at + 7) > maxPixels) return false;
    }
    return true;
}

void RunMusicInput(const uint8_t* data, size_t size)
{
    if (!WriteMediaFile("t.ogg", data, size)) return;
    {
        OrvMusicOGG music;
        if (music.Load("t.ogg"))
        {
            music.SetLoopTimes(0.25f, 0.75f);
            music.Play(2);
            for (int step = 0; step < 4; step++)
            {
                Headless::MixAudio(8192);
                music.StreamUpdate();
                if (step == 1) music.Seek(music.GetDuration() * 0.5f, 0);
            }
            music.GetPosition();
        }
    }
    RemoveFile(MediaPath("t.ogg"));
}

TextLayoutInput ParseTextLayoutInput(const uint8_t* data, size_t size)
{
    // The head is zero-filled first, so a short input reads as zeros for the fields it lacks: one
    // choice byte and four floats make 17 bytes.
    uint8_t head[17] = {};
    memcpy(head, data, size < sizeof(head) ? size : sizeof(head));
    TextLayoutInput input;
    input.trueType = head[0] & 1;
    input.bold = (head[0] >> 1) & 1;
    input.alignment = (head[0] >> 2) & 3;
    input.size = LittleFloat(head + 1);
    input.spacing = LittleFloat(head + 5);
    input.lineSpacing = LittleFloat(head + 9);
    input.maxWidth = LittleFloat(head + 13);
    if (size > sizeof(head))
    {
        const char* text = reinterpret_cast<const char*>(data + sizeof(head));
        // strnlen is bounded by the bytes left, so the text ends at the first zero or at the end
        // of the input.
        input.text.assign(text, strnlen(text, size - sizeof(head)));
    }
    return input;
}

bool RunTextLayoutInput(const TextLayoutInput& input, uint32_t font)
{
    // The size before the font, so a TrueType text draws one glyph set, not also one for the
    // default size.
    uint32_t id = Engine::CreateText(input.text.c_str());
    Engine::SetTextSize(id, input.size);
    if (input.trueType) Engine::SetTextFont(id, font);
    Engine::SetTextBold(id, input.bold ? 1 : 0);
    Engine::SetTextAlignment(id, input.alignment);
    Engine::SetTextSpacing(id, input.spacing);
    Engine::SetTextLineSpacing(id, input.lineSpacing);
    Engine::SetTextMaxWidth(id, input.maxWidth);

    Engine::GetTextTotalWidth(id);
    Engine::GetTextLines(id);
    int length = Engine::GetTextLength(id);
    // The last character's index is asked for only when there is one, at length - 1.
    if (length > 0) Engine::GetTextCharX(id, static_cast<uint32_t>(length - 1));
    Engine::GetTextHitTest(id, 1.0f, 1.0f);
    Engine::Render();

    // The measure of a text is the same wherever it stands: laid out again far from the origin
    // (spacing unchanged, so nothing but the place differs), its size and line count hold.
    auto same = [](float a, float b) { return a == b || (a != a && b != b); };
    const float width = Engine::GetTextTotalWidth(id), height = Engine::GetTextTotalHeight(id);
    const int lines = Engine::GetTextLines(id);
    bool held = true;
    for (float far : {3e9f, -std::numeric_limits<float>::infinity()})
    {
        Engine::SetTextPosition(id, far, far);
        Engine::SetTextSpacing(id, input.spacing);
        held = held && same(Engine::GetTextTotalWidth(id), width) && same(Engine::GetTextTotalHeight(id), height) &&
               Engine::GetTextLines(id) == lines;
    }
    Engine::DeleteText(id);
    // True only when both far placements gave the same width, height and line count.
    return held;
}

} // namespace Orv::Testing
