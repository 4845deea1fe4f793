/*
 * Checks how the engine handles reported errors and warnings in each error mode. Mode 2, the
 * starting mode, stores the message and throws the integer 1. Mode 1 writes a line prefixed "    >
 * " to the debugger output and calls the callback. Mode 0 keeps only the message and the occurred
 * flag. ErrorReportTest installs collecting callbacks after the base fixture has reset the
 * headless platform, and clears the collectors first.
 */
#include "common/source/base/error_report.h"
#include "engine_fixture.h"

#include <string>
#include <thread>
#include <vector>

using Orv::Engine;

namespace
{
// The callbacks below fill these vectors. They live at namespace level and outlast each test, so
// SetUp must clear them.
std::vector<std::string> g_Errors;
std::vector<std::string> g_Warnings;
void OnError(const char* message) { g_Errors.emplace_back(message); }
void OnWarning(const char* message) { g_Warnings.emplace_back(message); }
} // namespace

class ErrorReportTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_Errors.clear();
        g_Warnings.clear();
        Engine::SetErrorCallback(OnError);
        Engine::SetWarningCallback(OnWarning);
    }
};

TEST_F(ErrorReportTest, StartsInStopModeAndThrowsTheInteger1)
{
    EXPECT_EQ(Engine::GetErrorMode(), 2);
    try
    {
        Orv::ReportError("Sprite 5 does not exist");
        FAIL() << "mode 2 must throw";
    }
    catch (int code)
    {
        EXPECT_EQ(code, 1);
        EXPECT_EQ(LastError(), "Sprite 5 does not exist");
    }
    EXPECT_EQ(g_Errors.size(), 1u);
    // The thrown error still reached the callback and the debugger output, once each.
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"Sprite 5 does not exist"});
}

TEST_F(ErrorReportTest, ReportModeWritesTheThreePieceLineAndCallsBack)
{
    Engine::SetErrorMode(1);
    Orv::ReportError("Image 3 does not exist");
    Orv::ReportError("");
    // Each report is one line of three pieces: the prefix, the message and a line feed. An empty
    // message therefore still gives a line.
    EXPECT_EQ(Orv::Headless::GetDebugOutput(), "    > Image 3 does not exist\n    > \n");
    EXPECT_EQ(g_Errors, (std::vector<std::string>{"Image 3 does not exist", ""}));
    // Reading the flag clears it, so the second read gives 0.
    EXPECT_EQ(Engine::GetErrorOccurred(), 1);
    EXPECT_EQ(Engine::GetErrorOccurred(), 0);
}

TEST_F(ErrorReportTest, IgnoreModeKeepsTheFlagAndMessageOnly)
{
    Engine::SetErrorMode(1);
    Orv::ReportWarning("before");
    Engine::SetErrorMode(0);
    Orv::ReportError("quiet error");
    EXPECT_EQ(LastError(), "quiet error");
    EXPECT_EQ(Engine::GetErrorOccurred(), 1);
    Orv::ReportWarning("quiet warning"); // changes nothing at all
    EXPECT_EQ(LastError(), "quiet error");
    EXPECT_TRUE(g_Errors.empty());
    // Only the warning sent in mode 1 reached the callback and the output.
    EXPECT_EQ(g_Warnings, std::vector<std::string>{"before"});
    EXPECT_EQ(TakeReportedLines(), std::vector<std::string>{"before"});
}

TEST_F(ErrorReportTest, WarningsReplaceTheMessageButNeverSetTheFlagOrThrow)
{
    Engine::SetErrorMode(2);
    Orv::ReportWarning("Using OpenGL2");
    EXPECT_EQ(LastError(), "Using OpenGL2");
    EXPECT_EQ(Engine::GetErrorOccurred(), 0);
    EXPECT_EQ(g_Warnings, std::vector<std::string>{"Using OpenGL2"});
    EXPECT_TRUE(g_Errors.empty());
}

TEST_F(ErrorReportTest, LogMessageRoutesByTheFirstLetterOfTheLevel)
{
    Engine::SetErrorMode(1);
    struct Case
    {
        const char* level;
        bool error, warning;
    };
    for (Case c : {Case{"Error", true, false}, Case{"Info", false, true}, Case{"Warning", false, true},
                   Case{"Debug", false, false}, Case{"error", false, false}, Case{"", false, false}})
    {
        g_Errors.clear();
        g_Warnings.clear();
        // The message is formatted printf-style before it is routed, so %d with 12 gives the text
        // checked below.
        Orv::LogMessage(c.level, "file.cpp", 12, "Image format %d is not recognised", 12);
        EXPECT_EQ(g_Errors.size(), c.error ? 1u : 0u) << c.level;
        EXPECT_EQ(g_Warnings.size(), c.warning ? 1u : 0u) << c.level;
        if (c.error || c.warning)
        {
            EXPECT_EQ(LastError(), "Image format 12 is not recognised");
        }
    }
}

TEST_F(ErrorReportTest, ExternalErrorsShowABoxInsteadOfThrowing)
{
    // In stop mode an external error shows one message box captioned "Message" instead of
    // throwing, and it still sets the flag.
    Engine::ReportExternalError("host failed");
    ASSERT_EQ(Orv::Headless::GetMessageBoxes().size(), 1u);
    EXPECT_EQ(Orv::Headless::GetMessageBoxes()[0].caption, "Message");
    EXPECT_EQ(Orv::Headless::GetMessageBoxes()[0].text, "host failed");
    EXPECT_EQ(Engine::GetErrorOccurred(), 1);

    Engine::SetErrorMode(1);
    Engine::ReportExternalError("again");
    // In report mode no second box appears, though the message is still stored.
    EXPECT_EQ(Orv::Headless::GetMessageBoxes().size(), 1u);
    EXPECT_EQ(LastError(), "again");
}

TEST_F(ErrorReportTest, MissingObjectsAreNamedWithUnsignedIds)
{
    Engine::SetErrorMode(1);
    // 4294967295 is the largest 32-bit unsigned value; printed as signed it would read -1.
    Orv::ReportMissing("Sprite", 4294967295u);
    EXPECT_EQ(LastError(), "Sprite 4294967295 does not exist");
}

TEST_F(ErrorReportTest, ACallbackThatThrowsReleasesTheLock)
{
    Engine::SetErrorMode(1);
    Engine::SetErrorCallback([](const char*) { throw 7; });
    // The callback's throw of 7 escapes ReportError unchanged.
    EXPECT_THROW(Orv::ReportError("x"), int);
    Engine::SetErrorCallback(nullptr);
    // Another thread can still report: the lock was released as the exception left.
    std::thread other([] { Orv::ReportWarning("from another thread"); });
    other.join();
    EXPECT_EQ(LastError(), "from another thread");
}
