#pragma once
// The level file (.lvd) and the wave set-up: the parsed level, the alien
// graphics it uses, the per-level state, the statistics of finished levels
// and the spawns of a level's aliens.
#include <cstddef>
#include <cstdint>

#include "resources/gfx.h"

class Graphic;
struct Player;

namespace Level {

enum Type : int32_t {
    Formation = 1,
    Rising = 2,
    Bonus = 3,  // a single pass
    Boss = 4,
    FormationVariant = 6,
};

constexpr int kMaxGroups = 25;
constexpr int kMaxMembers = 50;
constexpr int kMaxPoints = 150;
constexpr int kExtraRecords = 5;
constexpr int kAnimations = 50;
constexpr int kAlienKinds = 6;
constexpr int kSetCount = 256;  // group and id tallies; ids 0..254 are counted
constexpr int kRecordCount = 4000;

// ---- The level file, as parsed into `current` ----
// Offsets of the file; `Data` keeps them up to the path table (the 1/256
// velocity and acceleration fields become floats already divided by 256).
constexpr size_t kTypeAt = 0;
constexpr size_t kGroupCountAt = 4;
constexpr size_t kExtrasAt = 8;
constexpr size_t kGroupsAt = 108;
constexpr size_t kGroupSize = 1636;
constexpr size_t kPathLengthsAt = 41008;
constexpr size_t kNameAt = 41108;
constexpr size_t kNameSize = 36;
constexpr size_t kSecondNameAt = 41144;
constexpr size_t kSecondNameSize = 52;
constexpr size_t kPathsAt = 41196;
constexpr size_t kPointSize = 20;
constexpr size_t kAlienNamesAt = 116196;
constexpr size_t kAnimationsAt = 116808;
constexpr size_t kMemberPointsAt = 117608;
constexpr size_t kExtraPointsAt = 117632;
constexpr size_t kNameCopyMax = 88;  // the name copy may run on into the second string

struct Extra {
    int32_t count;
    int32_t alienKind;  // 1..6
    int32_t hitPoints;
    int32_t shootRate;
    int32_t shootRateStep;
};

struct Member {
    int32_t x;  // formation x from the screen centre
    int32_t y;
    int32_t alienKind;  // 1..6
    int32_t hitPoints;
    int32_t shootRate;
    int32_t shootRateStep;
    int32_t attackChance;
    int32_t attackChanceStep;
};

struct Group {
    int32_t x;  // entry point from the screen centre
    int32_t y;
    int32_t appearDelay;  // frames, first member
    int32_t delayStep;    // frames added per further member
    int32_t memberCount;
    float vx;  // pixels per frame
    float vy;
    int32_t idSet;
    int32_t kind;  // 0 ordinary; boss levels 4..9
    Member members[kMaxMembers];
};

struct PathPoint {
    float ax;  // pixels per frame per frame
    float ay;
    int32_t command;
    int32_t unused;
    int32_t duration;  // frames
};

struct Animation {
    int32_t frameCount;
    int32_t pingPong;
    int32_t unusedA;
    int32_t unusedB;
};

struct Data {
    int32_t type;
    int32_t groupCount;
    Extra extras[kExtraRecords];
    Group groups[kMaxGroups];
    int32_t pathLength[kMaxGroups];
    uint8_t name[kNameSize];  // length byte, then the characters
    uint8_t secondName[kSecondNameSize];
    PathPoint path[kMaxGroups][kMaxPoints];
    Animation animations[kAnimations];
    float memberPoints[kAlienKinds];
    float extraPoints[kAlienKinds];
};
static_assert(sizeof(Extra) == 20 && sizeof(Member) == 32 && sizeof(Group) == kGroupSize);
static_assert(sizeof(PathPoint) == kPointSize && sizeof(Animation) == 16);
static_assert(offsetof(Data, extras) == kExtrasAt && offsetof(Data, groups) == kGroupsAt);
static_assert(offsetof(Data, pathLength) == kPathLengthsAt && offsetof(Data, name) == kNameAt);
static_assert(offsetof(Data, secondName) == kSecondNameAt && offsetof(Data, path) == kPathsAt);
static_assert(offsetof(Data, animations) == kAlienNamesAt);

extern Data current;
extern int number;      // the file number of `current` within its kind, from 1
extern bool mirrored;   // levels 101-200, 301-400, ...: 1-100 mirrored left-right
extern int alienFiles;  // alien files the level names

// ---- The level's alien graphics ----
struct AlienGraphics {
    Graphic* sheet = nullptr;
    Graphic* maskSheet = nullptr;
    HitMask* hitmask = nullptr;
    int32_t stride = 576;
    int32_t height = 96;
    int32_t bounds[2][4] = {};  // cell 448, cell 480: left, top, right, bottom
};
extern AlienGraphics aliens[kAlienKinds];

struct Rect {
    int32_t x, y, w, h;
};
extern const Rect alienRect[kAlienKinds];  // (0, 0, 32, 32)
extern const Rect extraRect[kAlienKinds];  // (0, 0, 64, 64)

// ---- Per-level state ----
extern int groupMembers[kSetCount];
extern int groupKills[kSetCount];
extern int idMembers[kSetCount];
extern int idKills[kSetCount];
extern int specialCount[3];
extern int specialFound[3];
extern int chaserRockets;
extern int chaserRocketX[8];
extern int entryIdleCount;
extern int frameCounter;
extern bool driftingShots;
extern bool fastShots;
extern bool rocketUsed;
extern bool enemiesFired;
extern bool advanced;
extern int perfectStepPending;
extern bool markBonusGiven;
extern int rankStepTaken;
extern int setUpDone;
extern int setUpLevel;
extern int sideShipLevelL;
extern int sideShipLevelR;
extern uint32_t lastEnemyDrawnAt;  // ms
extern int colour[3];              // r, g, b of the look
extern int flareIndex;             // look: explosion flare
extern int explosionSize;          // look: explosion size
extern int bossLoopFrequency;
extern int bossLoopStep;
extern int bossLoopLow;
extern int bossLoopHigh;
extern float hitPointBonus;          // +1 every 100 levels
extern float specialHitPointBonus;   // +5 every 100 levels
extern uint32_t loadIndicatorUntil;  // ms

// ---- Game-long tallies ----
extern int extraLivesTally;  // 20 + 10 per extra life
extern int armourTally;      // 10 + 5 per armour
extern int hitsTally;        // 50 + 2 per hit taken
extern int bonusLevelsPlayed;
extern bool pickupSecretPending;
extern bool magnetUsed;
extern int bulletSpeedDropWeight;  // drop weight of the faster-shots pickup

// ---- Statistics of each finished level (a saved-game and hall-of-fame layout) ----
struct Record {
    int64_t score;
    int32_t money;
    int32_t shotsFired;
    uint8_t weapon;
    uint8_t pickups;
    uint8_t purchases;
    uint8_t extraLives;
    uint8_t hitsTaken;
    uint8_t armourGained;
    uint8_t armourHits;
    uint8_t marks;
    uint8_t rank;
    uint8_t bombs;
    uint8_t rockets;
    uint8_t seconds;
    uint8_t unused[4];
};
static_assert(sizeof(Record) == 32);
static_assert(offsetof(Record, money) == 8 && offsetof(Record, shotsFired) == 12);
static_assert(offsetof(Record, weapon) == 16 && offsetof(Record, seconds) == 27);
static_assert(offsetof(Record, unused) == 28);
extern Record records[kRecordCount];

// ---- Looks ----
struct Look {
    int from, to;  // applies when from < level mod 100 < to
    int flare, size;
    int r, g, b;
};
constexpr int kPraelLookCount = 24;
extern const Look kPraelLooks[kPraelLookCount];
extern const Look kTimeTrialLooks[10];  // by level mod 10 (from, to unused)

void Load();
void SetUpLevel();
void writeRecord(const Player& p);
void spawnMalfunctionAliens(int table);
void DrawLoadIndicator();

// The record of a level number; levels above 3999 share the last one.
Record& recordFor(int level);
// The parse of one level image into `current` (the first steps of Load).
void parse(const uint8_t* image, size_t size);
// The look of a campaign level (flare, size, colour), applied to the globals.
void applyPraelLook(int level);
void applyTimeTrialLook(int level);

}  // namespace Level

namespace Level {
// The hurry-up clock of the player in turn (both in the together mode) from
// now, by the difficulty's interval; none in mode 3.
void startHurryUp();
// The game's song for the mode, unless the player's playlist plays.
void playGameMusic();
// The game's song for the mode from its start, over the playlist too.
void startGameMusic();
}  // namespace Level
