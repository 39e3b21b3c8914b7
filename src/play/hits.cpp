// Player shots against the aliens, kills and score awards.
#include "play/hits.h"

#include <SDL3/SDL_log.h>

#include <algorithm>
#include <cstdint>

#include "game/game.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "game/debug_switches.h"
#include "game/game_state.h"
#include "play/online_hof_stats.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy.h"
#include "play/flares.h"
#include "play/hud.h"
#include "records/rewards.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/shots.h"
#include "play/game_stats.h"
#include "game/profile_slot.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace Hits {

int hitCount = 0;
// Site number of the latest award that left a score at -1, set by addScore.
int scoreError = 0;

}  // namespace Hits

namespace {

using namespace Enemies;

// A single award above this is taken as an error: addScore then sets the score to -1 instead of
// adding it.
constexpr int64_t kAwardLimit = 250'000'000;
constexpr int64_t kKillPointsMax = 99'999'999;
constexpr int kKillPointsSite = 52;
constexpr int64_t kEscortBonusCap = 50'000;
// Depth below the boss's top edge at which a beam is taken to strike. It lies inside testBoss's
// window of 17 to 111, so a beam is judged on its horizontal place alone while the boss's y is on
// the screen.
constexpr int kBeamDepth = 60;

// Clock values that must have passed before a sound of that kind may start again. Zero lets the
// first one through as soon as the clock has left zero.
uint32_t gBossHitAt = 0, gBossLowAt = 0, gHitSoundAt = 0, gHit2SoundAt = 0;
uint32_t gExplo1At = 0, gExplo2At = 0, gExplo4At = 0, gExplo5At = 0;
uint32_t gBeamSoundAt = 0, gMouwwAt = 0;

uint32_t now() { return uint32_t(Game::now); }

// A throttled sound kind may play when its time lies before now; playing
// moves the time on by the given gap.
bool mayPlay(uint32_t& at) { return at < now(); }

// The mask brings a slot number into 0..3, so 5 reads entry 1 and -1 reads entry 3 instead of
// memory before the array.
Player& player(int slot) { return Game::players[slot & 3]; }

int64_t multiplier(int slot) { return Game::scoreMultiplier[slot & 3]; }

// a x b, held at the int64 limit instead of wrapping.
int64_t times(int64_t a, int64_t b) {
    int64_t out = 0;
    // The true product's sign picks the limit: it is negative when exactly one factor is.
    if (__builtin_mul_overflow(a, b, &out)) return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    return out;
}

// score + award, or false when the sum overflows or is negative.
bool sumFits(int64_t score, int64_t award, int64_t& out) {
    // The builtin stores the wrapped sum even when it overflows, so the caller may use out only
    // after a true result.
    return !__builtin_add_overflow(score, award, &out) && out >= 0;
}

bool bonusLevelOn() { return player(Game::current).bonusLevel != 0; }

void sayBonus(int priority) { Voices::say(Voices::sample("bonus"), priority, 0); }

Graphic* flareOf(int index) {
    // The index comes from an enemy's colour data; one outside the table ends at the first or last
    // picture instead of reading past the array.
    return Gfx::flareTable[std::clamp(index, 0, Gfx::kFlareTableSize - 1)];
}

void flare(Graphic* picture, float x, float y, int r, int g, int b, int alpha, float life,
           float size) {
    SpawnFlare(picture, int(x), int(y), size, 0, 0, 0, 0, r, g, b, alpha, life, 0, -1, 0,
               Flares::Kind::Free, nullptr, nullptr, 0);
}

// The ordinary explosion and flare of an enemy in its own colours.
void explodeEnemy(const Enemy& e, float x, float y) {
    // Entry 0 is the flare picture's index, entry 1 a value passed on to the explosion with
    // negatives raised to 0, and entries 2 to 4 are red, green and blue.
    const int* c = e.explosionColour;
    SpawnExplosion(x, y, 32, 32, 20, std::max(c[1], 0), 0, c[2], c[3], c[4], c[2], c[3], c[4]);
    flare(flareOf(c[0]), x + 16, y + 16, c[2], c[3], c[4], 600, 15, 48);
}

// The picture comes from flareSource and the place from x and y, because a leader's flare is also
// shown where its escorts die.
void explodeGreen(const Enemy& flareSource, float x, float y) {
    SpawnExplosion(x, y, 32, 32, 20, 0, 0, 50, 255, 50, 50, 255, 50);
    flare(flareOf(flareSource.explosionColour[0]), x + 16, y + 16, 80, 255, 80, 600, 15, 48);
}

void explo1Sound(float x, int volume) {
    if (!mayPlay(gExplo1At)) return;
    // The next allowed time is set before playing, so several kills in one frame give one sound.
    // The random gap keeps a run of kills from sounding mechanical.
    gExplo1At = now() + RandomInt(40, 200);
    const int hz = RandomInt(35000, 44100);
    PlaySampleEx(Sfx::explo1, hz, volume, PanAt(int(x)));
}

// The chaser's, money ship's and guard's double explosion.
void explo4Pair(float x) {
    // One throttle covers both samples, so they start together or not at all. The explosion
    // pictures are spawned by the callers and appear either way.
    if (!mayPlay(gExplo4At)) return;
    gExplo4At = now() + RandomInt(40, 200);
    const int hz1 = RandomInt(35000, 44100);
    PlaySampleEx(Sfx::explo4, hz1, 230, PanAt(int(x)));
    const int hz2 = RandomInt(30000, 40100);
    PlaySampleEx(Sfx::explo4, hz2, 200, PanAt(int(x)));
}

void stopEngine(int table, int slot) {
    // The loops are indexed like the enemies, by table and slot. The handle is replaced by what
    // StopLoop returns, so the entry does not keep the old one.
    Sfx::enemyLoops[table][slot] = StopLoop(Sfx::enemyLoops[table][slot]);
}

void countBonusKill(int slot) {
    if (bonusLevelOn()) player(slot).bonusKills += 1;
}

// The kill points: only awards of 1..99,999,999 count, so a guard under a
// multiplier of ten or more pays nothing.
void addKillPoints(int slot, int64_t points) {
    // The product saturates, so an overflow becomes INT64_MAX and fails the upper test below; a
    // wrapped one could land back inside the payable range.
    const int64_t award = times(multiplier(slot), points);
    if (award < 1 || award > kKillPointsMax) return;
    Hits::addScore(slot, award, kKillPointsSite);
}

// Whole pixels, with width and height rather than right and bottom edges; masksTouch wants edges,
// so testEnemy adds them up for it.
struct Box {
    int x, y, w, h;
};

// The state decides the box: formation enemies include their sway, several large kinds have fixed
// sizes, and the rest use their own hit rectangle. Offsets are added before truncation. The kill
// rules place explosions, popups and drops from this same box, so changing it moves those too.
Box enemyBox(const Enemy& e) {
    switch (e.state) {
        case State::Formation:
            return {int(e.x + e.swayOffsetX + e.hitRect[0]),
                    int(e.y + e.swayOffsetY + e.hitRect[1]), e.hitRect[2], e.hitRect[3]};
        case State::HurryUpChaser:
            return {int(e.x), int(e.y), 96, 57};
        case State::MoneySucker:
            return {int(e.x), int(e.y), 128, 50};
        case State::MoneyShip:
            return {int(e.x + 14), int(e.y + 14), 100, 100};
        case State::Guard:
            return {int(e.x), int(e.y), 128, 64};
        default:
            return {int(e.x + e.hitRect[0]), int(e.y + e.hitRect[1]), e.hitRect[2], e.hitRect[3]};
    }
}

// Lives for one call of PlayerShotsVsEnemies: the table is fixed at its start, the handlers add to
// kills, and raiseAggression spends the sum at the end.
struct Frame {
    int table;
    int kills;  // K: aggression events of this frame
};

// The common end of an ordinary kill. The sound and the drop take separate positions because the
// sound follows the enemy while the pickup falls from its hit box.
void killDone(Frame& f, int owner, float soundX, float dropX, float dropY) {
    explo1Sound(soundX, 200);
    f.kills += 1;
    Hits::countKill(owner);
    // With a threshold of 4 the draws 1, 2 and 3 drop a pickup, so a larger dropOdds makes drops
    // rarer.
    if (RandomInt(1, int(Game::difficulty.dropOdds)) < DebugSwitches::dropBelow(4))
        DropPickup(dropX, dropY);
    countBonusKill(owner);
}

// Pays for wiping out a whole set. Outside a rising level the set is the enemy's group and the pay
// is fixed; in a rising level it is the id set and the pay grows with each completed one.
void groupBonus(const Enemy& e, int owner, float x, float y) {
    if (player(Game::current).risingLevel == 0) {
        // The group number is the level file's; only 0..255 are counted.
        if (e.group < 0 || e.group >= Level::kSetCount) return;
        // Pays on the kill that brings the count exactly to the membership: in a group of 5 the
        // first four return here. The count then goes back to 0, so the same group number can be
        // earned again.
        if (++Level::groupKills[e.group] != Level::groupMembers[e.group]) return;
        Hits::medal(16);
        Level::groupKills[e.group] = 0;
        // The score takes the multiplier but the popup does not: at a multiplier of 3 the player
        // gains 30000 and reads 10000.
        Hits::addScore(owner, times(10000, multiplier(owner)), 48);
        SpawnScorePopup(int(x), int(y), 10000, false);
        sayBonus(50);
        return;
    }
    if (e.idSet < 0 || e.idSet >= Level::kSetCount - 1) return;
    if (++Level::idKills[e.idSet] != Level::idMembers[e.idSet]) return;
    Level::idKills[e.idSet] = 0;
    Player& p = player(owner);
    Hits::addScore(owner, times(p.idBonus, multiplier(owner)), 49);
    SpawnScorePopup(int(x), int(y), p.idBonus, false);
    // The next completed set pays twice as much: starting from 1000, three sets pay 1000, 2000 and
    // 4000 before the multiplier. The doubling saturates instead of overflowing.
    p.idBonus = times(p.idBonus, 2);
}

// Runs for the enemy just killed. A leader first takes its surviving escorts with it; then the
// enemy's own explosion is chosen, in its own colours if it was no escort, green and with a bonus
// if it was.
void escortRules(Frame& f, Enemy& e, int slot, int owner, const Box& box) {
    if (e.escortLeader != 0) {
        e.escortLeader = 0;
        // The pay for a leader whose escorts are already gone. Survivors raise it to 5000, 10000,
        // 20000 and 40000; the fifth would make 80000 and is held at 50000.
        int64_t bonus = 2500;
        for (int j = 0; j < kPerTable; ++j) {
            Enemy& escort = enemies[f.table][j];
            // escortOf holds the leader's slot number in the same table and is negative for an
            // enemy that is no escort, so the search stays within one table.
            if (escort.active == 0 || escort.escortOf != slot) continue;
            // Doubled per escort but held at the cap, so that any number of
            // escorts pays the cap and never overflows.
            bonus = std::min(bonus * 2, kEscortBonusCap);
            escort.escortOf = -1;
            // These escorts do not pass through killDone: they count for the wave and for
            // aggression, but drop no pickup and add no bonus kill.
            escort.active = 0;
            explodeGreen(e, escort.x, escort.y);
            f.kills += 1;
            Hits::countKill(owner);
            endEnemy(f.table, j);
        }
        Hits::medal(17);
        bonus = std::clamp<int64_t>(bonus, 0, kEscortBonusCap);
        SpawnScorePopup(box.x + box.w / 2, box.y - 10, bonus, false);
        Hits::addScore(owner, times(bonus, multiplier(owner)), 50);
        sayBonus(50);
    }
    if (e.escortOf < 0) {
        explodeEnemy(e, e.x, e.y);
        return;
    }
    e.escortOf = -1;
    SpawnScorePopup(box.x + box.w / 2, box.y - 10, 1000, false);
    Hits::addScore(owner, times(2500, multiplier(owner)), 51);
    explodeGreen(e, e.x, e.y);
    sayBonus(50);
}

// counted is true when killMoneyShip has already counted this same kill; counting it again would
// bring the wave to its total one enemy early.
void killChaser(int table, int slot, int owner, float x, float y, bool counted) {
    explo4Pair(x);
    SpawnExplosionBig(x, y, 96, 57, 0, 0, 100, 255, 100, 1);
    flare(Gfx::flareTable[0], x + 48, y + 27, 255, 200, 200, 600, 29, 96);
    SpawnDebris(x + 48, y + 28.5f, 100, 100, 255, 100);
    Hits::medal(2);
    DropMissingRankMark(int(x), int(y));
    if (!counted) Hits::countKill(owner);
    stopEngine(table, slot);
    // In Together mode the chaser's timer is kept on player 0, whoever fired; otherwise the
    // shooter's own timer is restarted from this kill.
    const int timer = Game::mode == Game::Mode::Together ? 0 : owner;
    player(timer).hurryUpAt = Game::now + player(timer).hurryUpInterval;
}

void killWanderer(const Enemy& e, int owner, float x, float y) {
    // One throttle for four overlapping copies of the sample, played in falling pitch ranges to
    // make a single heavy blast.
    if (mayPlay(gExplo2At)) {
        gExplo2At = now() + RandomInt(40, 300);
        const int rates[4][2] = {{35000, 44100}, {30000, 40100}, {25000, 30100}, {25000, 30100}};
        for (const auto& r : rates) {
            const int hz = RandomInt(r[0], r[1]);
            PlaySampleEx(Sfx::explo2, hz, 200, PanAt(int(e.x)));
        }
    }
    const int* c = e.explosionColour;
    SpawnExplosionLarge(x, y, 64, 64, std::max(c[1], 0), 0, c[2], c[3], c[4]);
    flare(flareOf(c[0]), x + 32, y + 32, c[2], c[3], c[4], 600, 18, 64);
    SpawnDebris(x + 32, y + 30, 100, 255, 255, 0);
    DropRankMark(x, y, player(owner).badMarkPossible != 0);
    Hits::countKill(owner);
    countBonusKill(owner);
}

// True when another money ship still flies in table 0 or 1.
bool killMoneyShip(int table, int slot, int owner, float x, float y) {
    explo4Pair(x);
    SpawnExplosionBig(x, y, 128, 128, 0, 0, 255, 0, 100, 1);
    flare(Gfx::flareTable[0], x + 64, y + 64, 255, 200, 255, 600, 29, 128);
    SpawnDebris(x + 64, y + 64, 100, 255, 0, 100);
    Hits::countKill(owner);
    DropCoinBurst(int(x + 64), int(y + 64), 0, 0);
    Hits::medal(5);
    stopEngine(table, slot);
    // The ship just killed must already be inactive, which testEnemy sees to; otherwise this
    // search would find it and report another one flying.
    for (int t = 0; t < 2; ++t)
        for (const Enemy& other : enemies[t])
            if (other.active != 0 && other.state == State::MoneyShip) return true;
    return false;
}

void killBonusAlien(int owner, float x, float y) {
    if (mayPlay(gExplo5At)) {
        gExplo5At = now() + RandomInt(40, 200);
        const int hz = RandomInt(35000, 44100);
        PlaySampleEx(Sfx::explo5, hz, 200, PanAt(int(x)));
    }
    if (mayPlay(gExplo2At)) {
        gExplo2At = now() + RandomInt(40, 300);
        const int hz = RandomInt(30000, 40100);
        PlaySampleEx(Sfx::explo2, hz, 200, PanAt(int(x)));
    }
    SpawnExplosionBig(x, y, 128, 51, 0, 0, 100, 255, 100, 1);
    flare(Gfx::flareTable[0], x + 64, y + 25, 255, 200, 255, 600, 29, 128);
    SpawnDebris(x + 64, y + 28.5f, 300, 100, 255, 100);
    Hits::countKill(owner);
    DropCoinBurst(int(x + 64), int(y + 28), 1, 0);
    ReleaseSuckedMoney();
    // Adds up over the game: three such kills raise the setting by 60.
    Game::difficulty.suckerHitPoints += 20;
}

void killRareAlien(const Enemy& e, int table, int slot, int owner, float x, float y) {
    explo4Pair(x);
    SpawnScorePopup(400, 300, e.points, true);
    SpawnExplosionBig(x, y, 128, 32, 0, 0, 255, 0, 100, 1);
    flare(Gfx::flareTable[0], x + 64, y + 19, 255, 200, 255, 600, 29, 128);
    SpawnDebris(x + 48, y + 19.5f, 100, 255, 0, 100);
    Hits::countKill(owner);
    Game::difficulty.rareAlienHitPoints += 250;
    stopEngine(table, slot);
}

// Every other enemy in play loses 100 hit points; the chain does not go on
// through the bomb aliens it kills.
void bombChain(Frame& f, const Enemy& bomb, int bombSlot, int owner, const Box& box) {
    // The bomb is counted here because testEnemy calls this in place of dispatchKill. Its victims
    // are counted one by one below but earn no kill points; testEnemy pays those for the bomb
    // alone.
    f.kills += 1;
    Hits::countKill(owner);
    SpawnExplosionBig(bomb.x + bomb.swayOffsetX - 64, bomb.y + bomb.swayOffsetY - 64, 128, 128, 0,
                      0, 255, 0, 255, 2);
    for (int j = 0; j < kPerTable; ++j) {
        Enemy& e = enemies[f.table][j];
        // The bomb itself, empty slots and enemies still waiting to appear are passed over. The
        // negated comparison also passes over a delay that is not a number.
        if (j == bombSlot || e.active == 0 || !(e.appearDelay < 1.0f)) continue;
        if (e.state == State::BeamedUp || e.state == State::SideShip ||
            e.state == State::HurryUpChaser)
            continue;
        // Survivors keep the loss: an enemy with 100 hit points dies, one with 101 goes on with 1.
        e.hitPoints -= 100;
        if (e.hitPoints > 0) continue;
        Effects::startBackgroundFlash(0);
        e.active = 0;
        e.faceOverride = -1;
        Hits::countKill(owner);
        if (player(f.table).bonusLevel != 0) player(owner).bonusKills += 1;
        f.kills += 1;
        // Position fields exclude the sway, which applies to formation enemies; without adding it
        // the explosion and diamond would appear beside the picture.
        const bool formation = e.state == State::Formation;
        const float x = formation ? e.x + e.swayOffsetX : e.x;
        const float y = formation ? e.y + e.swayOffsetY : e.y;
        explo1Sound(x, 210);
        SpawnExplosion(x, y, 32, 32, 20, 0, 0, 255, 0, 255, 255, 0, 255);
        DropDiamond(x + 9, y + 2);
        SpawnDebris(x + 16, y + 16, 50, 255, 0, 255);
        if (e.state == State::Malfunction) {
            if (mayPlay(gExplo2At)) {
                gExplo2At = now() + RandomInt(40, 300);
                PlaySampleEx(Sfx::explo2, -1, 200, PanAt(int(x)));
            }
            DropRankMark(x, y, player(owner).badMarkPossible != 0);
            SpawnExplosionLarge(float(box.x), float(box.y), 64, 64, 0, 0, 255, 255, 0);
            SpawnDebris(float(box.x + 32), float(box.y + 30), 100, 255, 255, 0);
        }
        // Comes last, after the victim's state and position have been read for its effects.
        endEnemy(f.table, j);
    }
}

// Chooses the rules by what the enemy was doing when it died. The ordinary states add to the
// frame's aggression count through killDone; the handlers of the special kinds add nothing to it.
void dispatchKill(Frame& f, Enemy& e, int slot, int owner, const Box& box) {
    const float bx = float(box.x), by = float(box.y);
    switch (e.state) {
        case State::Entering:
        case State::Rising:
            // Counted for enemies still arriving. A group member shot later, in formation or in a
            // dive, adds nothing here, so its group stays short of the bonus.
            groupBonus(e, owner, bx, by);
            [[fallthrough]];
        case State::Diving:
        case State::Wandering:
        case State::Unused7:
            escortRules(f, e, slot, owner, box);
            killDone(f, owner, e.x, bx, by);
            break;
        case State::Formation:
            explodeEnemy(e, e.x + e.swayOffsetX, e.y + e.swayOffsetY);
            killDone(f, owner, e.x + e.swayOffsetX, bx, by);
            break;
        case State::Malfunction:
            killWanderer(e, owner, bx, by);
            break;
        case State::HurryUpChaser:
            killChaser(f.table, slot, owner, bx, by, false);
            break;
        case State::MoneySucker:
            killBonusAlien(owner, bx, by);
            break;
        case State::MoneyShip:
            // With another money ship still about, the chaser's show follows,
            // but the kill is counted once.
            if (killMoneyShip(f.table, slot, owner, bx, by))
                killChaser(f.table, slot, owner, bx, by, true);
            break;
        case State::Guard:
            killRareAlien(e, f.table, slot, owner, bx, by);
            break;
        default:
            break;
    }
}

// An armoured alien survives its first kill and turns into the kind below.
bool shedArmour(Frame& f, Enemy& e, int slot, const Shot& shot) {
    // Kind 0 has nothing to shed. A malfunctioning enemy, one with no attack chance and one hit by
    // a rocket die outright whatever their kind.
    const int kind = alienIndex[f.table][slot];
    if (kind == 0 || e.state == State::Malfunction || e.attackChance == 0 ||
        shot.frameType == Shots::kRocketType)
        return false;
    flare(Gfx::flareTable[8], float(int(e.x)), float(int(e.y) + 16), 255, 128, 255, 1000, 15, 64);
    // The enemy starts afresh with full hit points. The shot is already spent and scored as a hit,
    // but no kill is counted and no points are paid.
    e.hitPoints = e.maxHitPoints;
    if (kind >= 1 && kind <= 5) {
        const Level::AlienGraphics& g = Level::aliens[kind - 1];
        // The old sheets are saved before being overwritten, and morphFrames is set alongside them
        // for the change of picture.
        e.previousSheet = e.sheet;
        e.previousMaskSheet = e.maskSheet;
        e.morphFrames = 100;
        e.sheet = g.sheet;
        e.maskSheet = g.maskSheet;
    }
    // Goes to 0 whatever the kind was, so armour is shed once: a kind 3 enemy takes the graphics
    // of kind 2, and its next fatal hit kills it.
    alienIndex[f.table][slot] = 0;
    e.shotCooldown = 100;
    return true;
}

// Counts enemies hit, not shots that hit: a beam touching three enemies in one frame adds three.
void scoreHit(int owner) {
    player(owner).shotsHit += 1;
    Hits::hitCount += 1;
}

// Does the boss's whole ending itself, including endEnemy, because testEnemy returns straight
// after testBoss. The boss's x is its middle and its y its top, hence the offsets of 128 to reach
// the left edge of a picture 256 wide.
void bossDies(Enemy& e, int table, int slot, int owner) {
    const int marks = RandomInt(8, 15);
    for (int i = 0; i < marks; ++i) {
        const int dx = RandomInt(64, 192);
        const int dy = RandomInt(-32, 32);
        DropRankMark(e.x - 128 + dx, e.y + dy, player(owner).badMarkPossible != 0);
    }
    e.active = 0;
    DropCoinBurst(int(e.x), int(e.y), 1, 1);
    SpawnExplosionBig(e.x - 128, e.y, 256, 128, 0, 0, 100, 255, 100, 1);
    SpawnExplosionBig(e.x - 128, e.y - 32, 256, 128, 0, 0, 100, 255, 100, 0);
    SpawnDebris(e.x, e.y + 64, 500, 100, 255, 100);
    for (int burst = 0; burst < 2; ++burst) {
        const int n = RandomInt(50, 100);
        const float sx = e.x - 128 + RandomFloat(0, 224);
        const float sy = e.y + 16 + RandomFloat(0, 96);
        SpawnSparksRandom(n, sx, sy, 1.0f, 6.0f, 2.0f, 3.0f);
    }
    if (mayPlay(gExplo4At)) {
        gExplo4At = now() + RandomInt(40, 200);
        const int rates[3][2] = {{35000, 44100}, {30000, 40100}, {25000, 30100}};
        for (const auto& r : rates) {
            const int hz = RandomInt(r[0], r[1]);
            PlaySampleEx(Sfx::explo4, hz, 255, 0);
        }
    }
    // With 50 points and a multiplier of 2 the award is 100000, while the popup shows 50000. It
    // goes straight to addScore, so the upper limit of addKillPoints does not apply, but
    // kAwardLimit does.
    const int64_t award = times(times(e.points, multiplier(owner)), 1000);
    Hits::addScore(owner, award, 46);
    SpawnScorePopup(400, 300, times(e.points, 1000), true);
    Hits::countKill(owner);
    stopEngine(table, slot);
    endEnemy(table, slot);
}

// The boss is hit on the shot's centre inside a fixed window; no pixel test.
void testBoss(Frame& f, Shot& shot, Enemy& e, int slot, double cx, double cy) {
    // Measured from the boss's top left corner. With the boss at 400, 50 and a shot centred on
    // 400, 100, dx is 128 and dy is 50, a hit.
    const int dx = int(cx - (e.x - 128));
    int dy = int(cy - e.y);
    // A beam's box reaches from the top of the screen down to the ship, so its centre says nothing
    // about where it meets the boss; a fixed depth stands in for it.
    if (shot.beam != 0 && e.y > 0 && e.y < 600) dy = kBeamDepth;
    if (dx < 17 || dx > 239 || dy < 17 || dy > 111) return;
    const int owner = shot.owner & 3;
    const int hx = int(e.x - 128) + dx;
    const int hy = dy + int(e.y);
    if (Settings::getInt(Settings::flareEffects) == 0) {
        SpawnExplosionSmall(float(hx), float(hy));
    } else {
        // Separate statements take these values from the generator in a fixed order; written as
        // call arguments, their order would be unspecified.
        const int r = RandomInt(150, 255);
        const int g = RandomInt(0, 150);
        const int b = RandomInt(0, 55);
        const float life = RandomFloat(8, 13);
        flare(Gfx::flarebomb, float(hx), float(hy), r, g, b, 600, life, 64);
    }
    if (mayPlay(gBossHitAt)) {
        gBossHitAt = now() + RandomInt(100, 300);
        const int hz = RandomInt(25000, 44100);
        PlaySampleEx(Sfx::hit1, hz, 250, PanAt(hx));
    }
    // The boss takes a tenth of the damage but at least 1: a shot of 50 takes 5, a shot of 4 takes
    // 1. This must precede spendShot, which halves a beam's damage.
    e.hitPoints -= std::max(1.0f, shot.damage / 10);
    if (e.hitPoints < 50) {
        if (mayPlay(gBossLowAt)) {
            gBossLowAt = now() + RandomInt(100, 300);
            const int hz = RandomInt(25000, 44100);
            PlaySampleEx(Sfx::hit2, hz, 200, PanAt(hx));
        }
        const int n = RandomInt(10, 20);
        const int sx = RandomInt(0, 224);
        const int sy = RandomInt(0, 96);
        SpawnSparksRandom(n, e.x - 128 + sx, e.y + 16 + sy, 1.0f, 6.0f, 2.0f, 3.0f);
    }
    if (e.hitPoints <= 0) bossDies(e, f.table, slot, owner);
    Hits::spendShot(shot, false);
    scoreHit(owner);
}

void bigSpecialHit(Frame& f, const Box& box) {
    // A big special that survives a hit counts towards aggression as a kill does, so firing at it
    // for long stirs up the rest of the wave.
    f.kills += 1;
    const int r = RandomInt(150, 255);
    const int g = RandomInt(0, 150);
    const float life = RandomFloat(5, 10);
    flare(Gfx::flarebomb2, float(box.x + box.w / 2), float(box.y + box.h / 2), r, g, 0, 600, life,
          64);
    // The two sounds have separate throttles, so one can still play while the other is held back.
    // Returning early is harmless because nothing follows the sound.
    if (RandomInt(0, 100) < 50) {
        if (!mayPlay(gHitSoundAt)) return;
        gHitSoundAt = now() + RandomInt(100, 300);
        const int hz = RandomInt(20000, 50000);
        PlaySampleEx(Sfx::hit3, hz, VolumeAtY(box.y), PanAt(box.x));
    } else {
        if (!mayPlay(gHit2SoundAt)) return;
        gHit2SoundAt = now() + RandomInt(100, 300);
        const int hz = RandomInt(15000, 40000);
        PlaySampleEx(Sfx::hit4, hz, VolumeAtY(box.y), PanAt(box.x));
    }
}

bool isBigSpecial(int state) {
    return state == State::Malfunction || state == State::HurryUpChaser ||
           state == State::MoneySucker || state == State::Guard;
}

// One shot against one enemy; true when the shot is done with this frame's
// enemies (an armour change ends its turn).
bool testEnemy(Frame& f, Shot& shot, Enemy& e, int slot, const Box& shotBox, double cx, double cy) {
    if (e.state == State::Boss) {
        testBoss(f, shot, e, slot, cx, cy);
        // The caller's loop ends by itself once the shot is no longer active; a beam that is still
        // alive goes on to the next enemy.
        return false;
    }
    const Box box = enemyBox(e);
    // Boxes that merely share an edge do not overlap: a shot ending at x 100 misses an enemy
    // starting at 100.
    if (!(box.x < shotBox.x + shotBox.w && shotBox.x < box.x + box.w &&
          box.y < shotBox.y + shotBox.h && shotBox.y < box.y + box.h))
        return false;
    // Detail 0 makes masksTouch accept at once, so a beam hits on box overlap alone.
    const int detail = shot.beam != 0 ? 0 : Settings::getInt(Settings::collisionDetection);
    if (!Hits::masksTouch(shotBox.x, shotBox.y, shotBox.x + shotBox.w, shotBox.y + shotBox.h, box.x,
                          box.y, box.x + box.w, box.y + box.h, Gfx::weaponsHitmask, e.hitmask,
                          shot.srcRect, e.srcRect, 672, e.maskStride, 100, e.maskHeight, detail))
        return false;
    // Taken before spendShot can end the shot, as the scoring and the kill rules below still need
    // it.
    const int owner = shot.owner & 3;
    e.hitPoints -= shot.damage;
    if (e.hitPoints > 0) {
        if (isBigSpecial(e.state)) bigSpecialHit(f, box);
        e.hitFlash = 5;
        Hits::spendShot(shot, true);
        scoreHit(owner);
        return false;
    }
    Hits::spendShot(shot, false);
    scoreHit(owner);
    if (shedArmour(f, e, slot, shot)) return true;
    // Inactive before the kill's rules run: they look for what still flies.
    e.active = 0;
    if (e.bomb != 0)
        bombChain(f, e, slot, owner, box);
    else
        dispatchKill(f, e, slot, owner, box);
    addKillPoints(owner, e.points);
    // Left to the end because the kill rules and addKillPoints still read the enemy's state,
    // position and points.
    endEnemy(f.table, slot);
    return false;
}

// Kills and hits on big specials make the rest of the wave bolder.
void raiseAggression(const Frame& f) {
    if (f.kills <= 0) return;
    for (Enemy& e : enemies[f.table]) {
        // An attack chance of 0 is left alone; the maximum below would otherwise lift it to the
        // floor.
        if (e.active != 1 || e.state == State::SideShip || e.attackChance == 0) continue;
        // A chance of 500 with a step of 10 becomes 470 after three kills, and is held at the
        // floor from there. The 64-bit sum keeps a large step times many kills from overflowing.
        const int64_t chance = int64_t(e.attackChance) - int64_t(e.attackChanceStep) * f.kills;
        const int64_t rate = int64_t(e.shootRate) - int64_t(e.shootRateStep) * f.kills;
        e.attackChance = int32_t(std::max<int64_t>(chance, Game::difficulty.attackChanceFloor));
        e.shootRate = int32_t(std::max<int64_t>(rate, Game::difficulty.shootRateFloor));
    }
}

// Links the two both ways: the player keeps the enemy's slot and the enemy keeps its owner. The
// state SideShip then takes it out of the shot and beam tests, so it cannot be hit or caught
// again.
void captureSideShip(int slot, Player& p, Enemy& e, int enemySlot, bool left, int ex, int ey) {
    const int side = left ? 0 : 1;
    (left ? p.sideShipLeft : p.sideShipRight) = 1;
    (left ? p.sideShipLeftIndex : p.sideShipRightIndex) = enemySlot;
    e.sideOwner = slot;
    e.frameDelay = 3.0f;
    e.side = side;
    e.state = State::SideShip;
    e.sideSettled = 0;
    // Stored relative to the ship, so the captured enemy begins where it was caught.
    e.sideOffsetX = int(float(ex) - p.x);
    e.y = float(ey);
    // In a bonus level a capture counts as a kill; elsewhere it is reported through enemyGone and
    // no kill is counted here.
    if (p.bonusLevel != 0) {
        Hits::countKill(slot);
        p.bonusKills += 1;
    } else {
        enemyGone(slot);
    }
    (left ? Level::sideShipLevelL : Level::sideShipLevelR) = Level::setUpLevel;
    LevelBuffer::HoldAlien(e.sheet);
    PlaySampleEx(Sfx::capture, left ? 18000 : 15000, left ? 130 : 150, PanAt(ex));
    // Unsigned arithmetic checks both ends at once: 2000 left passes, while a deadline already
    // passed wraps to a huge number and fails.
    if (uint32_t(p.scoopUntil) - now() <= 4999) Voices::say(Voices::sample("gotcha"), 20, 1);
}

// What happens to a catch when both sides are taken. The state BeamedUp keeps later beam and shot
// tests off it, so the 2500 points are paid once.
void beamUp(int slot, Player& p, Enemy& e, int ex, int ey) {
    e.frameDelay = 2.0f;
    const int dx = RandomInt(0, 15);
    SpawnScorePopup(dx + ex - 20, ey, 2500, false);
    e.state = State::BeamedUp;
    e.special = 0;
    e.beamVx = RandomFloat(-4, 4);
    e.beamVy = RandomFloat(-10, -6);
    Hits::addScore(slot, times(2500, multiplier(slot)), 53);
    if (p.bonusLevel != 0) p.bonusKills += 1;
    Hits::countKill(slot);
    if (mayPlay(gMouwwAt)) {
        gMouwwAt = now() + RandomInt(30, 300);
        const int hz = RandomInt(15000, 22000);
        PlaySampleEx(Sfx::mouww, hz, 130, PanAt(ex));
    }
    sayBonus(50);
    Hits::medal(7);
}

bool strictlyBetween(int v, int lo, int hi) { return v > lo && v < hi; }

}  // namespace

namespace Hits {

// A sum that overflows or falls below 0 is refused and the old score stays: 500 with an award of
// -600 remains 500. The statistics are told of the award either way. Since negative sums are
// refused, -1 is free to serve as the error mark.
void addScore(int slot, int64_t award, int site) {
    Player& p = player(slot);
    const int64_t old = p.score;
    int64_t sum = 0;
    if (sumFits(old, award, sum)) p.score = award >= 0 && award > kAwardLimit ? -1 : sum;
    HofStats::countAward(slot, award, site);
    if (p.score != -1) return;
    SDL_Log("SCORE ERROR S:%lld P:%d M:%lld B:%lld POS:%d", (long long)old, slot,
            (long long)multiplier(slot), (long long)award, site);
    scoreError = site;
}

void countKill(int slot) {
    Player& p = player(slot);
    p.waveKilled += 1;
    HofStats::countKill(slot);
    // The other player's share goes up too, so both reach the same total: in a wave of 40 where
    // one kills 25 and the other 15, each one's killed plus gone comes to 40.
    if (Game::mode == Game::Mode::Together) player(slot == 1 ? 0 : 1).waveGone += 1;
    p.waveCleared = 0;
    if (p.waveKilled + p.waveGone < p.waveTotal) return;
    GameStats::waveClockStop();
    p.waveCleared = 1;
    // The reward for clearing a wave without a rocket, given when the enemies have fired.
    if (!Level::rocketUsed && Level::enemiesFired) {
        const int c = Game::current & 3;
        Player& cp = player(c);
        // Called before the award because its result picks the award's site number, 4 or 5.
        const bool recorded = medal(26);
        if (cp.rockets >= 50) {
            addScore(c, times(50000, multiplier(c)), recorded ? 4 : 5);
            SpawnScorePopup(int(cp.x), int(cp.y - 30), 50000, false);
        } else {
            // Adds ten but stops at 50: 35 becomes 45 and 45 becomes 50. A player who already has
            // 50 gets points instead.
            cp.rockets = std::min(cp.rockets, 40) + 10;
            Hud::showMessage("10 ROCKETS ADDED", 0, now() + 1500);
        }
    }
    // Set only when empty, so a later check cannot push back a start that is already fixed.
    if (p.nextWaveAt == 0) p.nextWaveAt = Game::now + 3000;
}

bool medal(int n) {
    // Outside a single-player game with a profile, and in the demo, medals are not recorded; the
    // false result tells countKill so.
    if (Game::mode != Game::Mode::Single || ProfileSlot::current == -1 || Game::showDemo)
        return false;
    if (n < 0 || n >= 100) return false;
    player(Game::current).medals[n] = 1;
    // The profile numbers these from 1 and the medal array from 0, so medal 26 is reported as 27.
    ProfileStats::secret(ProfileSlot::current, n + 1);
    return true;
}

bool masksTouch(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1,
                const HitMask* maskA, const HitMask* maskB, const int* srcRectA,
                const int* srcRectB, int strideA, int strideB, int heightA, int heightB,
                int detail) {
    // Without both masks, or with detail 0, the box overlap the caller has already found is
    // enough.
    if (!maskA || !maskB || maskA->empty() || maskB->empty() || detail == 0) return true;
    const int64_t left = std::max(ax0, bx0);
    const int64_t right = std::min(ax1, bx1);
    const int64_t top = std::max(ay0, by0);
    const int64_t bottom = std::min(ay1, by1);
    const int64_t h = bottom - top;
    const int64_t w = right - left;
    // The left side equals bottom - ay0, the depth of the overlap within the box. A source
    // rectangle holds left, top, right and bottom, so if this depth exceeds its height, rows of a
    // neighbouring picture would be read.
    if (h + (top - ay0) > int64_t(srcRectA[3]) - srcRectA[1]) return false;
    if (h + (top - by0) > int64_t(srcRectB[3]) - srcRectB[1]) return false;
    // Index of the overlap's first pixel in the sheet. With a source corner of 10, 20, an overlap
    // starting 2 across and 4 down and a stride of 672, it is 24 * 672 + 12 = 16140.
    const int64_t startA =
        (int64_t(srcRectA[1]) + top - ay0) * strideA + (left - ax0) + srcRectA[0];
    const int64_t startB =
        (int64_t(srcRectB[1]) + top - by0) * strideB + (left - bx0) + srcRectB[0];
    if (int64_t(strideA) * (h - 1) + w > int64_t(strideA) * heightA) return false;
    if (int64_t(strideB) * (h - 1) + w > int64_t(strideB) * heightB) return false;
    // Also catches boxes that do not overlap, whose width or height comes out as zero or negative.
    if (h < 2 || w < 2) return false;
    // The last row and column of the overlap are left out, as the older
    // program did; a one-pixel overlap therefore never touches.
    const int64_t sizeA = int64_t(maskA->size());
    const int64_t sizeB = int64_t(maskB->size());
    for (int64_t row = 0; row < h - 1; ++row) {
        for (int64_t col = 0; col < w - 1; ++col) {
            const int64_t ia = startA + row * strideA + col;
            const int64_t ib = startB + row * strideB + col;
            // Pixels outside either mask count as blank, which keeps both reads in bounds even
            // when a source rectangle runs off its sheet.
            if (ia < 0 || ia >= sizeA || ib < 0 || ib >= sizeB) continue;
            if ((*maskA)[size_t(ia)] != 0 && (*maskB)[size_t(ib)] != 0) return true;
        }
    }
    return false;
}

void spendShot(Shot& shot, bool survived) {
    // The slot is worked out from the address, so the argument must be an element of Shots::shots
    // and not a copy.
    const int slot = int(&shot - Shots::shots);
    if (slot < 0 || slot >= Shots::kSlots) return;
    if (shot.beam != 0) {
        // A beam weakens instead of ending: 40 falls to 20, then 10, as it passes from enemy to
        // enemy. It ends here once its damage is no longer above 0.
        shot.damage *= 0.5f;
        if (shot.damage > 0) {
            if (mayPlay(gBeamSoundAt)) {
                gBeamSoundAt = now() + RandomInt(60, 300);
                const int hz = RandomInt(10000, 20100);
                const float pan = survived ? RandomFloat(-1, 1) : 0.0f;
                PlaySampleEx(Sfx::current, hz, 100, pan);
            }
            return;
        }
        Shots::endLinkedShots(slot);
        Shots::endShot(slot);
        return;
    }
    const int target = shot.rocket.target;
    // The enemy a rocket was aimed at need not be the one it hit, so its mark is cleared here by
    // index; a target outside the table means there is none to clear.
    if (target >= 0 && target < kPerTable) enemies[tableInPlay()][target].special = 0;
    Shots::endShot(slot);
}

// Needed if the clock starts again from a low value: old times would then lie ahead and mute these
// sounds until it caught up.
void resetThrottles() {
    gBossHitAt = gBossLowAt = gHitSoundAt = gHit2SoundAt = 0;
    gExplo1At = gExplo2At = gExplo4At = gExplo5At = 0;
    gBeamSoundAt = gMouwwAt = 0;
}

}  // namespace Hits

void PlayerShotsVsEnemies() {
    Frame f{tableInPlay(), 0};
    for (Shot& shot : Shots::shots) {
        if (shot.active != 1) continue;
        const float left = shot.x, right = shot.x + float(shot.w);
        // A beam has no height of its own: it fills the column from the top of the screen to its
        // owner's y.
        const float top = shot.beam != 0 ? 0.0f : shot.y;
        const float bottom = shot.beam != 0 ? player(shot.owner).y : shot.y + float(shot.h);
        const double cx = (double(left) + double(right)) / 2;
        const double cy = (double(top) + double(bottom)) / 2;
        const Box shotBox{int(left), int(top), int(right) - int(left), int(bottom) - int(top)};
        // The active test stops a spent shot from hitting a second enemy, while a beam goes on
        // down the table.
        for (int slot = 0; slot < kPerTable && shot.active == 1; ++slot) {
            Enemy& e = enemies[f.table][slot];
            if (e.active != 1 || e.state == State::BeamedUp || e.state == State::SideShip) continue;
            if (!(e.appearDelay < 1.0f)) continue;
            if (testEnemy(f, shot, e, slot, shotBox, cx, cy)) break;
        }
    }
    // Runs after the last shot, so the frame's kills are applied to the survivors in one step.
    raiseAggression(f);
}

void TractorBeam() {
    const int slot = Game::current & 3;
    Player& p = player(slot);
    // The beam works for a living player with lives left and a scoop time set; 0 means it is off.
    if (p.dying != 0 || p.lives <= 0 || p.scoopUntil == 0) return;
    const int table = tableInPlay();
    for (int i = 0; i < kPerTable; ++i) {
        Enemy& e = enemies[table][i];
        if (e.active != 1 || e.state == State::BeamedUp || e.state == State::Malfunction ||
            e.state == State::SideShip)
            continue;
        const int py = int(p.y);
        const int ey = int(e.y);
        // The enemy's y or the point 32 below it must lie within the 90 pixels above the ship,
        // both ends excluded.
        if (!strictlyBetween(ey, py - 90, py) && !strictlyBetween(int(e.y + 32), py - 90, py))
            continue;
        // The beam's middle is 20 right of the ship's x. The twin is mirrored about the screen, so
        // with the ship at 200 its beam is at 580; one random bit picks between them anew for each
        // enemy.
        int beamX = int(p.x + 20);
        // With the mirror's twin flying, either ship's beam may take it.
        if (p.mirrorUntil != 0 && (RandomNext() & 0x40) != 0) beamX = int(760 - p.x + 20);
        // The beam widens with height: half its width is 4 at the ship, 34 at 60 pixels up and 49
        // at 90.
        const int half = int(std::clamp(py - ey, 0, 90) * 0.5 + 4);
        const int ex = int(e.x);
        if (!strictlyBetween(ex, beamX - half, beamX + half) &&
            !strictlyBetween(int(e.x + 32), beamX - half, beamX + half))
            continue;
        // The left side fills first, then the right. Several enemies can be caught in one call,
        // and the side fields set by an earlier catch steer the next.
        if (p.sideShipLeft == 0)
            captureSideShip(slot, p, e, i, true, ex, ey);
        else if (p.sideShipRight == 0)
            captureSideShip(slot, p, e, i, false, ex, ey);
        else
            beamUp(slot, p, e, ex, ey);
    }
}

// Ends waves that countKill cannot, since its own test runs on a kill: the last enemies may have
// left, play may have idled, or nothing may have been drawn for a long time.
void CheckWaveCleared() {
    Player& q = player(Game::mode == Game::Mode::Together ? 0 : Game::current);
    if (idleFrames > 600) {
        idleFrames = 0;
        q.waveCleared = 0;
        // Makes killed plus gone equal the total, so the last test below clears the wave: with 40
        // in all and 10 gone, killed becomes 30. The flag is reset first, or the return before
        // that test would be taken.
        q.waveKilled = q.waveTotal - q.waveGone;
    }
    // This way out does not stop the wave clock, so a wave that timed out cannot become the
    // fastest.
    if (now() - Level::lastEnemyDrawnAt > 45000) {
        q.shopPending = 0;  // a wave that only ran out of time earns no shop
        q.waveCleared = 1;
        if (q.nextWaveAt == 0) q.nextWaveAt = Game::now + 3000;
        // Restarts the wait; otherwise the following calls would take this branch again until an
        // enemy is drawn.
        Level::lastEnemyDrawnAt = now();
        return;
    }
    // A wave already cleared, here or in countKill, must not stop the clock a second time.
    if (q.waveCleared != 0) return;
    if (q.waveKilled + q.waveGone >= q.waveTotal) {
        GameStats::waveClockStop();
        q.waveCleared = 1;
        if (q.nextWaveAt == 0) q.nextWaveAt = Game::now + 3000;
    }
}
