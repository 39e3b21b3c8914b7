#include "game/profile_slot.h"

namespace Profiles {

int current = -1;

}  // namespace Profiles
