// The services the engine asks of the operating system, and nothing more.
//
// A program links exactly one implementation: brightloom_sdl (Linux: SDL2 and POSIX) or
// brightloom_headless (tests and tools: a virtual clock, recorded message boxes, no window).
// Everything here is called from the main thread unless a comment says otherwise.
//
// Sections:
//   [clock]        high-resolution counter, sleep, processor count
//   [diagnostics]  debugger output stream, message boxes
//   [files]        executable path, special folders, folder and file operations
//   [window]       the main window: create, size, move, title, fullscreen, displays
//   [events]       the message pump that turns window events into the engine's input events
//   [gl context]   an OpenGL context on the main window, entry points by name
//   [audio]        the audio device: source voices mixed to 44100 Hz stereo
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Orv::Platform
{

//-----------------------------------------------------------------------------
// [clock]
//-----------------------------------------------------------------------------

int64_t GetCounter();          // high-resolution counter; thread-safe
int64_t GetCounterFrequency(); // counter ticks per second (may be 0 if the system has none)
void SleepMs(uint32_t ms);     // thread-safe
uint32_t GetProcessorCount();
uint32_t GetRandomSeed(); // a value that differs between runs (headless: fixed)

//-----------------------------------------------------------------------------
// [diagnostics]
//-----------------------------------------------------------------------------

// Writes one piece of text to the debugger output stream as given (no line feed added).
void DebugOutput(const char* text);

enum class MessageBoxKind
{
    Error,   // the uncaught-exception box: no owner window
    Message, // an application message: top-most, owned by the main window if there is one
};

// Shows a modal box with an OK button and waits until it is closed.
void ShowMessageBox(const char* caption, const char* text, MessageBoxKind kind);

//-----------------------------------------------------------------------------
// [files]
//
// Paths are UTF-8 with '/' separators. Results that name a folder end in '/'.
//-----------------------------------------------------------------------------

std::string GetExecutablePath();     // full path of the running program, empty if unknown
std::string GetLocalAppDataFolder(); // per-user application data, empty if unknown
std::string GetDocumentsFolder();    // the user's documents folder, empty if unknown
bool IsAbsolutePath(const char* path);

enum class PathKind
{
    None,
    File,
    Folder,
};
PathKind GetPathKind(const char* path);
bool MakeFolder(const char* path);   // creates one folder; its parent must exist
bool RemoveFolder(const char* path); // removes one empty folder
bool RemoveFile(const char* path);
bool SetWorkingFolder(const char* path);
// fopen for a UTF-8 path (the mode as fopen's). Null on failure.
std::FILE* OpenFile(const char* path, const char* mode);

struct FolderEntry
{
    std::string name;
    bool isFolder;
};
// Lists a folder's entries without "." and "..". False if the folder cannot be opened.
bool ListFolder(const char* path, std::vector<FolderEntry>& entries);

//-----------------------------------------------------------------------------
// [window]
//
// One main window. Its handle is opaque to the core; the GL context section takes it as given.
// Positions are screen pixels of the outer rectangle (frame included); sizes are client-area
// pixels unless a name says otherwise. The window is created able to carry an OpenGL context.
// "Fullscreen" is a borderless window covering the primary display. A video driver without
// OpenGL still gets a window; creating a context on it then fails.
//-----------------------------------------------------------------------------

struct ScreenRect
{
    int x, y, width, height;
};

// Creates and shows the main window, captioned "Orv", with its outer top-left corner at (x, y).
// The size is the client area, or the outer rectangle when outerSize is set. Null on failure.
void* CreateMainWindow(int x, int y, int width, int height, bool fullscreen, bool outerSize = false);
void* GetMainWindow();                               // null before CreateMainWindow
void GetPrimaryDisplaySize(int& width, int& height); // the desktop
ScreenRect GetVirtualScreenRect();                   // the union of all displays

// The calls below do nothing (or answer zeros) while there is no main window.
ScreenRect GetMainWindowRect();                              // outer rectangle
void GetMainWindowClientSize(int& width, int& height);       // client area in window pixels
void SetMainWindowRect(int x, int y, int width, int height); // outer top-left, client size
void SetMainWindowPosition(int x, int y);                    // outer top-left, size kept
void SetMainWindowTitle(const char* text);                   // UTF-8
void SetMainWindowResizable(bool resizable);                 // also the maximise control
void SetMainWindowFullscreen(bool fullscreen);
bool IsMainWindowFullscreen();
void SetMainWindowTopMost(bool topMost);
void SetMouseCapture(bool capture); // keep mouse events while a button is held outside

//-----------------------------------------------------------------------------
// [events]
//
// The platform reports raw window events; the core turns them into input state, display updates
// and frames. Keys arrive as Windows virtual-key codes (letters 65-90, digits 48-57, keypad
// 96-105, Escape 27, ...); shift, control and alt arrive as 16, 17 and 18 for either side, with
// the sided state in the modifier mask. Positions are client-area pixels.
//-----------------------------------------------------------------------------

enum class EventType : uint8_t
{
    Quit,             // the quit request posted by PostQuit, or one from the system
    Close,            // the user asked to close the window
    Resized,          // the client size or the maximised state changed
    Activated,        // the window got the keyboard focus
    Deactivated,      // the window lost it
    MoveSizeFinished, // the user finished moving or resizing the window
    KeyDown,          // also sent for auto-repeat
    KeyUp,
    Text, // typed text, UTF-8
    MouseMove,
    MouseButton,
    MouseWheel,
    TouchDown,
    TouchMove,
    TouchUp,
};

enum class MouseButtonId : uint8_t
{
    Left,
    Right,
    Middle,
    Extra1,
    Extra2,
};

// Bits of the sided modifier mask.
constexpr uint32_t kModLeftShift = 1;
constexpr uint32_t kModRightShift = 2;
constexpr uint32_t kModLeftControl = 4;
constexpr uint32_t kModRightControl = 8;
constexpr uint32_t kModLeftAlt = 16;
constexpr uint32_t kModRightAlt = 32;

struct Event
{
    EventType type = EventType::Quit;
    uint32_t key = 0;       // KeyDown, KeyUp: virtual-key code, 0 for a key without one
    uint32_t modifiers = 0; // KeyDown, KeyUp: sided modifiers held once the event took effect
    int x = 0, y = 0;       // mouse and touch positions
    MouseButtonId button = MouseButtonId::Left;
    bool down = false;      // MouseButton
    int wheelDelta = 0;     // MouseWheel: 120 per notch, positive away from the user
    uint32_t touchId = 0;   // touch events
    bool maximised = false; // Resized
    char text[32] = {};     // Text: zero-terminated UTF-8
};

// Takes the next waiting event without waiting. False when none is waiting.
bool PollEvent(Event& event);
void PostQuit();            // queue a Quit event
uint32_t GetModifierKeys(); // sided modifier mask held right now

//-----------------------------------------------------------------------------
// [gl context]
//
// An OpenGL context on the main window. The window is made asking for a format with 8 bits per
// colour channel and alpha, a 24-bit depth buffer, double buffering and 4 samples; when the
// system has no such format the plain one is taken. The headless platform has no context: its
// calls fail or answer null and zeros.
//-----------------------------------------------------------------------------

// Makes the back ends that draw through this platform's OpenGL known to the renderer selection,
// which calls this before it chooses. The headless platform hosts none.
void RegisterGraphicsBackEnds();

// What the window's surface got: 4 samples a pixel, a plain surface because the driver had no
// sampled format, or a plain surface chosen on purpose (a software rasteriser, where 4 samples cost
// more than the whole frame's drawing, or the user's BRIGHTLOOM_MSAA=0).
enum class GLSurface
{
    Multisampled,
    PlainFallback,
    PlainChosen,
};

// Creates a context on the window and makes it current, and says what surface the window got.
// Null on failure.
void* CreateGLContext(void* window, GLSurface& surface);
void DeleteGLContext(void* context);                    // releases it from the thread first when it is current
bool MakeGLContextCurrent(void* window, void* context); // a null context releases the current one
void SwapGLBuffers(void* window);
bool SetGLSwapInterval(int interval); // false when the driver cannot change it
// An entry point of the current driver by name; null when the driver has none. Usable once a
// context exists or a host made its own current.
void* GetGLProcAddress(const char* name);
void GetGLDrawableSize(void* window, int& width, int& height); // pixels; may exceed the client size

//-----------------------------------------------------------------------------
// [audio]
//
// Source voices on one output of 44100 Hz stereo. A voice is made for one PCM format; buffers are
// queued by pointer and size and stay owned by the caller until the voice has played them (or was
// flushed or destroyed). A buffer flagged end-of-stream is the last one the voice expects; more
// may still be queued after it. Every call may come from any thread: all of them, and the
// device's own pull of mixed samples, are serialised by the mixer's one lock. Without an open
// device voices cannot be created and the calls on a null voice do nothing.
//-----------------------------------------------------------------------------

constexpr uint32_t kAudioOutputRate = 44100;
constexpr uint32_t kAudioMaxQueuedBuffers = 64;
constexpr float kAudioMaxFrequencyRatio = 1024.0f;
constexpr float kAudioMinFrequencyRatio = 1.0f / 1024.0f;

constexpr uint16_t kAudioFormatPCM = 1;   // integer samples: 8-bit unsigned, 16, 24, 32-bit signed
constexpr uint16_t kAudioFormatFloat = 3; // 32-bit IEEE float samples

struct AudioFormat
{
    uint16_t formatTag = kAudioFormatPCM;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

// Whether a voice can be made for the format: PCM of 8, 16, 24 or 32 bits or 32-bit float, one or
// two channels, 1000 to 200000 samples per second, a block align of channels x bytes per sample.
bool IsAudioFormatSupported(const AudioFormat& format);

// Opens the output at engine start-up; false when the machine has no audio device, in which case
// the engine runs silently. Closing destroys every voice left.
bool OpenAudioDevice();
void CloseAudioDevice();
bool IsAudioDeviceOpen();

struct AudioVoice;

// Null when no device is open or the format is not supported.
AudioVoice* CreateAudioVoice(const AudioFormat& format, float maxFrequencyRatio);
void DestroyAudioVoice(AudioVoice* voice);
// False for an empty buffer, a size that is not whole sample frames, or a full queue.
bool SubmitAudioBuffer(AudioVoice* voice, const void* data, uint32_t bytes, bool endOfStream);
uint32_t GetAudioQueuedBuffers(AudioVoice* voice); // the one playing included
bool StartAudioVoice(AudioVoice* voice);
bool StopAudioVoice(AudioVoice* voice); // keeps its place; queued audio waits
// Drops the queued buffers; a started voice keeps the one it is playing.
bool FlushAudioVoice(AudioVoice* voice);
void SetAudioVoiceVolume(AudioVoice* voice, float volume);
float GetAudioVoiceVolume(AudioVoice* voice);
// Clamped to 1/1024 and the voice's maximum.
void SetAudioVoiceFrequencyRatio(AudioVoice* voice, float ratio);
// Gains from the voice's channels to the two outputs: [0] left from channel 0, [1] left from
// channel 1, [2] right from channel 0, [3] right from channel 1. A mono voice uses [0] and [2].
void SetAudioVoiceOutputMatrix(AudioVoice* voice, const float matrix[4]);

} // namespace Orv::Platform
