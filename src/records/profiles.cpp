// Profiles, the least the game flow needs of them: each slot's block is kept
// in memory, so that what one opening stores the next one finds. Nothing is
// read from or written to a profile file yet.
#include "records/profiles.h"

#include <SDL3/SDL_timer.h>

#include <cstring>

namespace Profiles {

namespace {
alignas(8) uint8_t gBlock[kSize];
alignas(8) uint8_t gSlots[kSlots][kSize];
uint64_t gIdState = 0;

uint8_t* field(uint32_t key) { return gBlock + (key - kBase); }
bool validSlot(int slot) { return slot >= 0 && slot < kSlots; }
}  // namespace

int current = -1;

void loadAll() { }

void open(int slot) {
    if (validSlot(slot)) std::memcpy(gBlock, gSlots[slot], sizeof gBlock);
    else std::memset(gBlock, 0, sizeof gBlock);
}

void close() { std::memset(gBlock, 0, sizeof gBlock); }

void store(int slot) {
    if (validSlot(slot)) std::memcpy(gSlots[slot], gBlock, sizeof gBlock);
    close();
}

void save(int slot) { (void)slot; }
void storeSettings(int slot) { (void)slot; }
uint8_t& byteAt(uint32_t key) { return *field(key); }
FieldRef<int32_t> intAt(uint32_t key) { return FieldRef<int32_t>(field(key)); }
FieldRef<int64_t> int64At(uint32_t key) { return FieldRef<int64_t>(field(key)); }
int64_t idOf(int slot) { (void)slot; return 0; }
bool isEasy(int slot) { (void)slot; return false; }
const char* nameOf(int slot) { (void)slot; return ""; }

// Ids only need to differ from one save to the next; they come from their
// own sequence, never from the game's generator.
int64_t makeId() {
    if (gIdState == 0) gIdState = SDL_GetTicksNS() | 1;
    uint64_t z = (gIdState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return int64_t(z % 9999999999999ull) + 1;
}

}  // namespace Profiles
