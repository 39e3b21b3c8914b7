// Stand-in typing helpers: no key types and none is held.
#include "frontend/typing.h"

namespace {
uint8_t gLatch[100];
uint8_t gOutOfRange;
}  // namespace

char KeyToChar(int key) { (void)key; return 0; }
int ScanHeldKey() { return -1; }
uint8_t& TypeLatch(int key) {
    if (key < 0 || key >= 100) return gOutOfRange;
    return gLatch[key];
}
