#include "platform/pacing.h"

namespace Pacing {

uint64_t sleepFor(uint64_t now, uint64_t deadline) { return deadline > now ? deadline - now : 0; }

uint64_t nextDeadline(uint64_t now, uint64_t deadline, uint64_t period, uint64_t lateLimit) {
    uint64_t next = deadline + period;
    if (now > next + lateLimit * period) next = now + period;
    return next;
}

uint64_t periodFor(int fps) {
    // 0 is never asked for; it waits for nothing rather than dividing by zero.
    if (fps <= 0) return 0;
    return 1000000000ull / (uint64_t)fps;
}

}  // namespace Pacing
