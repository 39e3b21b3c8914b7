// The bonus stages' shared steps. Filled in by the bonus-stage code.
#include "flow/bonus_stage.h"

namespace Specials {

void shiftTimers(uint32_t delta) { (void)delta; }

}  // namespace Specials
