// Stand-in milestone marker: nothing is built, so nothing to release.
#include "frontend/milestone_mark.h"

namespace MilestoneMark {
void reset() { }
}  // namespace MilestoneMark
