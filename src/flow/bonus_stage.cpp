// The bonus stages' shared steps: taking over from a wave and handing it
// back, the stage music, the decoration bands and the pause shift.
#include "flow/bonus_stage.h"

#include <algorithm>

#include "game/game.h"
#include "audio/music.h"
#include "flow/game_phases.h"
#include "flow/memory_station.h"
#include "play/enemy.h"
#include "play/flares.h"
#include "play/level_buffer.h"
#include "play/player.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace Specials {

int introFlareAt = 0;
int introFlareKill = 0;
int endFlareKill = 0;
int memoryPlayer = 0;

namespace {

// One pair of band flares: what SpawnFlare takes besides the picture, the
// position, the gravity (drawn per flare) and the kill flag.
struct PairSpec {
    float size;
    int red, green, blue, alpha;
    float life;
    // Both bounds are magnitudes; spawnPair() adds the sign that sends the two flares of a pair
    // opposite ways.
    float gravityLo, gravityHi;
};

struct BandSpec {
    // The address of the picture pointer, followed at draw time, so the table can exist before the
    // pictures are loaded.
    Graphic** picture;
    PairSpec first;
    bool second;  // a second pair at y 199 and 401
    PairSpec secondPair;
    int* kill;
    int lines;  // the band drawn without flare effects
};

constexpr PairSpec kNone = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr PairSpec kMemoryPair = {2, 0, 255, 0, 50, 150, 0.02f, 0.03f};
constexpr PairSpec kMemoryEndPair = {2, 0, 100, 255, 50, 70, 0.01f, 0.02f};
constexpr PairSpec kStormPair = {3, 255, 0, 0, 70, 150, 0.02f, 0.03f};
constexpr PairSpec kStormEndPair = {2, 255, 0, 255, 40, 80, 0.01f, 0.02f};
constexpr PairSpec kGemPair = {3, 255, 0, 255, 40, 150, 0.02f, 0.03f};

// Indexed by the Band constants, so a row must stay at the position its constant names.
const BandSpec kBands[] = {
    {&Gfx::flareLine, kMemoryPair, false, kNone, &introFlareKill, 50},
    {&Gfx::flareLine, kMemoryPair, true, kMemoryEndPair, &endFlareKill, 50},
    {&Gfx::flareLaser, kStormPair, false, kNone, &introFlareKill, 50},
    {&Gfx::flareLaser, kStormPair, true, kStormEndPair, &introFlareKill, 50},
    {&Gfx::flareLaser, kGemPair, false, kNone, &introFlareKill, 20},
};

void spawnBandFlare(Graphic* picture, int y, const PairSpec& s, float gravity, int* kill) {
    SpawnFlare(picture, 0, y, s.size, 0, 90, 0, 0, s.red, s.green, s.blue, s.alpha, s.life, 0, -1,
               gravity, Flares::Kind::Band, nullptr, kill, 0);
}

// Each member draws its own drift; the upper one first.
void spawnPair(Graphic* picture, int upperY, int lowerY, bool upperPositive, const PairSpec& s,
               int* kill) {
    // The two draws are separate statements because the order of the random numbers matters:
    // inside one call's arguments it would be unspecified.
    const float upper = RandomFloat(s.gravityLo, s.gravityHi);
    spawnBandFlare(picture, upperY, s, upperPositive ? upper : -upper, kill);
    const float lower = RandomFloat(s.gravityLo, s.gravityHi);
    spawnBandFlare(picture, lowerY, s, upperPositive ? -lower : lower, kill);
}

// The flag makes this a one-time step: it is cleared here, so a second call neither releases the
// sheet again nor touches the enemy. The clamp keeps a stray index inside the table.
void releaseSide(int32_t& flag, int32_t index, Enemy* table) {
    if (!flag) return;
    Enemy& e = table[std::clamp(index, 0, Enemies::kPerTable - 1)];
    LevelBuffer::ReleaseAlien(e.sheet);
    flag = 0;
    e.active = 0;
    e.sideSettled = 0;
}

}  // namespace

// The slot order has to match restoreWarp(). Calling this twice without a restore between them
// would overwrite the saved values with the calmed ones set below.
void saveWarp(Player& p) {
    p.savedWarp[0] = p.scroll;
    p.savedWarp[1] = p.warpPhaseFrames;
    p.savedWarp[2] = p.warpBrakeFrames;
    p.savedWarp[3] = p.warpAccelFrames;
    p.savedWarp[4] = p.starSpeedY;
    p.savedWarp[5] = p.starSpeedZ;
    p.savedWarp[6] = p.scrollSpeed;
    p.savedWarp[7] = p.warpCruiseFrames;
    p.warpAccelFrames = p.warpCruiseFrames = p.warpBrakeFrames = 0;
    p.warpPhaseFrames = 100;
    p.scroll = p.scrollSpeed = 0;
    p.starSpeedY = 5;
    p.starSpeedZ = 0;
}

// The saved copy is left untouched, so the same source can be restored into more than one player.
void restoreWarp(const Player& source, Player& target) {
    const float* s = source.savedWarp;
    target.scroll = s[0];
    target.warpPhaseFrames = s[1];
    target.warpBrakeFrames = s[2];
    target.warpAccelFrames = s[3];
    target.starSpeedY = s[4];
    target.starSpeedZ = s[5];
    target.scrollSpeed = s[6];
    target.warpCruiseFrames = s[7];
}

void releaseSideShips(int slot, int table) {
    Player& p = Game::players[slot & 3];
    if (p.alienLock) return;
    Enemy* enemies = Enemies::enemies[table & 3];
    releaseSide(p.sideShipLeft, p.sideShipLeftIndex, enemies);
    releaseSide(p.sideShipRight, p.sideShipRightIndex, enemies);
}

void finishWave(Player& p) {
    // A wave already marked as cleared keeps its time, and so does a next wave that is already
    // scheduled; otherwise the next one is due 3000 ms from now. The kill counts are settled in
    // either case.
    if (p.waveCleared == 0) {
        p.waveCleared = 1;
        if (p.nextWaveAt == 0) p.nextWaveAt = Game::now + 3000;
    }
    p.waveKilled = p.waveTotal;
    p.waveGone = 0;
}

void clearField() {
    Gameplay::clearEntitiesForBonus();
    for (Player& p : Game::players) p.shotsInFlight = 0;
}

void introLines(int count, int y) {
    // Half the block's height is 1.5 * count. With 50 lines around y 300 the rows run from 225 to
    // 372, and red climbs from 50 to 197 out of 255.
    const int top = y - (count + count / 2);
    for (int i = 0; i < count; ++i) {
        const float row = float(top + 3 * i);
        Platform::drawLine(100, row, 700, row, float(50 + 3 * i) / 255.0f, 0, 0.5f, 1);
    }
}

void shiftTimers(uint32_t delta) { shiftMemoryClocks(delta); }

void stageMusic(int kind, const char* song) {
    if (Music::UserPlaylistPlaying()) return;
    // The position is saved while the old song is still the current one, before the kind and the
    // track change.
    SaveSongPosition();
    Music::musicKind = kind;
    PlayMusicTrack(song);
}

void drawBand(int band) {
    // Any number without a row in kBands draws nothing.
    if (band < 0 || band > Band::GemDropIntro) return;
    const BandSpec& b = kBands[band];
    if (Settings::getInt(Settings::flareEffects) == 0) {
        introLines(b.lines, 300);
        return;
    }
    // The comparison is strict: a pair spawned at 1000 sets the limit to 1008, so the next one
    // comes at 1009 at the earliest.
    if (uint32_t(Game::now) <= uint32_t(introFlareAt)) return;
    introFlareAt = Game::now + 8;
    spawnPair(*b.picture, 200, 400, true, b.first, b.kill);
    // The second pair starts one pixel outside the first and takes the opposite signs, so the two
    // pairs drift apart from each other.
    if (b.second) spawnPair(*b.picture, 199, 401, false, b.secondPair, b.kill);
}

}  // namespace Specials
