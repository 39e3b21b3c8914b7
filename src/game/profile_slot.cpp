#include "game/profile_slot.h"

namespace ProfileSlot {

int current = -1;

}  // namespace ProfileSlot
