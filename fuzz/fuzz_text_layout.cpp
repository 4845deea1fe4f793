// The text layout on any string, size, spacing, wrap width and alignment, with the bitmap font
// images or a TrueType font, then one frame drawn on the NullRenderer. TrueType sizes between the
// smallest and the largest glyph set are moved to one of a few held sizes (see HeldSize). The text
// is laid out again far from the origin and must measure the same there.
//
// The input's layout is in tests/support/fuzz_inputs.h (ParseTextLayoutInput).
#include "fuzz_support.h"

#include "common/source/text/text_truetype.h"

#include <cmath>
#include <string>

using namespace Orv;

namespace
{
uint32_t g_Font = 0;
float g_UnitsPerPixel = 1;
constexpr int kHeldPixels[] = {1, 6, 12, 20, 32, 48, 72, 110, cFont::kMaxSetPixels};

// Sizes outside the held range, and sizes that are no number, go through untouched.
float HeldSize(float size)
{
    float pixels = size / g_UnitsPerPixel;
    if (!(pixels > 1 && pixels < static_cast<float>(cFont::kMaxSetPixels))) return size;
    int nearest = kHeldPixels[0];
    for (int held : kHeldPixels)
        if (std::fabs(static_cast<float>(held) - pixels) < std::fabs(static_cast<float>(nearest) - pixels))
            nearest = held;
    return static_cast<float>(nearest) * g_UnitsPerPixel;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::StartEngine("fuzz_text_layout", Fuzz::Start::NullRenderer);
    g_Font = Engine::LoadFont("raw:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (g_Font == 0) abort();
    // Virtual units per device pixel: the largest size a text can ask for is a known pixel count.
    uint32_t probe = Engine::CreateText("");
    Engine::SetTextFont(probe, g_Font);
    Engine::SetTextSize(probe, 1e30f);
    g_UnitsPerPixel = Engine::GetTextSize(probe) / static_cast<float>(cFont::kMaxTextPixels);
    Engine::DeleteText(probe);
    // A glyph set lives while a text uses it, and drawing one takes a hundred layouts. Hidden texts
    // hold a set for each of these pixel sizes, and sizes between them are moved to the nearest.
    for (int pixels : kHeldPixels)
    {
        uint32_t holder = Engine::CreateText("");
        Engine::SetTextFont(holder, g_Font);
        Engine::SetTextSize(holder, static_cast<float>(pixels) * g_UnitsPerPixel);
        Engine::SetTextVisible(holder, 0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Orv::Testing::TextLayoutInput input = Orv::Testing::ParseTextLayoutInput(data, size);
    if (input.trueType) input.size = HeldSize(input.size);
    // A text measured differently far from the origin is a finding like a crash.
    if (!Orv::Testing::RunTextLayoutInput(input, g_Font)) abort();
    Fuzz::EndRun();
    return 0;
}
