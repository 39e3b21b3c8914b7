// Stand-in manual viewer: nothing to page through, the loop goes on.
#include "frontend/manual.h"

namespace Manual {
bool update() { return true; }
}  // namespace Manual
