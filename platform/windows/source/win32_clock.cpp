// Windows clock: the performance counter, Sleep, the processor count.
#include "platform/platform.h"
#include "win32_system.h"

namespace Orv::Platform
{

int64_t GetCounter()
{
    LARGE_INTEGER count;
    if (!QueryPerformanceCounter(&count)) return 0;
    return count.QuadPart;
}

int64_t GetCounterFrequency()
{
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency)) return 0;
    return frequency.QuadPart;
}

void SleepMs(uint32_t ms) { Sleep(ms); }

uint32_t GetProcessorCount()
{
    // Every processor group counts, not only the one this thread started in.
    DWORD count = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    if (count > 0) return count;
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

uint32_t GetRandomSeed()
{
    const uint64_t count = static_cast<uint64_t>(GetCounter());
    const uint64_t ticks = GetTickCount64();
    return static_cast<uint32_t>(count ^ (count >> 32) ^ ticks) ^ GetCurrentProcessId();
}

} // namespace Orv::Platform
