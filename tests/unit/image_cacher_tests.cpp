// OrvThread and the image cache thread. These run real threads; they wait on events, never on
// time, and pass under ThreadSanitizer.
#include "common/source/base/orv_thread.h"
#include "common/source/images/image_cacher.h"
#include "image_fixture.h"

#include <atomic>
#include <limits>

using namespace Orv;
using Orv::Engine;

namespace
{

// Counts its wake-ups until asked to stop; each round sleeps on the wake event.
class CountingThread : public OrvThread
{
public:
    ~CountingThread() override { Join(); }

    std::atomic<int> rounds{0};
    std::atomic<bool> sleptFully{false};
    uint32_t sleepMs = 60000;

protected:
    void Run() override
    {
        while (!IsStopRequested())
        {
            if (!SleepSafe(sleepMs)) sleptFully = true;
            rounds++;
        }
    }
};

// Returns at once; used to see a thread end by itself and start again.
class OneShot : public OrvThread
{
public:
    ~OneShot() override { Join(); }
    std::atomic<int> runs{0};

protected:
    void Run() override { runs++; }
};

} // namespace

TEST(OrvThread, StopWakesAnInterruptibleSleepAndTheDestructorJoins)
{
    auto thread = std::make_unique<CountingThread>();
    thread->Start();
    EXPECT_TRUE(thread->IsRunning());
    thread->Start(); // already running: nothing happens
    thread->Stop();  // the hour-long sleep ends at once
    thread.reset();  // joins; a hang here is the failure
    SUCCEED();
}

TEST(OrvThread, WakeIsAnAutoResetEvent)
{
    CountingThread thread;
    thread.sleepMs = 0; // a zero sleep returns whether or not the event was set
    thread.Wake();      // signalled before the thread runs: the first sleep consumes it
    thread.Start();
    while (thread.rounds.load() < 3) std::this_thread::yield();
    EXPECT_TRUE(thread.sleptFully.load()); // later sleeps found the event reset
}

TEST(OrvThread, AThreadThatEndedCanBeStartedAgain)
{
    OneShot thread;
    thread.Start();
    while (thread.IsRunning()) std::this_thread::yield();
    EXPECT_EQ(thread.runs.load(), 1);
    thread.Start();
    while (thread.IsRunning()) std::this_thread::yield();
    EXPECT_EQ(thread.runs.load(), 2);
}

class ImageCacherTest : public ImageFixture
{
protected:
    void WaitForCacher()
    {
        if (ImageCacher* cacher = GetImageCacher(false)) cacher->WaitUntilIdle();
    }
};

TEST_F(ImageCacherTest, StartsWithTheFirstJobAndWritesAResizedCopyWithScaledSubImages)
{
    StartOnNullRenderer();
    WritePng("art/sheet.png", 40, 20, Solid(40, 20, {10, 20, 30, 255}));
    WriteBytes(Media() / "art" / "sheet subimages.txt", "left:0:0:20:20\nright:20:4:20:16\n");
    ASSERT_EQ(Engine::SetFolder("art"), 1);
    EXPECT_EQ(GetImageCacher(false), nullptr);

    Engine::PreCacheImage("sheet.png", 0.5f, 0.25f);
    ASSERT_NE(GetImageCacher(false), nullptr);
    // The folder was taken with the job: changing it now changes nothing.
    Engine::SetFolder("");
    WaitForCacher();

    const auto cached = Write() / "art" / "sheet_0.500000_0.250000.png";
    ASSERT_TRUE(std::filesystem::exists(cached));
    std::string png = ReadBytes(cached);
    DecodedImage picture;
    ASSERT_TRUE(DecodePNG(reinterpret_cast<const uint8_t*>(png.data()), png.size(), picture));
    EXPECT_EQ(picture.width, 20u);
    EXPECT_EQ(picture.height, 5u);
    EXPECT_EQ(At(picture.pixels, 20, 3, 3), (Pixels{10, 20, 30, 255}));
    EXPECT_TRUE(std::filesystem::exists(Write() / "art" / "sheet_0.500000_0.250000 subimages.txt"));
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{});
}

TEST_F(ImageCacherTest, ScaledSideFileListsEveryRegionOnce)
{
    StartOnNullRenderer();
    WritePng("sheet.png", 40, 20, Solid(40, 20, {1, 1, 1, 255}));
    WriteBytes(Media() / "sheet subimages.txt", "left:0:0:20:20\nright:20:4:20:16\n");
    Engine::PreCacheImage("sheet.png", 0.5f, 0.25f);
    WaitForCacher();
    EXPECT_EQ(ReadBytes(Write() / "sheet_0.500000_0.250000 subimages.txt"),
              "left:0.000000:0.000000:10.000000:5.000000\r\nright:10.000000:1.000000:10.000000:4.000000\r\n");
}

TEST_F(ImageCacherTest, OversizedResultsAreReducedAndExistingCopiesAreNotRedone)
{
    StartOnNullRenderer(64);
    WritePng("wide.png", 100, 10, Solid(100, 10, {1, 2, 3, 255}));
    Engine::PreCacheImage("wide.png", 2, 2);
    WaitForCacher();
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Pre-cache final image size is larger than the device "
                                                            "can support, it will be reduced to 64x6"});
    const auto cached = Write() / "wide_2.000000_2.000000.png";
    std::string png = ReadBytes(cached);
    DecodedImage picture;
    ASSERT_TRUE(DecodePNG(reinterpret_cast<const uint8_t*>(png.data()), png.size(), picture));
    EXPECT_EQ(picture.width, 64u);
    EXPECT_EQ(picture.height, 6u);

    // A copy already in the write folder is not queued again (it would be rewritten otherwise).
    WriteBytes(cached, "kept");
    Engine::PreCacheImage("wide.png", 2, 2);
    WaitForCacher();
    EXPECT_EQ(ReadBytes(cached), "kept");

    // A source that cannot be read reports as any load does, from the cache thread.
    Engine::PreCacheImage("absent.png", 1, 1);
    WaitForCacher();
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Could not find image: /absent.png"});
}

TEST_F(ImageCacherTest, AnAbsurdScaleIsReducedToTheDeviceLikeAnyLargeOne)
{
    StartOnNullRenderer(64);
    WritePng("wide.png", 100, 10, Solid(100, 10, {1, 2, 3, 255}));
    struct Case
    {
        float scaleX, scaleY;
        uint32_t width, height;
    };
    // Sizes with no integer value count as too large, not as a 1 x 1 copy.
    const Case cases[] = {
        {1e30f, 1e30f, 64, 64},
        {std::numeric_limits<float>::quiet_NaN(), 2, 64, 1},
    };
    for (const Case& c : cases)
    {
        Engine::PreCacheImage("wide.png", c.scaleX, c.scaleY);
        WaitForCacher();
        EXPECT_EQ(TakeReportedLines(),
                  std::vector<std::string>{"Pre-cache final image size is larger than the device can support, it "
                                           "will be reduced to " +
                                           std::to_string(c.width) + "x" + std::to_string(c.height)});
        cString cachedName;
        ImageCacher::CachedName("wide.png", c.scaleX, c.scaleY, cachedName);
        std::string png = ReadBytes(Write() / cachedName.GetStr());
        DecodedImage picture;
        ASSERT_TRUE(DecodePNG(reinterpret_cast<const uint8_t*>(png.data()), png.size(), picture))
            << cachedName.GetStr();
        EXPECT_EQ(picture.width, c.width) << cachedName.GetStr();
        EXPECT_EQ(picture.height, c.height) << cachedName.GetStr();
    }
}

TEST_F(ImageCacherTest, WithoutARendererAnAbsurdScaleStopsAtTheLargestSideAnyDeviceHas)
{
    Engine::InitGraphics(nullptr, 3, 0);
    WritePng("wide.png", 100, 10, Solid(100, 10, {1, 2, 3, 255}));
    Engine::PreCacheImage("wide.png", 1e30f, 0.1f);
    WaitForCacher();
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Pre-cache final image size is larger than the device "
                                                            "can support, it will be reduced to 16384x1"});
}

TEST_F(ImageCacherTest, SaveJobsWritePngOrJpegAndDropDuplicatesStillWaiting)
{
    StartOnNullRenderer();
    // Held back until started, so the queue can be seen before the thread takes anything.
    ImageCacher cacher(false);
    Pixels pixels = Solid(8, 4, {200, 100, 50, 255});

    ImageCacher::SaveJob png;
    png.file.SetStr("saved/shot.png");
    png.width = 8, png.height = 4;
    CompressPixels(pixels.data(), pixels.size(), png.pixels);
    png.compressed = true;
    ImageCacher::SaveJob jpeg;
    jpeg.file.SetStr("saved/shot.jpg");
    jpeg.width = 8, jpeg.height = 4;
    jpeg.pixels = pixels;
    ImageCacher::SaveJob again = jpeg;
    again.pixels = Solid(8, 4, {0, 0, 0, 255});

    EXPECT_TRUE(cacher.QueueSave(png));
    EXPECT_TRUE(cacher.QueueSave(jpeg));
    EXPECT_FALSE(cacher.QueueSave(again)); // shot.jpg is still waiting
    cacher.Start();
    cacher.WaitUntilIdle();

    std::string written = ReadBytes(Write() / "saved" / "shot.png");
    DecodedImage picture;
    ASSERT_TRUE(DecodePNG(reinterpret_cast<const uint8_t*>(written.data()), written.size(), picture));
    EXPECT_EQ(Pixels(picture.pixels.begin(), picture.pixels.end()), pixels);
    written = ReadBytes(Write() / "saved" / "shot.jpg");
    ASSERT_TRUE(DecodeJPEG(reinterpret_cast<const uint8_t*>(written.data()), written.size(), picture));
    EXPECT_EQ(picture.width, 8u);
    EXPECT_NEAR(At(picture.pixels, 8, 4, 2)[0], 200, 4);

    // Once written, the same file may be saved again.
    EXPECT_TRUE(cacher.QueueSave(again));
    cacher.WaitUntilIdle();
    written = ReadBytes(Write() / "saved" / "shot.jpg");
    ASSERT_TRUE(DecodeJPEG(reinterpret_cast<const uint8_t*>(written.data()), written.size(), picture));
    EXPECT_LT(At(picture.pixels, 8, 4, 2)[0], 8);
}
