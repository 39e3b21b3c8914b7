#pragma once
// The level buffer: every level file of the pack read once into 200 level
// slots, with the alien sheets those levels name kept in a small cache that
// the level set-up shares between slots and refills on demand.
#include <cstdint>
#include <string>
#include <vector>

#include "resources/gfx.h"

class Graphic;
class Pac;

namespace LevelBuffer {

enum Kind : int16_t {
    Campaign = 0,     // prael_level_%03d.lvd, 1..100
    TimeTrial = 1,    // timetrial_%02d.lvd
    Malfunction = 2,  // malfunction_%02d.lvd
};

constexpr int kSlotCount = 200;
constexpr int kCampaignLevels = 100;
constexpr int kMaxNumbered = 50;    // time trials or malfunction files at most
constexpr int kImageSize = 117656;  // a full level file
constexpr int kAliensPerLevel = 6;
constexpr int kAlienNamesAt = 116196;  // 6 names of 51 bytes
constexpr int kAlienNameSize = 51;
constexpr int kMemberPointsAt = 117608;  // int32[6]
constexpr int kExtraPointsAt = 117632;   // int32[6]
constexpr int kSheetWidth = 576;         // every alien sheet
constexpr int kSheetHeight = 96;

struct Alien {
    std::string sheetName;    // stem + ".tga"
    std::string maskName;     // stem + "_mask.tga"
    std::string hitmaskName;  // stem
    int32_t id = 0;           // nameHash(sheetName); 0 for no name
    bool loaded = false;      // owns the pictures below
    int32_t usage = 0;        // cache usage score
    Graphic* sheet = nullptr;
    Graphic* maskSheet = nullptr;
    HitMask* hitmask = nullptr;
    float entryA = 0;        // member points of this kind
    float entryB = 0;        // extra-wanderer points of this kind
    int32_t bounds[8] = {};  // hit-mask bounds: cell 448 (l, t, r, b), then cell 480
};

struct Slot {
    int16_t kind = Campaign;
    int32_t number = 0;          // within its kind, from 1; 0 is an empty slot
    std::vector<uint8_t> image;  // the file's bytes, at most kImageSize; a missing file is empty
    Alien aliens[kAliensPerLevel];
    int32_t alienCount = 0;  // entries with a sheet name
};

extern Slot slots[kSlotCount];
extern int timeTrialCount;
extern int malfunctionCount;
extern bool timeTrialUnavailable;

void CountLevelFiles(const Pac& pack);
// True when the pack holds a level file the buffer would read.
bool holdsLevelFile(const Pac& pack);
void FillLevelBuffer(const Pac& pack);
void RetireBuffer();
bool CheckTimeTrialLevels();

// Puts one level file's bytes into a slot, reads its alien names and
// preloads their sheets while the cache is below its buffer count.
void storeLevel(int slot, int kind, int number, std::vector<uint8_t> image);

// The slot holding level `number` of `kind`, or -1.
int findSlot(int kind, int number);

// The first loaded alien with this id other than (slot, entry) itself,
// scanning slots and entries in order; null when there is none.
Alien* FindLoadedAlien(int slot, int entry, int id);
bool LoadAlienNow(int slot, int entry);
void HoldAlien(const Graphic* sheet);
void ReleaseAlien(const Graphic* sheet);

// h = h * 31 + c over the bytes as signed chars, wrapping in 32 bits.
int32_t nameHash(const std::string& name);
// The stem of one 51-byte name field: after the last backslash, up to the
// first dot; empty when the field starts with 0.
std::string nameStem(const uint8_t* field);
// Left, top, right, bottom of the cells at sheet columns 448 and 480.
void hitmaskBounds(const HitMask* mask, int rowLength, int32_t out[8]);

// Counters shown by the loading screen.
int aliensBuffered();
int levelsFullyBuffered();

}  // namespace LevelBuffer
