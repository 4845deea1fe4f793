// One run of each fuzzer on its input bytes, shared by the fuzzers (fuzz/) and by the unit test
// that replays every input the fuzzers once found (tests/corpus/found/). Each run writes the bytes
// where the engine reads such a file, drives the engine through it, and deletes what it created,
// so the engine is left as it was found.
//
// The engine must be started: images and texts need a renderer (a NullRenderer), sounds and
// music run without one; errors are expected output, so the error mode should be 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Orv::Testing
{

// Writes bytes to a file of the media folder (where a bare name is found when the write folder
// lacks it); false when it could not be written.
bool WriteMediaFile(const char* name, const uint8_t* data, size_t size);

// A WAV file through LoadSound; a sound that loads is played for a moment.
void RunWavInput(const uint8_t* data, size_t size);

// The side file of a 4 x 4 picture ("sheet subimages.txt" or "sheet.atlas"), read as the picture
// loads; its first four names are loaded as sub-images, then the picture is deleted with them.
void RunSideFileInput(const char* sideFile, const uint8_t* data, size_t size);

// The saved window position in the write folder: the main window is created from it and its
// place saved again. Bytes 16 to 31, when present, choose the displays' union (each value held
// within 2^20 pixels).
void RunWindowPositionInput(const uint8_t* data, size_t size);

// A picture through cImage, named by its signature (GIF, PNG, else JPEG); an odd-sized input
// loads resized. An animated one steps through its frames.
void RunImageInput(const uint8_t* data, size_t size);
// Whether every size the bytes could declare stays within maxPixels: a GIF's screen, a PNG's
// header, and every frame header a JPEG decoder could find anywhere in the bytes. The image
// fuzzer skips larger pictures: the decoders bound them already (their tests check that), and
// each one would cost the fuzzer a buffer of that size to fill on every run.
bool DeclaredPicturesWithin(const uint8_t* data, size_t size, uint64_t maxPixels);

// A streamed OGG track: loaded, played with a loop window, streamed and sought while the output
// is pulled.
void RunMusicInput(const uint8_t* data, size_t size);

// Text layout input: one byte of choices (bit 0 TrueType, bit 1 bold, bits 2-3 alignment), four
// little-endian floats (size, spacing, line spacing, wrap width), then the string.
struct TextLayoutInput
{
    bool trueType = false;
    bool bold = false;
    int alignment = 0;
    float size = 0, spacing = 0, lineSpacing = 0, maxWidth = 0;
    std::string text; // up to the first zero, as the facade sees it
};
TextLayoutInput ParseTextLayoutInput(const uint8_t* data, size_t size);
// A text made from the input (TrueType from `font` when chosen), measured, drawn once, laid out
// again far from the origin and deleted; false when the far layouts measured it differently.
bool RunTextLayoutInput(const TextLayoutInput& input, uint32_t font);

} // namespace Orv::Testing
