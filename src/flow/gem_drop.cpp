// Stand-in gem drop: no gems fall yet. Filled in by the gem drop's code.
#include "flow/gem_drop.h"

namespace Specials {

bool addGems(int count, bool announce) {
    (void)count;
    (void)announce;
    return false;
}

void startGemDrop() { }

float gemTargetX() { return -1.0f; }
void gemDropFrame() { }
void gemDropScreen() { }

}  // namespace Specials
