// Controls of the headless platform, for tests and tools.
//
// The headless platform implements platform.h without a machine: its counter is virtual (every
// read advances it by one microsecond, a sleep by the time slept, so frame pacing is exact and
// spin loops end), message boxes are recorded instead of shown, the debugger output is recorded,
// and the special folders live under a root folder the test chooses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orv::Headless
{

struct RecordedMessageBox
{
    std::string caption;
    std::string text;
};

// Forgets recorded boxes and output, and puts the clock back to 0.
void Reset();

// Root of the pretend machine: the executable is <root>/bin/<exeName>, the local application-data
// folder <root>/appdata and the documents folder <root>/documents. Folders are not created here.
void SetRootFolder(const std::string& root, const std::string& exeName = "brightloom_tests");
const std::string& GetRootFolder();
void SetAppDataAvailable(bool available); // false: the system "cannot supply" the folder

int64_t GetClockMicroseconds();
void AdvanceClock(int64_t microseconds);
uint64_t GetSleptMilliseconds(); // total asked for with SleepMs since Reset

// The pretend primary display (default 1920 x 1080).
void SetPrimaryDisplaySize(int width, int height);

const std::vector<RecordedMessageBox>& GetMessageBoxes();
const std::string& GetDebugOutput(); // everything written to the debugger output
void ClearDebugOutput();

} // namespace Orv::Headless
