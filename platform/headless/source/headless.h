// Controls of the headless platform, for tests and tools.
//
// The headless platform implements platform.h without a machine: its counter is virtual (every
// read advances it by one microsecond, a sleep by the time slept, so frame pacing is exact and
// spin loops end), message boxes are recorded instead of shown, the debugger output is recorded,
// the special folders live under a root folder the test chooses, the window is a record of its
// geometry and styles, and window events are injected by the test.
#pragma once

#include "platform/platform.h"

#include <cstddef>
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

// Forgets recorded boxes and output, the window and waiting events, and puts the clock back to 0.
void Reset();

// Root of the pretend machine: the executable is <root>/bin/<exeName>, the local application-data
// folder <root>/appdata and the documents folder <root>/documents. Folders are not created here.
void SetRootFolder(const std::string& root, const std::string& exeName = "brightloom_tests");
const std::string& GetRootFolder();
void SetAppDataAvailable(bool available); // false: the system "cannot supply" the folder

int64_t GetClockMicroseconds();
void AdvanceClock(int64_t microseconds);
uint64_t GetSleptMilliseconds(); // total asked for with SleepMs since Reset

// The pretend primary display (default 1920 x 1080) and the union of all displays (default: the
// primary display alone, at the origin).
void SetPrimaryDisplaySize(int width, int height);
void SetVirtualScreen(int x, int y, int width, int height);

// The decoration around a framed window's client area (default none).
struct WindowFrame
{
    int left = 0, top = 0, right = 0, bottom = 0;
};
void SetWindowFrame(const WindowFrame& frame);
void SetWindowCreationFails(bool fails);

// The main window as the platform last left it. (x, y) is the outer top-left corner.
struct WindowRecord
{
    bool exists = false;
    int x = 0, y = 0;
    int clientWidth = 0, clientHeight = 0;
    bool fullscreen = false;
    bool resizable = true;
    bool topMost = false;
    bool mouseCaptured = false;
    std::string title;
};
const WindowRecord& GetWindowRecord();
void ResetWindow();

// Injected events, taken in order by Platform::PollEvent. A key event also sets the modifier
// state that Platform::GetModifierKeys answers.
void PushEvent(const Platform::Event& event);
size_t GetWaitingEventCount();
void SetModifierKeys(uint32_t modifiers);
void ResetEvents();

// The processor count the platform reports (default 2); 1 makes the engine stream music on the
// main thread, once per frame.
void SetProcessorCount(uint32_t count);

// Audio: whether OpenAudioDevice finds a device (default yes), and the mixed output, pulled by
// hand: `frames` stereo frames at 44100 Hz, interleaved left, right.
void SetAudioDeviceAvailable(bool available);
std::vector<float> MixAudio(uint32_t frames);
uint32_t GetAudioVoiceCount();
uint64_t GetAudioSubmitCount(); // buffers queued on any voice since the process started

const std::vector<RecordedMessageBox>& GetMessageBoxes();
const std::string& GetDebugOutput(); // everything written to the debugger output
void ClearDebugOutput();

} // namespace Orv::Headless
