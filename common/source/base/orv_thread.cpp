#include "orv_thread.h"

#include "error_report.h"

#include <chrono>

namespace Orv
{

OrvThread::~OrvThread() { Join(); }

void OrvThread::Start()
{
    if (m_bRunning.load()) return;
    if (m_Thread.joinable()) m_Thread.join(); // an earlier run that ended by itself
    m_bStop = false;
    m_bRunning = true;
    {
        std::lock_guard<std::mutex> lock(m_WakeLock);
        m_bWakeSignalled = false;
    }
    m_Thread = std::thread(&OrvThread::Entry, this);
}

void OrvThread::Stop()
{
    m_bStop = true;
    Wake();
}

void OrvThread::Join()
{
    Stop();
    if (m_Thread.joinable())
    {
        if (m_Thread.get_id() == std::this_thread::get_id())
        {
            // A thread cannot wait for itself; it is let go and ends on its own.
            m_Thread.detach();
            ReportWarning("Forcing a thread to terminate, this may cause a crash...");
            return;
        }
        m_Thread.join();
    }
}

void OrvThread::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_WakeLock);
        m_bWakeSignalled = true;
    }
    m_WakeCondition.notify_one();
}

bool OrvThread::SleepSafe(uint32_t ms)
{
    std::unique_lock<std::mutex> lock(m_WakeLock);
    bool woken = m_WakeCondition.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bWakeSignalled; });
    m_bWakeSignalled = false;
    return woken;
}

void OrvThread::WaitForWake()
{
    std::unique_lock<std::mutex> lock(m_WakeLock);
    m_WakeCondition.wait(lock, [this] { return m_bWakeSignalled; });
    m_bWakeSignalled = false;
}

void OrvThread::Entry()
{
    try
    {
        if (!m_bStop.load()) Run();
    }
    catch (...)
    {
        // An error report in the stop mode throws; on this thread nobody could catch it, and the
        // message is already in the report.
    }
    m_bRunning = false;
}

} // namespace Orv
