// The enemies' state machine: every alien of the table in play advances one
// frame per call, by its state.
#include "play/enemies.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/game.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "play/attack_patterns.h"
#include "play/bullets.h"
#include "play/flares.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/ship_draw.h"
#include "play/game_stats.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/random.h"

namespace Enemies {

// Tables are indexed by player, and tableInPlay picks the one that advances this frame. A slot is
// in use while its active flag is set; freeing a slot leaves its other fields as they were.
Enemy enemies[kTables][kPerTable];
int16_t alienIndex[kTables][kPerTable];
// Slot of the boss stepped this frame. frameStart resets it to -1 before the slots run and
// updateBoss fills it in, so it reads -1 on a frame without a boss step.
int bossIndex = -1;
// Consecutive frames of play in which no step reported movement through gMoved. The count works on
// the previous frame's flag, so it lags by one frame.
int idleFrames = 0;

}  // namespace Enemies

namespace {

using namespace Enemies;

// Entries 0..15: the facing frames of the sheet's bottom row; 16..21: the six
// formation frames.
constexpr int kFrameX[22] = {0,   32,  64,  96,  128, 160, 192, 224, 256, 288, 320,
                             352, 384, 416, 448, 480, 512, 512, 512, 544, 544, 544};
constexpr int kFrameY[22] = {64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64,
                             64, 64, 64, 64, 64, 0,  32, 64, 0,  32, 64};
constexpr int kFormationFrame = 16;

// Direction i of 40: (sin 9i, -cos 9i); 0 points up, 10 right, 20 down, 30 left.
struct DirectionTable {
    float x[40];
    float y[40];
    DirectionTable() {
        for (int i = 0; i < 40; ++i) {
            // Screen y grows downward, hence the negated cosine below. Entry 5 is 45 degrees,
            // about (0.71, -0.71), which points up and to the right.
            const double a = 9.0 * i * 3.14159265358979323846 / 180.0;
            x[i] = (float)std::sin(a);
            y[i] = (float)-std::cos(a);
        }
    }
};
const DirectionTable kDir;

// Raised by the state steps that count as activity, then read and cleared by the next frameStart.
// Side ships and money ships do not raise it, so idleFrames can grow while they are the sole
// enemies moving.
bool gMoved = false;
bool gEscorted = false;  // the last escort attempt took escorts
// Where the boss's entry path ended. bossPathEnd stores it once and puts the boss back exactly
// there at the end of each loop path, so rounding errors do not add up over the loops.
float gBossHomeX = 0, gBossHomeY = 0;
int gBeamFrames = 0;  // the guard's beam time left
float gBossFrameStep = 1;

struct QueuedSound {
    int sample = -1;
    int frequency = 0;
    int volume = 0;
    float panX = 0;
};
// One slot for the whole frame: a later queued shot overwrites an earlier one, so a burst of
// bullets makes one sound.
QueuedSound gQueued;
// Calls of PlayQueuedSamples still to skip. The first four calls are skipped, and after that every
// second one.
int gQueueWait = 4;

// The state of the frame being run.
struct Frame {
    int table = 0;
    // Time step of the frame, copied from Game::speedScale. Speeds and most timers are multiplied
    // by it; the few counters that are not run per frame whatever the speed.
    float s = 1;
    Player* player = nullptr;  // the player in Game::current
};
Frame gFrame;

Player& currentPlayer() { return Game::players[Game::current]; }

// Most state steps return at once while this holds. The boss, the guard and side ships do not ask,
// and beamed-up aliens, the chaser and the money sucker test just one of the two conditions.
bool frozen() { return Game::getReadyEndsAt != 0 || currentPlayer().freezeUntil != 0; }

int levelType() { return Level::current.type; }

// Group scans stop at the level's own groups: headers past the count keep
// what an earlier level left there.
int groupCount() { return std::clamp((int)Level::current.groupCount, 0, Level::kMaxGroups); }

const Level::PathPoint kZeroPathPoint{};

// A path point; past a group's 150 points, or outside the groups, it reads as
// an all-zero point (never the next group's points).
const Level::PathPoint& pathPoint(int group, int index) {
    if (group < 0 || group >= Level::kMaxGroups || index < 0 || index >= Level::kMaxPoints)
        return kZeroPathPoint;
    return Level::current.path[group][index];
}

// Unlike pathPoint, an index outside the range gives the nearest valid group rather than a zero
// one.
const Level::Group& levelGroup(int g) {
    return Level::current.groups[std::clamp(g, 0, Level::kMaxGroups - 1)];
}

// The last group of kind `kind` among the level's groups, 0 when none.
int lastGroupOfKind(int kind) {
    int found = 0;
    for (int g = 0; g < groupCount(); ++g)
        if (Level::current.groups[g].kind == kind) found = g;
    return found;
}

bool isKindOneSheet(const Enemy& e) { return e.sheet == Level::aliens[0].sheet; }

// True once the aliens still to be dealt with are down to the player's threshold. With a total of
// 40, 30 killed and 6 gone, 4 remain, so a threshold of 4 or more gives true. It switches
// formation aliens and returning divers to wandering.
bool fewLeft() {
    const Player& p = currentPlayer();
    return p.waveTotal - (p.waveKilled + p.waveGone) <= p.fewLeft;
}

// Undoes takeEscorts. A leader gets back the shooting divisor and hit points saved when the
// escorts joined, so hits taken while leading do not carry over; an escort just loses its link.
// The flag test matters, because the saved values mean nothing for an alien that never led.
void restoreLeader(Enemy& e) {
    if (e.escortLeader) {
        e.shootRate = std::max(e.savedShootRate, Game::difficulty.shootRateFloor);
        e.hitPoints = e.savedHitPoints;
    }
    e.escortLeader = 0;
    e.escortOf = -1;
}

// Callers pass a position that already includes the formation sway, or a fresh one, so the
// vertical offset can be cleared without moving the alien. Escort ties end here too, since
// wanderers move on their own.
void wanderSwitch(Enemy& e) {
    e.state = State::Wandering;
    e.vy = isKindOneSheet(e) ? RandomFloat(1, 3) : RandomFloat(2, 5);
    e.swayOffsetY = 0;
    restoreLeader(e);
}

// Frees the slot and counts the alien as gone, which can complete the wave. Use endEnemy alone
// where the alien has been counted already, or the wave total would be reached too early.
void leave(int slot) {
    Enemies::endEnemy(gFrame.table, slot);
    Enemies::enemyGone(Game::current);
}

// The shooting divisor, lowered now and then when the ship is right below.
int aimBias(const Enemy& e) {
    int r = e.shootRate;
    const int d = std::abs((int)(e.x + 13) - (int)currentPlayer().x);
    if (d < 50 && (RandomNext() & 126) <= 9) {
        const int q = r / 4;
        if (d <= 9)
            r -= 3 * q;
        else if (d < 30)
            r -= 2 * q;
        else
            r -= q;
    }
    return r;
}

// The chance per call is about limit / rate. Callers scale limit by the frame step, so the rate of
// fire over time does not depend on the game speed: limit 2 and rate 400 give roughly one shot in
// 200 frames.
void plainShot(const Enemy& e, int rate, float limit) {
    if (RandomFloat(0, (float)rate) < limit) {
        const int i = Bullets::fire(e, currentPlayer(), true, 0);
        // An index of kCount or more means that no bullet was fired, so it must not be used to
        // look one up or to play a sound.
        if (i < Bullets::kCount) Bullets::fireSound(e, i);
    }
}

// Holds the sound back for PlayQueuedSamples instead of playing it at once. The raw x is kept and
// turned into a pan at playing time.
void queueSound(const Bullets::Bullet& b) {
    gQueued.sample = Sfx::alienShoot2;
    gQueued.frequency = RandomInt(24000, 30000);
    gQueued.volume = VolumeAtY((int)b.y);
    gQueued.panX = b.x;
}

// The velocity of an aimed shot from e at one of the ships.
void aimedVelocity(const Enemy& e, float& vx, float& vy) {
    // t is the flight time in frames, and the distance divided by it gives the speed. With t at
    // 50, a ship 200 pixels to the right gives vx = 4. A setting of zero would divide by zero
    // below, so t becomes 1 and the shot covers the distance in one step.
    float t = RandomFloat(45, 55) * Game::difficulty.aimedShotTime;
    if (Game::difficulty.aimedShotTime == 0) t = 1;
    int target = Game::current;
    if (Game::mode == Game::Mode::Together) {
        // With two ships in play the target is drawn as 0 or 1, then swapped for the other one if
        // that ship has no lives left.
        target = RandomInt(0, 2);
        if (Game::players[target].lives <= 0) target = 1 - target;
    }
    const Player& p = Game::players[target];
    // The aim point is spread by up to 40 pixels on both axes, so even a ship at rest is not hit
    // by each shot.
    const float aimX = p.x - RandomFloat(-40, 40);
    const float aimY = p.y - RandomFloat(-40, 40);
    vx = (aimX - e.x) / t;
    vy = (aimY - e.y) / t;
}

void setFrame(Enemy& e, int entry) {
    entry = std::clamp(entry, 0, 21);
    e.frameX = kFrameX[entry];
    e.frameY = kFrameY[entry];
}

int applyFacing(Enemy& e) {
    int f;
    // The override is used once and cleared. Pauses on a path set it because they zero the
    // velocity, from which facingOf would read frame 0 instead of the heading the alien had.
    if (e.faceOverride != -1) {
        f = std::clamp(e.faceOverride, 0, 15);
        e.faceOverride = -1;
    } else {
        f = facingOf(e.vx, e.vy);
    }
    setFrame(e, f);
    return f;
}

// Frames that run forward and back (with frameLoop) or restart. Going up
// past `limit` the frame turns at `loopTop` or restarts at 0; going below 0
// it turns at 1 or restarts at `wrapTop`.
void animateBounce(Enemy& e, float reload, float limit, float loopTop, float wrapTop) {
    // The timer is reloaded rather than carried over, and fires below zero. With a reload of 4 and
    // a step of 1 a frame is held for five calls.
    e.frameTimer -= gFrame.s;
    if (e.frameTimer >= 0) return;
    e.frameTimer = reload;
    if (e.frameDirection == 1) {
        e.frame += 1;
        if (e.frame > limit) {
            if (e.frameLoop) {
                // A loopTop equal to limit shows the top frame twice before going down; a loopTop
                // one below it turns without a repeat. The six formation frames use 5 and 5, while
                // money ships use last and last - 1.
                e.frame = loopTop;
                e.frameDirection = 0;
            } else {
                e.frame = 0;
            }
        }
    } else {
        e.frame -= 1;
        if (e.frame < 0) {
            if (e.frameLoop) {
                e.frame = 1;
                e.frameDirection = 1;
            } else {
                e.frame = wrapTop;
            }
        }
    }
}

// Here direction 0 counts up and other values count down, the reverse of animateBounce, where 1
// counts up. An alien that changes from one to the other can therefore start running the opposite
// way.
void animateWrap(Enemy& e, float reload, int top) {
    e.frameTimer -= gFrame.s;
    if (e.frameTimer >= 0) return;
    e.frameTimer = reload;
    e.frame += e.frameDirection == 0 ? 1.0f : -1.0f;
    if (e.frame > (float)top) e.frame = 0;
    if (e.frame < 0) e.frame = (float)top;
}

int formationFrameOf(const Enemy& e) { return kFormationFrame + std::clamp((int)e.frame, 0, 5); }

// ---- Entering ----

void skipEntryGap() {
    float smallest = 10000;
    Enemy* table = enemies[gFrame.table];
    for (int i = 0; i < kPerTable; ++i)
        if (table[i].active && table[i].state == State::Entering && table[i].appearDelay < smallest)
            smallest = table[i].appearDelay;
    smallest = std::max(smallest, 0.0f);
    for (int i = 0; i < kPerTable; ++i)
        if (table[i].active && table[i].state == State::Entering) table[i].appearDelay -= smallest;
    Level::entryIdleCount = 0;
}

// Both speeds start from zero and build up in updateRising, so the change from the entry path
// begins smoothly. The period is stored besides the timer because the timer is reloaded from it at
// each turn.
void startRising(Enemy& e) {
    e.state = State::Rising;
    e.riseSpeed = 0;
    e.riseAccel = RandomFloat(0.2f, 0.4f);
    e.weaveSpeed = 0;
    e.weaveAccel = RandomFloat(-0.1f, 0.1f);
    e.weavePeriod = (float)(RandomInt(0, 5) + 10);
    e.weaveTimer = e.weavePeriod;
}

void clearGroupBonus(int group) {
    if (group >= 0 && group < Level::kSetCount) Level::groupMembers[group] = 0;
}

// An alien first waits out its delay, then follows its group's path: each point gives an
// acceleration and a duration, and on the change to a new point its command is carried out. The
// end of the path hands the alien to the state that suits the level type.
void updateEntering(Enemy& e, int slot) {
    if (frozen()) return;
    gMoved = true;
    const float s = gFrame.s;
    const bool rising = levelType() == Level::Rising;
    if (e.y > -10 && levelType() != Level::Bonus) plainShot(e, e.shootRate, 2 * s);
    // The idle count passes 100 when no alien has started, formed up, dived or risen for a while.
    // It must be checked before the delay below, so that a delay shortened here takes effect in
    // this same step.
    if (Level::entryIdleCount > 100) skipEntryGap();
    if (e.appearDelay > 0) {
        e.appearDelay -= s;
        // The cast ends the wait as soon as less than one whole unit is left: 1.5 less a step of 1
        // is 0.5, which counts as zero. The alien starts moving on its next step. The idle count
        // drops to -150 so that the next gap is given more time before it is skipped.
        if ((int)e.appearDelay <= 0) {
            e.appearDelay = 0;
            Level::entryIdleCount = -150;
            if (rising)
                PlaySampleEx(Sfx::alienAttack2, RandomInt(30000, 40000), 220, PanAt((int)e.x));
        }
        return;
    }
    float vx = e.vx;
    if (rising) {
        // The curve is added to a local copy of the speed, so it bends the flight without building
        // up in e.vx. The facing is still taken from e.vx and does not show it.
        e.curvePhase += e.curveRate * s;
        vx = e.vx + e.curvePhase * (float)e.curveFactor;
    }
    // Position moves with the old velocity before the acceleration is added. The paths depend on
    // this order; swapping it would shift where the aliens end up.
    e.x += vx * s;
    e.y += e.vy * s;
    e.vx += e.ax * s;
    e.vy += e.ay * s;
    e.stepTimer += s;
    const int facing = applyFacing(e);
    if (e.stepTimer > (float)pathPoint(e.group, e.pointIndex).duration) {
        e.pointIndex += 1;
        // Past the last point this is the all-zero point, which has no acceleration and no
        // command, so the alien keeps flying straight at its present speed.
        const Level::PathPoint& p = pathPoint(e.group, e.pointIndex);
        // A mirrored level flips the horizontal part alone; vertical motion and timing stay the
        // same.
        e.ax = Level::mirrored ? -p.ax : p.ax;
        e.ay = p.ay;
        e.stepTimer = s;
        if (p.command == 6) {
            if (rising) {
                startRising(e);
            } else {
                leave(slot);
                e.stepTimer = 1;
            }
        } else if (p.command == 2) {
            e.sparkle = 1;
            e.sparkleTimer = 15;
        } else if (p.command == 1 && p.duration == 100) {
            clearGroupBonus(e.group);
            const int type = levelType();
            if (type == Level::Formation || type == Level::FormationVariant) {
                e.state = State::Formation;
            } else if (type == Level::Rising) {
                startRising(e);
            } else if (type == Level::Bonus) {
                Enemies::endEnemy(gFrame.table, slot);
                Enemies::enemyGone(Game::current);
            }
            return;
        } else if (p.command == 1) {
            // The facing worked out before the stop is carried into the next frame, since the
            // zeroed velocity no longer holds it.
            e.faceOverride = facing;
            e.vx = e.vy = e.ax = e.ay = 0;
            e.stepTimer = 1;
        }
    }
    if (levelType() == Level::Bonus) clearGroupBonus(e.group);
}

// ---- Formation and dives ----

void takeEscorts(int leaderSlot) {
    Enemy* table = enemies[gFrame.table];
    Enemy& leader = table[leaderSlot];
    bool any = false;
    for (int i = 0; i < kPerTable; ++i) {
        Enemy& o = table[i];
        if (i == leaderSlot || !o.active || o.state != State::Formation || o.escortLeader ||
            o.escortOf != -1)
            continue;
        const int dx = (int)o.x - (int)leader.x;
        const int dy = (int)o.y - (int)leader.y;
        if (dx < -59 || dx > 59 || dy < 17 || dy > 59) continue;
        any = true;
        gEscorted = true;
        // A formation position excludes the sway, while a diving one includes it. Folding the
        // offsets in at the change keeps the alien from jumping; endPattern takes them out again.
        o.x += o.swayOffsetX;
        o.y += o.swayOffsetY;
        o.escortOf = leaderSlot;
        o.state = State::Diving;
        o.pattern = leader.pattern;
        o.vx = leader.vx;
        o.vy = leader.vy;
        o.ax = leader.ax;
        o.ay = leader.ay;
        o.patternEnd = leader.patternEnd;
        o.stepTimer = gFrame.s;
        o.pointIndex = 0;
    }
    if (any) {
        // The strengthening happens once, after the scan, however many escorts joined. The old
        // values are saved first for restoreLeader. A divisor of 400 becomes 200 unless the
        // difficulty floor is higher, and 3 hit points become 6.
        leader.escortLeader = 1;
        leader.savedShootRate = leader.shootRate;
        leader.shootRate = std::max(leader.shootRate / 2, Game::difficulty.shootRateFloor);
        leader.savedHitPoints = leader.hitPoints;
        leader.hitPoints *= 2;
    }
}

bool freeAgent(const Enemy& e) { return !e.escortLeader && e.escortOf == -1; }

// The sound depends on the alien's sheet and, for the second and third sheets, on whether the last
// escort attempt succeeded. Other sheets dive in silence.
void diveSound(const Enemy& e) {
    int sample = -1;
    if (e.sheet == Level::aliens[0].sheet)
        sample = Sfx::alienAttack;
    else if (e.sheet == Level::aliens[1].sheet)
        sample = gEscorted ? Sfx::alienAttack4 : Sfx::alienAttack3;
    else if (e.sheet == Level::aliens[2].sheet)
        sample = gEscorted ? Sfx::alienAttack4 : Sfx::alienAttack5;
    if (sample < 0) return;
    PlaySampleEx(sample, RandomInt(35000, 50000), VolumeAtY((int)e.y), PanAt((int)e.x));
}

void startDive(Enemy& e, int slot) {
    e.x += e.swayOffsetX;
    e.y += e.swayOffsetY;
    e.state = State::Diving;
    e.pattern = RandomInt(0, attackPatternCount);
    const AttackPattern& p = patternAt(e.pattern);
    const AttackPattern::Point& first = patternPoint(e.pattern, 0);
    // Pattern values are stored in 256ths, so 512 means 2 pixels per frame at normal speed.
    e.vx = (float)p.startVx / 256.0f;
    e.vy = (float)p.startVy / 256.0f;
    e.ax = (float)first.ax / 256.0f;
    e.ay = (float)first.ay / 256.0f;
    e.stepTimer = gFrame.s;
    e.pointIndex = 0;
    e.patternEnd = p.endKind;
    const int chance = Game::difficulty.escortChance;
    // Two separate attempts with different odds. With a chance of 5, draws of 0 to 4 out of a
    // hundred pass the first and draws of 0 to 5 out of ten pass the second. The second is skipped
    // for the first alien kind, and freeAgent also skips it when the first attempt already made
    // this alien a leader.
    if (RandomInt(0, 100) < chance && freeAgent(e)) {
        gEscorted = false;
        takeEscorts(slot);
    }
    if (RandomInt(0, 10) <= chance && freeAgent(e) && !isKindOneSheet(e)) {
        gEscorted = false;
        takeEscorts(slot);
    }
    // Played last because the choice of sample depends on the result of the escort attempts above.
    diveSound(e);
}

void updateFormation(Enemy& e, int slot) {
    // An alien in formation resets the idle count even while play is frozen, which puts off the
    // shortening of entry gaps.
    Level::entryIdleCount = 0;
    if (frozen()) return;
    gMoved = true;
    const float s = gFrame.s;
    // Covers a twentieth of the remaining distance per frame, so the alien slows as it nears its
    // place: 100 pixels away it moves 5, 20 pixels away it moves 1.
    e.x += (e.formationX - e.x) / 20 * s;
    // Pushed far off its place, it comes back from above as a wanderer; the
    // rest of the step still runs this frame.
    if (e.x > 950 || e.x < -150) {
        e.x = RandomFloat(0, 800);
        e.y = -RandomFloat(50, 100);
        wanderSwitch(e);
    }
    e.y += (e.formationY - e.y) / 20 * s;
    setFrame(e, formationFrameOf(e));
    animateBounce(e, e.frameDelay, 5, 5, 5);
    const Player& p = currentPlayer();
    e.swayOffsetX = p.swayX - 16;
    e.swayOffsetY = p.swayY;
    // Zero switches diving off. Otherwise one value of the draw starts a dive, so a larger
    // attackChance makes dives rarer.
    if (e.attackChance != 0 && RandomInt(0, e.attackChance) == 1) startDive(e, slot);
    // Every frame of the formation step, a dive just begun included.
    if (fewLeft()) {
        e.x += e.swayOffsetX;
        e.y += e.swayOffsetY;
        wanderSwitch(e);
    }
}

void diverShot(Enemy& e) {
    const int r = aimBias(e);
    // Escorts never shoot on their own; their leader fires for the group with a lower divisor.
    if (!(RandomFloat(0, (float)r) < 2 * gFrame.s) || e.escortOf != -1) return;
    if (e.escortLeader) {
        // A leader fires three bullets fanned out sideways. The loop stops when no bullet is free,
        // and one sound is played for the last bullet that was fired, or none if there was none.
        const float spread[3] = {-0.3f, 0.0f, 0.3f};
        int last = Bullets::kNone;
        for (float vx : spread) {
            const int i = Bullets::fire(e, currentPlayer(), false, vx);
            if (i >= Bullets::kCount) break;
            last = i;
        }
        if (last < Bullets::kCount) Bullets::fireSound(e, last);
        return;
    }
    const int i = Bullets::fire(e, currentPlayer(), true, 0);
    if (i < Bullets::kCount) {
        const Bullets::Bullet& b = Bullets::bullets[i];
        PlaySampleEx(Sfx::alienShoot18, -1, VolumeAtY((int)b.y),
                     PanAt(std::clamp((int)b.x, 0, 599)));
    }
}

// Kind 3 brings the alien back from above the screen, other kinds let it glide home from where the
// dive ended. For kinds 2 and 3 it turns wanderer instead when few aliens are left. Each way out
// passes through restoreLeader, so a leader's doubled hit points do not outlast the dive.
void endPattern(Enemy& e) {
    if (e.patternEnd == 3) {
        if (fewLeft()) {
            wanderSwitch(e);
            return;
        }
        PlaySampleEx(Sfx::falling, -1, 150, 0);
        e.state = State::Formation;
        e.x -= e.swayOffsetX;
        // The formation position excludes the sway, so subtracting it here places the alien at
        // -150 once the offset is added.
        e.y = -150 - e.swayOffsetY;
        restoreLeader(e);
        return;
    }
    if (e.patternEnd == 2) {
        if (fewLeft()) {
            wanderSwitch(e);
            return;
        }
        e.spareA = 1;
    }
    e.state = State::Formation;
    e.x -= e.swayOffsetX;
    e.y -= e.swayOffsetY;
    restoreLeader(e);
}

// Plays the attack pattern as updateEntering plays a level path: move, then accelerate, then take
// the next point when the present one has run out. Shooting comes first, from the position of the
// previous frame.
void updateDiving(Enemy& e, int slot) {
    Level::entryIdleCount = 0;
    if (frozen()) return;
    gMoved = true;
    const float s = gFrame.s;
    diverShot(e);
    e.x += e.vx * s;
    e.y += e.vy * s;
    e.vx += e.ax * s;
    e.vy += e.ay * s;
    e.stepTimer += s;
    const int facing = applyFacing(e);
    // The timer is cut to a whole number and must exceed the duration: at a step of 1, a duration
    // of 10 gives way when the timer reaches 11.
    if ((int)e.stepTimer <= patternPoint(e.pattern, e.pointIndex).duration) return;
    e.pointIndex += 1;
    const AttackPattern::Point& p = patternPoint(e.pattern, e.pointIndex);
    e.ax = (float)p.ax / 256.0f;
    e.ay = (float)p.ay / 256.0f;
    e.stepTimer = s;
    if (p.command == 6) {
        leave(slot);
        e.stepTimer = 1;
        return;
    }
    if (p.command == 1) {
        e.faceOverride = facing;
        e.vx = e.vy = e.ax = e.ay = 0;
        e.stepTimer = 1;
    }
    // A duration of zero marks the end of the pattern, so the motion values loaded from this point
    // are not flown: the alien changes state in this same step.
    if (p.duration == 0) endPattern(e);
}

// ---- Wanderers ----

float towardScreen(float sign) { return sign * RandomFloat(0.01f, 0.2f); }

void updateWandering(Enemy& e, int slot) {
    if (frozen()) return;
    gMoved = true;
    const float s = gFrame.s;
    plainShot(e, aimBias(e), 3 * s);
    using namespace Render;
    // Sideways movement wraps 32 pixels beyond either edge, so the alien is outside the play area
    // when it changes sides.
    e.x += e.driftX * s;
    if (e.x > (float)(clipRight + 32))
        e.x = (float)(clipLeft - 32);
    else if (e.x < (float)(clipLeft - 32))
        e.x = (float)(clipRight + 32);
    // Within 100 pixels of an edge an outward acceleration is turned inward. It is the
    // acceleration that turns, not the speed, so the alien slows down first and may still cross
    // the edge and wrap.
    if ((e.x + 32 > (float)(clipRight - 100) && e.driftAccel > 0) ||
        (e.x < (float)(clipLeft + 100) && e.driftAccel < 0)) {
        e.driftAccel = towardScreen(e.driftAccel > 0 ? -1.0f : 1.0f);
        e.driftTurnWait = RandomInt(0, 20) + 30;
    }
    e.driftX += e.driftAccel * s;
    // The sideways speed is held near 4 by reversing the acceleration rather than by clamping, so
    // it can go slightly past the limit before it falls.
    if ((e.driftX > 4 && e.driftAccel > 0) || (e.driftX < -4 && e.driftAccel < 0)) {
        e.driftAccel = towardScreen(e.driftAccel > 0 ? -1.0f : 1.0f);
        e.driftTurnWait = RandomInt(0, 20) + 30;
    }
    if (e.driftTurnWait <= 0) {
        e.driftAccel = towardScreen(e.driftAccel > 0 ? -1.0f : 1.0f);
        e.driftTurnWait = RandomInt(0, 20) + 30;
    } else {
        // Counts frames, not scaled time, unlike the movement around it.
        e.driftTurnWait -= 1;
    }
    e.y += e.vy * s;
    if (e.y > 615) {
        // During the warp scroll an alien that falls off the bottom is gone for good. Otherwise it
        // comes in again from the top, so a wanderer stays in the wave until it is dealt with.
        if (currentPlayer().scroll > 0) {
            leave(slot);
            return;
        }
        e.y = -50;
        PlaySampleEx(Sfx::falling, -1, 150, 0);
    }
    setFrame(e, formationFrameOf(e));
    animateWrap(e, e.frameDelay, 5);
}

// ---- Beamed up ----

void updateBeamedUp(Enemy& e, int slot) {
    // The get-ready pause alone stops this step. A frozen player does not, so the alien goes on
    // rising then.
    if (Game::getReadyEndsAt != 0) return;
    const float s = gFrame.s;
    e.x += e.beamVx * s;
    e.y += e.beamVy * s;
    if (e.y < -30) {
        // The capture counted it as gone already.
        Enemies::endEnemy(gFrame.table, slot);
        return;
    }
    const float sizeStep = -RandomFloat(0.2f, 3);
    const float rotation = RandomFloat(0, 359);
    const float spin = RandomFloat(0, 59);
    const int direction = RandomInt(0, 359);
    const int blue = (int)(RandomNext() & 255);
    const float life = RandomFloat(3.2f, 10.5f);
    const float gravity = RandomFloat(0.2f, 1.5f);
    SpawnFlare(Gfx::flareTable[5], (int)(e.x + 16), (int)(e.y + 16), 64, sizeStep, rotation, spin,
               direction, 255, 0, blue, 200, life, 2, 10, gravity, 0, nullptr, nullptr, 1);
    gMoved = true;
    setFrame(e, std::clamp((int)e.frame, 0, 15));
    animateWrap(e, e.frameDelay, 15);
}

// ---- Malfunction wanderers and money ships ----

void moveOnDirection(Enemy& e) {
    const float s = gFrame.s;
    // Horizontal and vertical speeds are separate, so a turning ship can follow a flattened curve.
    // Leaving one side brings it in at the other; the far positions of 910 and 710 lie inside the
    // limits, so the ship does not wrap straight back.
    const int d = std::clamp(e.direction, 0, 39);
    e.x += e.speed * kDir.x[d] * e.speedFactor * s;
    e.y += e.speedY * kDir.y[d] * e.speedFactor * s;
    if (e.x > 920)
        e.x = -120;
    else if (e.x < -120)
        e.x = 910;
    if (e.y > 720)
        e.y = -120;
    else if (e.y < -120)
        e.y = 710;
}

// Picks the turn mode when the timer runs out: 1 turns counterclockwise, 3 clockwise, 2 flies
// straight and is looked at again after 30. Turns last 40 to 200 and take the shorter way round:
// near the right edge, direction 15 goes up through 20 and direction 5 goes down through 0. The
// height tests come last and override the side tests, which keeps the ship near the band from 80
// to 180.
void edgeSteering(Enemy& e) {
    e.turnTimer -= gFrame.s;
    if (e.turnTimer >= 0) return;
    e.directionMode = 2;
    e.turnTimer = 30;
    const int d = e.direction;
    auto turn = [&e](int mode) {
        e.directionMode = mode;
        e.turnTimer = RandomFloat(0, 160) + 40;
    };
    using namespace Render;
    if (e.x > (float)(clipRight - 100) && d < 20)
        turn(d >= 10 ? 3 : 1);
    else if (e.x < (float)(clipLeft + 36) && d >= 20)
        turn(d < 30 ? 1 : 3);
    if (e.y > 180 && d >= 10 && d <= 29) turn(d >= 20 ? 3 : 1);
    if (e.y < 80 && (d < 10 || d > 29)) turn(d < 10 ? 3 : 1);
}

// Turns by one direction, 9 degrees, each time the timer falls below zero. The index wraps between
// 39 and 0, so the heading can go round without a break.
void stepDirection(Enemy& e, float reload) {
    e.turnStep -= gFrame.s;
    if (e.turnStep >= 0) return;
    e.turnStep = reload;
    if (e.directionMode == 1)
        e.direction = e.direction <= 0 ? 39 : e.direction - 1;
    else if (e.directionMode == 3)
        e.direction = e.direction >= 39 ? 0 : e.direction + 1;
}

// The delay shrinks with the hit points, so a damaged ship animates faster: 30 hit points at a
// scale of 10 give 3, and 10 give 1. A scale of zero counts as 1 to avoid dividing by it.
float wandererDelay(const Enemy& e) {
    return e.hitPoints / (e.frameDelayScale == 0 ? 1.0f : e.frameDelayScale);
}

void updateMalfunction(Enemy& e) {
    if (frozen()) return;
    gMoved = true;
    moveOnDirection(e);
    if (RandomFloat(0, (float)e.shootRate) < 2 * gFrame.s) {
        float vx, vy;
        aimedVelocity(e, vx, vy);
        const int i = Bullets::fireAimed(e, vx, vy);
        if (i < Bullets::kCount) queueSound(Bullets::bullets[i]);
    }
    edgeSteering(e);
    stepDirection(e, Game::phase == Game::Phase::WarpMalfunction ? e.turnStepReload : 10.0f);
    e.frameX = (int)e.frame * 64;
    const float last = (float)e.lastFrame;
    // With frameLoop set, the frame turns at last - 1 and holds it for two delays. Without it, a
    // frame running backward restarts at last.
    animateBounce(e, wandererDelay(e), last - 1, last - 1, last);
}

void updateMoneyShip(Enemy& e) {
    if (frozen()) return;
    moveOnDirection(e);
    edgeSteering(e);
    stepDirection(e, e.turnStepReload);
    e.frameY = (int)e.frame * 128;
    // A quarter of the malfunction wanderer's delay, so for the same hit points and scale this
    // ship animates four times as fast.
    const float delay =
        e.frameDelayScale > 0 ? e.hitPoints / e.frameDelayScale * 0.25f : e.hitPoints * 0.25f;
    const float last = (float)e.lastFrame;
    animateBounce(e, delay, last, last - 1, last);
}

// ---- Side ships ----

void updateSideShip(Enemy& e) {
    const Player& owner = Game::players[std::clamp(e.sideOwner, 0, 3)];
    // Until it has settled, the ship closes in by one pixel per frame in both directions, whatever
    // the game speed. Once the side offset is reached and the height is within a pixel, it is
    // settled for good, and from then on this step follows the owner's x alone.
    if (!e.sideSettled) {
        const int target = e.side == 1 ? 40 : -32;
        if (e.sideOffsetX < target)
            e.sideOffsetX += 1;
        else if (e.sideOffsetX > target)
            e.sideOffsetX -= 1;
        if (e.y < owner.y - 1)
            e.y += 1;
        else if (e.y > owner.y + 1)
            e.y -= 1;
        if (e.sideOffsetX == target && std::fabs(e.y - owner.y) <= 1) e.sideSettled = 1;
    }
    e.x = owner.x + (float)e.sideOffsetX;
    if (!e.sideSettled && ShipDraw::streakLevel == 0) {
        setFrame(e, std::clamp((int)e.frame, 0, 15));
        animateWrap(e, e.frameDelay, 15);
        return;
    }
    // A frame above 5 can be left over from the docking spin. It is drawn from the facing frames
    // until animateBounce has brought the counter back into the six formation frames.
    setFrame(e, e.frame <= 5 ? formationFrameOf(e) : std::clamp((int)e.frame, 0, 15));
    animateBounce(e, e.frameDelay, 5, 5, 5);
}

// ---- Visitors ----

void updateChaser(Enemy& e, int slot) {
    if (currentPlayer().freezeUntil != 0) return;
    gMoved = true;
    const bool right = e.directionMode == 0;
    bool release = false;
    const int rockets = std::clamp(Level::chaserRockets, 0, 8);
    for (int j = 0; j < rockets; ++j) {
        const int rx = Level::chaserRocketX[j];
        // Zero marks an unused or spent position. A passed position is cleared so that it triggers
        // once, and several passed in the same frame release a single rocket.
        if (rx == 0) continue;
        // Released once the chaser has passed the position.
        if (right ? e.x > (float)rx : e.x < (float)rx) {
            Level::chaserRocketX[j] = 0;
            release = true;
        }
    }
    if (release) Bullets::fireRocket(e);
    e.x += right ? e.speed * gFrame.s : -e.speed * gFrame.s;
    // The chaser goes off on the far side and counts as gone. In the single-ship modes listed here
    // the hurry-up timer is started again, so another one can follow.
    if (right ? e.x > 870 : e.x < -70) {
        leave(slot);
        const int mode = Game::mode;
        if (mode == Game::Mode::Single || mode == Game::Mode::Turns ||
            mode == Game::Mode::TimeTrial)
            rearmHurryUp();
        return;
    }
    // The sheet runs down its columns, eight frames in each. Frame 11 is column 1, row 3, at x 96
    // and y 171.
    e.frameX = ((int)e.frame / 8) * 96;
    e.frameY = ((int)e.frame % 8) * 57;
    animateWrap(e, e.turnStep, 19);
}

void trySuck(Enemy& e, int slot) {
    int target = Game::current;
    if (Game::mode == Game::Mode::Together) target = RandomInt(0, 2);
    Player& p = Game::players[target];
    if (p.money <= 0 || p.dying || p.lives <= 0) return;
    if (enemies[std::clamp(target, 0, kTables - 1)][slot].directionMode == 3) return;
    // A free pickup slot is needed before money is taken, because the stolen amount is shown as a
    // coin in that slot.
    const int k = Pickups::firstFreeSlot();
    if (k < 0) return;
    // The richer the player, the higher the draw can go. With 120, m is 88: draws from 68 cost
    // 100, 41 to 67 cost 50 and lower ones 10. With 50 or less, m is 40 and the loss is 10.
    const int m = p.money > 200 ? 100 : p.money > 100 ? 88 : p.money > 50 ? 68 : 40;
    const int draw = RandomInt(0, m);
    int amount = 10, money = 29, kind = 42;
    if (draw >= 88) {
        amount = 200, money = 32, kind = 45;
    } else if (draw >= 68) {
        amount = 100, money = 31, kind = 44;
    } else if (draw >= 41) {
        amount = 50, money = 30, kind = 43;
    }
    p.money -= amount;
    // A purse holding less than the amount would go negative, so it is set to zero. The thief
    // leaves when the purse is empty, or by a draw that gets likelier as the money shrinks: about
    // one in ten with 320 left, but nearly certain near 32.
    if (p.money <= 0) {
        p.money = 0;
        e.directionMode = 3;
    } else if (RandomInt(0, p.money) <= 31) {
        e.directionMode = 3;
    }
    Hud::refreshMoney();
    SuckCoin(k, money, kind, p.x, p.y);
}

// Mode 0 flies right and mode 1 left, with a new height between about 200 and 350 at each turn
// beyond the screen. This goes on until trySuck sets mode 3, which lifts the ship off the top and
// ends it. Stealing is tried on about a tenth of the frames while its middle is on screen.
void updateMoneySucker(Enemy& e, int slot) {
    if (currentPlayer().freezeUntil != 0) return;
    gMoved = true;
    const float s = gFrame.s;
    if (e.x + 48 > 50 && e.x + 48 < 750 && RandomFloat(0, 100) < 10 * s) trySuck(e, slot);
    if (e.directionMode == 0) {
        e.x += e.speed * s;
        if (e.x > 900) {
            e.directionMode = 1;
            e.y = (float)(RandomInt(0, 150) + 200);
        }
    } else if (e.directionMode == 1) {
        e.x -= e.speed * s;
        if (e.x < -100) {
            e.directionMode = 0;
            e.y = (float)(RandomInt(0, 150) + 200);
        }
    } else if (e.directionMode == 3) {
        e.y -= e.speed * s;
        if (e.y < -100) {
            leave(slot);
            return;
        }
    }
    // Set after the move so that the suction point keeps up with the ship.
    Pickups::suckAt = {e.x + 60, e.y + 20};
    e.frameX = 0;
    e.frameY = (int)e.frame * 51;
    animateWrap(e, e.turnStep, 10);
}

void updateGuard(Enemy& e, int slot) {
    gMoved = true;
    // Five of the thousand draws start a beam of 50 to 150 frames, and a new hit during a beam
    // replaces the time left. The guard stands still while the beam lasts.
    if (RandomInt(0, 1000) <= 4) gBeamFrames = RandomInt(50, 150);
    if (gBeamFrames > 0) {
        gBeamFrames -= 1;
        if (RandomInt(0, 99) <= 9) {
            const float sizeStep = RandomFloat(2, 15) + 4.2f;
            SpawnFlare(Gfx::flareTable[10], (int)(e.x + 64), (int)(e.y + 30), 256, sizeStep, 0, 0,
                       0, 200, 255, 200, 600, 15, 0, -1, 0.2f, 0, nullptr, nullptr, 1);
            float lastX = e.x + 32;
            // The beam is a column of bullets 70 pixels apart down to the bottom of the screen. A
            // guard at y 40 places eight, from 70 to 560. If no bullet is free, lastX keeps its
            // earlier value, so the sound always has a position.
            for (float y = e.y + 30; y < 600; y += 70) {
                const int i = Bullets::fireBeam(e.x + 32, y);
                if (i < Bullets::kCount) lastX = Bullets::bullets[i].x;
            }
            PlaySampleEx(Sfx::wooing, RandomInt(12000, 20000), 255, PanAt((int)lastX));
        }
    }
    if (gBeamFrames <= 0) {
        // The spawn scaled the speed once already.
        if (e.directionMode == 0) {
            e.x += e.speed;
            if (e.x > 900) {
                leave(slot);
                return;
            }
        } else if (e.directionMode == 1) {
            e.x -= e.speed;
            if (e.x < -100) {
                leave(slot);
                return;
            }
        }
    }
    e.frameX = 0;
    e.frameY = (Gfx::guard ? Gfx::guard->height / 10 : 64) * (int)e.frame;
    animateWrap(e, e.turnStep, 9);
}

// ---- The boss ----

void bossEngine(int slot) {
    Level::bossLoopFrequency += Level::bossLoopStep;
    if (Level::bossLoopFrequency > Level::bossLoopHigh) {
        Level::bossLoopFrequency = Level::bossLoopHigh;
        Level::bossLoopStep = -RandomInt(10, 100);
        Level::bossLoopLow = RandomInt(15000, Level::bossLoopHigh);
    }
    if (Level::bossLoopFrequency < Level::bossLoopLow) {
        Level::bossLoopFrequency = Level::bossLoopLow;
        Level::bossLoopStep = RandomInt(10, 100);
        Level::bossLoopHigh = RandomInt(Level::bossLoopLow, 30000);
    }
    const int handle = Sfx::enemyLoops[gFrame.table][slot];
    if (RandomInt(0, 1000) <= 5 && handle != 0)
        SlideLoopFrequency(handle, Level::bossLoopFrequency, RandomInt(1000, 2000));
}

void bossSpecialShots(Enemy& e) {
    // These shots need the boss to be on group 1 and specialFound set, which path command 3 does
    // in updateBoss.
    if (e.group != 1 || !Level::specialFound[0] || Level::specialCount[0] <= 0) return;
    const int count = std::min(Level::specialCount[0], 10);
    // Each special gun rolls for itself, so several can fire in one frame. At most ten are used,
    // whatever the level gives.
    for (int k = 0; k < count; ++k) {
        if (!(RandomFloat(0, (float)e.shootRate) < 3 * gFrame.s)) continue;
        float vx, vy;
        aimedVelocity(e, vx, vy);
        Bullets::fireBossShot(e, k, vx, vy);
    }
}

void bossAnimate(Enemy& e) {
    e.frameTimer -= gFrame.s;
    if (e.frameTimer < 0) {
        e.frame += gBossFrameStep;
        e.frameTimer = e.frameDelay;
        const float n = (float)Level::alienFiles;
        // With frameLoop the sheets run up and back. Four files show 0, 1, 2, 3, 2, 1, 0, 0, 1:
        // the top is held for one delay and the bottom for two. Without it they wrap round.
        if (e.frameLoop) {
            if (e.frame >= n - 1) gBossFrameStep = -1;
            if (e.frame < 0) {
                e.frame = 0;
                gBossFrameStep = 1;
            }
        } else {
            if (e.frame >= n) e.frame = 0;
            if (e.frame < 0) e.frame = n - 1;
        }
    }
    // A level with fewer alien files than frames still draws a sheet of its own.
    e.frame = std::clamp(e.frame, 0.0f,
                         (float)std::clamp(Level::alienFiles - 1, 0, Level::kAlienKinds - 1));
}

// Groups of kind 6 describe volleys rather than aliens. A member's x and y are a direction and the
// first member's hitPoints is the speed in tenths: (3, 4) with 35 fires along (0.6, 0.8) at 3.5. A
// zero vector gets length 1 to avoid dividing by zero.
void bossVolleys(Enemy& e) {
    for (int g = 0; g < groupCount(); ++g) {
        const Level::Group& group = Level::current.groups[g];
        if (group.kind != 6) continue;
        const int members = std::clamp((int)group.memberCount, 0, Level::kMaxMembers);
        const float speed = (float)group.members[0].hitPoints / 10.0f;
        for (int m = members - 1; m >= 0; --m) {
            const float dx = (float)group.members[m].x;
            const float dy = (float)group.members[m].y;
            float length = std::sqrt(dx * dx + dy * dy);
            if (length == 0) length = 1;
            const int i = Bullets::fireBossVolley(e, g, dx / length, dy / length, speed);
            if (i >= Bullets::kCount) break;
            queueSound(Bullets::bullets[i]);
        }
        const float sizeStep = RandomFloat(0, 5) + 2;
        const float rotation = RandomFloat(0, 359);
        SpawnFlare(Gfx::flareTable[6], (int)e.x + group.x + 16, (int)e.y + group.y + 64, 200,
                   sizeStep, rotation, 0, 0, 200, 255, 200, 800, 20, 0, -1, 0, 0, nullptr, nullptr,
                   1);
        PlaySampleEx(Sfx::bigfire, RandomInt(28000, 32000), 255, 0);
    }
}

// Does not touch the step timer; updateBoss sets it to 0 before the path end is handled, so the
// new path begins with its full first duration.
void startGroupPath(Enemy& e, int group) {
    e.group = group;
    e.pointIndex = 0;
    e.vx = levelGroup(group).vx;
    e.vy = levelGroup(group).vy;
    e.ax = pathPoint(group, 0).ax;
    e.ay = pathPoint(group, 0).ay;
}

// The end of the kind 4 entry path becomes the boss's home, and the last kind 5 group takes over
// as the loop. When that loop ends, the boss is put back at home and starts again from point 0.
// Other kinds are left as they are.
void bossPathEnd(Enemy& e) {
    const int kind = levelGroup(e.group).kind;
    if (kind == 4) {
        gBossHomeX = e.homeX = e.x;
        gBossHomeY = e.homeY = e.y;
        startGroupPath(e, lastGroupOfKind(5));
    } else if (kind == 5) {
        e.x = gBossHomeX;
        e.y = gBossHomeY;
        e.pointIndex = 0;
        e.vx = levelGroup(1).vx;
        e.vy = levelGroup(1).vy;
        e.ax = e.ay = 0;
    }
}

void updateBoss(Enemy& e, int slot) {
    gMoved = true;
    const float s = gFrame.s;
    // The engine, shots and animation run before the movement because the code below has several
    // early returns, and these must not be missed on such frames.
    bossEngine(slot);
    bossSpecialShots(e);
    bossIndex = slot;
    bossAnimate(e);
    if (e.bossReturning) {
        // Keeps 96 percent of the distance each frame, so the boss glides home and slows down.
        // From 100 pixels away it takes about 113 frames to come within one pixel; then it is set
        // exactly on home and the loop restarts.
        e.x = e.homeX + (e.x - e.homeX) * 0.96f;
        e.y = e.homeY + (e.y - e.homeY) * 0.96f;
        if ((float)std::abs((int)(e.x - e.homeX)) < s &&
            (float)std::abs((int)(e.y - e.homeY)) < s) {
            e.bossReturning = 0;
            e.x = e.homeX;
            e.y = e.homeY;
            e.pointIndex = 0;
            const int loop = lastGroupOfKind(5);
            e.vx = levelGroup(loop).vx;
            e.vy = levelGroup(loop).vy;
            e.ax = pathPoint(e.group, 0).ax;
            e.ay = pathPoint(e.group, 0).ay;
        }
        return;
    }
    e.x += e.vx * s;
    e.y += e.vy * s;
    e.vx += e.ax * s;
    e.vy += e.ay * s;
    e.stepTimer += s;
    if ((int)e.stepTimer <= pathPoint(e.group, e.pointIndex).duration) return;
    e.pointIndex += 1;
    const Level::PathPoint& p = pathPoint(e.group, e.pointIndex);
    switch (p.command) {
        // The boss stands still for the duration of this point. The next point then gives it an
        // acceleration again, starting from rest.
        case 1:
            e.stepTimer = 0;
            e.vx = e.vy = e.ax = e.ay = 0;
            return;
        // Turns on the special shots and leaves speed, acceleration and timer untouched, so the
        // point does not disturb the flight.
        case 3:
            Level::specialFound[0] = 1;
            return;
        case 7:
            e.bossReturning = 1;
            e.vx = std::fabs(e.vx);
            e.vy = std::fabs(e.vy);
            e.ax = e.ay = 0;
            e.stepTimer = 0;
            return;
        case 2:
            bossVolleys(e);
            break;
        default:
            break;
    }
    e.ax = p.ax;
    e.ay = p.ay;
    e.stepTimer = 0;
    if (p.duration == 0) bossPathEnd(e);
}

// ---- Rising ----

void updateRising(Enemy& e, int slot) {
    Level::entryIdleCount = 0;
    if (frozen()) return;
    gMoved = true;
    const float s = gFrame.s;
    plainShot(e, aimBias(e), 3 * s);
    e.weaveTimer -= s;
    // Reversing the acceleration at equal intervals makes the sideways speed swell and fall back
    // to about zero, so the alien moves sideways in waves and not at a steady pace.
    if (e.weaveTimer < 0) {
        e.weaveTimer = e.weavePeriod;
        e.weaveAccel = -e.weaveAccel;
    }
    e.x += e.weaveSpeed * s;
    e.weaveSpeed += e.weaveAccel * s;
    e.y -= e.riseSpeed * s;
    if (e.y + 32 < (float)(Render::clipTop - 100)) {
        leave(slot);
        return;
    }
    e.riseSpeed += e.riseAccel * s;
    // The acceleration fades by about 5 percent per frame, so the climb levels off instead of
    // growing without end. At a step of 1 the speed tends towards 21 times the first value, or 6.3
    // for 0.3.
    e.riseAccel /= (1 + 0.05f * s);
    setFrame(e, formationFrameOf(e));
    animateWrap(e, e.frameDelay, 5);
}

// ---- The frame ----

void dispatch(Enemy& e, int slot) {
    switch (e.state) {
        case State::Entering:
            updateEntering(e, slot);
            break;
        case State::Formation:
            updateFormation(e, slot);
            break;
        case State::Diving:
            updateDiving(e, slot);
            break;
        case State::Wandering:
            updateWandering(e, slot);
            break;
        case State::BeamedUp:
            updateBeamedUp(e, slot);
            break;
        case State::Malfunction:
            updateMalfunction(e);
            break;
        case State::SideShip:
            updateSideShip(e);
            break;
        case State::HurryUpChaser:
            updateChaser(e, slot);
            break;
        case State::Rising:
            updateRising(e, slot);
            break;
        case State::MoneySucker:
            updateMoneySucker(e, slot);
            break;
        case State::MoneyShip:
            updateMoneyShip(e);
            break;
        case State::Boss:
            updateBoss(e, slot);
            break;
        case State::Guard:
            updateGuard(e, slot);
            break;
        default:
            break;
    }
}

// During the warp scroll everything but a side ship that stays with its
// ship drifts down and is cleared below the screen.
// The warp scroll carries every enemy but a kept side ship down; one that
// leaves the bottom is freed as an Entering enemy, whose step then runs for
// this frame as for any other.
void scrollDown(Enemy& e, int slot) {
    const Player& p = currentPlayer();
    if (p.scroll <= 0) return;
    if (e.state == State::SideShip) {
        const Player& owner = Game::players[std::clamp(e.sideOwner, 0, 3)];
        if (owner.alienLock || owner.dying || owner.lives <= 0) return;
    }
    e.y += 2 * p.scrollSpeed * gFrame.s;
    if (e.y > 700) {
        e.state = State::Entering;
        Enemies::endEnemy(gFrame.table, slot);
    }
}

void frameStart() {
    // Must come before the player is looked up: shared play uses table 0 and player 0's sway, wave
    // and freeze values for both ships.
    if (Game::mode == Game::Mode::Together) Game::current = 0;
    Player& p = currentPlayer();
    idleFrames += 1;
    if (Game::phase != Game::Phase::Playing || p.freezeUntil != 0 || Game::getReadyEndsAt != 0 ||
        gMoved)
        idleFrames = 0;
    gMoved = false;
    const float s = gFrame.s;
    p.swayX += p.swayXSpeed * s;
    p.swayXSpeed += p.swayXAccel * s;
    // Sets the sway back on its limit before reversing it. Without that it could still be outside
    // on the next frame and reverse again, sticking at the edge.
    if (p.swayX > p.swayXMax) {
        p.swayX = p.swayXMax;
        p.swayXSpeed = -p.swayXSpeed;
    }
    if (p.swayX < p.swayXMin) {
        p.swayX = p.swayXMin;
        p.swayXSpeed = -p.swayXSpeed;
    }
    // A sound queued earlier and not yet played is dropped here, so an old shot is not heard late.
    gQueued.sample = -1;
    Level::frameCounter += 1;
    bossIndex = -1;
}

}  // namespace

namespace Enemies {

int tableInPlay() {
    if (Game::mode == Game::Mode::Together) return 0;
    return std::clamp(Game::current, 0, kTables - 1);
}

void enemyGone(int player) {
    player = std::clamp(player, 0, 3);
    // Both ships share one wave, so both counts move together and either player's numbers can be
    // used to tell how many are left.
    if (Game::mode == Game::Mode::Together) {
        Game::players[0].waveGone += 1;
        Game::players[1].waveGone += 1;
    } else {
        Game::players[player].waveGone += 1;
    }
    Player& p = Game::players[player];
    p.waveCleared = 0;
    if (p.waveGone + p.waveKilled >= p.waveTotal) {
        GameStats::waveClockStop();
        p.waveCleared = 1;
        // Set only when no time is pending, so a later call for the same finished wave does not
        // push the next one back.
        if (p.nextWaveAt == 0) p.nextWaveAt = Game::now + 3000;
    }
}

// Clears the active flag and stops the loop sound but does not count the alien as gone. The fields
// stay readable, so a step may go on using its reference after the call. Indices out of range are
// ignored.
void endEnemy(int table, int slot) {
    if (table < 0 || table >= kTables || slot < 0 || slot >= kPerTable) return;
    enemies[table][slot].active = 0;
    stopLoop(table, slot);
}

void stopLoop(int table, int slot) {
    if (table < 0 || table >= kTables || slot < 0 || slot >= kPerTable) return;
    Sfx::enemyLoops[table][slot] = StopLoop(Sfx::enemyLoops[table][slot]);
}

// Stops the sounds and clears the player's links. The ships' own table entries are not changed
// here.
void dropSideShips(Player& p) {
    const int table = tableInPlay();
    if (p.sideShipLeft) stopLoop(table, std::clamp(p.sideShipLeftIndex, 0, kPerTable - 1));
    if (p.sideShipRight) stopLoop(table, std::clamp(p.sideShipRightIndex, 0, kPerTable - 1));
    p.sideShipLeft = 0;
    p.sideShipRight = 0;
}

void rearmHurryUp() {
    if (Game::mode == Game::Mode::Together) {
        Game::players[0].hurryUpAt = Game::now + Game::players[0].hurryUpInterval;
        return;
    }
    Player& p = Game::players[std::clamp(Game::current, 0, 3)];
    p.hurryUpAt = Game::now + p.hurryUpInterval;
}

// Turns a velocity into one of 16 headings, clockwise from 0 at the top: 4 is right, 8 down, 12
// left. The slope finds one of nine sectors on the right half and leftward motion adds 8. For (3,
// 3) the slope is 1, giving 6, down and right; for (-3, 3) it is -1, sector 2, giving 10. With vx
// at zero, a slope of 5000 or -5000 stands for straight down or up.
int facingOf(float vx, float vy) {
    // The tangents of 11.25, 33.75, 56.25 and 78.75 degrees.
    static constexpr float kBounds[10] = {-10000.0f, -5.02734f, -1.4966f, -0.66818f, -0.19891f,
                                          0.19891f,  0.66818f,  1.4966f,  5.02734f,  10000.0f};
    const float m = vx == 0 ? (vy > 0 ? 5000.0f : -5000.0f) : vy / vx;
    for (int i = 0; i < 9; ++i)
        if (m > kBounds[i] && m < kBounds[i + 1]) return vx >= 0 ? i : (8 + i) % 16;
    return vx >= 0 ? 0 : 8;
}

}  // namespace Enemies

void UpdateEnemies() {
    // Set before frameStart, which already scales the sway by it.
    gFrame.s = Game::speedScale;
    frameStart();
    gFrame.table = Enemies::tableInPlay();
    Enemy* table = Enemies::enemies[gFrame.table];
    const bool rising = levelType() == Level::Rising;
    for (int slot = 0; slot < Enemies::kPerTable; ++slot) {
        Enemy& e = table[slot];
        if (!e.active) continue;
        // Grows once per active enemy, not once per frame, so a full table reaches the limit for
        // skipping entry gaps sooner. Rising levels do not add to it.
        if (!rising) Level::entryIdleCount += 1;
        if (e.morphFrames > 0) e.morphFrames -= 1;
        // Runs before the state step so that the step works with the scrolled position.
        scrollDown(e, slot);
        dispatch(e, slot);
    }
}

void PlayQueuedSamples() {
    // The test passes when the counter is down to zero. It is then set to 1, which skips the next
    // call, even if nothing was queued. This keeps shot sounds from following each other too
    // closely.
    if (gQueueWait-- > 0) return;
    gQueueWait = 1;
    if (gQueued.sample < 0) return;
    PlaySampleEx(gQueued.sample, gQueued.frequency, gQueued.volume, PanAt((int)gQueued.panX));
    gQueued.sample = -1;
}
