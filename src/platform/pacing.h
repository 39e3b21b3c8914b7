#pragma once
// Frame pacing against an absolute deadline: each frame's deadline is the
// previous one plus the period, so the average rate never drifts; after a
// stall of more than kLateLimit periods the deadline restarts from now
// instead of hurrying through the missed frames.
#include <cstdint>

namespace Pacing {

inline constexpr uint64_t kLateLimit = 4;  // periods behind before resynchronising

// How long to sleep at tick `now` before the frame's deadline (0 when past).
uint64_t sleepFor(uint64_t now, uint64_t deadline);

// The next frame's deadline, given the tick read after the sleep.
uint64_t nextDeadline(uint64_t now, uint64_t deadline, uint64_t period,
                      uint64_t lateLimit = kLateLimit);

// The frame period for a rate (integer division); rates above 1e9 or not
// positive give 0, which waits for nothing.
uint64_t periodFor(int fps);

}  // namespace Pacing
