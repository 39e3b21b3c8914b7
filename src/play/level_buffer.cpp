// The level buffer. Counting the level files is done here already; the
// buffer itself stays empty until the level loader exists.
#include "play/level_buffer.h"

#include "resources/pac.h"

#include <cstdio>

namespace Levels {

int timeTrialCount = 0;
int malfunctionCount = 0;

namespace {
int countNamed(const Pac& pack, const char* format, int first, int last) {
    int count = 0;
    char name[64];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, format, i);
        if (pack.contains(name)) ++count;
    }
    return count;
}
}  // namespace

void CountLevelFiles(const Pac& pack) {
    timeTrialCount = countNamed(pack, "timetrial_%02d.lvd", 1, 50);
    malfunctionCount = countNamed(pack, "malfunction_%02d.lvd", 0, 49);
}

void FillLevelBuffer(const Pac& pack) { (void)pack; }
void RetireBuffer() { }

}  // namespace Levels
