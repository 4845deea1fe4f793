// Tweens on the NullRenderer: curves, instances on sprites, texts, characters and custom values,
// the running list's order and removal, deleted targets, chains forwards and backwards, and the
// family's messages.
#include "common/source/tweens/tween.h"
#include "text_fixture.h"

#include <climits>
#include <cmath>
#include <functional>

using Orv::Engine;

namespace
{

// Adds a sprite maker and a message catcher to the text fixture, so the tween tests can drive
// sprites, texts and characters on the same recording renderer.
class TweenTest : public TextFixture
{
protected:
    // Every sprite here starts 10 x 10. The tests that tween the size still give explicit begin
    // values, so only the known start matters, not the image.
    uint32_t MakeSprite()
    {
        uint32_t id = Engine::CreateSprite(0);
        Engine::SetSpriteSize(id, 10, 10);
        return id;
    }

    // The message one call reports, or "" when it reports nothing.
    std::string MessageOf(const std::function<void()>& call)
    {
        // Drains whatever earlier calls reported, so the lines taken after the call belong to it
        // alone.
        TakeReportedLines();
        call();
        std::vector<std::string> lines = TakeReportedLines();
        // Only the first reported line is compared. Any further lines from the same call are
        // dropped.
        return lines.empty() ? std::string() : lines.front();
    }
};

// Checks the ends of modes 0 to 8 both on the curve and through TweenValue for integers. Integer
// properties such as colours must land exactly on their end values, with no rounding left over.
TEST(TweenCurveTest, EveryModeStartsAtZeroAndEndsAtOne)
{
    // Nine modes, 0 through 8. Other tests use 9 and -1 as values outside the set.
    for (int mode = 0; mode <= 8; mode++)
    {
        SCOPED_TRACE(mode);
        EXPECT_EQ(Orv::TweenCurve(mode, 0.0f), 0.0f);
        EXPECT_EQ(Orv::TweenCurve(mode, 1.0f), 1.0f);
        // Integer properties land exactly on their ends.
        EXPECT_EQ(Orv::TweenValue(int32_t{255}, int32_t{0}, mode, 1.0f), 0);
        EXPECT_EQ(Orv::TweenValue(int32_t{-40}, int32_t{70}, mode, 0.0f), -40);
    }
}

TEST(TweenCurveTest, MidpointsOfTheCurves)
{
    struct Case
    {
        int mode;
        float t;
        float expected;
    } cases[] = {
        {0, 0.25f, 0.25f},   {1, 0.5f, 0.5f},  {2, 0.25f, 0.03125f}, {2, 0.75f, 0.96875f}, {3, 0.5f, 0.25f},
        {4, 0.5f, 0.03125f}, {5, 0.5f, 0.75f}, {6, 0.5f, 0.96875f},  {7, 0.5f, 0.875f},    {8, 0.5f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        // A tolerance of 1e-5 allows for float rounding in the powers.
        EXPECT_NEAR(Orv::TweenCurve(c.mode, c.t), c.expected, 1e-5f);
    }
    // The overshoot passes its end on the way.
    EXPECT_GT(Orv::TweenCurve(8, 0.3f), 1.0f);
}

// Halves round to even. 0.5 rounds to 0, 1.5 rounds to 2 and 2.5 rounds to 2. Rounding half up
// would give 1 and 3 for the first and last cases.
TEST(TweenCurveTest, IntegersRoundHalvesToEvenAndStayInRange)
{
    EXPECT_EQ(Orv::TweenValue(int32_t{0}, int32_t{1}, 0, 0.5f), 0);
    EXPECT_EQ(Orv::TweenValue(int32_t{0}, int32_t{3}, 0, 0.5f), 2);
    EXPECT_EQ(Orv::TweenValue(int32_t{0}, int32_t{5}, 0, 0.5f), 2);
    // The overshoot beyond the whole integer range is held at its edge.
    EXPECT_EQ(Orv::TweenValue(int32_t{INT_MIN}, int32_t{INT_MAX}, 8, 0.3f), INT_MAX);
    // Going from INT_MAX to INT_MIN, the overshoot at 0.3 runs below INT_MIN and is held there,
    // mirroring the line above.
    EXPECT_EQ(Orv::TweenValue(int32_t{INT_MAX}, int32_t{INT_MIN}, 8, 0.3f), INT_MIN);
}

// A four-second ease-in-quad fade stepped at 60 per second. The expected alpha at each step is 255
// - 255 t squared, with t being the elapsed time over 4.
TEST_F(TweenTest, TheSplashFadeReachesZeroInItsLastStepAndLeavesTheList)
{
    uint32_t sprite = MakeSprite();
    uint32_t tween = Engine::CreateTweenSprite(4);
    Engine::SetTweenSpriteAlpha(tween, 255, 0, Engine::TweenEaseInQuad());
    Engine::PlayTweenSprite(tween, sprite, 0);
    const float step = 1.0f / 60.0f;
    float elapsed = 0;
    int steps = 0, previous = 256, firstZero = 0;
    // The cap of 300 steps makes a tween that never finishes fail the test instead of hanging it.
    while (Engine::GetTweenSpritePlaying(tween, sprite) && steps < 300)
    {
        Engine::UpdateAllTweens(step);
        steps++;
        // The elapsed time is held at 4, the duration, just as the tween holds its own time at the
        // end.
        elapsed = std::min(elapsed + step, 4.0f);
        int alpha = Engine::GetSpriteColorAlpha(sprite);
        float t = elapsed / 4;
        // A tolerance of one allows for the alpha being rounded to an integer at each step.
        EXPECT_NEAR(alpha, 255 - 255 * t * t, 1.0) << "step " << steps;
        EXPECT_LE(alpha, previous);
        if (alpha == 0 && firstZero == 0) firstZero = steps;
        previous = alpha;
    }
    // Sixty steps of 1/60 add up to a hair under a second in floats, so the last step may be the
    // 241st; the rounded alpha reaches 0 at most one step before the instance ends.
    EXPECT_GE(firstZero, steps - 1);
    // 4 seconds x 60 steps gives 240, give or take the one step that float summation may add.
    EXPECT_NEAR(steps, 240, 1);
    EXPECT_EQ(Engine::GetSpriteColorAlpha(sprite), 0);
    EXPECT_EQ(Orv::FindSprite(sprite)->GetAlpha(), 0.0f);
    // Nothing runs on it any more: the game may set the alpha itself.
    Engine::SetSpriteColorAlpha(sprite, 90);
    Engine::UpdateAllTweens(step);
    EXPECT_EQ(Engine::GetSpriteColorAlpha(sprite), 90);
}

// Traces the leftover time of a delay. Delay 0.5, steps of 0.3. The first step leaves 0.2 still to
// wait. The second step ends the delay at 0.6, and 0.1 carries into the one-second tween: 0.1 x 10
// = 1.
TEST_F(TweenTest, TheStepThatEndsADelayCarriesItsRestIntoTheTween)
{
    uint32_t tween = Engine::CreateTweenCustom(1);
    Engine::SetTweenCustomFloat1(tween, 0, 10, Engine::TweenLinear());
    Engine::PlayTweenCustom(tween, 0.5f);
    Engine::UpdateAllTweens(0.3f);
    EXPECT_EQ(Engine::GetTweenCustomFloat1(tween), 0.0f); // still waiting, nothing applied
    Engine::UpdateAllTweens(0.3f);
    EXPECT_NEAR(Engine::GetTweenCustomFloat1(tween), 1.0f, 1e-4f);
    // A custom tween keeps its final values once its instance is gone.
    Engine::UpdateAllTweens(5);
    EXPECT_EQ(Engine::GetTweenCustomPlaying(tween), 0);
    EXPECT_EQ(Engine::GetTweenCustomFloat1(tween), 10.0f);
}

// Each property uses a different mode, from 0 to 8 but skipping 3, so every curve's end is
// checked. Two half steps add up to exactly the one-second duration.
TEST_F(TweenTest, AllPropertiesOfASpriteTweenReachTheirEnds)
{
    uint32_t sprite = MakeSprite();
    uint32_t tween = Engine::CreateTweenSprite(1);
    Engine::SetTweenSpriteX(tween, 0, 50, 1);
    Engine::SetTweenSpriteY(tween, 0, 60, 2);
    Engine::SetTweenSpriteAngle(tween, 0, 90, 4);
    Engine::SetTweenSpriteSizeX(tween, 10, 30, 5);
    Engine::SetTweenSpriteSizeY(tween, 10, 40, 6);
    Engine::SetTweenSpriteRed(tween, 255, 10, 7);
    Engine::SetTweenSpriteGreen(tween, 0, 20, 8);
    Engine::SetTweenSpriteBlue(tween, 0, 30, 0);
    Engine::PlayTweenSprite(tween, sprite, 0);
    Engine::UpdateAllTweens(0.5f);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(tween, sprite), 0);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(sprite), 50);
    EXPECT_FLOAT_EQ(Engine::GetSpriteY(sprite), 60);
    EXPECT_NEAR(Engine::GetSpriteAngle(sprite), 90, 1e-3);
    EXPECT_FLOAT_EQ(Engine::GetSpriteWidth(sprite), 30);
    EXPECT_FLOAT_EQ(Engine::GetSpriteHeight(sprite), 40);
    EXPECT_EQ(Engine::GetSpriteColorRed(sprite), 10);
    EXPECT_EQ(Engine::GetSpriteColorGreen(sprite), 20);
    EXPECT_EQ(Engine::GetSpriteColorBlue(sprite), 30);

    // By offset moves the offset point along one axis and keeps the other.
    uint32_t byOffset = Engine::CreateTweenSprite(1);
    // Only the X by offset is driven. The Y by offset is read before the update and must be the
    // same after it.
    Engine::SetTweenSpriteXByOffset(byOffset, 100, 200, 0);
    Engine::PlayTweenSprite(byOffset, sprite, 0);
    float y = Engine::GetSpriteYByOffset(sprite);
    Engine::UpdateAllTweens(1);
    EXPECT_FLOAT_EQ(Engine::GetSpriteXByOffset(sprite), 200);
    EXPECT_FLOAT_EQ(Engine::GetSpriteYByOffset(sprite), y);
}

// Mode 9 lies outside 0 to 8, so X is left undriven. The 7 set after Play survives, while linear Y
// reaches 50 at half time. Alpha keeps its 255 because no alpha tween was set.
TEST_F(TweenTest, UndrivenPropertiesAreNotWritten)
{
    uint32_t sprite = MakeSprite();
    uint32_t tween = Engine::CreateTweenSprite(1);
    Engine::SetTweenSpriteX(tween, 0, 100, 9); // not a mode
    Engine::SetTweenSpriteY(tween, 0, 100, 0);
    Engine::PlayTweenSprite(tween, sprite, 0);
    Engine::SetSpriteX(sprite, 7);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(sprite), 7);
    EXPECT_FLOAT_EQ(Engine::GetSpriteY(sprite), 50);
    EXPECT_EQ(Engine::GetSpriteColorAlpha(sprite), 255);
}

// Both instances drive X. After 0.5 s the slow one (2 s long) stands at 25 and the fast one (1 s
// long) at 550. The sprite shows 25, so the instance played first writes after the newer one.
TEST_F(TweenTest, TwoInstancesOnOneSpriteTheOlderWritesLast)
{
    uint32_t sprite = MakeSprite();
    uint32_t slow = Engine::CreateTweenSprite(2), fast = Engine::CreateTweenSprite(1);
    Engine::SetTweenSpriteX(slow, 0, 100, 0);
    Engine::SetTweenSpriteX(fast, 500, 600, 0);
    Engine::PlayTweenSprite(slow, sprite, 0);
    Engine::PlayTweenSprite(fast, sprite, 0);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(sprite), 25); // the older one stands

    // The same tween twice: playing until both have finished.
    uint32_t fade = Engine::CreateTweenSprite(1);
    Engine::SetTweenSpriteAlpha(fade, 255, 0, 0);
    Engine::PlayTweenSprite(fade, sprite, 0);
    Engine::UpdateAllTweens(0.5f);
    Engine::PlayTweenSprite(fade, sprite, 0);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(fade, sprite), 1);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(fade, sprite), 0);
}

TEST_F(TweenTest, PauseResumeStopAndUpdateOneInstance)
{
    uint32_t sprite = MakeSprite();
    uint32_t tween = Engine::CreateTweenSprite(1);
    Engine::SetTweenSpriteX(tween, 0, 100, 0);
    Engine::PlayTweenSprite(tween, sprite, 0);
    // Pausing straight after Play means the next UpdateAllTweens moves nothing. Resume then
    // continues from time 0, and half a second gives 50.
    Engine::PauseTweenSprite(tween, sprite);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(sprite), 0);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(tween, sprite), 1); // paused still counts
    Engine::ResumeTweenSprite(tween, sprite);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(sprite), 50);

    // Update alone advances it; reaching the end removes every matching instance.
    Engine::PlayTweenSprite(tween, sprite, 0);
    // UpdateTweenSprite advances the instance by its own time step, outside UpdateAllTweens. Two
    // steps of 0.25 give 50 here.
    Engine::UpdateTweenSprite(tween, sprite, 0.25f);
    Engine::UpdateTweenSprite(tween, sprite, 0.25f);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(sprite), 50);
    // A step of 1 reaches the end: X lands on 100 and the pair no longer counts as playing.
    Engine::UpdateTweenSprite(tween, sprite, 1);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(sprite), 100);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(tween, sprite), 0);

    Engine::PlayTweenSprite(tween, sprite, 0);
    Engine::PlayTweenSprite(tween, sprite, 0);
    // One Stop ends both instances made by the two Plays above. Afterwards an update leaves the
    // game's 3 alone.
    Engine::StopTweenSprite(tween, sprite);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(tween, sprite), 0);
    Engine::SetSpriteX(sprite, 3);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(sprite), 3);
}

// The sprite is deleted while both a direct instance and a chain entry target it. The chain is 2 s
// long (two 1 s entries without delay), so after 2.5 s it has ended and the other sprite's entries
// have reached 100.
TEST_F(TweenTest, DeletingASpriteWhileItsTweenPlaysRemovesTheInstance)
{
    uint32_t sprite = MakeSprite(), other = MakeSprite();
    uint32_t tween = Engine::CreateTweenSprite(1);
    Engine::SetTweenSpriteX(tween, 0, 100, 0);
    Engine::PlayTweenSprite(tween, sprite, 0);
    Engine::PlayTweenSprite(tween, other, 0);
    uint32_t chain = Engine::CreateTweenChain();
    Engine::AddTweenChainSprite(chain, tween, sprite, 0);
    Engine::AddTweenChainSprite(chain, tween, other, 0);
    Engine::PlayTweenChain(chain);
    Engine::UpdateAllTweens(0.25f);
    Engine::DeleteSprite(sprite);
    // Under the address sanitizer a write to the freed sprite would stop here.
    Engine::UpdateAllTweens(0.25f);
    Engine::UpdateAllTweens(2);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(tween, sprite), 0);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(other), 100);
    EXPECT_EQ(Engine::GetTweenChainPlaying(chain), 0);
    // Deleting every sprite must also end the remaining instances, so the following update writes
    // to none of them.
    Engine::DeleteAllSprites();
    Engine::UpdateAllTweens(1);
}

// Chain end time is the sum of each entry's delay plus duration: a is 0.5 + 1 and b is 0 + 2,
// giving 3.5. Changing b's duration to 4 gives 5.5, and deleting a drops its entry, leaving 4.
TEST_F(TweenTest, DeletingATweenRemovesItsInstancesAndChainEntries)
{
    uint32_t sprite = MakeSprite();
    uint32_t a = Engine::CreateTweenSprite(1), b = Engine::CreateTweenSprite(2);
    Engine::SetTweenSpriteX(a, 0, 10, 0);
    Engine::SetTweenSpriteY(b, 0, 10, 0);
    uint32_t chain = Engine::CreateTweenChain();
    Engine::AddTweenChainSprite(chain, a, sprite, 0.5f);
    Engine::AddTweenChainSprite(chain, b, sprite, 0);
    EXPECT_FLOAT_EQ(Engine::GetTweenChainEndTime(chain), 3.5f);
    Engine::SetTweenDuration(b, 4);
    EXPECT_FLOAT_EQ(Engine::GetTweenChainEndTime(chain), 5.5f);
    Engine::PlayTweenSprite(a, sprite, 0);
    // Deleting a also removes its playing instance, which is why X stays 0 after the update.
    Engine::DeleteTween(a);
    EXPECT_FLOAT_EQ(Engine::GetTweenChainEndTime(chain), 4);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(a, sprite), 0);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(Engine::GetSpriteX(sprite), 0);
    // Adding the deleted tween again is refused.
    EXPECT_EQ(MessageOf([&] { Engine::AddTweenChainSprite(chain, a, sprite, 0); }),
              "Failed to add sprite tween " + std::to_string(a) + " to chain, tween ID does not exist");
}

// Every property is linear, so at half time each one is halfway: X 50, Y 30, size 15, spacing 2
// and alpha 127.5.
TEST_F(TweenTest, ATextTweenMovesResizesAndFadesTheTextThroughItsSetters)
{
    uint32_t text = MakeText("AB"); // 10 units a character at size 10
    uint32_t tween = Engine::CreateTweenText(1);
    Engine::SetTweenTextX(tween, 0, 100, Engine::TweenLinear());
    Engine::SetTweenTextY(tween, 20, 40, Engine::TweenLinear());
    Engine::SetTweenTextSize(tween, 10, 20, Engine::TweenLinear());
    Engine::SetTweenTextSpacing(tween, 0, 4, Engine::TweenLinear());
    Engine::SetTweenTextAlpha(tween, 255, 0, Engine::TweenLinear());
    Engine::PlayTweenText(tween, text, 0);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_EQ(Engine::GetTweenTextPlaying(tween, text), 1);
    EXPECT_FLOAT_EQ(Engine::GetTextX(text), 50);
    EXPECT_FLOAT_EQ(Engine::GetTextY(text), 30);
    // Size and spacing lay the text out again: two characters of 15 and one spacing of 2.
    EXPECT_FLOAT_EQ(Engine::GetTextTotalWidth(text), 32);
    // The text X of 50, plus character 0's width of 15, plus a spacing of 2, gives 67.
    EXPECT_FLOAT_EQ(Left(text, 1), 67);
    EXPECT_FLOAT_EQ(Top(text, 1), 30);
    EXPECT_EQ(Engine::GetTextColorAlpha(text), 128); // 127.5 rounds to even
    EXPECT_EQ(Engine::GetTextCharColorAlpha(text, 1), 128);

    Engine::UpdateAllTweens(0.5f);
    EXPECT_EQ(Engine::GetTweenTextPlaying(tween, text), 0);
    EXPECT_FLOAT_EQ(Engine::GetTextX(text), 100);
    EXPECT_FLOAT_EQ(Engine::GetTextY(text), 40);
    EXPECT_FLOAT_EQ(Engine::GetTextSize(text), 20);
    // At the end each character is 20 wide with a spacing of 4: 20 + 4 + 20 = 44.
    EXPECT_FLOAT_EQ(Engine::GetTextTotalWidth(text), 44);
    EXPECT_FLOAT_EQ(Left(text, 0), 100);
    EXPECT_EQ(Engine::GetTextColorAlpha(text), 0);
    // Finished: the game moves the text itself.
    Engine::SetTextX(text, 7);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(Engine::GetTextX(text), 7);
}

// Six properties use valid modes and a step of 2 runs past the one-second end, so each shows its
// end value. X uses mode -1 and size uses mode 9, so both are left alone at 3 and 10.
TEST_F(TweenTest, EveryTextPropertyReachesItsEndAndUndrivenOnesStay)
{
    uint32_t text = MakeText("AB");
    Engine::SetTextPosition(text, 3, 4);
    uint32_t tween = Engine::CreateTweenText(1);
    Engine::SetTweenTextAngle(tween, 0, 90, 4);
    Engine::SetTweenTextLineSpacing(tween, 0, 6, 5);
    Engine::SetTweenTextRed(tween, 255, 10, 7);
    Engine::SetTweenTextGreen(tween, 0, 20, 8);
    Engine::SetTweenTextBlue(tween, 0, 30, 1);
    Engine::SetTweenTextAlpha(tween, 0, 40, 2);
    Engine::SetTweenTextX(tween, 0, 500, -1);
    Engine::SetTweenTextSize(tween, 0, 500, 9);
    Engine::PlayTweenText(tween, text, 0);
    Engine::UpdateAllTweens(2);
    EXPECT_NEAR(Engine::GetTextAngle(text), 90, 1e-3);
    EXPECT_FLOAT_EQ(Engine::GetTextLineSpacing(text), 6);
    EXPECT_EQ(Engine::GetTextColorRed(text), 10);
    EXPECT_EQ(Engine::GetTextColorGreen(text), 20);
    EXPECT_EQ(Engine::GetTextColorBlue(text), 30);
    EXPECT_EQ(Engine::GetTextColorAlpha(text), 40);
    EXPECT_FLOAT_EQ(Engine::GetTextX(text), 3);
    EXPECT_FLOAT_EQ(Engine::GetTextY(text), 4);
    EXPECT_FLOAT_EQ(Engine::GetTextSize(text), 10);
}

// The character's X and Y are read relative to the text: 0 to 30 gives 15 at half time, while the
// text stands at (100, 50). Character 2 keeps its laid-out 20, because each character is 10 wide.
TEST_F(TweenTest, ACharTweenDrivesOneCharacterRelativeToItsText)
{
    uint32_t text = MakeText("ABC");
    Engine::SetTextPosition(text, 100, 50);
    uint32_t tween = Engine::CreateTweenChar(1);
    Engine::SetTweenCharX(tween, 0, 30, 0);
    Engine::SetTweenCharY(tween, 0, -20, 0);
    Engine::SetTweenCharAngle(tween, 0, 45, 0);
    Engine::SetTweenCharRed(tween, 255, 10, 0);
    Engine::SetTweenCharGreen(tween, 255, 20, 0);
    Engine::SetTweenCharBlue(tween, 255, 30, 0);
    Engine::SetTweenCharAlpha(tween, 255, 0, 0);
    Engine::PlayTweenChar(tween, text, 1, 0);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_EQ(Engine::GetTweenCharPlaying(tween, text, 1), 1);
    EXPECT_EQ(Engine::GetTweenCharPlaying(tween, text, 2), 0); // the index is part of the pair
    EXPECT_FLOAT_EQ(Engine::GetTextCharX(text, 1), 15);
    EXPECT_FLOAT_EQ(Engine::GetTextCharY(text, 1), -10);
    EXPECT_EQ(Engine::GetTextCharColorAlpha(text, 1), 128);
    // The other characters and the text itself are left alone.
    EXPECT_FLOAT_EQ(Engine::GetTextCharX(text, 0), 0);
    EXPECT_FLOAT_EQ(Engine::GetTextCharX(text, 2), 20);
    EXPECT_EQ(Engine::GetTextCharColorAlpha(text, 2), 255);
    EXPECT_EQ(Engine::GetTextColorAlpha(text), 255);

    Engine::PauseTweenChar(tween, text, 1);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(Engine::GetTextCharX(text, 1), 15);
    Engine::ResumeTweenChar(tween, text, 1);
    // The last half second, taken through the per-instance update, ends the instance. The corner
    // lands at 100 + 30 = 130 and 50 - 20 = 30.
    Engine::UpdateTweenChar(tween, text, 1, 0.5f);
    EXPECT_EQ(Engine::GetTweenCharPlaying(tween, text, 1), 0);
    EXPECT_FLOAT_EQ(Left(text, 1), 130);
    EXPECT_FLOAT_EQ(Top(text, 1), 30);
    EXPECT_NEAR(Engine::GetTextCharAngle(text, 1), 45, 1e-3);
    EXPECT_EQ(Engine::GetTextCharColorRed(text, 1), 10);
    EXPECT_EQ(Engine::GetTextCharColorGreen(text, 1), 20);
    EXPECT_EQ(Engine::GetTextCharColorBlue(text, 1), 30);
    EXPECT_EQ(Engine::GetTextCharColorAlpha(text, 1), 0);

    // A character the text does not have is skipped without a word until the tween ends.
    uint32_t other = Engine::CreateTweenChar(1);
    Engine::SetTweenCharX(other, 0, 70, 0);
    // "ABC" has no index 7. The instance is kept and counts as playing until its second runs out,
    // yet it writes nothing and reports nothing.
    Engine::PlayTweenChar(other, text, 7, 0);
    Engine::PlayTweenChar(other, text, 0, 0);
    // The instance on character 0 is stopped before any update, so character 0 keeps 0 while
    // character 1 keeps the 30 from the earlier tween.
    Engine::StopTweenChar(other, text, 0);
    TakeReportedLines();
    Engine::UpdateAllTweens(0.5f);
    EXPECT_EQ(Engine::GetTweenCharPlaying(other, text, 7), 1);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_EQ(Engine::GetTweenCharPlaying(other, text, 7), 0);
    EXPECT_TRUE(TakeReportedLines().empty());
    EXPECT_FLOAT_EQ(Engine::GetTextCharX(text, 0), 0);
    EXPECT_FLOAT_EQ(Engine::GetTextCharX(text, 1), 30);
}

// The text entry runs from 0 to 1. The char entry waits 0.5 and then runs from 1.5 to 2.5, so the
// end time is 2.5.
TEST_F(TweenTest, AChainPlaysATextEntryAndACharEntryBothWays)
{
    uint32_t text = MakeText("AB");
    uint32_t move = Engine::CreateTweenText(1), fade = Engine::CreateTweenChar(1);
    Engine::SetTweenTextX(move, 0, 100, 0);
    Engine::SetTweenCharAlpha(fade, 255, 0, 0);
    uint32_t chain = Engine::CreateTweenChain();
    Engine::AddTweenChainText(chain, move, text, 0);
    Engine::AddTweenChainChar(chain, fade, text, 0, 0.5f);
    EXPECT_FLOAT_EQ(Engine::GetTweenChainEndTime(chain), 2.5f);
    Engine::PlayTweenChain(chain);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(Engine::GetTextX(text), 50);
    EXPECT_EQ(Engine::GetTweenTextPlaying(move, text), 1);
    Engine::UpdateAllTweens(1.25f); // the text entry shows its end, the char entry is 0.25 in
    EXPECT_FLOAT_EQ(Engine::GetTextX(text), 100);
    // At chain time 1.75 the char entry is 0.25 in: 255 - 63.75 gives 191.25, which rounds to 191.
    EXPECT_EQ(Engine::GetTextCharColorAlpha(text, 0), 191);
    EXPECT_EQ(Engine::GetTextCharColorAlpha(text, 1), 255);
    EXPECT_EQ(Engine::GetTweenTextPlaying(move, text), 0);
    EXPECT_EQ(Engine::GetTweenCharPlaying(fade, text, 0), 1);
    // Stepping back by 1.5 puts the chain at 0.25. That is inside the text entry (X 25), before
    // the char entry, which shows its begin alpha of 255.
    Engine::UpdateTweenChain(chain, -1.5f); // back into the text entry: the char shows its beginning
    EXPECT_EQ(Engine::GetTextCharColorAlpha(text, 0), 255);
    EXPECT_FLOAT_EQ(Engine::GetTextX(text), 25);
    EXPECT_EQ(Engine::GetTweenTextPlaying(move, text), 1);
}

// The move instance plays on both texts. The chain's first entry targets the text that is deleted,
// and its second fades character 1 of the kept text.
TEST_F(TweenTest, DeletingATextWhileItsTweensPlayRemovesThemAndSkipsItsChainEntries)
{
    uint32_t gone = MakeText("AB"), kept = MakeText("AB");
    uint32_t move = Engine::CreateTweenText(1), fade = Engine::CreateTweenChar(1);
    Engine::SetTweenTextX(move, 0, 100, 0);
    Engine::SetTweenCharAlpha(fade, 255, 0, 0);
    Engine::PlayTweenText(move, gone, 0);
    Engine::PlayTweenChar(fade, gone, 1, 0);
    Engine::PlayTweenText(move, kept, 0);
    uint32_t chain = Engine::CreateTweenChain();
    Engine::AddTweenChainText(chain, move, gone, 0);
    Engine::AddTweenChainChar(chain, fade, kept, 1, 0);
    Engine::PlayTweenChain(chain);
    Engine::UpdateAllTweens(0.25f);
    Engine::DeleteText(gone);
    // A new text may take the deleted one's id, and even its memory: nothing may drive it.
    uint32_t fresh = MakeText("AB");
    // Under the address sanitizer a write to the freed text would stop here.
    Engine::UpdateAllTweens(1.25f);
    EXPECT_FLOAT_EQ(Engine::GetTextX(fresh), 0);
    EXPECT_EQ(Engine::GetTextCharColorAlpha(fresh, 1), 255);
    EXPECT_EQ(Engine::GetTweenTextPlaying(move, fresh), 0);
    EXPECT_FLOAT_EQ(Engine::GetTextX(kept), 100);
    // At chain time 1.5 the first entry, whose target is gone, is over, and the fade is 0.5 into
    // its second: 127.5 rounds to 128.
    EXPECT_EQ(Engine::GetTextCharColorAlpha(kept, 1), 128); // the chain went on to the next entry
    Engine::UpdateAllTweens(2);
    EXPECT_EQ(Engine::GetTextCharColorAlpha(kept, 1), 0);
    EXPECT_EQ(Engine::GetTweenChainPlaying(chain), 0);

    // DeleteAllText tells the tweens too.
    Engine::PlayTweenText(move, kept, 0);
    Engine::PlayTweenChar(fade, fresh, 0, 0.5f);
    Engine::DeleteAllText();
    Engine::UpdateAllTweens(0.75f);
    uint32_t last = MakeText("AB");
    Engine::UpdateAllTweens(0.75f);
    EXPECT_FLOAT_EQ(Engine::GetTextX(last), 0);
    // Left running on purpose: the engine's reset after this test must free it before the text.
    Engine::PlayTweenChar(fade, last, 0, 0);
    Engine::UpdateAllTweens(0.5f);
}

// Shares one chain across the chain tests. The first entry moves X from 0 to 100 between 0 and 1.
// A 0.5 wait follows. The second entry then moves X from 100 to 200 between 1.5 and 2.5.
class TweenChainTest : public TweenTest
{
protected:
    void SetUp() override
    {
        TweenTest::SetUp();
        sprite = MakeSprite();
        first = Engine::CreateTweenSprite(1);
        second = Engine::CreateTweenSprite(1);
        Engine::SetTweenSpriteX(first, 0, 100, 0);
        Engine::SetTweenSpriteX(second, 100, 200, 0);
        chain = Engine::CreateTweenChain();
        Engine::AddTweenChainSprite(chain, first, sprite, 0);
        Engine::AddTweenChainSprite(chain, second, sprite, 0.5f);
    }

    float X() { return Engine::GetSpriteX(sprite); }

    uint32_t sprite = 0, first = 0, second = 0, chain = 0;
};

// At 0.5 the first entry is halfway (50). At 1.25 the chain is in the wait, so X stays at the
// first entry's end of 100. At 2.0 the second entry is 0.5 in, which gives 150.
TEST_F(TweenChainTest, ForwardsThroughEntriesAndDelays)
{
    EXPECT_FLOAT_EQ(Engine::GetTweenChainEndTime(chain), 2.5f);
    Engine::PlayTweenChain(chain);
    EXPECT_EQ(Engine::GetTweenChainPlaying(chain), 1);
    Engine::UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(X(), 50);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(first, sprite), 1); // the current entry counts
    // Into the second entry's delay: the first shows its end, the second nothing yet.
    Engine::UpdateAllTweens(0.75f);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(second, sprite), 1);
    Engine::UpdateAllTweens(0.75f);
    EXPECT_FLOAT_EQ(X(), 150);
}

// Two steps take the chain to 3, past its 2.5 end. The end value of 200 is written, the chain
// stops, and the game's later 5 is left alone.
TEST_F(TweenChainTest, PastTheEndItAppliesTheEndOnceAndStops)
{
    Engine::PlayTweenChain(chain);
    Engine::UpdateAllTweens(2);
    Engine::UpdateAllTweens(1);
    EXPECT_FLOAT_EQ(X(), 200);
    EXPECT_EQ(Engine::GetTweenChainPlaying(chain), 0);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(second, sprite), 0);
    Engine::SetSpriteX(sprite, 5);
    Engine::UpdateAllTweens(1);
    EXPECT_FLOAT_EQ(X(), 5);
    // Played again it starts from 0.
    Engine::PlayTweenChain(chain);
    Engine::UpdateAllTweens(0.25f);
    EXPECT_FLOAT_EQ(X(), 25);

    // One step from the start straight past the end still shows the end.
    Engine::StopTweenChain(chain);
    Engine::PlayTweenChain(chain);
    Engine::UpdateTweenChain(chain, 10);
    EXPECT_FLOAT_EQ(X(), 200);
}

// From 2.0, stepping back by 1.25 reaches 0.75 in the first entry, giving 75. Stepping back by a
// further 1 would reach -0.25, which is held at 0 (X 0), and the chain stops.
TEST_F(TweenChainTest, RunBackwardsItShowsEachBeginningAndStopsAtZero)
{
    Engine::PlayTweenChain(chain);
    Engine::UpdateAllTweens(2);
    EXPECT_FLOAT_EQ(X(), 150);
    Engine::UpdateTweenChain(chain, -1.25f); // back into the first entry
    EXPECT_FLOAT_EQ(X(), 75);
    Engine::UpdateTweenChain(chain, -1);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_EQ(Engine::GetTweenChainPlaying(chain), 0);
}

// A time set while the chain is not playing is ignored. While it plays, 2 gives 150, 99 is held at
// 2.5 (200), and 0.5 gives 50.
TEST_F(TweenChainTest, TimeJumpsPauseStopAndClear)
{
    Engine::SetTweenChainTime(chain, 2); // not playing: nothing
    EXPECT_FLOAT_EQ(X(), 0);
    Engine::PlayTweenChain(chain);
    Engine::SetTweenChainTime(chain, 2);
    EXPECT_FLOAT_EQ(X(), 150);
    Engine::SetTweenChainTime(chain, 99); // held at the total
    EXPECT_FLOAT_EQ(X(), 200);
    Engine::SetTweenChainTime(chain, 0.5f);
    EXPECT_FLOAT_EQ(X(), 50);
    Engine::PauseTweenChain(chain);
    Engine::UpdateAllTweens(0.25f);
    EXPECT_FLOAT_EQ(X(), 50);
    // Play on a paused chain resumes it from 0.5, so the next 0.25 gives 75, not 25.
    Engine::PlayTweenChain(chain); // unpauses without restarting
    Engine::UpdateAllTweens(0.25f);
    EXPECT_FLOAT_EQ(X(), 75);
    Engine::StopTweenChain(chain);
    EXPECT_EQ(Engine::GetTweenChainPlaying(chain), 0);
    EXPECT_FLOAT_EQ(X(), 75); // targets keep their values
    // Clearing removes every entry, so the end time drops to 0 and playing the chain afterwards
    // moves nothing.
    Engine::ClearTweenChain(chain);
    EXPECT_FLOAT_EQ(Engine::GetTweenChainEndTime(chain), 0);
    Engine::PlayTweenChain(chain);
    Engine::UpdateAllTweens(1); // no entries: nothing
    EXPECT_FLOAT_EQ(X(), 75);
    Engine::DeleteTweenChain(chain);
    Engine::UpdateTweenChain(chain, 1); // gone: silently nothing
    EXPECT_EQ(Engine::GetTweenChainPlaying(chain), 0);
}

// The custom entry, 2 s long, is appended after the 2.5 s of the shared chain. At 3.5 it is 1 s
// in, and linear 0 to 8 gives 4.
TEST_F(TweenChainTest, CustomEntriesNeedNoTarget)
{
    uint32_t custom = Engine::CreateTweenCustom(2);
    Engine::SetTweenCustomInteger2(custom, 0, 8, 0);
    Engine::AddTweenChainCustom(chain, custom, 0);
    Engine::PlayTweenChain(chain);
    Engine::UpdateAllTweens(3.5f);
    EXPECT_EQ(Engine::GetTweenCustomInteger2(custom), 4);
}

TEST_F(TweenTest, BadInputGetsTheFamilysMessagesAndChangesNothing)
{
    uint32_t sprite = MakeSprite();
    uint32_t spriteTween = Engine::CreateTweenSprite(1);
    uint32_t textTween = Engine::CreateTweenText(1);
    uint32_t charTween = Engine::CreateTweenChar(1);
    uint32_t chain = Engine::CreateTweenChain();
    uint32_t text = MakeText("AB");
    std::string s = std::to_string(spriteTween), t = std::to_string(textTween), c = std::to_string(charTween);
    const float nan = std::nanf("");
    // Each case pairs a bad call with the first line it must report. The same valid tweens,
    // sprite, text and chain are reused in every case.
    struct Case
    {
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {[] { Engine::CreateTweenSprite(0); }, "Failed to create sprite tween 100004, duration must be greater than 0"},
        {[&] { Engine::CreateTweenCustom(nan); },
         "Failed to create custom tween 100004, duration must be greater than 0"},
        {[] { Engine::CreateTweenChar(0u, 1.0f); }, "Failed to create text char tween 0, ID must be greater than 0"},
        {[&] { Engine::CreateTweenText(spriteTween, 1); }, "Failed to create text tween " + s + " - ID already exists"},
        {[] { Engine::CreateTweenCamera(5u, -1.0f); },
         "Failed to create camera tween 5, duration must be greater than 0"},
        {[] { Engine::SetTweenSpriteAlpha(77, 0, 1, 0); },
         "Failed to set sprite tween Alpha for ID 77, ID does not exist"},
        {[&] { Engine::SetTweenSpriteXByOffset(textTween, 0, 1, 0); },
         "Failed to set sprite tween X by offset for ID " + t + ", tween ID is not a sprite tween"},
        {[&] { Engine::SetTweenTextLineSpacing(spriteTween, 0, 1, 0); },
         "Failed to set text tween Line Spacing for ID " + s + ", tween ID is not a text tween"},
        {[&] { Engine::SetTweenCharBlue(spriteTween, 0, 1, 0); },
         "Failed to set char tween BLue for ID " + s + ", tween ID is not a char tween"},
        {[] { Engine::SetTweenCharBlue(77, 0, 1, 0); }, "Failed to set char tween Blue for ID 77, ID does not exist"},
        {[&] { Engine::SetTweenCustomInteger3(charTween, 0, 1, 0); },
         "Failed to set custom tween integer3 for ID " + c + ", tween ID is not a custom tween"},
        {[&] { Engine::SetTweenSpriteX(spriteTween, nan, 1, 0); },
         "Failed to set sprite tween X for ID " + s + ", begin and end must be numbers"},
        {[&] { Engine::SetTweenObjectScaleZ(spriteTween, 0, 1, 0); },
         "Failed to set object tween ScaleZ for ID " + s + ", tween ID is not a object tween"},
        {[] { Engine::PlayTweenSprite(77, 1, 0); }, "Failed to play sprite tween 77, tween ID does not exist"},
        {[&] { Engine::PlayTweenSprite(textTween, sprite, 0); },
         "Failed to play sprite tween " + t + ", tween ID is not a sprite tween"},
        {[&] { Engine::PlayTweenSprite(spriteTween, 9, 0); },
         "Failed to play sprite tween " + s + " on sprite 9, sprite ID does not exist"},
        {[&] { Engine::PlayTweenSprite(spriteTween, sprite, nan); },
         "Failed to play sprite tween " + s + ", delay must be a number"},
        {[] { Engine::PlayTweenText(77, 1, 0); }, "Failed to play text tween 77, tween ID does not exist"},
        {[&] { Engine::PlayTweenText(charTween, text, 0); },
         "Failed to play text tween " + c + ", tween ID is not a text tween"},
        {[&] { Engine::PlayTweenText(textTween, 9, 0); },
         "Failed to play text tween " + t + " on text 9, text ID does not exist"},
        {[&] { Engine::PlayTweenText(textTween, text, nan); },
         "Failed to play text tween " + t + ", delay must be a number"},
        {[&] { Engine::PlayTweenChar(textTween, text, 0, 0); },
         "Failed to play char tween " + t + ", tween ID is not a char tween"},
        {[&] { Engine::PlayTweenChar(charTween, 9, 0, 0); },
         "Failed to play text char tween " + c + " on text 9, text ID does not exist"},
        {[] { Engine::SetTweenDuration(77, 1); }, "Failed to change tween duration, tween 77 does not exist"},
        {[&] { Engine::SetTweenDuration(spriteTween, 0); },
         "Failed to change tween duration, tween " + s + " duration must be greater than 0"},
        {[&] { Engine::AddTweenChainSprite(55, spriteTween, sprite, 0); },
         "Failed to add sprite tween " + s + " to chain 55, chain ID does not exist"},
        {[&] { Engine::AddTweenChainSprite(chain, textTween, sprite, 0); },
         "Failed to add sprite tween " + t + " to chain, tween ID is not a sprite tween"},
        {[&] { Engine::AddTweenChainSprite(chain, spriteTween, 9, 0); },
         "Failed to add sprite tween " + s + " to chain with sprite 9, sprite ID does not exist"},
        {[&] { Engine::AddTweenChainText(55, textTween, text, 0); },
         "Failed to add text tween " + t + " to chain 55, chain ID does not exist"},
        {[&] { Engine::AddTweenChainText(chain, spriteTween, text, 0); },
         "Failed to add text tween " + s + " to chain, tween ID is not a text tween"},
        {[&] { Engine::AddTweenChainText(chain, textTween, 9, 0); },
         "Failed to add text tween " + t + " to chain with text 9, text ID does not exist"},
        {[] { Engine::AddTweenChainChar(55, 77, 1, 0, 0); },
         "Failed to add char tween 77 to chain 55, chain ID does not exist"},
        {[&] { Engine::AddTweenChainChar(chain, 77, text, 0, 0); },
         "Failed to add char tween 77 to chain, tween ID does not exist"},
        {[&] { Engine::AddTweenChainChar(chain, charTween, 9, 0, 0); },
         "Failed to add char tween " + c + " to chain with text 9, text ID does not exist"},
        {[] { Engine::PlayTweenChain(55); }, "Failed to play tween chain 55, chain ID does not exist"},
        {[] { Engine::CreateTweenChain(0u); }, "Failed to create tween chain 0, ID must be greater than 0"},
        {[&] { Engine::UpdateAllTweens(nan); }, "Failed to update tweens, time step is not a number"},
    };
    // Each call is checked alone, because MessageOf drains the earlier lines first.
    for (const Case& test : cases)
    {
        EXPECT_EQ(MessageOf(test.call), test.message);
    }
    // Every add was refused, so the chain still has no entries and no time.
    EXPECT_EQ(Engine::GetTweenChainEndTime(chain), 0.0f);
    EXPECT_EQ(Engine::GetTweenSpritePlaying(spriteTween, sprite), 0);

    // Queries and per-instance controls never report.
    EXPECT_EQ(MessageOf(
                  [&]
                  {
                      // Asking about an instance with a tween of the wrong kind, or with ids that
                      // do not exist, gives 0 or does nothing, and every call in this block must
                      // report no line.
                      EXPECT_EQ(Engine::GetTweenSpritePlaying(textTween, sprite), 0);
                      EXPECT_EQ(Engine::GetTweenSpritePlaying(77, 88), 0);
                      Engine::PauseTweenSprite(77, 88);
                      Engine::StopTweenSprite(textTween, sprite);
                      Engine::UpdateTweenSprite(spriteTween, 88, 1);
                      Engine::DeleteTween(77);
                      Engine::StopTweenChain(55);
                      EXPECT_EQ(Engine::GetTweenTextPlaying(spriteTween, text), 0);
                      EXPECT_EQ(Engine::GetTweenCharPlaying(textTween, text, 0), 0);
                      EXPECT_EQ(Engine::GetTweenCharPlaying(charTween, 88, 0), 0);
                      Engine::PauseTweenText(textTween, 88);
                      Engine::UpdateTweenChar(charTween, text, 0, 1);
                      Engine::StopTweenChar(77, text, 0);
                  }),
              "");
}

// Tweens of every kind share one table of ids. Id 7 taken by a sprite tween refuses a custom tween
// with the same id, and PlayTweenCustom on it starts nothing. Only after DeleteTween can id 7
// become a custom tween that plays.
TEST_F(TweenTest, ChosenIdsAndTheSharedTable)
{
    Engine::CreateTweenSprite(7, 1);
    EXPECT_EQ(MessageOf([] { Engine::CreateTweenCustom(7u, 1.0f); }),
              "Failed to create custom tween 7 - ID already exists");
    Engine::PlayTweenCustom(7, 0);
    EXPECT_EQ(Engine::GetTweenCustomPlaying(7), 0);
    Engine::DeleteTween(7);
    Engine::CreateTweenCustom(7, 1);
    Engine::PlayTweenCustom(7, 0);
    EXPECT_EQ(Engine::GetTweenCustomPlaying(7), 1);
}

} // namespace
