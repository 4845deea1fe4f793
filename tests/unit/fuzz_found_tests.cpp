// Every input the fuzzers once found something with (tests/corpus/found/<target>/), replayed
// through the same run as its fuzzer: each must come back with a message or a result, never a
// crash, a sanitizer report or a hang, and leave the engine usable.
#include "common/source/images/decode/image_decode.h"
#include "files_fixture.h"
#include "renderer/null/null_renderer.h"
#include "tests/support/fuzz_inputs.h"

#include <functional>
#include <map>

using Orv::Engine;

namespace
{

const std::filesystem::path kFound = std::filesystem::path(BRIGHTLOOM_CORPUS_DIR) / "found";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FuzzFindings : public FilesFixture
{
};

} // namespace

TEST_F(FuzzFindings, EveryFoundInputReplaysThroughItsFuzzerRun)
{
    Engine::InitGraphicsOn(new Orv::NullRenderer(1024, 768));
    Engine::SetErrorMode(1);
    uint32_t font = std::filesystem::exists(kDejaVu) ? Engine::LoadFont((std::string("raw:") + kDejaVu).c_str()) : 0;

    using Run = std::function<void(const std::string&)>;
    auto bytes = [](const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); };
    const std::map<std::string, Run> runs = {
        {"wav", [&](const std::string& s) { Orv::Testing::RunWavInput(bytes(s), s.size()); }},
        {"subimages",
         [&](const std::string& s) { Orv::Testing::RunSideFileInput("sheet subimages.txt", bytes(s), s.size()); }},
        {"atlas", [&](const std::string& s) { Orv::Testing::RunSideFileInput("sheet.atlas", bytes(s), s.size()); }},
        {"window_position", [&](const std::string& s) { Orv::Testing::RunWindowPositionInput(bytes(s), s.size()); }},
        {"image", [&](const std::string& s) { Orv::Testing::RunImageInput(bytes(s), s.size()); }},
        {"music", [&](const std::string& s) { Orv::Testing::RunMusicInput(bytes(s), s.size()); }},
        {"text_layout",
         [&](const std::string& s) {
             EXPECT_TRUE(
                 Orv::Testing::RunTextLayoutInput(Orv::Testing::ParseTextLayoutInput(bytes(s), s.size()), font));
         }},
    };

    ASSERT_TRUE(std::filesystem::is_directory(kFound));
    size_t replayed = 0;
    for (const auto& folder : std::filesystem::directory_iterator(kFound))
    {
        if (!folder.is_directory()) continue;
        const std::string target = folder.path().filename().string();
        auto run = runs.find(target);
        ASSERT_NE(run, runs.end()) << "no run for the found inputs of " << target;
        for (const auto& file : std::filesystem::directory_iterator(folder.path()))
        {
            SCOPED_TRACE(target + "/" + file.path().filename().string());
            run->second(ReadBytes(file.path()));
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u);

    // Nothing a replay did keeps the engine from loading and showing what it should.
    TakeReportedLines();
    Engine::GetErrorOccurred();
    std::vector<uint8_t> png;
    std::vector<uint8_t> pixels(8 * 8 * 4, 200);
    ASSERT_TRUE(Orv::EncodePNG(pixels.data(), 8, 8, png));
    WriteBytes(Media() / "after.png", std::string(png.begin(), png.end()));
    uint32_t image = Engine::LoadImage("after.png");
    EXPECT_EQ(Engine::GetImageWidth(image), 8);
    uint32_t text = Engine::CreateText("after");
    EXPECT_EQ(Engine::GetTextLength(text), 5);
    EXPECT_EQ(Engine::GetErrorOccurred(), 0);
}

// The text fuzzer's run checks that a text measures the same far from the origin: a layout that
// measured lines from the text's own place lost them at y = 3e9 and made them NaN at infinity.
TEST_F(FuzzFindings, TheTextLayoutRunHoldsTheMeasureFarFromTheOrigin)
{
    Engine::InitGraphicsOn(new Orv::NullRenderer(1024, 768));
    Engine::SetErrorMode(1);
    uint32_t font = std::filesystem::exists(kDejaVu) ? Engine::LoadFont((std::string("raw:") + kDejaVu).c_str()) : 0;
    for (bool trueType : {false, true})
    {
        if (trueType && font == 0) continue;
        Orv::Testing::TextLayoutInput input;
        input.trueType = trueType;
        input.size = 20;
        input.lineSpacing = 1;
        input.text = "ab\ncd\nef";
        EXPECT_TRUE(Orv::Testing::RunTextLayoutInput(input, font)) << (trueType ? "TrueType" : "bitmap");
    }
}
