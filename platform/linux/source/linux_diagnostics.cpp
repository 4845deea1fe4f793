// Linux diagnostics: the debugger output is stderr; message boxes are SDL's, and fall back to
// stderr when no display can show one.
//
// A box must never keep the process alive against SIGTERM or SIGINT. SDL turns both into a quit
// request that waits in the event queue, which nothing reads while a box is up, and on a display
// without a window manager the box may be impossible to close. So while a box shows, both signals
// end the process at once, as they end any program, and the helper process SDL shows the box in
// (on X, a forked copy of this process, or a dialog program) ends with it rather than stay on the
// screen.
#include "platform/platform.h"

#include <SDL.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace Orv::Platform
{

namespace
{
std::atomic<bool> g_bShowingBox{false};
pid_t g_iBoxOwner = 0;

// Runs in every child forked while a box shows: the box's helper dies with its owner.
void EndWithBoxOwner()
{
    if (!g_bShowingBox.load(std::memory_order_relaxed)) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The owner may have ended between the fork and the line above.
    if (getppid() != g_iBoxOwner) _exit(1);
}

// For the life of a box: SIGTERM and SIGINT end the process, and so do its helpers.
class EndOnTerminationSignals
{
public:
    EndOnTerminationSignals()
    {
        static const bool registered = pthread_atfork(nullptr, nullptr, &EndWithBoxOwner) == 0;
        (void)registered;
        g_iBoxOwner = getpid();
        g_bShowingBox.store(true);
        EndAtOnce(SIGTERM, m_Term);
        EndAtOnce(SIGINT, m_Interrupt);
    }
    ~EndOnTerminationSignals()
    {
        sigaction(SIGTERM, &m_Term, nullptr);
        sigaction(SIGINT, &m_Interrupt, nullptr);
        g_bShowingBox.store(false);
    }
    EndOnTerminationSignals(const EndOnTerminationSignals&) = delete;
    EndOnTerminationSignals& operator=(const EndOnTerminationSignals&) = delete;

private:
    // A signal the process was started to ignore stays ignored.
    static void EndAtOnce(int number, struct sigaction& before)
    {
        sigaction(number, nullptr, &before);
        if (before.sa_handler == SIG_IGN) return;
        struct sigaction endAtOnce = {};
        endAtOnce.sa_handler = SIG_DFL;
        sigemptyset(&endAtOnce.sa_mask);
        sigaction(number, &endAtOnce, nullptr);
    }

    struct sigaction m_Term = {};
    struct sigaction m_Interrupt = {};
};

// A signal that came just before the box is already a quit request; the box would hide it.
bool QuitRequested() { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_QuitRequested(); }
} // namespace

void DebugOutput(const char* text)
{
    fputs(text, stderr);
    fflush(stderr);
}

void ShowMessageBox(const char* caption, const char* text, MessageBoxKind kind)
{
    (void)kind; // the main window, when there is one, is attached by the window layer
    EndOnTerminationSignals whileShowing;
    if (QuitRequested() || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) != 0)
    {
        fprintf(stderr, "[%s] %s\n", caption, text);
    }
}

} // namespace Orv::Platform
