// Linux clock: CLOCK_MONOTONIC in nanoseconds, nanosleep, the online processor count.
#include "platform/platform.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace Orv::Platform
{

int64_t GetCounter()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Nanoseconds from an unspecified start, matching the frequency of 1000000000.
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t GetCounterFrequency() { return 1000000000; }

void SleepMs(uint32_t ms)
{
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep writes the time left back into wait, so
    // after a signal the loop sleeps only the rest.
    timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR)
    {
    }
}

uint32_t GetProcessorCount()
{
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure; at least 1 is reported.
    return count > 0 ? static_cast<uint32_t>(count) : 1;
}

uint32_t GetRandomSeed()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // Wall-clock seconds, nanoseconds and the process id are mixed so runs differ.
    return static_cast<uint32_t>(now.tv_sec) ^ static_cast<uint32_t>(now.tv_nsec) ^ static_cast<uint32_t>(getpid());
}

} // namespace Orv::Platform
