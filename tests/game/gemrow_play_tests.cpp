// The real Gemrow App on the headless platform: a NullRenderer, the virtual clock and the headless
// audio, driven by injected pointer and key events one App::Loop at a time.
#include "tests/game/gemrow_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using Orv::Engine;
using Orv::Platform::Event;
using Orv::Platform::EventType;

namespace
{

std::string TextOf(uint32_t text)
{
    std::unique_ptr<char[]> copy(Engine::GetTextString(text));
    return copy ? std::string(copy.get()) : std::string();
}

class GemrowPlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Root =
            std::filesystem::temp_directory_path() / ("gemrow_test_" + std::to_string(getpid()) + "_" + info->name());
        ASSERT_TRUE(Gemrow::Testing::StartGame(m_Root, MissingFiles(), Machine()));
        App::Begin();
    }

    // What shapes the pretend machine before the engine starts, if anything.
    virtual void (*Machine() const)() { return nullptr; }

    // Media files a test takes away before the game starts.
    virtual std::vector<std::string> MissingFiles() const { return {}; }

    void TearDown() override { Gemrow::Testing::StopGame(m_Root); }

    Gemrow::GameState& Game() { return Gemrow::State(); }

    static int Frame() { return Gemrow::Testing::Frame(); }
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i) Frame();
    }

    static void Send(const Event& event) { Gemrow::Testing::Send(event); }
    static void MoveTo(float x, float y) { Gemrow::Testing::MoveTo(x, y); }
    static void Button(bool down) { Gemrow::Testing::Button(down); }
    static void Click(float x, float y) { Gemrow::Testing::Click(x, y); }
    static void ClickBlock(uint32_t sprite) { Gemrow::Testing::ClickSprite(sprite); }
    static bool Settled() { return Gemrow::Testing::Settled(); }
    // Frames until the board is full and nothing has fallen for half a second (rows dropped on
    // each other can rest for a moment before they slide apart), bounded so a board that never
    // settles fails instead of hanging.
    void Settle()
    {
        int quiet = 0;
        for (int i = 0; i < 1200 && quiet < 30; ++i)
        {
            Frame();
            quiet = Settled() && Game().blocks.size() >= 80 ? quiet + 1 : 0;
        }
        ASSERT_EQ(quiet, 30);
    }

    void DismissTitle() { Click(100, 100); }

    uint64_t BoardHash()
    {
        uint64_t hash = 14695981039346656037ull;
        auto mix = [&hash](const void* data, size_t size)
        {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
        };
        for (const Gemrow::Block& block : Game().blocks)
        {
            const float x = Engine::GetSpriteX(block.sprite), y = Engine::GetSpriteY(block.sprite);
            mix(&block.colour, sizeof block.colour);
            mix(&x, sizeof x);
            mix(&y, sizeof y);
        }
        return hash;
    }

    std::filesystem::path m_Root;
};

TEST_F(GemrowPlayTest, BeginLeavesTheTitleUpAndNothingSpawnsUntilItIsPressed)
{
    EXPECT_EQ(Engine::GetSpriteColorAlpha(Game().splash), 0);
    EXPECT_EQ(Engine::GetSpriteExists(Game().title), 1);
    // Four loads of the arrow: four images.
    EXPECT_NE(Engine::GetSpriteImageID(Game().swapIcons[0]), Engine::GetSpriteImageID(Game().swapIcons[1]));
    EXPECT_NE(Engine::GetSpriteImageID(Game().swapIcons[2]), Engine::GetSpriteImageID(Game().swapIcons[3]));
    Frames(10);
    EXPECT_TRUE(Game().blocks.empty());
    DismissTitle();
    EXPECT_EQ(Engine::GetSpriteExists(Game().title), 0);
    EXPECT_FALSE(Game().blocks.empty());
}

// A touchpad tap: the press and the release wait in the queue together and the message loop
// hands both to the window procedure before the next frame.
TEST_F(GemrowPlayTest, AClickWhoseReleaseArrivesWithItsPressDismissesTheTitle)
{
    Frames(3);
    for (bool down : {true, false})
    {
        Event button;
        button.type = EventType::MouseButton;
        button.down = down;
        Orv::Headless::PushEvent(button);
    }
    while (Orv::DispatchNextEvent()) continue;
    Frames(3);
    EXPECT_EQ(Engine::GetSpriteExists(Game().title), 0);
    EXPECT_FALSE(Game().blocks.empty());
}

TEST_F(GemrowPlayTest, TheFirstRowIsDealtByTheCLibraryGenerator)
{
    // rand() unseeded gives 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464.
    const int expected[10] = {1, 3, 2, 0, 1, 0, 2, 2, 2, 0};
    MoveTo(100, 100);
    Button(true);
    Frames(2);
    ASSERT_GE(Game().blocks.size(), 10u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(Game().blocks[i].colour, expected[i]) << i;
}

// Select, mark, clear a group of three, swap two blocks, Escape: the whole cycle on the real game.
TEST_F(GemrowPlayTest, ScriptedPlay)
{
    DismissTitle();
    Settle();
    ASSERT_EQ(Game().blocks.size(), 80u);
    EXPECT_EQ(TextOf(Game().scoreText), "Score: 0");

    // A group of exactly three.
    std::vector<uint32_t> groupSprites;
    for (const auto& group : Gemrow::Driver::Groups())
        if (group.size() == 3)
        {
            groupSprites = group;
            break;
        }
    ASSERT_EQ(groupSprites.size(), 3u);

    ClickBlock(groupSprites[0]);
    EXPECT_EQ(Engine::GetSpriteColorAlpha(groupSprites[0]), 150);
    EXPECT_EQ(Game().markedCount, 1);

    ClickBlock(groupSprites[0]);
    Frames(4); // one step of the spread per frame
    EXPECT_EQ(Game().markedCount, 3);
    for (uint32_t sprite : groupSprites) EXPECT_EQ(Engine::GetSpriteColorAlpha(sprite), 100);

    // The probes rest on the block visited last and, being later in the sprite table, answer
    // there; release on another block of the group.
    const uint32_t target = Gemrow::Driver::ClearTarget(groupSprites);
    ASSERT_NE(target, 0u);
    ClickBlock(target);
    EXPECT_EQ(Game().score, 16u);
    for (uint32_t sprite : groupSprites) EXPECT_EQ(Engine::GetSpriteExists(sprite), 0);
    // The clear and a new row fall in the same frame: 80 - 3 + 10.
    EXPECT_EQ(Game().blocks.size(), 87u);
    EXPECT_EQ(TextOf(Game().pointsLabel), "+16");
    EXPECT_EQ(Engine::GetTextX(Game().pointsLabel), 900.0f);
    EXPECT_EQ(Engine::GetTextY(Game().pointsLabel), 448.0f); // placed at 450, risen once
    Frames(10);
    EXPECT_EQ(Engine::GetTextY(Game().pointsLabel), 428.0f);
    EXPECT_EQ(TextOf(Game().scoreText), "Score: 16");

    // Swap a block with its right-hand neighbour of another colour.
    Settle();
    size_t left = 0, right = 0;
    bool found = false;
    for (size_t i = 0; i < Game().blocks.size() && !found; ++i)
        for (size_t j = 0; j < Game().blocks.size() && !found; ++j)
        {
            const uint32_t a = Game().blocks[i].sprite, b = Game().blocks[j].sprite;
            const float dx = Engine::GetSpriteXByOffset(b) - Engine::GetSpriteXByOffset(a);
            const float dy = Engine::GetSpriteYByOffset(b) - Engine::GetSpriteYByOffset(a);
            if (std::fabs(dx - 64.0f) < 1.0f && std::fabs(dy) < 1.0f &&
                Game().blocks[i].colour != Game().blocks[j].colour)
            {
                left = i;
                right = j;
                found = true;
            }
        }
    ASSERT_TRUE(found);
    const uint32_t a = Game().blocks[left].sprite, b = Game().blocks[right].sprite;
    const float ax = Engine::GetSpriteX(a), bx = Engine::GetSpriteX(b);
    ClickBlock(a);
    const uint32_t arrow = Game().swapIcons[Gemrow::kIconRight];
    EXPECT_NEAR(Engine::GetSpriteXByOffset(arrow), Engine::GetSpriteXByOffset(a) + 64.0f, 0.01f);
    Click(Engine::GetSpriteXByOffset(arrow), Engine::GetSpriteYByOffset(arrow));
    EXPECT_EQ(Engine::GetTweenSpritePlaying(Game().swapTweenA, a), 1);
    Frames(40);
    EXPECT_NEAR(Engine::GetSpriteX(a), bx, 0.5f);
    EXPECT_NEAR(Engine::GetSpriteX(b), ax, 0.5f);

    Frames(100);
    EXPECT_EQ(Game().score, 16u);
    // Every colour and position after this script, the same in every build and on every run.
    EXPECT_EQ(BoardHash(), 10941898503353381023ull);

    Event escape;
    escape.type = EventType::KeyDown;
    escape.key = 27;
    Send(escape);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 1) << "held, not pressed";
}

// Releases that land on no block, or on a block that cannot be part of the game, change nothing.
TEST_F(GemrowPlayTest, ReleasesOffTheBlocksDoNothing)
{
    DismissTitle();
    Settle();
    const size_t before = Game().blocks.size();
    const float places[][2] = {
        {100, 540},     // the background
        {1700, 900},    // the background beside the board
        {-300, -300},   // outside the screen: nothing at all
        {-4969, -4969}, // a parked arrow: no block lies behind it
    };
    for (const auto& place : places)
    {
        Click(place[0], place[1]);
        EXPECT_EQ(Game().markedCount, 0) << place[0];
        for (const Gemrow::Block& block : Game().blocks)
            EXPECT_EQ(Engine::GetSpriteColorAlpha(block.sprite), 255) << place[0];
    }
    EXPECT_EQ(Game().blocks.size(), before);
    EXPECT_EQ(Game().score, 0u);
}

// A clear can leave the selected index past the end of the list: play goes on as if no swap ran.
TEST_F(GemrowPlayTest, ASelectedIndexPastTheEndDoesNotStopPlay)
{
    DismissTitle();
    Settle();
    Game().selectedIndex = static_cast<int>(Game().blocks.size()) + 5;
    const uint32_t sprite = Game().blocks[0].sprite;
    ClickBlock(sprite);
    EXPECT_EQ(Game().selectedIndex, 0) << "the release was handled";
    EXPECT_EQ(Engine::GetSpriteColorAlpha(sprite), 150);
}

// Groups of 30 and more pass the signed 32-bit range, 62 and more any 64-bit one.
TEST_F(GemrowPlayTest, LargeGroupsScoreExactly)
{
    struct Case
    {
        int size;
        const char* points;
    };
    const Case cases[] = {{30, "2147483648"}, {70, "2361183241434822606848"}};
    DismissTitle();
    Settle();
    for (const Case& c : cases)
    {
        Settle();
        ASSERT_GE(Game().blocks.size(), static_cast<size_t>(c.size));
        const Gemrow::Points before = Game().score;
        for (int i = 0; i < c.size; ++i) Game().blocks[static_cast<size_t>(i)].marked = true;
        Game().markedCount = c.size;
        ClickBlock(Game().blocks[0].sprite);
        EXPECT_EQ(TextOf(Game().pointsLabel), std::string("+") + c.points) << c.size;
        EXPECT_EQ(Gemrow::PointsToDecimal(Game().score - before), c.points) << c.size;
    }
    EXPECT_EQ(TextOf(Game().scoreText), "Score: 2361183241436970090496");
}

// Each media file missing in turn: the engine reports it and the game still reaches play.
class GemrowMissingMediaTest : public GemrowPlayTest, public ::testing::WithParamInterface<const char*>
{
protected:
    std::vector<std::string> MissingFiles() const override { return {GetParam()}; }
};

TEST_P(GemrowMissingMediaTest, TheGameStillReachesPlay)
{
    DismissTitle();
    Settle();
    // A clear, which also loads the burst's star: mark three blocks and release on one.
    for (size_t i = 0; i < 3; ++i) Game().blocks[i].marked = true;
    Game().markedCount = 3;
    ClickBlock(Game().blocks[0].sprite);
    EXPECT_EQ(Game().score, 16u);
    EXPECT_NE(Orv::Headless::GetDebugOutput().find(GetParam()), std::string::npos) << "the loss is reported";
}

// On a desktop smaller than the game's 1920 x 1080 the window is shrunk to fit; the picture must
// follow it, or the score line and the board's top row sit above the window's edge.
class GemrowSmallDesktopTest : public GemrowPlayTest
{
protected:
    void (*Machine() const)() override
    {
        return []
        {
            Orv::Headless::SetPrimaryDisplaySize(1366, 768);
            Orv::Headless::SetVirtualScreen(0, 0, 1366, 768);
            Orv::Platform::CreateMainWindow(0, 0, 1024, 768, false);
        };
    }
};

TEST_F(GemrowSmallDesktopTest, ThePictureFollowsTheShrunkWindow)
{
    int width = 0, height = 0;
    Orv::Platform::GetMainWindowClientSize(width, height);
    EXPECT_LT(width, 1920);
    EXPECT_EQ(Engine::GetDeviceWidth(), width);
    EXPECT_EQ(Engine::GetDeviceHeight(), height);
    // The whole virtual screen, score line included, lies inside the window.
    EXPECT_EQ(Engine::GetScreenBoundsTop(), 0.0f);
    EXPECT_EQ(Engine::GetScreenBoundsRight(), 1920.0f);
}

INSTANTIATE_TEST_SUITE_P(EachFile, GemrowMissingMediaTest,
                         ::testing::Values("flurb-mobile.png", "title-screen.jpg", "gemrow-font.png", "block-red.png",
                                           "block-blue.png", "block-green.png", "block-yellow.png",
                                           "retro-game-background.jpg", "swap-icon.png", "star-particle.png",
                                           "select-blocks-sound.wav", "remove-blocks-sound.wav",
                                           "block-collide-sound.wav", "swap-sound.wav", "gemrow-music-2.ogg"),
                         [](const ::testing::TestParamInfo<const char*>& param)
                         {
                             std::string name = param.param;
                             for (char& c : name)
                                 if (c == '-' || c == '.') c = '_';
                             return name;
                         });

} // namespace
