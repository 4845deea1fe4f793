// The headless platform: virtual clock, recorded diagnostics, special folders under a test root.
// Folder and file operations are the real POSIX ones (posix_files.cpp).
#include "headless.h"
#include "platform/platform.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Orv
{

namespace
{
// Virtual clock in microseconds: each GetCounter read adds 1, SleepMs adds ms * 1000, AdvanceClock
// adds any amount, and Reset puts it back to 0.
std::atomic<int64_t> g_iCounter{0};
std::atomic<uint64_t> g_iSlept{0};
// Held by Reset and by every write to the message boxes and debug output, since DebugOutput and
// ShowMessageBox may be called from any thread.
std::mutex g_RecordLock;
std::vector<Headless::RecordedMessageBox> g_MessageBoxes;
std::string g_sDebugOutput;
std::string g_sRoot = "/tmp/brightloom_headless";
std::string g_sExeName = "brightloom_tests";
bool g_bAppDataAvailable = true;
std::atomic<uint32_t> g_iProcessors{2};
} // namespace

namespace Headless
{

// Also resets audio, window and events through their own files, but keeps the root folder and
// executable name a test set.
void Reset()
{
    std::lock_guard<std::mutex> lock(g_RecordLock);
    g_iCounter = 0;
    g_iSlept = 0;
    g_MessageBoxes.clear();
    g_sDebugOutput.clear();
    g_bAppDataAvailable = true;
    g_iProcessors = 2;
    SetAudioDeviceAvailable(true);
    ResetWindow();
    ResetEvents();
}

void SetRootFolder(const std::string& root, const std::string& exeName)
{
    g_sRoot = root;
    g_sExeName = exeName;
}

const std::string& GetRootFolder() { return g_sRoot; }
void SetAppDataAvailable(bool available) { g_bAppDataAvailable = available; }
void SetProcessorCount(uint32_t count) { g_iProcessors = count; }
int64_t GetClockMicroseconds() { return g_iCounter.load(); }
void AdvanceClock(int64_t microseconds) { g_iCounter += microseconds; }
uint64_t GetSleptMilliseconds() { return g_iSlept.load(); }

const std::vector<RecordedMessageBox>& GetMessageBoxes() { return g_MessageBoxes; }

const std::string& GetDebugOutput() { return g_sDebugOutput; }

void ClearDebugOutput()
{
    std::lock_guard<std::mutex> lock(g_RecordLock);
    g_sDebugOutput.clear();
}

} // namespace Headless

namespace Platform
{

// Pre-increment, so two reads never return the same value and a loop waiting for time to pass
// ends; after Reset the first read is 1, the second 2, one microsecond apart at the frequency
// below.
int64_t GetCounter() { return ++g_iCounter; }
int64_t GetCounterFrequency() { return 1000000; }

void SleepMs(uint32_t ms)
{
    // No real wait: SleepMs(16) moves the clock by 16000 microseconds and the slept total by 16.
    g_iCounter += static_cast<int64_t>(ms) * 1000;
    g_iSlept += ms;
}

uint32_t GetProcessorCount() { return g_iProcessors.load(); }
uint32_t GetRandomSeed() { return 12345; }

// Text is appended under the lock; it is also echoed to stderr whenever BRIGHTLOOM_ECHO is set in
// the environment, whatever its value.
void DebugOutput(const char* text)
{
    std::lock_guard<std::mutex> lock(g_RecordLock);
    g_sDebugOutput += text;
    if (getenv("BRIGHTLOOM_ECHO")) fputs(text, stderr);
}

void ShowMessageBox(const char* caption, const char* text, MessageBoxKind)
{
    std::lock_guard<std::mutex> lock(g_RecordLock);
    g_MessageBoxes.push_back({caption, text});
}

// With the defaults this gives /tmp/brightloom_headless/bin/brightloom_tests.
std::string GetExecutablePath() { return g_sRoot + "/bin/" + g_sExeName; }
// An empty string is how this platform says the system cannot supply the folder.
std::string GetLocalAppDataFolder() { return g_bAppDataAvailable ? g_sRoot + "/appdata" : std::string(); }
std::string GetDocumentsFolder() { return g_sRoot + "/documents"; }

} // namespace Platform

} // namespace Orv
