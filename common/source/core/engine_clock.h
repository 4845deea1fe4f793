// The engine clock: a high-resolution counter read on demand.
//
// Nothing advances it but an explicit Update; every time query and profiling measurement
// updates it first, so two reads in one expression see the same time.
#pragma once

#include <cstdint>

namespace Orv
{

struct cClock
{
    int64_t startCount = 0;
    int64_t frequency = 1;
    double seconds = 0;
    int32_t milliseconds = 0;

    void Start();
    void Update();
};

cClock& GetEngineClock();

} // namespace Orv
