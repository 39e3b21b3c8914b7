// The level file and the wave set-up.
//
// A level file is outside input (wave packs and fan editions ship their
// own), so every count is clamped to its array, every alien kind and id set
// is checked before it indexes a table, and every sum of file values is
// done in 64 bits and clamped.
#include "play/level.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstring>

#include "game/game.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "play/stars.h"
#include "play/bullets.h"
#include "play/enemy.h"
#include "play/level_buffer.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/game_stats.h"
#include "flow/game_phases.h"
#include "records/profile_stats.h"
#include "records/rewards.h"
#include "game/profile_slot.h"
#include "resources/byte_io.h"
#include "resources/graphic.h"
#include "resources/random.h"

namespace Level {

// Counts in here stay as the file gave them, even when negative or too large. Loops over groups,
// members or points must go through clampCount first.
Data current;
int number = 0;
bool mirrored = false;
int alienFiles = 0;

// Graphics of the current level by alien kind, copied from the cache as plain pointers. evictOne
// clears those whose sheet it drops.
AlienGraphics aliens[kAlienKinds];
// Frame of a formation member, 32 px square; the larger extraRect serves wanderers and
// malfunctioning ships.
const Rect alienRect[kAlienKinds] = {{0, 0, 32, 32}, {0, 0, 32, 32}, {0, 0, 32, 32},
                                     {0, 0, 32, 32}, {0, 0, 32, 32}, {0, 0, 32, 32}};
const Rect extraRect[kAlienKinds] = {{0, 0, 64, 64}, {0, 0, 64, 64}, {0, 0, 64, 64},
                                     {0, 0, 64, 64}, {0, 0, 64, 64}, {0, 0, 64, 64}};

// These four arrays are zeroed in SetUpLevel before any spawn; spawnMembers then counts members by
// group and by id set.
int groupMembers[kSetCount];
int groupKills[kSetCount];
int idMembers[kSetCount];
int idKills[kSetCount];
// Number of the boss's special points by kind, which is also the next free place in spawnBoss.
int specialCount[3];
int specialFound[3];
int chaserRockets = 0;
int chaserRocketX[8];
int entryIdleCount = 0;
// Restarted by resetLevelCounters and turned into seconds in writeRecord at 70 frames each.
int frameCounter = 0;
bool driftingShots = false;
bool fastShots = false;
bool rocketUsed = false;
bool enemiesFired = false;
bool advanced = false;
int perfectStepPending = 0;
bool markBonusGiven = false;
int rankStepTaken = 0;
int setUpDone = 0;
int setUpLevel = 0;
int sideShipLevelL = -1;
int sideShipLevelR = -1;
uint32_t lastEnemyDrawnAt = 0;
int colour[3] = {255, 255, 255};
int flareIndex = 0;
int explosionSize = 150;
int bossLoopFrequency = 0;
int bossLoopStep = 0;
int bossLoopLow = 15000;
int bossLoopHigh = 30000;
float hitPointBonus = 0;
float specialHitPointBonus = 0;
uint32_t loadIndicatorUntil = 0;

// The three tallies start from an offset and grow in fixed steps, which writeRecord takes out
// again. Start value, step and the formula there must change together.
int extraLivesTally = 20;
int armourTally = 10;
int hitsTally = 50;
int bonusLevelsPlayed = 0;
bool pickupSecretPending = false;
bool magnetUsed = false;
// Raised to 60 by the first century step.
int bulletSpeedDropWeight = 20;

Record records[kRecordCount];

// Both bounds are exclusive: {4, 9} covers 5 to 8. The rows don't overlap, and 0, 25, 50 and 75
// fall in none of them, which gives applyPraelLook its default.
const Look kPraelLooks[kPraelLookCount] = {
    {0, 5, 15, 100, 100, 255, 0},     {4, 9, 14, 100, 255, 180, 0},
    {8, 13, 10, 150, 128, 200, 255},  {12, 17, 7, 150, 100, 255, 255},
    {16, 21, 1, 150, 255, 128, 255},  {20, 25, 16, 100, 50, 128, 255},
    {25, 30, 5, 150, 255, 225, 100},  {29, 34, 17, 150, 180, 150, 255},
    {33, 38, 18, 130, 90, 255, 80},   {37, 42, 1, 150, 45, 255, 255},
    {41, 46, 19, 150, 255, 55, 255},  {45, 50, 20, 100, 255, 255, 55},
    {50, 55, 5, 100, 155, 255, 255},  {54, 59, 23, 100, 255, 100, 255},
    {58, 63, 25, 90, 100, 255, 100},  {62, 67, 26, 140, 255, 200, 200},
    {66, 71, 27, 100, 255, 200, 200}, {70, 75, 28, 80, 255, 255, 0},
    {75, 80, 29, 80, 100, 255, 100},  {79, 84, 30, 80, 255, 100, 0},
    {83, 88, 31, 100, 255, 100, 0},   {87, 92, 32, 100, 255, 128, 0},
    {91, 96, 33, 100, 255, 200, 0},   {95, 100, 14, 100, 200, 128, 255},
};

// Picked by the last digit of the level, so the two bounds stay 0 and are not read.
const Look kTimeTrialLooks[10] = {
    {0, 0, 32, 100, 255, 128, 0},  {0, 0, 1, 100, 200, 128, 255}, {0, 0, 10, 150, 128, 200, 255},
    {0, 0, 14, 100, 255, 100, 0},  {0, 0, 7, 150, 100, 255, 255}, {0, 0, 1, 150, 255, 128, 255},
    {0, 0, 16, 100, 50, 128, 255}, {0, 0, 5, 150, 255, 225, 100}, {0, 0, 17, 150, 180, 150, 255},
    {0, 0, 18, 130, 90, 255, 80},
};

namespace {

// A negative count becomes 0, so a loop over it doesn't run.
int clampCount(int32_t v, int max) { return std::clamp<int32_t>(v, 0, max); }

// The frame count is read from the file as it stands; the int minimum has no
// frame before it, so it stays the last frame itself.
int32_t lastFrameOf(const Animation& a) {
    return a.frameCount == INT32_MIN ? INT32_MIN : a.frameCount - 1;
}

// The remainder of a negative number is negative in C++, which would index before a table. Here -1
// modulo 100 gives 99.
int positiveMod(int a, int m) {
    int r = a % m;
    return r < 0 ? r + m : r;
}

// Brings a sum done in 64 bits back to 32 by sticking at the limits instead of wrapping.
int32_t clamp32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The limit is tested before the conversion, because turning a float too large for the integer
// type into one is undefined. The reversed test below sends NaN to 0 along with negative values.
int64_t clampPoints(float v, int64_t max) {
    // NaN and huge values come from a file's floats only in theory; clamp anyway.
    if (!(v > 0)) return 0;
    return v >= float(max) ? max : int64_t(v);
}

// The file holds fractions as integers in 1/256 steps: 384 reads as 1.5.
float readScaled(ByteReader& in) { return float(in.i32()) / 256.0f; }

// The order of the reads is the file's layout and must not change. Members past kMaxMembers are
// not read; parse seeks to the next group by its own offset, so they don't shift it.
void readGroup(ByteReader& in, Group& g) {
    g.x = in.i32();
    g.y = in.i32();
    g.appearDelay = in.i32();
    g.delayStep = in.i32();
    g.memberCount = in.i32();
    g.vx = readScaled(in);
    g.vy = readScaled(in);
    g.idSet = in.i32();
    g.kind = in.i32();
    int members = clampCount(g.memberCount, kMaxMembers);
    for (int m = 0; m < members; ++m) {
        Member& r = g.members[m];
        r.x = in.i32();
        r.y = in.i32();
        r.alienKind = in.i32();
        r.hitPoints = in.i32();
        r.shootRate = in.i32();
        r.shootRateStep = in.i32();
        r.attackChance = in.i32();
        r.attackChanceStep = in.i32();
    }
}

// ---- The alien cache policy of a level load ----

bool isSideShipSheet(const Graphic* sheet) {
    // Compares the sheet with those of the left and right side ship a player holds. The stored
    // indices are clamped to 0..149 before they reach the enemy table.
    auto held = [&](int slot, int table) {
        const Player& p = Game::players[slot];
        auto at = [&](int index) {
            return Enemies::enemies[table][std::clamp(index, 0, 149)].sheet;
        };
        return (p.sideShipLeft && at(p.sideShipLeftIndex) == sheet) ||
               (p.sideShipRight && at(p.sideShipRightIndex) == sheet);
    };
    if (held(0, 0)) return true;
    // In these modes the second player's side ships are looked up in table 1.
    return Game::mode >= 1 && Game::mode <= 3 && held(1, 1);
}

// Each test asks for a pointer that is set, so a victim without a mask doesn't match kinds that
// have none either.
void clearLevelPointers(const LevelBuffer::Alien& victim) {
    for (AlienGraphics& a : aliens) {
        if (a.sheet && a.sheet == victim.sheet) a.sheet = nullptr;
        if (a.maskSheet && a.maskSheet == victim.maskSheet) a.maskSheet = nullptr;
        if (a.hitmask && a.hitmask == victim.hitmask) a.hitmask = nullptr;
    }
}

// Frees one place of the cache: the least used sheet outside the wanted
// level that no side ship in flight draws with (the last of equal scores).
void evictOne(int wanted) {
    LevelBuffer::Alien* victim = nullptr;
    int32_t best = 10000000;
    for (int i = 0; i < LevelBuffer::kSlotCount; ++i) {
        // The level being prepared is left out, or loading its later kinds could throw out its
        // earlier ones.
        if (i == wanted) continue;
        for (LevelBuffer::Alien& a : LevelBuffer::slots[i].aliens)
            if (a.loaded && !isSideShipSheet(a.sheet) && a.usage <= best) {
                best = a.usage;
                victim = &a;
            }
    }
    // With nothing to evict the cache stays as it is and the caller loads all the same.
    if (!victim) return;
    // Has to run before the victim's pointers are cleared, since it finds the level's copies by
    // comparing with them.
    clearLevelPointers(*victim);
    Graphic* sheet = victim->sheet;
    // Other levels may borrow this sheet. Their pointers go too, or prepareAliens would take the
    // sheet as present and draw with it.
    for (LevelBuffer::Slot& s : LevelBuffer::slots)
        for (LevelBuffer::Alien& a : s.aliens)
            if (&a != victim && sheet && a.sheet == sheet) {
                a.sheet = nullptr;
                a.maskSheet = nullptr;
                a.hitmask = nullptr;
                a.usage = 0;
            }
    victim->sheet = nullptr;
    victim->maskSheet = nullptr;
    victim->hitmask = nullptr;
    victim->loaded = false;
    victim->usage = 0;
}

void takeGraphics(AlienGraphics& to, const LevelBuffer::Alien& from) {
    to.sheet = from.sheet;
    to.maskSheet = from.maskSheet;
    to.hitmask = from.hitmask;
    to.stride = LevelBuffer::kSheetWidth;
    to.height = LevelBuffer::kSheetHeight;
    std::memcpy(to.bounds, from.bounds, sizeof to.bounds);
}

// Gives each alien kind its graphics, from the cache if the sheet is there and otherwise by a load
// that first evicts another. A kind without a sheet name, or whose load fails, keeps empty
// graphics.
void prepareAliens(int slot) {
    for (int j = 0; j < kAlienKinds; ++j) {
        LevelBuffer::Alien& a = LevelBuffer::slots[slot].aliens[j];
        if (a.sheet) {
            takeGraphics(aliens[j], a);
            // A borrowed sheet credits its owner, because evictOne weighs owners alone. Without
            // this a sheet that several levels share would look unused.
            LevelBuffer::Alien* owner = a.loaded ? &a : LevelBuffer::FindLoadedAlien(slot, j, a.id);
            if (owner) owner->usage += 1;
            continue;
        }
        aliens[j] = AlienGraphics{};
        if (a.sheetName.empty()) continue;
        evictOne(slot);
        // Shows the load indicator for 650 ms; every further load in the same set-up moves the end
        // on.
        loadIndicatorUntil = uint32_t(Game::now) + 650;
        if (LevelBuffer::LoadAlienNow(slot, j)) takeGraphics(aliens[j], a);
    }
}

// ---- Set-up helpers ----

int tableOf(int playerSlot) { return Game::mode == Game::Mode::Together ? 0 : playerSlot; }

void resetLevelCounters(Player& p) {
    p.levelShipsLost = 0;
    p.levelHitsTaken = 0;
    p.levelBombs = 0;
    p.levelPickups = 0;
    p.levelPurchases = 0;
    p.levelMarks = 0;
    p.levelRockets = 0;
    // Unlike the counters above this one is global, so resetting any player restarts the level's
    // clock.
    frameCounter = 0;
}

// Runs at levels 101, 201 and so on. The first block happens once per player; the harder settings
// below it add up on each call.
void centuryStep(Player& p) {
    if (!p.centuryStepDone) {
        bulletSpeedDropWeight = 60;
        int profile = ProfileSlot::current;
        if (Game::mode == Game::Mode::Single && profile != -1 && !Game::showDemo) {
            ProfileStats::level100(profile, p.score);
            // Reached from 200,000,000 points on. Medals count from 0 and secrets from 1, so medal
            // 25 goes with secret 26.
            if (p.score > 199999999) {
                p.medals[25] = 1;
                ProfileStats::secret(profile, 26);
            }
        }
        p.centuryStepDone = 1;
    }
    Game::Difficulty& d = Game::difficulty;
    // The clamp before the subtraction stops both shifts at -500: -100 becomes -150, while -480 is
    // first raised to -450.
    d.attackChanceShift = std::max(d.attackChanceShift, -450) - 50;
    d.shootRateShift = std::max(d.shootRateShift, -450) - 50;
    hitPointBonus += 1;
    specialHitPointBonus += 5;
    // Multiplied, not added, so the increases compound: two steps give about 1.051 times the
    // start.
    d.bulletSpeed *= 1.025f;
    d.gameSpeed += 0.12f;
    p.gameSpeed = clamp32(int64_t(p.gameSpeed) + d.speedStepPer100Levels);
}

// Does nothing without a profile or during the demo. The hit percentages count in all modes, the
// rest in Single mode alone.
void profileStatistics(Player& p) {
    int profile = ProfileSlot::current;
    if (profile == -1 || Game::showDemo) return;
    auto hitPercent = [&](const Player& q) {
        // Takes part from level 26 on.
        if (q.level > 25)
            ProfileStats::bestHitPercent(profile,
                                         GameStats::hitPercentOf(q.shotsHit, q.shotsFired));
    };
    // Both players' percentages go to the one current profile.
    if (Game::mode == Game::Mode::Together) {
        hitPercent(Game::players[0]);
        hitPercent(Game::players[1]);
    } else {
        hitPercent(p);
    }
    if (Game::mode != Game::Mode::Single) return;
    ProfileStats::secretsInOneGame(profile);
    if (pickupSecretPending) {
        p.medals[3] = 1;
        ProfileStats::secret(profile, 4);
    }
    ProfileStats::highestLevelReached(profile, p.level);
    ProfileStats::addLevels(profile, Game::levelsPlayed);
    // Emptied once it has been added, or the same levels would be counted again at the next
    // set-up.
    Game::levelsPlayed = 0;
    ProfileStats::mostMoneyHeld(profile, Pickups::maxCash);
}

// Frees the slot and sets neutral defaults for fields that not every spawn fills in. Position,
// state and hit points are left to the spawn functions.
void resetEnemy(Enemy& e) {
    e.faceOverride = -1;
    e.active = 0;
    e.frame = float(RandomInt(0, 6));
    e.frameDelay = e.frameTimer = 4.0f;
    e.frameDirection = RandomInt(0, 2);
    e.swayOffsetX = e.swayOffsetY = 0;
    e.curvePhase = 0;
    e.escortLeader = 0;
    e.escortOf = -1;
    e.shootRate = 500;
    e.driftX = 0;
    e.driftTurnWait = 1;
    e.morphFrames = 0;
    e.bomb = 0;
    e.sparkle = 0;
    e.sparkleTimer = 0;
    std::memset(&e.specialPoints, 0, sizeof e.specialPoints);
    e.formationX = 400;
    e.formationY = 50;
}

// Copies the level's explosion look into the enemy, so applyPraelLook or applyTimeTrialLook must
// have run before the spawn. The order is flare, size, red, green, blue.
void setLook(Enemy& e) {
    e.explosionColour[0] = flareIndex;
    e.explosionColour[1] = explosionSize;
    e.explosionColour[2] = colour[0];
    e.explosionColour[3] = colour[1];
    e.explosionColour[4] = colour[2];
}

// Graphics of alien kind k (1..6); any other kind draws nothing and pays nothing.
void setGraphics(Enemy& e, int k, const Rect* rects) {
    if (k < 1 || k > kAlienKinds) {
        e.sheet = e.maskSheet = nullptr;
        e.hitmask = nullptr;
        e.points = 0;
        return;
    }
    // Kinds in the file start at 1, the tables at 0.
    const AlienGraphics& a = aliens[k - 1];
    e.sheet = a.sheet;
    e.maskSheet = a.maskSheet;
    e.hitmask = a.hitmask;
    e.maskStride = a.stride;
    e.maskHeight = a.height;
    std::memcpy(e.maskBounds, a.bounds, sizeof e.maskBounds);
    const Rect& r = rects[k - 1];
    e.hitRect[0] = r.x;
    e.hitRect[1] = r.y;
    e.hitRect[2] = r.w;
    e.hitRect[3] = r.h;
}

// A malfunctioning ship drops in from above x and tumbles in one of the
// downward directions; the direction is drawn after x.
void startMalfunctioning(Enemy& e, float x) {
    e.active = 1;
    e.x = x;
    e.y = -110;
    e.speed = e.speedY = 1.0f;
    e.stepTimer = 0;
    e.turnStep = 3.0f;
    e.state = Enemies::State::Malfunction;
    e.directionMode = 2;
    e.direction = RandomInt(0, 5) + 18;
}

// The search starts at `from` itself. Spawners pass the slot they filled last; it is active by
// now, so the search moves on from there and a whole wave needs one pass over the table.
int nextFree(Enemy* table, int from) {
    for (int i = std::max(from, 0); i < Enemies::kPerTable; ++i)
        if (table[i].active == 0) return i;
    return -1;
}

// Places the members of all groups and returns how many found a slot. When the table is full it
// stops early, and the caller's wave total then counts only ships that exist.
int spawnMembers(int t) {
    Enemy* table = Enemies::enemies[t];
    const Game::Difficulty& d = Game::difficulty;
    int groups = clampCount(current.groupCount, kMaxGroups);
    int slot = 0;
    int spawned = 0;
    for (int g = 0; g < groups; ++g) {
        const Group& grp = current.groups[g];
        // Kept in 64 bits because up to kMaxMembers steps from the file are added. A delay of 100
        // with a step of 20 gives 100, 120, 140.
        int64_t delay = grp.appearDelay;
        int members = clampCount(grp.memberCount, kMaxMembers);
        for (int m = 0; m < members; ++m) {
            slot = nextFree(table, slot);
            if (slot < 0) return spawned;
            const Member& mem = grp.members[m];
            Enemy& e = table[slot];
            int k = mem.alienKind;
            Enemies::alienIndex[t][slot] = 0;
            setGraphics(e, k, alienRect);
            if (k >= 1 && k <= kAlienKinds) {
                // At most 50,000 points for a member; wanderers may pay up to 200,000 and a boss
                // up to 20,000,000.
                e.points = clampPoints(current.memberPoints[k - 1], 50000);
                Enemies::alienIndex[t][slot] = int16_t(k - 1);
            }
            e.sparkleTimer = 0;
            e.bomb = 0;
            e.sparkle = 0;
            setLook(e);
            e.alienKind = k;
            e.active = 1;
            e.faceOverride = -1;
            // The ship begins with the acceleration of its group's first path point.
            const PathPoint& first = current.path[g][0];
            // Mirroring is about x = 400, with the signs of sideways speed and acceleration
            // turned. A group x of 100 starts at 484 or at 284; both are left edges of a 32 px
            // frame, so the centres are 500 and 300.
            if (!mirrored) {
                e.formationX = float(int64_t(mem.x) + 400);
                e.x = float(int64_t(grp.x) - 16 + 400);
                e.vx = grp.vx;
                e.ax = first.ax;
            } else {
                e.formationX = float(400 - int64_t(mem.x));
                e.x = float(400 - (int64_t(grp.x) + 16));
                e.vx = -grp.vx;
                e.ax = -first.ax;
            }
            e.formationY = float(mem.y);
            e.y = float(int64_t(grp.y) - 16);
            e.vy = grp.vy;
            e.ay = first.ay;
            // The two attack values of the file also serve as curve settings here, unshifted by
            // difficulty: an attack chance of 256 gives a rate of 0.5.
            e.curveFactor = mem.attackChanceStep;
            e.curveRate = float(mem.attackChance) / 512.0f;
            e.stepTimer = Game::speedScale;
            e.frameLoop = current.animations[0].pingPong;
            ++groupMembers[g];
            e.group = g;
            e.idSet = grp.idSet;
            // The set comes from the file, so one outside 0..254 is kept in the enemy but not
            // counted.
            if (grp.idSet >= 0 && grp.idSet <= 254) ++idMembers[grp.idSet];
            e.pointIndex = 0;
            e.state = Enemies::State::Entering;
            e.special = 0;
            // The bonus is cut to a whole number before it is added, so hit points from the file
            // stay whole.
            e.hitPoints = e.maxHitPoints = float(mem.hitPoints) + float(int(hitPointBonus));
            // A negative shift lowers the value as the difficulty rises, and the floor stops it.
            // For example, 300 with a shift of -150 becomes 150, unless the floor is higher.
            e.shootRate =
                std::max(clamp32(int64_t(mem.shootRate) + d.shootRateShift), d.shootRateFloor);
            e.shootRateStep = mem.shootRateStep;
            // Two zeros in the file mark a bomb carrier, which gets no attack chance, not even the
            // floor.
            if (mem.attackChance == 0 && mem.attackChanceStep == 0) {
                e.bomb = 1;
                e.attackChance = 0;
            } else if (mem.attackChance == 3500) {
                // This one value is multiplied by ten and skips the difficulty shift and floor.
                e.attackChance = 35000;
            } else {
                e.attackChance = std::max(clamp32(int64_t(mem.attackChance) + d.attackChanceShift),
                                          d.attackChanceFloor);
            }
            e.attackChanceStep = mem.attackChanceStep;
            e.appearDelay = float(delay);
            // In a Rising level the members of a group share one delay.
            if (current.type != Rising) delay += grp.delayStep;
            ++spawned;
        }
    }
    return spawned;
}

// Places the ships of the four extra records, which tumble in from above instead of following a
// path. Returns the number placed and, like spawnMembers, stops when the table is full.
int spawnWanderers(int t) {
    Enemy* table = Enemies::enemies[t];
    const Game::Difficulty& d = Game::difficulty;
    int slot = 0;
    int spawned = 0;
    for (int r = 0; r < 4; ++r) {
        const Extra& x = current.extras[r];
        int count = clampCount(x.count, Enemies::kPerTable);
        for (int n = 0; n < count; ++n) {
            slot = nextFree(table, slot);
            if (slot < 0) return spawned;
            Enemy& e = table[slot];
            int k = x.alienKind;
            setGraphics(e, k, extraRect);
            if (k >= 1 && k <= kAlienKinds)
                e.points = clampPoints(current.extraPoints[k - 1], 200000);
            e.sparkleTimer = 0;
            e.bomb = 0;
            e.sparkle = 0;
            setLook(e);
            startMalfunctioning(e, float(RandomInt(0, 400) + 200));
            e.special = 0;
            e.hitPoints = float(x.hitPoints) + float(int(specialHitPointBonus));
            e.shootRate =
                std::max(clamp32(int64_t(x.shootRate) + d.shootRateShift), d.shootRateFloor);
            e.shootRateStep = x.shootRateStep;
            // Not taken from the file: 100 plus the difficulty's shift, but not below the floor.
            e.attackChance = std::max(d.attackChanceShift + 100, d.attackChanceFloor);
            e.attackChanceStep = 10;
            e.appearDelay = 0;
            e.turnTimer = RandomFloat(0, 200) + 200;
            e.alpha = 64;
            e.frameX = e.frameY = 0;
            e.frameDelay = e.frameTimer = float(RandomInt(2, 5));
            e.frameDirection = 0;
            e.frame = 0;
            // Tougher ships animate on a larger scale factor: 30 hit points give 3.
            e.frameDelayScale = float(x.hitPoints) / 10.0f;
            e.speedFactor = 1.0f;
            // Animation record r belongs to extra record r.
            e.lastFrame = lastFrameOf(current.animations[r]);
            e.frameLoop = current.animations[r].pingPong;
            ++spawned;
        }
    }
    return spawned;
}

// Makes one enemy out of group 0 (place, speed, path) and extra record 0 (hit points, fire,
// points). Returns 1, or 0 when the table has no free slot.
int spawnBoss(int t) {
    Enemy* table = Enemies::enemies[t];
    int slot = nextFree(table, 0);
    if (slot < 0) return 0;
    const Group& g0 = current.groups[0];
    const Extra& x = current.extras[0];
    Enemy& e = table[slot];
    e.sparkleTimer = 0;
    e.bomb = 0;
    e.sparkle = 0;
    e.active = 1;
    e.bossReturning = 0;
    e.x = float(int64_t(g0.x) - 16 + 400);
    e.y = float(int64_t(g0.y) - 16);
    e.vx = g0.vx;
    e.vy = g0.vy;
    e.ax = current.path[0][0].ax;
    e.ay = current.path[0][0].ay;
    e.stepTimer = Game::speedScale;
    e.pointIndex = 0;
    e.state = Enemies::State::Boss;
    e.special = 0;
    // The bonus weighs twenty times as much as for a wanderer: after one century step it is 5 and
    // adds 100 hit points.
    e.hitPoints = e.maxHitPoints = float(int(specialHitPointBonus * 20)) + float(x.hitPoints);
    e.appearDelay = 0;
    e.group = 0;
    e.frameDelay = e.frameTimer = float(RandomInt(2, 5));
    e.frameLoop = current.animations[0].pingPong;
    e.frame = 0;
    e.points = clampPoints(current.extraPoints[0], 20000000);
    Sfx::enemyLoops[t][slot] = PlayLoopEx(Sfx::enemyLoops[t][slot], Sfx::boss, -1, 250, 0);
    bossLoopFrequency = RandomInt(bossLoopLow, bossLoopHigh);
    bossLoopStep = RandomInt(-100, 100);
    std::memset(&e.specialPoints, 0, sizeof e.specialPoints);
    // The groups also describe the boss's special points. Kinds 7, 8 and 9 become rows 0, 1 and 2
    // with room for ten each; other kinds and any beyond ten are passed over.
    int groups = clampCount(current.groupCount, kMaxGroups);
    for (int g = 0; g < groups; ++g) {
        const int64_t i = int64_t(current.groups[g].kind) - 7;  // kinds come from the file
        if (i < 0 || i > 2 || specialCount[i] >= 10) continue;
        int at = specialCount[i];
        e.specialPoints.active[i][at] = 1;
        e.specialPoints.kind[i].x[at] = float(current.groups[g].x);
        e.specialPoints.kind[i].y[at] = float(int64_t(current.groups[g].y) + 48);
        ++specialCount[i];
        specialFound[i] = 1;
    }
    // The floor holds here too, but the difficulty's shift is not applied to a boss.
    e.shootRate = std::max(x.shootRate, Game::difficulty.shootRateFloor);
    e.shootRateStep = x.shootRateStep;
    return 1;
}

// The player slots whose wave counters a spawn sets.
template <typename Fn>
void forWavePlayers(Player& p, Fn fn) {
    // Both players of a Together game fight the same wave, so each gets its counters.
    if (Game::mode == Game::Mode::Together) {
        fn(Game::players[0]);
        fn(Game::players[1]);
    } else {
        fn(p);
    }
}

// Sets the shot rules and the players' level kind from the loaded type, so it must run after Load.
// The level limits are exclusive: 500 is still below the first one. An unknown type leaves the
// players' level kind as it was.
void setLevelFlags(Player& p) {
    driftingShots = false;
    fastShots = false;
    int level = p.level;
    auto levelFlags = [&](int rising, int bonus) {
        forWavePlayers(p, [&](Player& q) {
            q.risingLevel = rising;
            q.bonusLevel = bonus;
        });
    };
    switch (current.type) {
        case Formation:
            driftingShots = level > 500;
            fastShots = level > 750;
            enemiesFired = true;
            levelFlags(0, 0);
            break;
        case Rising:
            driftingShots = level > 750;
            Game::difficulty.chaserSpeedMax += 0.1f;
            enemiesFired = true;
            levelFlags(1, 0);
            break;
        case Bonus:
            Game::difficulty.chaserSpeedMax += 0.1f;
            ++bonusLevelsPlayed;
            rocketUsed = true;
            enemiesFired = false;
            levelFlags(0, 1);
            break;
        case Boss:
            rocketUsed = true;
            enemiesFired = false;
            levelFlags(0, 0);
            break;
        case FormationVariant:
            driftingShots = true;
            fastShots = level > 500;
            enemiesFired = true;
            levelFlags(0, 0);
            break;
        default:
            break;
    }
    // Comes last to override the flags from the switch. Its additions to chaserSpeedMax and
    // bonusLevelsPlayed stay.
    if (Game::mode == Game::Mode::TimeTrial) {
        rocketUsed = true;
        enemiesFired = false;
        levelFlags(0, 0);
    }
    entryIdleCount = 0;
    // Clears the counts that the spawns fill in afterwards, so this has to come before them.
    forWavePlayers(p, [](Player& q) {
        q.levelAliens = 0;
        q.levelExtraAliens = 0;
        q.bonusKills = 0;
    });
}

// Record fields are one byte wide and larger values wrap: 300 is stored as 44 and -1 as 255.
uint8_t lowByte(int64_t v) { return uint8_t(v & 0xFF); }

}  // namespace

// Levels outside the table share its first or last record.
Record& recordFor(int level) { return records[std::clamp(level, 0, kRecordCount - 1)]; }

// Stores how the player stands under the current level number. It reads the tallies and
// frameCounter, so it must run before they are reset.
void writeRecord(const Player& p) {
    Record& r = recordFor(p.level);
    r.score = p.score;
    r.money = p.money;
    r.shotsFired = p.shotsFired;
    r.weapon = lowByte(p.weapon);
    r.pickups = lowByte(p.levelPickups);
    r.purchases = lowByte(p.levelPurchases);
    // Takes the start values and steps out of the tallies: 40 extra-life points are 2 lives, 56
    // hit points 3 hits and 20 armour points 2 plates.
    r.extraLives = lowByte((int64_t(extraLivesTally) - 20) / 10);
    r.hitsTaken = lowByte((int64_t(hitsTally) - 50) / 2);
    r.armourGained = lowByte((int64_t(armourTally) - 10) / 5);
    r.armourHits = lowByte(p.levelHitsTaken);
    r.marks = lowByte(p.levelMarks);
    r.rank = lowByte(p.rank);
    r.bombs = lowByte(p.levelBombs);
    r.rockets = lowByte(p.levelRockets);
    // 4,200 frames give 60 seconds; from 256 seconds on the byte wraps.
    r.seconds = lowByte(frameCounter / 70);
}

// Fills `current` from a file image. Groups, path lengths, name, paths and animations lie at fixed
// offsets and are sought one by one, so a short count in one part doesn't shift the next.
void parse(const uint8_t* image, size_t size) {
    // Nothing of an earlier level survives: headers past the group count and
    // name bytes past the name are zero too, so a scan that runs too far
    // finds empty groups rather than another level's.
    std::memset(&current, 0, sizeof current);
    ByteReader in(image, size);
    current.type = in.i32();
    current.groupCount = in.i32();
    for (Extra& x : current.extras) {
        x.count = in.i32();
        x.alienKind = in.i32();
        x.hitPoints = in.i32();
        x.shootRate = in.i32();
        x.shootRateStep = in.i32();
    }
    int groups = clampCount(current.groupCount, kMaxGroups);
    for (int g = 0; g < groups; ++g) {
        in.seek(kGroupsAt + size_t(g) * kGroupSize);
        readGroup(in, current.groups[g]);
    }
    in.seek(kPathLengthsAt);
    for (int g = 0; g < groups; ++g) current.pathLength[g] = in.i32();
    // The name: a length byte and that many characters, copied only when they
    // all lie inside the file; a length of 128 or more gives an empty name.
    in.seek(kNameAt);
    uint8_t length = in.u8();
    // The length byte is copied along with the characters: a length of 12 copies 13 bytes.
    size_t copy = std::min<size_t>(size_t(length) + 1, kNameCopyMax);
    if (length < 128 && in.fits(kNameAt, copy)) {
        uint8_t names[kNameCopyMax];
        in.seek(kNameAt);
        in.bytes(names, copy);
        // The length byte ends up in name[0], the text after it. What doesn't fit into kNameSize
        // bytes runs on into secondName.
        size_t first = std::min(copy, kNameSize);
        std::memcpy(current.name, names, first);
        std::memcpy(current.secondName, names + first, copy - first);
    }
    for (int g = 0; g < groups; ++g) {
        int points = clampCount(current.pathLength[g], kMaxPoints);
        // Each group owns a block of kMaxPoints points in the file, however few it uses.
        in.seek(kPathsAt + size_t(g) * kMaxPoints * kPointSize);
        for (int k = 0; k < points; ++k) {
            PathPoint& p = current.path[g][k];
            p.ax = readScaled(in);
            p.ay = readScaled(in);
            p.command = in.i32();
            p.unused = in.i32();
            p.duration = in.i32();
        }
    }
    in.seek(kAnimationsAt);
    for (Animation& a : current.animations) {
        a.frameCount = in.i32();
        a.pingPong = in.i32();
        a.unusedA = in.i32();
        a.unusedB = in.i32();
    }
}

// Chooses the file for `number`, parses it and readies its graphics. Any early return leaves the
// level loaded before in place.
void Load() {
    int kind = LevelBuffer::Campaign;
    int file = 0;
    if (Game::phase == Game::Phase::WarpMalfunction) {
        // The malfunction phase is tested before the mode and takes the number as it is, without
        // wrapping.
        kind = LevelBuffer::Malfunction;
        file = number;
    } else if (Game::mode == Game::Mode::TimeTrial) {
        if (LevelBuffer::timeTrialCount <= 0) return;
        kind = LevelBuffer::TimeTrial;
        file = positiveMod(number - 1, LevelBuffer::timeTrialCount) + 1;
    } else {
        // Level numbers run on past the files and start over: one past the last gives file 1
        // again, and 0 gives the last.
        file = positiveMod(number - 1, LevelBuffer::kCampaignLevels) + 1;
    }
    int slot = LevelBuffer::findSlot(kind, file);
    if (slot < 0) return;
    const LevelBuffer::Slot& s = LevelBuffer::slots[slot];
    parse(s.image.data(), s.image.size());
    // The point values come from the buffer slot, not the image. They must be copied after parse,
    // which zeroes all of `current`.
    for (int j = 0; j < kAlienKinds; ++j) {
        current.memberPoints[j] = s.aliens[j].entryA;
        current.extraPoints[j] = s.aliens[j].entryB;
    }
    alienFiles = s.alienCount;
    prepareAliens(slot);
}

// Level 103 uses the look of level 3. Without a matching row the flare and size go to their
// defaults, but the colours keep those of the level before.
void applyPraelLook(int level) {
    int m = positiveMod(level, 100);
    const Look* look = nullptr;
    for (const Look& row : kPraelLooks)
        if (row.from < m && m < row.to) look = &row;
    if (!look) {
        flareIndex = 0;
        explosionSize = 150;
        return;
    }
    flareIndex = look->flare;
    explosionSize = look->size;
    colour[0] = look->r;
    colour[1] = look->g;
    colour[2] = look->b;
}

// Level 13 takes row 3, level 10 row 0.
void applyTimeTrialLook(int level) {
    const Look& look = kTimeTrialLooks[positiveMod(level, 10)];
    flareIndex = look.flare;
    explosionSize = look.size;
    colour[0] = look.r;
    colour[1] = look.g;
    colour[2] = look.b;
}

// Closes the level just played, then builds the next one. The order matters: records and
// statistics, then current player and difficulty, then the file, then cleared counters and
// enemies, and the spawns last, since they read all of these.
void SetUpLevel() {
    Game::current = std::clamp(Game::current, 0, 3);
    Player* p = &Game::players[Game::current];

    // First of all, while the tallies still belong to the finished level; they are put back to
    // their start values below.
    writeRecord(*p);
    armourTally = 10;
    // The set-up goes on after this, so later steps run in that case too.
    if (Gameplay::gameOver()) Gameplay::showGameOver();

    rankStepTaken = 0;
    advanced = false;
    rocketUsed = false;
    enemiesFired = false;
    perfectStepPending = 1;
    markBonusGiven = false;
    lastEnemyDrawnAt = uint32_t(Game::now);
    extraLivesTally = 20;
    for (Player& q : Game::players) q.freezeUntil = 0;
    std::fill(std::begin(specialFound), std::end(specialFound), 0);
    hitsTally = 50;

    // A higher game speed gives a shorter interval, down to 5: a speed of 50 gives 30, 150 gives
    // 16, and 250 would give 3 and is raised to 5.
    for (Player& q : Game::players)
        if (q.superAutofire)
            q.autofireInterval =
                std::max(5, int(((float(q.gameSpeed) - 50) / -400 * 1.75f + 1) * 30));

    profileStatistics(*p);

    for (Player& q : Game::players)
        if (q.markRunCooldown > 0) --q.markRunCooldown;

    switch (Game::mode) {
        case Game::Mode::Single:
        case Game::Mode::TimeTrial:
            Game::current = 0;
            break;
        case Game::Mode::Together:
            Game::current = 0;
            // A player without lives keeps the last level reached as it was.
            for (int i = 0; i < 2; ++i)
                if (Game::players[i].lives > 0) Game::players[i].lastLevel = Game::players[0].level;
            break;
        default:
            break;
    }
    // Fetched again, because the switch may have changed the current player.
    p = &Game::players[Game::current];
    if (Game::mode != Game::Mode::Together) p->lastLevel = p->level;

    if (Game::mode == Game::Mode::TimeTrial) {
        resetLevelCounters(*p);
        // The time trial's files are chosen by this number too.
        number = p->level;
        applyTimeTrialLook(p->level);
    } else {
        int level = p->level;
        // True for 101, 201 and so on; the first test keeps level 1 out.
        if (level > 5 && (level - 1) % 100 == 0) centuryStep(*p);
        if (Game::mode == Game::Mode::Single) resetLevelCounters(*p);
        number = level;
        int m = positiveMod(level, 100);
        // Four backgrounds for a quarter of each hundred: level 60 gets the third. Level 100 has m
        // = 0 and so the first.
        Stars::backgroundImage = m <= 25 ? 1 : m <= 50 ? 2 : m <= 75 ? 3 : 4;
        applyPraelLook(level);
    }

    // Every second hundred is flown mirrored: 100 to 199 are, 200 to 299 are not.
    mirrored = (number / 100) % 2 != 0;
    Load();

    setUpLevel = p->level;
    setUpDone = 1;
    p->chasersThisLevel = 0;
    chaserRockets = 1;
    // The spawns count upwards in these arrays, so old values would leave groups that could not be
    // completed.
    std::fill(std::begin(groupMembers), std::end(groupMembers), 0);
    std::fill(std::begin(groupKills), std::end(groupKills), 0);
    std::fill(std::begin(idMembers), std::end(idMembers), 0);
    std::fill(std::begin(idKills), std::end(idKills), 0);
    ClearEnemyBullets();

    int t = tableOf(Game::current);
    // Side ships share this table with the enemies and carry over into the new level.
    for (Enemy& e : Enemies::enemies[t])
        if (e.state != Enemies::State::SideShip) resetEnemy(e);

    // spawnBoss uses these as indices, so they must be zero before it runs.
    std::fill(std::begin(specialCount), std::end(specialCount), 0);
    Level::startHurryUp();

    p->swayX = p->swayY = 0;
    p->swayXSpeed = 0.5f;
    p->swayXAccel = 0.01f;
    p->swayXMax = 9;
    p->swayXMin = -9;
    p->levelGroups = clampCount(current.groupCount, kMaxGroups);

    if (Game::mode == Game::Mode::Together) {
        for (int i = 0; i < 2; ++i) {
            Player& q = Game::players[i];
            q.waveTotal = q.waveKilled = q.waveGone = q.waveCleared = 0;
        }
    } else {
        p->waveTotal = 0;
        p->fewLeft = RandomInt(2, 6);
        p->waveKilled = p->waveGone = 0;
        p->waveCleared = 0;
    }
    Game::players[0].idBonus = 2000;
    Game::players[1].idBonus = 2000;
    Level::startHurryUp();

    setLevelFlags(*p);

    // A boss level ends here, without members, wanderers or the change to the game music.
    if (current.type == Boss) {
        int n = spawnBoss(t);
        forWavePlayers(*p, [n](Player& q) {
            q.waveTotal = n;
            q.levelAliens = n;
        });
        return;
    }
    bool timeTrial = Game::mode == Game::Mode::TimeTrial;
    // Restarting is limited to a change of kind, so the music plays on from one level to the next.
    if (Music::musicKind != (timeTrial ? MusicKind::TimeTrial : MusicKind::Main))
        Level::playGameMusic();
    int members = spawnMembers(t);
    forWavePlayers(*p, [members](Player& q) {
        q.waveTotal = members;
        q.levelAliens = members;
    });
    int wanderers = spawnWanderers(t);
    forWavePlayers(*p, [wanderers](Player& q) {
        // Adds to the total that the members have set, so the two spawns can't change places.
        q.waveTotal += wanderers;
        q.levelExtraAliens = wanderers;
    });
}

// Replaces the enemies of one table, apart from side ships, with tumbling ships. An index outside
// the tables does nothing.
void spawnMalfunctionAliens(int table) {
    if (table < 0 || table >= Enemies::kTables) return;
    Enemy* enemies = Enemies::enemies[table];
    for (int i = 0; i < Enemies::kPerTable; ++i)
        if (enemies[i].state != Enemies::State::SideShip) enemies[i].active = 0;
    Player& p = Game::players[std::clamp(Game::current, 0, 3)];
    const Game::Difficulty& d = Game::difficulty;
    // The upper limit is held at 1 or more so that it doesn't fall below the lower one.
    int n = RandomInt(1, std::max(1, int(p.malfunctionAliens)));
    int spawned = 0;
    // Places one more than was drawn, so a 3 gives 4 ships, or fewer if the slots run out.
    for (int slot = 0; slot < Enemies::kPerTable && spawned < n + 1; ++slot) {
        Enemy& e = enemies[slot];
        if (e.active) continue;
        // Counted ship by ship, so the total agrees with what was placed.
        ++p.waveTotal;
        int c = RandomInt(0, std::clamp(alienFiles, 0, kAlienKinds));
        setGraphics(e, c + 1, extraRect);
        // Set after setGraphics, which puts the points of an unknown kind to 0.
        e.points = 5000;
        startMalfunctioning(e, float(RandomInt(0, 300) + 100));
        int toughness = RandomInt(0, std::max(0, p.malfunctionToughness));
        // The 7 is the least a ship gets, with both other parts at 0.
        e.hitPoints = float(toughness + int(specialHitPointBonus) + 7);
        e.special = 0;
        int rate = RandomInt(0, 500);
        e.shootRate = std::max(d.shootRateFloor, d.shootRateShift + 400 + rate);
        e.attackChance = std::max(d.attackChanceShift + 100, d.attackChanceFloor);
        e.shootRateStep = 0;
        e.attackChanceStep = 10;
        e.appearDelay = 0;
        e.turnTimer = RandomFloat(0, 100) + 50;
        e.alpha = 64;
        e.frameX = e.frameY = 0;
        e.frameTimer = float(RandomInt(0, 4) + 5);
        e.frameDirection = RandomInt(0, 2);
        e.frame = 0;
        // Needs the final hit points from above: 12 give 2.
        e.frameDelayScale = e.hitPoints / 6.0f;
        e.speedFactor = RandomFloat(0.8f, 3.0f);
        e.turnStepReload = RandomFloat(0, 8) + 3;
        e.lastFrame = lastFrameOf(current.animations[0]);
        e.frameLoop = current.animations[0].pingPong;
        e.bomb = 0;
        e.sparkle = 0;
        e.sparkleTimer = 0;
        ++spawned;
    }
}

void DrawLoadIndicator() {
    // The difference is read as signed, so the test holds when the clock wraps past the deadline.
    if (int32_t(uint32_t(Game::now) - loadIndicatorUntil) >= 0) return;
    Graphic* flare = Gfx::flare[11];
    if (flare) {
        float r = RandomFloat(0, 1);
        float g = RandomFloat(0, 1);
        float b = RandomFloat(0, 1);
        flare->setBlitColor(r, g, b, 0.7f);
        float angle = RandomFloat(0, 360);
        float scale = RandomFloat(0.6f, 1.2f);
        float w = float(flare->width), h = float(flare->height);
        // Centres the flare on (89, 19) whatever its size: a width of 64 starts at 57.
        flare->blitAlphaRectFx(0, 0, w, h, short(89 - w / 2), short(19 - h / 2), angle, scale,
                               1.0f);
        // The flare's graphic is shared, so the random tint has to be taken off for later users.
        flare->setBlitColor(1, 1, 1, 1);
    }
    if (Gfx::div) Gfx::div->blitAlphaRect(96, 284, 124, 312, 75, 5);
}

}  // namespace Level

namespace Level {

void startHurryUp() {
    // In this mode the hurry-up time is left untouched.
    if (Game::mode == 3) return;
    // A Together game keeps the time in player 0 for both. The mask holds the index within 0..3.
    Player& p =
        Game::mode == Game::Mode::Together ? Game::players[0] : Game::players[Game::current & 3];
    p.hurryUpInterval = Game::difficulty.hurryUpTime;
    p.hurryUpAt = Game::now + Game::difficulty.hurryUpTime;
}

// Leaves a running user playlist alone; startGameMusic switches without asking.
void playGameMusic() {
    if (Music::UserPlaylistPlaying()) return;
    startGameMusic();
}

void startGameMusic() {
    if (Game::mode == Game::Mode::TimeTrial) {
        // Records the kind that SetUpLevel compares, so the next level of the same mode doesn't
        // start the track again.
        Music::musicKind = MusicKind::TimeTrial;
        PlayMusicTrack("timetrial");
    } else {
        Music::musicKind = MusicKind::Main;
        PlayMusicTrack("korvanth");
    }
}

}  // namespace Level
