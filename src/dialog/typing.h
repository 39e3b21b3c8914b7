#pragma once
// Typing helpers over LegacyKey numbers.
#include <cstdint>

char KeyToChar(int key);  // 0 for keys that type nothing
int ScanHeldKey();        // first held typing key, -1 when none
// The same over another key query (a duel's, a test's).
int ScanHeldKey(bool (*held)(int key));
uint8_t& TypeLatch(int key);  // per-key repeat latch, 1 = armed
void ResetTypeLatches();      // as at program start: Space armed, the rest not
