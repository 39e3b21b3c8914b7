// Stand-in profiles: no slot holds a profile and nobody is logged in. The
// working block exists so that field references stay valid.
#include "records/profiles.h"

#include <cstring>

namespace Profiles {

namespace {
alignas(8) uint8_t gBlock[kSize];

uint8_t* field(uint32_t key) { return gBlock + (key - kBase); }
}  // namespace

int current = -1;

void loadAll() { }
void open(int slot) { (void)slot; std::memset(gBlock, 0, sizeof gBlock); }
void close() { std::memset(gBlock, 0, sizeof gBlock); }
void store(int slot) { (void)slot; close(); }
void save(int slot) { (void)slot; }
void storeSettings(int slot) { (void)slot; }
uint8_t& byteAt(uint32_t key) { return *field(key); }
FieldRef<int32_t> intAt(uint32_t key) { return FieldRef<int32_t>(field(key)); }
FieldRef<int64_t> int64At(uint32_t key) { return FieldRef<int64_t>(field(key)); }
int64_t idOf(int slot) { (void)slot; return 0; }
bool isEasy(int slot) { (void)slot; return false; }
const char* nameOf(int slot) { (void)slot; return ""; }
int64_t makeId() { return 1; }

}  // namespace Profiles
