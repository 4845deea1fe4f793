/*
 * cClock measures time since Start from the platform counter. Update turns the elapsed ticks into
 * seconds and milliseconds, and a zero frequency is taken as 1 so the divisions stay defined.
 */
#include "engine_clock.h"

#include "platform/platform.h"

namespace Orv
{

void cClock::Start()
{
    frequency = Platform::GetCounterFrequency();
    if (frequency == 0) frequency = 1;
    startCount = Platform::GetCounter();
    seconds = 0;
    milliseconds = 0;
}

void cClock::Update()
{
    int64_t ticks = Platform::GetCounter() - startCount;
    seconds = static_cast<double>(ticks) / static_cast<double>(frequency);
    milliseconds = static_cast<int32_t>(ticks * 1000 / frequency);
}

cClock& GetEngineClock()
{
    static cClock clock;
    return clock;
}

} // namespace Orv
