#pragma once
// The frame steps that the bonus stages share.
#include <cstdint>

namespace Specials {

void shiftTimers(uint32_t delta);   // a paused frame's length, ms

}  // namespace Specials
