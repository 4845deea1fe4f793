// OrvThread: the base of every engine thread.
//
// A system thread with a running flag, a stop-requested flag and an auto-reset wake event. The
// body is Run, which should return soon after IsStopRequested turns true; Stop asks for that and
// wakes the thread but does not wait. A derived class must call Join in its own destructor:
// by the time the base destructor runs, the derived part (and its Run) is already gone.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Orv
{

class OrvThread
{
public:
    OrvThread() = default;
    OrvThread(const OrvThread&) = delete;
    OrvThread& operator=(const OrvThread&) = delete;
    // Stops, wakes and waits for the thread.
    virtual ~OrvThread();

    void Start(); // nothing while running
    void Stop();  // asks the thread to end and wakes it; does not wait

    bool IsRunning() const { return m_bRunning.load(); }
    bool IsStopRequested() const { return m_bStop.load(); }

    // Signals the wake event; one waiter wakes, and the event resets as it does.
    void Wake();

protected:
    virtual void Run() = 0;

    // Stops and waits for the thread to end; safe to call more than once.
    void Join();

    // Interruptible sleep: waits on the wake event for at most ms milliseconds. True when woken.
    bool SleepSafe(uint32_t ms);
    // Waits on the wake event without a limit.
    void WaitForWake();

private:
    void Entry();

    std::thread m_Thread;
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{false};
    std::mutex m_WakeLock;
    std::condition_variable m_WakeCondition;
    bool m_bWakeSignalled = false;
};

} // namespace Orv
