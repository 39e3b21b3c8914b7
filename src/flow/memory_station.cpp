// Filled in by the memory station code.
#include "flow/memory_station.h"

namespace Specials {
bool memoryFrame() { return false; }
void memoryScreen() { }
void startMemoryStation() { }
}  // namespace Specials
