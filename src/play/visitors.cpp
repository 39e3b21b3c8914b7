// The special visitors: when each may come, and the record it starts with.
// What they do once in play is the state machine's.
#include "play/visitors.h"

#include <algorithm>

#include "game/game.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "game/game_state.h"
#include "play/enemies.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/random.h"

namespace Enemies {

int rareAlienLevel = 0;

namespace {

uint32_t gBonusAlienAt = 0;  // program clock; spans games

// Returns -1 when the table is full; callers must test for it before indexing.
int firstFree(int table) {
    for (int i = 0; i < kPerTable; ++i)
        if (!enemies[table][i].active) return i;
    return -1;
}

bool anyInState(int table, int state) {
    // Freed records keep their state, and count too.
    for (int i = 0; i < kPerTable; ++i)
        if (enemies[table][i].state == state) return true;
    return false;
}

bool noVisitorLevel() {
    const int type = Level::current.type;
    return type == Level::Bonus || type == Level::Boss;
}

// A visitor enters the wave of `player`, or of both ships in mode Together.
void addToWave(int player) {
    // In Together both ships share the visitor, so it has to count in both totals.
    if (Game::mode == Game::Mode::Together) {
        Game::players[0].waveTotal += 1;
        Game::players[1].waveTotal += 1;
    } else {
        Game::players[player].waveTotal += 1;
    }
}

int pictureWidth(const Graphic* g) { return g ? g->width : 0; }
int pictureHeight(const Graphic* g) { return g ? g->height : 0; }

// The bonus alien and the guard come in from either side at 200..349.
void enterFromSide(Enemy& e) {
    if (RandomInt(0, 100) < 50) {
        e.x = 870;
        e.directionMode = 1;
    } else {
        e.x = -70;
        e.directionMode = 0;
    }
}

void clearSparkle(Enemy& e) {
    e.appearDelay = 0;
    e.bomb = 0;
    e.sparkle = 0;
    e.sparkleTimer = 0;
}

void sayHurryUp() {
    int voices[2];
    int n = 0;
    for (const char* name : {"hurryup1", "hurryup2"}) {
        const int v = Voices::sample(name);
        // Missing voices are left out and the rest packed together, so the draw below picks among
        // those that exist. With none, the function returns before drawing from an empty range.
        if (v != -1) voices[n++] = v;
    }
    if (n == 0) return;
    Voices::say(voices[RandomInt(0, n)], 50, 1);
}

void rearmAfterChaser(Player& p) {
    const int mode = Game::mode;
    // Together keeps its timer in player 0's record, the same one spawnHurryUpChaser tests.
    if (mode == Game::Mode::Together) {
        Game::players[0].hurryUpInterval = 10000;
        Game::players[0].hurryUpAt = Game::now + 10000;
    } else if (mode == Game::Mode::Single || mode == Game::Mode::Turns) {
        p.hurryUpInterval = 10000;
        p.hurryUpAt = Game::now + 10000;
    } else if (mode == 3) {
        Game::difficulty.hurryUpTime = 10000;
    }
    if (mode >= 0 && mode <= 3)
        Game::difficulty.chaserDecay = std::max(Game::difficulty.chaserDecay, 48) - 8;
}

}  // namespace

uint32_t bonusAlienAt() { return gBonusAlienAt; }
void setBonusAlienAt(uint32_t ms) { gBonusAlienAt = ms; }

// Brings the chaser once the hurry-up time has passed, then sets the next time through
// rearmAfterChaser. A full table returns before that, so the attempt repeats on the next call.
void spawnHurryUpChaser() {
    const int current = std::clamp(Game::current, 0, 3);
    Player& p = Game::players[current];
    const Player& h = Game::mode == Game::Mode::Together ? Game::players[0] : p;
    // Compared as unsigned, so the order still holds once the millisecond clock passes the largest
    // signed value.
    if (!((uint32_t)Game::now > (uint32_t)h.hurryUpAt)) return;
    if (noVisitorLevel() || Game::mode == Game::Mode::TimeTrial || p.waveCleared) return;
    const int table = tableInPlay();
    const int slot = firstFree(table);
    if (slot < 0) return;
    Enemy& e = enemies[table][slot];
    float pan;
    if (RandomInt(0, 100) < 50) {
        e.x = 800;
        e.directionMode = 1;
        pan = 1.0f;
    } else {
        // Minus the sheet's 288-pixel width, so the ship starts just outside the left edge.
        e.x = -288;
        e.directionMode = 0;
        pan = -1.0f;
    }
    PlaySampleEx(Sfx::mothership, -1, 240, pan);
    int& loop = Sfx::enemyLoops[table][slot];
    loop = PlayLoopEx(loop, Sfx::mother, -1, 0, 0);
    SlideLoopVolume(loop, 190, 800);
    sayHurryUp();
    Hud::showMessage("H U R R Y   U P", 0, (uint32_t)Game::now + 1000);

    // Columns are redrawn for the count before it grows: with 3 rockets, three positions change
    // and the count becomes 4. It stops at 8, the most this loop fills.
    const int rockets = std::clamp(Level::chaserRockets, 0, 8);
    for (int j = 0; j < rockets; ++j) Level::chaserRocketX[j] = RandomInt(128, 672);
    Level::chaserRockets = std::min(Level::chaserRockets, 7) + 1;

    e.speed = RandomFloat(2, Game::difficulty.chaserSpeedMax);
    e.active = 1;
    e.y = 20;
    e.turnStep = RandomFloat(2, 4);
    e.sheet = Gfx::mothership2;
    e.maskSheet = Gfx::mothership2Mask;
    e.hitmask = nullptr;
    e.maskStride = 288;
    e.maskHeight = 512;
    e.frameY = e.frameX = 0;
    e.points = 2500;
    e.hitPoints = (float)((int)Level::hitPointBonus + Game::difficulty.chaserHitPoints);
    e.special = 0;
    e.state = State::HurryUpChaser;
    addToWave(current);

    p.chasersThisLevel += 1;
    // The chaser's record is already active here, so the money ship's search finds another slot
    // and cannot overwrite it. The counter restarts even when no slot is free for the ship.
    if (p.chasersThisLevel >= 8) {
        p.chasersThisLevel = 0;
        spawnMoneyShip(e.hitPoints);
    }
    rearmAfterChaser(p);
}

bool spawnMoneyShip(float chaserHitPoints) {
    const int table = tableInPlay();
    const int slot = firstFree(table);
    // Leaving before addToWave matters: a ship counted but not placed would leave the wave total
    // one too high.
    if (slot < 0) return false;
    addToWave(std::clamp(Game::current, 0, 3));
    Enemy& e = enemies[table][slot];
    e.sheet = Gfx::moneyship;
    e.maskSheet = Gfx::moneyshipMask;
    e.hitmask = Gfx::moneyshipHitmask;
    e.maskStride = pictureWidth(Gfx::moneyship);
    e.maskHeight = pictureHeight(Gfx::moneyship);
    e.points = 25000;
    e.active = 1;
    e.x = (float)(RandomInt(0, 300) + 100);
    e.y = -110;
    e.speed = e.speedY = 1.0f;
    e.stepTimer = 0;
    e.turnStep = 3.0f;
    e.state = State::MoneyShip;
    e.directionMode = 2;
    e.direction = RandomInt(0, 5) + 18;
    e.hitPoints = (float)((int)Level::hitPointBonus + Game::difficulty.moneyShipHitPoints);
    e.special = 0;
    e.appearDelay = 0;
    e.turnTimer = RandomFloat(0, 100) + 50;
    e.alpha = 128;
    e.frameY = e.frameX = 0;
    // The animation pace comes from both ships' hit points: a chaser with 100 gives a scale of 20,
    // and a money ship with 200 then gets a timer of 2.5. The test avoids dividing by zero.
    e.frameDelayScale = chaserHitPoints / 5;
    e.frameTimer =
        e.frameDelayScale > 0 ? e.hitPoints / e.frameDelayScale * 0.25f : e.hitPoints * 0.25f;
    e.frameDirection = RandomInt(0, 2);
    e.frame = 0;
    e.speedFactor = RandomFloat(0.8f, 3);
    e.spareC = RandomInt(0, 3) + 2;
    e.turnStepReload = RandomFloat(0, 8) + 3;
    e.lastFrame = 9;
    e.frameLoop = 1;
    clearSparkle(e);
    int& loop = Sfx::enemyLoops[table][slot];
    loop = PlayLoopEx(loop, Sfx::mshipHum, 40000, 255, 0);
    return true;
}

void spawnBonusAlien() {
    const int current = std::clamp(Game::current, 0, 3);
    const Player& p = Game::players[current];
    if (noVisitorLevel()) return;
    if (p.money < 751 || p.waveCleared) return;
    // Wealth raises the odds: with 134,000 money they are 100 plus a small draw, out of 40,000.
    // These draws come before the clock and table tests, so moving those tests would change the
    // random sequence.
    const int draw = RandomInt(0, 40000);
    const int odds = p.money / 1340 + RandomInt(3, 10);
    if (!(draw < odds)) return;
    // A second gate, about 3.5 in 100 at speedScale 1. Scaling by speedScale makes it pass more
    // often as that value grows.
    if (!(RandomFloat(0, 200) < 7 * Game::speedScale)) return;
    if (!((uint32_t)Game::now > gBonusAlienAt)) return;
    const int table = tableInPlay();
    if (anyInState(table, State::MoneySucker)) return;
    // The two-minute wait starts before the slot search, so a full table uses up this chance as
    // well.
    gBonusAlienAt = (uint32_t)Game::now + 120000;
    const int slot = firstFree(table);
    if (slot < 0) return;
    Enemy& e = enemies[table][slot];
    enterFromSide(e);
    addToWave(current);
    e.speed = RandomFloat(0.5f, 1.5f);
    e.active = 1;
    e.y = (float)(RandomInt(0, 150) + 200);
    e.turnStep = RandomFloat(2, 5);
    e.sheet = Gfx::moneysucker2;
    e.maskSheet = Gfx::moneysucker2Mask;
    e.hitmask = Gfx::moneysucker2Hitmask;
    e.maskStride = pictureWidth(Gfx::moneysucker2);
    e.maskHeight = pictureHeight(Gfx::moneysucker2);
    e.frameY = e.frameX = 0;
    e.points = 50000;
    // The bonus is cut to an integer before doubling, so 3.7 adds 6 rather than 7.
    e.hitPoints = (float)(2 * (int)Level::specialHitPointBonus + Game::difficulty.suckerHitPoints);
    e.special = 0;
    e.state = State::MoneySucker;
    const int rect[4] = {0, 0, 128, 50};
    std::copy(rect, rect + 4, e.hitRect);
    clearSparkle(e);
}

void spawnRareAlien() {
    // One index serves as both player and enemy table; Together uses player 0's level and table 0
    // whoever is current.
    const int t = Game::mode == Game::Mode::Together ? 0 : std::clamp(Game::current, 0, 3);
    const Player& p = Game::players[t];
    if (Game::mode == Game::Mode::TimeTrial || p.waveCleared || p.level < 16) return;
    // After a guard at level 20 the next can come at 30 at the earliest. With rareAlienLevel at 0,
    // the level 16 test above is the one that decides.
    if (noVisitorLevel() || p.level - rareAlienLevel < 10) return;
    // At speedScale 1 this passes about once in 3000 calls and the next test about once in 40, so
    // roughly one call in 120,000 gets through both.
    if (!(RandomFloat(0, 60000) < 20 * Game::speedScale)) return;
    if (!(RandomInt(0, 20000) >= 19501)) return;
    if (anyInState(t, State::Guard)) return;
    const int slot = firstFree(t);
    if (slot < 0) return;
    Enemy& e = enemies[t][slot];
    enterFromSide(e);
    // Recorded after a slot is found, so a full table does not start the ten-level wait, unlike
    // the bonus alien's clock.
    rareAlienLevel = p.level;
    addToWave(std::clamp(Game::current, 0, 3));
    e.speed = RandomFloat(0.3f, 1) * Game::speedScale;
    e.active = 1;
    e.y = (float)(RandomInt(0, 150) + 200);
    e.turnStep = RandomFloat(2, 5);
    e.sheet = Gfx::guard;
    e.maskSheet = Gfx::guardmask;
    e.hitmask = Gfx::guardHitmask;
    e.maskStride = pictureWidth(Gfx::guard);
    e.maskHeight = pictureHeight(Gfx::guard);
    e.frameY = e.frameX = 0;
    e.points = 10000000;
    e.hitPoints =
        (float)(10 * (int)Level::specialHitPointBonus + Game::difficulty.rareAlienHitPoints);
    e.state = State::Guard;
    e.special = 0;
    const int rect[4] = {0, 0, 128, 64};
    std::copy(rect, rect + 4, e.hitRect);
    clearSparkle(e);
    // The handle is stored under the same table and slot as the enemy, which ties the sound to its
    // record.
    int& loop = Sfx::enemyLoops[t][slot];
    loop = PlayLoopEx(loop, Sfx::guard, -1, 255, 0);
}

}  // namespace Enemies
