// Saved games.
//
// The snapshot keeps the older game's layout field by field: each record is
// written in runs at fixed offsets, and everything between the runs (where
// the older program kept pointers and padding) is zero. One description of
// the runs per record serves the writer, the reader and the compile-time
// checks of the offsets (the walkers of resources/record_walk.h).
#include "flow/saved_game.h"

#include <SDL3/SDL.h>
#include <zlib.h>

// stb_image_write declares its zlib compressor only in its implementation
// part, which the stb library carries compiled.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len,
                                             int quality);

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "game/game.h"
#include "flow/bonus_stage.h"
#include "flow/game_over.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "flow/promotion.h"
#include "flow/shop.h"
#include "platform/platform.h"
#include "play/attack_patterns.h"
#include "play/enemy.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/player.h"
#include "play/shots.h"
#include "play/visitors.h"
#include "records/profiles.h"
#include "resources/byte_io.h"
#include "resources/atomic_file.h"
#include "resources/file_bytes.h"
#include "resources/gfx.h"
#include "resources/record_walk.h"
#include "resources/settings.h"
#include "flow/hooks.h"

namespace SaveGame {

namespace {

using namespace RecordWalk;

constexpr int64_t kMagic = 0x594453;  // "SDY" and five zero bytes
constexpr int kLevelBytesStored = 28;
constexpr int kQuality = 8;
// A deflate stream of the snapshot, even stored uncompressed, stays well
// below this; a larger file is not a save and is not read whole.
constexpr int64_t kMaxFileSize = kSnapshotSize + 4096;

// Add and multiply pairs for lives (0, 1), armour (4, 5) and gems (7, 8);
// entries 2, 3 and 6 are not used. Saves written with other values cannot
// be read back, so these never change.
constexpr int32_t kTables[10][9] = {
    {17, 3, 0, 0, 911, 7, 0, 29, 5},   {1203, 11, 0, 0, 5, 13, 0, 77, 3},
    {64, 5, 0, 0, 3301, 9, 0, 451, 7}, {9, 17, 0, 0, 188, 3, 0, 6002, 11},
    {2718, 7, 0, 0, 31, 5, 0, 14, 13}, {555, 13, 0, 0, 7777, 11, 0, 300, 3},
    {42, 19, 0, 0, 96, 7, 0, 1999, 9}, {31337, 3, 0, 0, 12, 17, 0, 81, 5},
    {7, 23, 0, 0, 4096, 3, 0, 65, 19}, {808, 9, 0, 0, 2020, 13, 0, 1234, 7},
};

// Magic, id, play time, difficulty and end marker of the last snapshot
// written or read.
int64_t gHeader = 0;
int64_t gGameId = 0;
int64_t gPlayed = 0;
int32_t gDifficulty = 0;
int32_t gEndMarker = 0;

// What unpack inflates into (see there).
std::vector<uint8_t> gInflated;

// The game-wide values of the tail, gathered so that a load can check them
// before any of them is laid over the live game.
struct Tail {
    int32_t levelNumber, setUpDone, setUpLevel, sideShipLevelR, sideShipLevelL;
    bool markBonusGiven, driftingShots, fastShots;
    Game::Difficulty difficulty;
    int32_t current, shopPlayer, promoted, memoryPlayer, stormPlayer, endMarker;
    int32_t powerupSecondsMax, rareAlienLevel;
    int64_t played;
    int32_t perfectStep, perfectStepPending, shotCount, hitCount;
    int32_t mode, savedMode, hiscoreTable, difficultySetting;
    int32_t perfectBonusLevels, bonusLevelsPlayed;
};

// Everything the snapshot holds, in the game's own records.
struct State {
    int64_t header, gameId;
    Player players[4];
    Enemy enemies[Enemies::kTables][Enemies::kPerTable];
    Level::Record records[Level::kRecordCount];
    Tail tail;
};

// ---- the runs of each record ----
//
// io.at(offset) places the next field; each field then takes its own width.
// io.fixed(value) is a float the file carries that nothing reads back.

template <class Io>
constexpr void playerRuns(Io& io, Player& p) {
    io.at(0);
    io(p.inputDevice, p.x, p.y, p.mirrorX, p.letterE, p.speed, p.bank, p.bankSpare);
    io.at(72);
    io(p.maskWidth, p.maskHeight, p.srcRect, p.shotsFired, p.shotsHit, p.lives, p.levelShipsLost);
    io.at(112);
    io(p.levelHitsTaken, p.letterR, p.score, p.autofire, p.autofireKept, p.rocketHoming);
    io.at(144);
    io(p.stormScore, p.suckerB);
    io.at(160);
    io(p.bestStormScore, p.superAutofire, p.money, p.rank, p.highestRank, p.perfects, p.gems,
       p.levelBombs, p.rankMarks, p.letterX, p.badMarkPossible);
    io.at(208);
    io(p.luckCards, p.level, p.markRunUp, p.markRunDown, p.levelPickups, p.letterRunUp,
       p.letterRunDown);
    io.at(232);
    io(p.lastLevel, p.spareShort);
    io.at(244);
    io(p.letterA, p.suckerC, p.spareFlag, p.armour, p.freezeUntil, p.letterT, p.times2Until,
       p.times5Until, p.mirrorUntil, p.drunkUntil, p.scoopUntil, p.shieldUntil, p.suckerA,
       p.shieldFrame);
    io.at(304);
    io(p.shieldFrameWait, p.nextAutofireAt, p.autofireInterval, p.sideShipLeft, p.sideShipLeftIndex,
       p.sideShipRight, p.sideShipRightIndex, p.weapon, p.bullets, p.shotsInFlight);
    io.at(340);
    io(p.bulletSpeed, p.powerupSeconds);
    io.at(352);
    io(p.dying, p.respawnAt, p.hurryUpAt, p.levelPurchases, p.malfunctionAliens,
       p.malfunctionToughness, p.chasersThisLevel, p.memoryColumns, p.memoryRows, p.levelRockets);
    io.at(396);
    io(p.memoryClears, p.memoryBonus, p.levelMarks, p.shieldGlowR, p.shieldGlowG, p.shieldGlowB,
       p.shieldGlowStepR, p.shieldGlowStepG, p.shieldGlowStepB, p.spareA, p.spareB, p.spareC,
       p.flameFrame, p.risingLevel, p.bonusLevel, p.stormFlag, p.levelGroups, p.spareD,
       p.saveScrambleRow, p.spareE, p.swayX, p.swayY, p.swayXSpeed, p.swayXAccel, p.swayXMax,
       p.swayXMin, p.swayYSpeed, p.swayYAccel, p.swayYMax, p.swayYMin, p.memoryMoneyMax,
       p.spareTriple[0]);
    io.at(544);
    io(p.spareTriple[1], p.spareTriple[2], p.levelAliens, p.levelExtraAliens, p.waveTotal,
       p.fewLeft, p.waveKilled, p.waveGone, p.waveCleared, p.nextWaveAt, p.idBonus, p.levelSetUp,
       p.starDriftX, p.starSpeedY, p.starSpeedZ, p.stormStarSpeed, p.warpAccelFrames,
       p.warpCruiseFrames, p.warpBrakeFrames, p.warpPhaseFrames, p.scroll, p.savedWarp,
       p.scrollSpeed, p.warpRequested, p.shopPending);
    io(p.hurryUpInterval, p.warpSkipsLevels, p.fireReleased, p.rocketReleased, p.pauseReleased,
       p.profileKeyReleased, p.resultsShown, p.resultsWait, p.pulseWait, p.pulseSize, p.pulseStep,
       p.perfectPaid, p.resultsDone, p.bonusKills, p.suckerCountB, p.gemCounterOn,
       p.showSecretCount, p.suckerCountA, p.blueMoneyOn, p.suckerCountC, p.stormMultiplierOn,
       p.weaponFloor, p.medals, p.secretsThisGame, p.perfectBonus, p.perfectStreak,
       p.topStormsInRow, p.rockets, p.alienLock);
    io.at(1192);
    io(p.memoryShown, p.centuryStepDone);
    io.at(1200);
    io(p.luckCardOdds, p.luckCardWait, p.stormDistance, p.gameSpeed, p.shopMarkDone);
    io.at(1220);
    io(p.markRunCooldown, p.fireSoundAt);
    io.at(1232);
    io(p.profileId);
}

template <class Io>
constexpr void enemyRuns(Io& io, Enemy& e) {
    io.at(4);
    io(e.active, e.x, e.y, e.homeX, e.homeY, e.vx, e.vy, e.ax, e.ay, e.speedFactor, e.stepTimer,
       e.formationX, e.formationY, e.speed, e.speedY, e.swayOffsetX, e.swayOffsetY, e.curveFactor,
       e.curveRate, e.curvePhase, e.sideOwner, e.sideOffsetX, e.side, e.bossReturning,
       e.sideSettled, e.escortLeader, e.escortOf);
    io.at(116);
    io(e.savedShootRate, e.savedHitPoints, e.spareA, e.spareB, e.beamVx, e.beamVy, e.appearDelay,
       e.turnTimer);
    io.at(156);
    io(e.turnStep);
    io.at(172);
    io(e.state, e.pattern);
    io.at(188);
    io(e.alienKind, e.frameY, e.frameX, e.direction, e.directionMode, e.driftTurnWait, e.alpha,
       e.driftX, e.driftAccel, e.riseSpeed, e.riseAccel, e.weaveSpeed, e.weaveAccel, e.weaveTimer,
       e.weavePeriod, e.frame, e.frameDelay, e.frameTimer, e.frameDirection, e.reservedFacing,
       e.hitFlash);
    io.at(328);
    io(e.maskStride, e.maskHeight, e.srcRect, e.morphFrames, e.hitPoints, e.maxHitPoints);
    io.at(368);
    io(e.points);
    io.at(380);
    io(e.attackChance, e.attackChanceStep, e.shootRate, e.shootRateStep);
    io.at(400);
    io(e.patternEnd);
    io.at(420);
    io(e.maskBounds, e.hitRect);
    io.at(508);
    io(e.group, e.idSet, e.pointIndex, e.frameDelayScale, e.spareC, e.turnStepReload, e.lastFrame,
       e.frameLoop, e.faceOverride, e.specialPoints.active);
    for (auto& k : e.specialPoints.kind) io(k.x, k.y);
    io(e.explosionColour, e.special, e.bomb, e.sparkle);
    io.at(928);
    io(e.sparkleTimer);
}

template <class Io>
constexpr void levelRuns(Io& io, Level::Record& r) {
    io.at(0);
    io(r.score, r.money, r.shotsFired, r.weapon, r.pickups, r.purchases, r.extraLives, r.hitsTaken,
       r.armourGained, r.armourHits, r.marks, r.rank, r.bombs, r.rockets, r.seconds);
}

// Offsets from the start of the snapshot.
template <class Io>
constexpr void tailRuns(Io& io, Tail& t) {
    Game::Difficulty& d = t.difficulty;
    io.at(kTailAt);
    io(t.levelNumber, t.setUpDone, t.setUpLevel, t.sideShipLevelR, t.sideShipLevelL,
       t.markBonusGiven, t.driftingShots, t.fastShots);
    io.at(694600);
    io(d.escortChance, d.rocketLifeMin, d.rocketLifeRandom, d.chaserDecay, d.rocketSpeedMin,
       d.rocketSpeedMax, d.rocketWanderChance, d.dropOdds, t.current, t.shopPlayer, t.promoted,
       t.memoryPlayer, t.stormPlayer, t.endMarker, d.speedStepPer100Levels);
    io.fixed(1.0f);
    io(d.bulletSpeed);
    io.fixed(12.0f);
    io(d.aimedShotTime, d.chaserHitPoints, d.suckerHitPoints, d.chaserSpeedMax,
       d.rareAlienHitPoints, d.moneyShipHitPoints, d.shipSpeed, d.shipSpeedStep);
    io.fixed(16.0f);
    io.fixed(10.0f);
    io(d.hurryUpTime, d.meteorDensityGrowth, d.stormDistance, d.bonusMeteorChance,
       t.powerupSecondsMax, d.powerupSecondsMin, t.rareAlienLevel, d.attackChanceFloor,
       d.shootRateFloor, d.attackChanceShift, d.shootRateShift);
    io.at(694760);
    io(t.played, t.perfectStep, t.perfectStepPending, t.shotCount, t.hitCount, t.mode, t.savedMode,
       t.hiscoreTable, t.difficultySetting, t.perfectBonusLevels, t.bonusLevelsPlayed);
}

// Where the values of a snapshot are kept: in a State, or the records of
// the live game itself.
struct Fields {
    int64_t& header;
    int64_t& gameId;
    Player (&players)[4];
    Enemy (&enemies)[Enemies::kTables][Enemies::kPerTable];
    Level::Record (&records)[Level::kRecordCount];
    Tail& tail;
};

Fields fieldsOf(State& s) { return {s.header, s.gameId, s.players, s.enemies, s.records, s.tail}; }

template <class Io>
void recordRuns(Io& io, Player& p) {
    playerRuns(io, p);
}
template <class Io>
void recordRuns(Io& io, Enemy& e) {
    enemyRuns(io, e);
}
template <class Io>
void recordRuns(Io& io, Level::Record& r) {
    levelRuns(io, r);
}

// The runs of any of the three records, for the reader's tables.
constexpr auto kRecordRuns = [](auto& io, auto& record) { recordRuns(io, record); };

// A table of count records of size bytes each, the first at offset. The
// reader takes a table in pieces (see there); the others walk each record's
// fields.
template <class Io, class R, size_t N>
void tableAt(Io& io, size_t offset, size_t size, R (&records)[N]) {
    if constexpr (std::is_same_v<Io, Reader>) {
        io.table(offset, size, records, kRecordRuns);
    } else {
        for (size_t i = 0; i < N; ++i) {
            io.base(offset + size * i, size);
            recordRuns(io, records[i]);
        }
    }
}

// io.base(offset, size) starts a record of size bytes at offset.
template <class Io>
void imageRuns(Io& io, const Fields& s) {
    io.base(0, kPlayersAt);
    io.at(0);
    io(s.header, s.gameId);
    tableAt(io, kPlayersAt, kPlayerRecord, s.players);
    for (int t = 0; t < Enemies::kTables; ++t)
        tableAt(io, kEnemiesAt + kEnemyTable * t, kEnemyRecord, s.enemies[t]);
    tableAt(io, kLevelsAt, kLevelRecord, s.records);
    io.base(0, kSnapshotSize);
    tailRuns(io, s.tail);
}

// What a table reads as when the image does not hold it whole; every table
// lies inside the snapshot, so this covers any of them.
constexpr uint8_t kNoRecord[kSnapshotSize] = {};

constexpr void playerLayout(Layout& l, Player& p) { playerRuns(l, p); }
constexpr void enemyLayout(Layout& l, Enemy& e) { enemyRuns(l, e); }
constexpr void levelLayout(Layout& l, Level::Record& r) { levelRuns(l, r); }
template <class F>
constexpr int playerAt(F Player::*field) {
    return layoutOf(field, playerLayout).found;
}
template <class F>
constexpr int enemyAt(F Enemy::*field) {
    return layoutOf(field, enemyLayout).found;
}

constexpr Layout kPlayerLayout = layoutOf<Player, int32_t>(nullptr, playerLayout);
constexpr Layout kEnemyLayout = layoutOf<Enemy, int32_t>(nullptr, enemyLayout);
constexpr Layout kLevelLayout = layoutOf<Level::Record, int32_t>(nullptr, levelLayout);
static_assert(kPlayerLayout.end == kPlayerRecord && !kPlayerLayout.overlap);
static_assert(kEnemyLayout.end == kEnemyRecord - 4 && !kEnemyLayout.overlap);  // 932..935 stay zero
static_assert(kLevelLayout.end == kLevelBytesStored && !kLevelLayout.overlap);
static_assert(playerAt(&Player::lives) == 104 && playerAt(&Player::gems) == 188);
static_assert(playerAt(&Player::armour) == 256 && playerAt(&Player::saveScrambleRow) == 472);
static_assert(playerAt(&Player::times2Until) == 268 && playerAt(&Player::weapon) == 332);
static_assert(playerAt(&Player::memoryRows) == 384 && playerAt(&Player::memoryMoneyMax) == 520);
static_assert(playerAt(&Player::levelSetUp) == 592 && playerAt(&Player::hurryUpInterval) == 676);
static_assert(playerAt(&Player::showSecretCount) == 740 &&
              playerAt(&Player::secretsThisGame) == 1164);
static_assert(playerAt(&Player::alienLock) == 1188 && playerAt(&Player::shopMarkDone) == 1216);
static_assert(enemyAt(&Enemy::active) == 4 && enemyAt(&Enemy::escortOf) == 108);
static_assert(enemyAt(&Enemy::state) == 172 && enemyAt(&Enemy::hitFlash) == 268);
static_assert(enemyAt(&Enemy::maxHitPoints) == 360 && enemyAt(&Enemy::group) == 508);
static_assert(enemyAt(&Enemy::sparkle) == 926 && enemyAt(&Enemy::sparkleTimer) == 928);
static_assert(sizeof(Level::Record) == kLevelRecord);
static_assert(playerAt(&Player::bank) == 24 && playerAt(&Player::rankMarks) == 196);
static_assert(playerAt(&Player::malfunctionAliens) == 368 &&
              playerAt(&Player::malfunctionToughness) == 372);
static_assert(enemyAt(&Enemy::x) == 8 && enemyAt(&Enemy::frame) == 248);

// The tail's offsets count from the start of the snapshot.
constexpr Layout tailLayout(Tail& t, const void* target) {
    Layout l;
    l.cursor = kTailAt;
    l.target = target;
    tailRuns(l, t);
    return l;
}
constexpr Layout kTailLayout = [] {
    Tail t{};
    return tailLayout(t, nullptr);
}();
template <class F>
constexpr int tailAt(F Tail::*field) {
    Tail t{};
    return tailLayout(t, &(t.*field)).found;
}
template <class F>
constexpr int tailAt(F Game::Difficulty::*field) {
    Tail t{};
    return tailLayout(t, &(t.difficulty.*field)).found;
}
static_assert(kTailLayout.end == kSnapshotSize && !kTailLayout.overlap);
static_assert(tailAt(&Tail::endMarker) == kEndMarkerAt && tailAt(&Tail::mode) == kModeAt);
static_assert(kEnemiesAt == kPlayersAt + 4 * kPlayerRecord);
static_assert(kLevelsAt == kEnemiesAt + Enemies::kTables * kEnemyTable);
static_assert(kTailAt == kLevelsAt + Level::kRecordCount * kLevelRecord);
static_assert(kSnapshotSize == kTailAt + 232);

// ---- checking a snapshot where it lies ----
//
// A load checks the image before it touches anything. The checks read the
// few values they need straight from the file's bytes at the offsets above:
// reading the whole image into a copy first cost several times all the
// checks, and an image that is refused is then never read at all.

template <class C, class T>
T memberType(T C::*);

// The value of a field in the file's bytes of its record (the tail's from
// the start of the image).
template <auto Field>
auto valueIn(const uint8_t* record) {
    using T = decltype(memberType(Field));
    static_assert(kScalar<T>);
    constexpr int at = [] {
        if constexpr (requires { playerAt(Field); })
            return playerAt(Field);
        else if constexpr (requires { enemyAt(Field); })
            return enemyAt(Field);
        else
            return tailAt(Field);
    }();
    static_assert(at >= 0, "the runs place the field");
    if constexpr (std::is_same_v<T, bool>) {
        return record[at] != 0;
    } else {
        T v;
        std::memcpy(&v, record + at, sizeof v);
        return v;
    }
}

constexpr FloatStretches kPlayerFloats =
    floatsOf<Player>([](FloatPlanner& io, Player& p) { playerRuns(io, p); });
constexpr FloatStretches kEnemyFloats =
    floatsOf<Enemy>([](FloatPlanner& io, Enemy& e) { enemyRuns(io, e); });
constexpr FloatStretches kLevelFloats =
    floatsOf<Level::Record>([](FloatPlanner& io, Level::Record& r) { levelRuns(io, r); });
constexpr FloatStretches kTailFloats =
    floatsOf<Tail>([](FloatPlanner& io, Tail& t) { tailRuns(io, t); });
static_assert(kLevelFloats.count == 0, "level records hold no floats");

// ---- the live state ----

void capture(State& s) {
    s.header = gHeader;
    s.gameId = gGameId;
    std::copy(std::begin(Game::players), std::end(Game::players), s.players);
    for (int t = 0; t < Enemies::kTables; ++t)
        std::copy(std::begin(Enemies::enemies[t]), std::end(Enemies::enemies[t]), s.enemies[t]);
    std::copy(std::begin(Level::records), std::end(Level::records), s.records);
    Tail& t = s.tail;
    t.levelNumber = Level::number;
    t.setUpDone = Level::setUpDone;
    t.setUpLevel = Level::setUpLevel;
    t.sideShipLevelR = Level::sideShipLevelR;
    t.sideShipLevelL = Level::sideShipLevelL;
    t.markBonusGiven = Level::markBonusGiven;
    t.driftingShots = Level::driftingShots;
    t.fastShots = Level::fastShots;
    t.difficulty = Game::difficulty;
    t.current = Game::current;
    t.shopPlayer = Shop::player;
    t.promoted = Promotion::promoted;
    t.memoryPlayer = Specials::memoryPlayer;
    t.stormPlayer = Hud::stormPlayer;
    t.endMarker = gEndMarker;
    t.powerupSecondsMax = Game::powerupSecondsMax;
    t.rareAlienLevel = Enemies::rareAlienLevel;
    t.played = gPlayed;
    t.perfectStep = Gameplay::perfectStep;
    t.perfectStepPending = Level::perfectStepPending;
    t.shotCount = Shots::shotCount;
    t.hitCount = Hits::hitCount;
    t.mode = Game::mode;
    t.savedMode = Game::savedMode;
    t.hiscoreTable = Game::hiscoreTable;
    t.difficultySetting = gDifficulty;
    t.perfectBonusLevels = Game::perfectBonusLevels;
    t.bonusLevelsPlayed = Level::bonusLevelsPlayed;
}

// The game-wide values of a checked snapshot.
void applyTail(int64_t header, int64_t gameId, const Tail& t) {
    gHeader = header;
    gGameId = gameId;
    Level::number = t.levelNumber;
    Level::setUpDone = t.setUpDone;
    Level::setUpLevel = t.setUpLevel;
    Level::sideShipLevelR = t.sideShipLevelR;
    Level::sideShipLevelL = t.sideShipLevelL;
    Level::markBonusGiven = t.markBonusGiven;
    Level::driftingShots = t.driftingShots;
    Level::fastShots = t.fastShots;
    Game::difficulty = t.difficulty;  // its gameSpeed was never read over
    Game::current = t.current;
    Shop::player = t.shopPlayer;
    Promotion::promoted = t.promoted;
    Specials::memoryPlayer = t.memoryPlayer;
    Hud::stormPlayer = t.stormPlayer;
    gEndMarker = t.endMarker;
    Game::powerupSecondsMax = t.powerupSecondsMax;
    Enemies::rareAlienLevel = t.rareAlienLevel;
    gPlayed = t.played;
    Gameplay::perfectStep = t.perfectStep;
    Level::perfectStepPending = t.perfectStepPending;
    Shots::shotCount = t.shotCount;
    Hits::hitCount = t.hitCount;
    Game::mode = t.mode;
    Game::savedMode = t.savedMode;
    Game::hiscoreTable = t.hiscoreTable;
    gDifficulty = t.difficultySetting;
    Game::perfectBonusLevels = t.perfectBonusLevels;
    Level::bonusLevelsPlayed = t.bonusLevelsPlayed;
}

const int32_t* scrambleRow(const Player& p) {
    const uint32_t row = uint32_t(p.saveScrambleRow);
    return row < 10 ? kTables[row] : nullptr;
}

int32_t wrap(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

void scramble(Player& p) {
    const int32_t* r = scrambleRow(p);
    if (!r) return;
    p.lives = wrap(int64_t(p.lives) * r[1] + r[0]);
    p.armour = wrap(int64_t(p.armour) * r[5] + r[4]);
    p.gems = wrap(int64_t(p.gems) * r[8] + r[7]);
}

void unscramble(Player& p) {
    const int32_t* r = scrambleRow(p);
    if (!r) return;
    p.lives = wrap(int64_t(p.lives) - r[0]) / r[1];
    p.armour = wrap(int64_t(p.armour) - r[4]) / r[5];
    p.gems = wrap(int64_t(p.gems) - r[7]) / r[8];
}

// The current player's effect timers travel as time left.
template <class F>
void forRelativeTimers(Player& p, F f) {
    for (int32_t* t :
         {&p.times2Until, &p.times5Until, &p.drunkUntil, &p.mirrorUntil, &p.shieldUntil})
        f(*t);
}

bool inSlots(int v) { return v >= 0 && v < 4; }
bool within(float v, float low, float high) { return v >= low && v <= high; }

// The values the game itself never leaves. A saved game holds positions and
// frames near the screen; a million is far past any the play reaches and
// still converts to int and scales by sprite sizes without overflow.
constexpr float kFarAway = 1.0e6f;
constexpr int32_t kMaxHurryUpMs = 3600000;
constexpr int32_t kMaxToughness = 75;  // the pickup's cap
constexpr float kMaxMalfunctionAliens = 8.0f;
constexpr float kAllMarks = 63.0f;
constexpr float kBankBelow = 11.0f;

// p is a player's record in the file.
const char* playerRefusal(const uint8_t* p) {
    const auto rank = valueIn<&Player::rank>(p), highestRank = valueIn<&Player::highestRank>(p);
    if (rank < 0 || rank > 32 || highestRank < 0 || highestRank > 32) return "rank out of range";
    const auto weapon = valueIn<&Player::weapon>(p);
    if (weapon < 0 || weapon > 9) return "weapon out of range";
    const auto columns = valueIn<&Player::memoryColumns>(p), rows = valueIn<&Player::memoryRows>(p);
    if (columns < 0 || columns > 8 || rows < 0 || rows > 8) return "board size out of range";
    if (!within(valueIn<&Player::rankMarks>(p), 0, kAllMarks)) return "rank marks out of range";
    if (!within(valueIn<&Player::malfunctionAliens>(p), 0, kMaxMalfunctionAliens))
        return "malfunction aliens out of range";
    const auto toughness = valueIn<&Player::malfunctionToughness>(p);
    if (toughness < 0 || toughness > kMaxToughness) return "toughness out of range";
    const auto bank = valueIn<&Player::bank>(p);
    if (!(bank >= 0 && bank < kBankBelow)) return "bank out of range";
    const auto hurryUp = valueIn<&Player::hurryUpInterval>(p);
    if (hurryUp < 0 || hurryUp > kMaxHurryUpMs) return "hurry-up interval out of range";
    return nullptr;
}

// e is an enemy's record in the file.
const char* enemyRefusal(const uint8_t* e) {
    const auto pattern = valueIn<&Enemy::pattern>(e);
    if (pattern < 0 || pattern >= Enemies::kPatternCount) return "attack pattern out of range";
    if (!within(valueIn<&Enemy::x>(e), -kFarAway, kFarAway) ||
        !within(valueIn<&Enemy::y>(e), -kFarAway, kFarAway))
        return "enemy position out of range";
    if (!within(valueIn<&Enemy::frame>(e), -kFarAway, kFarAway)) return "enemy frame out of range";
    return nullptr;
}

bool validMode(int v) { return v >= 0 && v < int(std::size(kRespawnShieldMs)); }

// Whether every float of the image is a finite number.
bool allNumbers(const uint8_t* image) {
    uint64_t found = nonNumbersIn<kTailFloats>(image);
    for (int i = 0; i < 4; ++i)
        found |= nonNumbersIn<kPlayerFloats>(image + kPlayersAt + kPlayerRecord * i);
    const uint8_t* enemy = image + kEnemiesAt;
    for (int e = 0; e < Enemies::kTables * Enemies::kPerTable; ++e, enemy += kEnemyRecord)
        found |= nonNumbersIn<kEnemyFloats>(enemy);
    return found == 0;
}

// Every value that indexes a table or bounds a loop, before anything is used;
// image holds a whole snapshot.
const char* refusal(const uint8_t* image) {
    int64_t header;
    std::memcpy(&header, image, sizeof header);
    if (header != kMagic) return "not a saved game";
    const uint8_t* t = image;  // the tail's offsets count from the image's start
    if (valueIn<&Tail::endMarker>(t) != kEndMarker) return "no end marker";
    if (!inSlots(valueIn<&Tail::current>(t))) return "current player out of range";
    if (!inSlots(valueIn<&Tail::shopPlayer>(t))) return "shop player out of range";
    if (!inSlots(valueIn<&Tail::promoted>(t))) return "promoted player out of range";
    if (!inSlots(valueIn<&Tail::memoryPlayer>(t))) return "memory player out of range";
    if (!inSlots(valueIn<&Tail::stormPlayer>(t))) return "storm player out of range";
    if (!validMode(valueIn<&Tail::mode>(t))) return "mode out of range";
    const auto savedMode = valueIn<&Tail::savedMode>(t);
    if (savedMode != -1 && !validMode(savedMode)) return "saved mode out of range";
    const auto difficulty = valueIn<&Tail::difficultySetting>(t);
    if (difficulty < 0 || difficulty > 3) return "difficulty out of range";
    const auto table = valueIn<&Tail::hiscoreTable>(t);
    if (table < 0 || table > 5) return "hall-of-fame table out of range";
    const auto step = valueIn<&Tail::perfectStep>(t),
               pending = valueIn<&Tail::perfectStepPending>(t);
    if (step < 0 || step > 9) return "perfect ladder out of range";
    if (pending < 0 || pending > 9) return "perfect ladder step out of range";
    if (!within(valueIn<&Game::Difficulty::dropOdds>(t), 0, kFarAway))
        return "drop odds out of range";
    if (valueIn<&Tail::sideShipLevelL>(t) < -1 || valueIn<&Tail::sideShipLevelR>(t) < -1)
        return "side-ship level out of range";
    for (int i = 0; i < 4; ++i)
        if (const char* why = playerRefusal(image + kPlayersAt + kPlayerRecord * i)) return why;
    const uint8_t* enemy = image + kEnemiesAt;
    for (int e = 0; e < Enemies::kTables * Enemies::kPerTable; ++e, enemy += kEnemyRecord)
        if (const char* why = enemyRefusal(enemy)) return why;
    if (!allNumbers(image)) return "a value that is no number";
    return nullptr;
}

// Checks a snapshot where it lies, so that a refused file changes nothing;
// false (and one log line) when it is refused.
bool readChecked(const std::vector<uint8_t>& image) {
    if (image.size() != size_t(kSnapshotSize)) {
        SDL_Log("ERROR: saved game refused: %zu bytes", image.size());
        return false;
    }
    if (const char* why = refusal(image.data())) {
        SDL_Log("ERROR: saved game refused: %s", why);
        return false;
    }
    return true;
}

// Lays a snapshot that readChecked accepted over the live game, straight
// into the game's own records, so that what the file does not hold
// (pictures, masks, sounds, the game speed) stays as it is without copying
// the whole game aside first.
void applyChecked(const std::vector<uint8_t>& image) {
    int64_t header = 0, gameId = 0;
    Tail tail{};
    tail.difficulty = Game::difficulty;
    Reader r{{}, ByteReader(image.data(), image.size()), kNoRecord};
    imageRuns(r, Fields{header, gameId, Game::players, Enemies::enemies, Level::records, tail});
    for (Player& p : Game::players) unscramble(p);
    applyTail(header, gameId, tail);
}

bool readFile(const std::string& path, std::vector<uint8_t>& image) {
    SDL_PathInfo info;
    if (!SDL_GetPathInfo(path.c_str(), &info) || info.type != SDL_PATHTYPE_FILE) return false;
    if (info.size == 0 || info.size > uint64_t(kMaxFileSize)) {
        SDL_Log("ERROR: saved game refused: %s holds %llu bytes", path.c_str(),
                (unsigned long long)info.size);
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!FileBytes::read(path, bytes)) return false;
    if (!unpack(bytes.data(), bytes.size(), image)) {
        SDL_Log("ERROR: saved game refused: %s is not one snapshot", path.c_str());
        return false;
    }
    return true;
}

// The ms deadlines of the saving process mean nothing to this clock. Only
// the current player's effect timers travel as time left; every other
// running deadline is settled here: effects end, and what waits for a time
// (a respawn, the next autofire shot, the wave's end) is due now, and the
// hurry-up starts its interval anew.
void settleDeadlines(int current) {
    const int32_t now = Game::now;
    for (int i = 0; i < 4; ++i) {
        Player& p = Game::players[i];
        if (i != current) forRelativeTimers(p, [](int32_t& t) { t = 0; });
        p.scoopUntil = 0;
        p.freezeUntil = 0;
        for (int32_t* due : {&p.respawnAt, &p.nextAutofireAt, &p.nextWaveAt})
            if (*due != 0) *due = now;
        p.fireSoundAt = 0;
        // Deadlines wrap with the clock and are compared unsigned.
        if (p.hurryUpAt != 0) p.hurryUpAt = int32_t(uint32_t(now) + uint32_t(p.hurryUpInterval));
    }
}

void restoreSideShip(int level, int32_t flying, int index) {
    if (level != -1 && flying != 0) {
        Level::number = level;
        Level::Load();
    }
    if (index < 0 || index >= Enemies::kPerTable) return;
    Enemy& e = Enemies::enemies[Game::current][index];
    if (e.alienKind < 1 || e.alienKind > Level::kAlienKinds) return;
    const Level::AlienGraphics& g = Level::aliens[e.alienKind - 1];
    e.sheet = g.sheet;
    e.maskSheet = g.maskSheet;
    e.hitmask = g.hitmask;
    e.maskStride = g.stride;
    e.maskHeight = g.height;
    LevelBuffer::HoldAlien(e.sheet);
}

void restoreSideShips(Player& p) {
    if (!p.alienLock) {
        p.sideShipLeft = p.sideShipRight = 0;
        return;
    }
    restoreSideShip(Level::sideShipLevelL, p.sideShipLeft, p.sideShipLeftIndex);
    restoreSideShip(Level::sideShipLevelR, p.sideShipRight, p.sideShipRightIndex);
}

// The century steps the game took before the level it goes on with: one at
// every level 101, 201, ... below it.
int centurySteps(const Player& p) {
    const int64_t last = int64_t(p.level) - 1;
    return last < 101 ? 0 : int((last - 1) / 100);
}

// The resumed game goes on at the difficulty it was saved with: the tail
// brought back the grown shifts, floors and bullet speed; what the file does
// not hold follows from the century steps taken.
void settleDifficulty(const Player& p) {
    const int steps = centurySteps(p);
    const Game::Difficulty start = Game::mode == Game::Mode::TimeTrial
                                       ? Game::timeTrialDifficulty()
                                       : Game::difficultyFor(gDifficulty);
    Game::difficulty.gameSpeed = start.gameSpeed + 0.12f * float(steps);
    Level::hitPointBonus = float(steps);
    Level::specialHitPointBonus = 5.0f * float(steps);
    if (steps > 0 || p.centuryStepDone) Level::bulletSpeedDropWeight = 60;
    Platform::setMaxFrameRate(gDifficulty == 0 ? 54 : 60);
}

void noteLoadedInProfile(int profile) {
    Profiles::open(profile);
    const uint32_t ids = Profiles::Block::loadedSaveIds;
    for (int i = 0; i < 49; ++i)
        Profiles::int64At(ids + 8 * i) = int64_t(Profiles::int64At(ids + 8 * (i + 1)));
    Profiles::int64At(ids + 8 * 49) = gGameId;
    Profiles::int64At(Profiles::Block::pendingSaveId) = 0;
    Profiles::store(profile);
    Profiles::save(profile);
}

void noteSavedInProfile(int profile) {
    Profiles::open(profile);
    Profiles::int64At(Profiles::Block::pendingSaveId) = gGameId;
    Profiles::store(profile);
    Profiles::save(profile);
    if (Shop::left || Game::overviewClosed) {
        Profiles::open(profile);
        Profiles::intAt(Profiles::Block::savesLeft) =
            Profiles::intAt(Profiles::Block::savesLeft) - 1;
        Profiles::store(profile);
        Profiles::save(profile);
    }
}

}  // namespace

std::string file(int profile) {
    char name[32];
    std::snprintf(name, sizeof name, "profile%03d.svg", profile);
    return Settings::dataDir() + "profiles/" + name;
}

std::vector<uint8_t> snapshot() {
    auto s = std::make_unique<State>();
    capture(*s);
    forRelativeTimers(s->players[Game::current & 3], [](int32_t& t) {
        if (t != 0) t = int32_t(uint32_t(t) - uint32_t(Game::now));
    });
    for (Player& p : s->players) scramble(p);
    std::vector<uint8_t> image(kSnapshotSize, 0);
    Writer w{{}, ByteWriter(image)};
    imageRuns(w, fieldsOf(*s));
    return image;
}

bool unpack(const uint8_t* data, size_t size, std::vector<uint8_t>& image) {
    if (!data || size == 0 || size > size_t(kMaxFileSize)) return false;
    // One byte more than a snapshot, so that a longer stream shows. The
    // buffer is handed over on success and the caller's old one kept for
    // the next call: a fresh buffer each time costs more than the inflating.
    gInflated.resize(size_t(kSnapshotSize) + 1);
    uLongf got = uLongf(gInflated.size());
    uLong used = uLong(size);
    const int result = uncompress2(gInflated.data(), &got, data, &used);
    if (result != Z_OK || got != uLongf(kSnapshotSize) || used != size) return false;
    gInflated.resize(kSnapshotSize);
    image.swap(gInflated);
    return true;
}

bool restore(const std::vector<uint8_t>& image) {
    if (!readChecked(image)) return false;
    applyChecked(image);
    return true;
}

bool save(int profile) {
    if (profile < 0) return false;
    const int64_t header = gHeader, id = gGameId, played = gPlayed;
    const int32_t difficulty = gDifficulty, marker = gEndMarker;
    gHeader = kMagic;
    gPlayed = Gameplay::endPlayClockForSave();
    gDifficulty = Settings::getInt(Settings::difficulty);
    gEndMarker = kEndMarker;
    gGameId = Profiles::makeId();

    const std::vector<uint8_t> image = snapshot();
    int packedSize = 0;
    unsigned char* packed = stbi_zlib_compress(const_cast<uint8_t*>(image.data()), kSnapshotSize,
                                               &packedSize, kQuality);
    const std::string path = file(profile);
    bool ok = packed != nullptr;
    // A file the reader would refuse is not written: what is saved loads.
    if (ok && int64_t(packedSize) > kMaxFileSize) {
        SDL_Log("ERROR: saved game of %d bytes is larger than a load takes", packedSize);
        std::free(packed);
        packed = nullptr;
        ok = false;
    }
    if (ok) {
        SDL_CreateDirectory((Settings::dataDir() + "profiles/").c_str());
        ok = AtomicFile::write(path, packed, size_t(packedSize));
        std::free(packed);
    }
    if (!ok) {
        SDL_Log("ERROR: Could not save the game to %s", path.c_str());
        gHeader = header;
        gGameId = id;
        gPlayed = played;
        gDifficulty = difficulty;
        gEndMarker = marker;
        return false;
    }
    FlowHooks::noteWavePack(path);
    // Only a save that is on the disk is charged to the profile.
    noteSavedInProfile(profile);
    return true;
}

bool exists(int profile) {
    if (profile < 0) return false;
    std::vector<uint8_t> image;
    return readFile(file(profile), image) && readChecked(image);
}

void load(int profile) {
    if (profile < 0) return;
    std::vector<uint8_t> image;
    const std::string path = file(profile);
    if (!readFile(path, image) || !restore(image)) return;

    noteLoadedInProfile(profile);
    SDL_RemovePath(path.c_str());

    Player* players = Game::players;
    players[0].sprite = Gfx::fighter1;
    players[0].hitmask = Gfx::fighter1Hitmask;
    players[1].sprite = Gfx::fighter2;
    players[1].hitmask = Gfx::fighter2Hitmask;
    for (int i = 0; i < 2; ++i) {
        players[i].maskWidth = 440;
        players[i].maskHeight = 27;
    }
    Gameplay::clearEntitiesForBonus();

    Player& p = players[Game::current];
    p.shotsInFlight = 0;
    restoreSideShips(p);
    p.freezeUntil = 0;
    if (gPlayed < 0) gPlayed = 0;
    Gameplay::startPlayClockForLoad(gPlayed);

    const int32_t now = Game::now;
    if (p.times2Until != 0) {
        p.times2Until = int32_t(uint32_t(p.times2Until) + uint32_t(now));
        Game::scoreMultiplier[Game::current] = 2;
    }
    if (p.times5Until != 0) {
        p.times5Until = int32_t(uint32_t(p.times5Until) + uint32_t(now));
        Game::scoreMultiplier[Game::current] = 5;
    }
    for (int32_t* t : {&p.drunkUntil, &p.mirrorUntil, &p.shieldUntil})
        if (*t != 0) *t = int32_t(uint32_t(*t) + uint32_t(now));
    settleDeadlines(Game::current);
    Game::rewardMessageUntil = 0;

    Settings::setInt(Settings::difficulty, gDifficulty);
    static constexpr int kGameSpeeds[4] = {50, 60, 70, 80};
    Settings::setInt(Settings::gameSpeed, kGameSpeeds[gDifficulty]);
    settleDifficulty(p);
    SDL_Log("game: resumed at level %d", p.level);
    Shop::enterSaved();
}

}  // namespace SaveGame
