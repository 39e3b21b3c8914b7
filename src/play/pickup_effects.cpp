// The effects of collected pickups. Every effect already at its limit pays
// points instead.
#include "play/pickup_effects.h"

#include <algorithm>

#include "game/game.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "game/debug_switches.h"
#include "game/game_state.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy.h"
#include "play/flares.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "flow/game_phases.h"
#include "flow/gem_drop.h"
#include "flow/memory_station.h"
#include "flow/meteor_storm.h"
#include "records/profile_stats.h"
#include "play/pickups.h"
#include "play/player.h"
#include "game/profile_slot.h"
#include "resources/gfx.h"
#include "resources/random.h"

namespace PickupEffects {

namespace {
// While this is set, play(), loop() and say() report to it and make no sound: a sample comes with
// a null name, a voice with sample -1.
SoundWatch gWatch = nullptr;
}  // namespace

void setSoundWatch(SoundWatch watch) { gWatch = watch; }

// Adds the step first and trims afterwards, so true means that some of the step was lost at the
// limit. With base 4 and step 0.5 the limit is 12: going from 11.5 to 12 returns false, and the
// next call goes to 12.5, is set back to 12 and returns true.
bool raiseSpeed(Player& p) {
    const Game::Difficulty& d = Game::difficulty;
    p.speed += d.shipSpeedStep;
    const float top = d.shipSpeed + 16 * d.shipSpeedStep;
    if (p.speed <= top) return false;
    p.speed = top;
    return true;
}

// Five lives is the limit. The tally grows only with a life really given, and a count already
// above five is brought down to five while the call still returns false.
bool grantLife(Player& p) {
    const bool granted = p.lives <= 4;
    if (granted) {
        p.lives += 1;
        Level::extraLivesTally += 10;
    }
    p.lives = std::min(p.lives, 5);
    return granted;
}

// Two plates is the limit. settle matters only for a player who already has more than two: with it
// the surplus is removed, without it the value is left alone.
bool grantArmour(Player& p, bool settle) {
    const bool granted = p.armour <= 1;
    if (granted) {
        p.armour += 1;
        Level::armourTally += 5;
    }
    if (settle) p.armour = std::min(p.armour, 2);
    return granted;
}

// The five seconds are added whole, so with a maximum of 60 a value of 58 becomes 63 and the call
// returns true. The next call returns false and, with settle, brings the value back to 60.
bool grantTime(Player& p, bool settle) {
    if (p.powerupSeconds < Game::powerupSecondsMax) {
        p.powerupSeconds += 5;
        return true;
    }
    if (settle) p.powerupSeconds = Game::powerupSecondsMax;
    return false;
}

}  // namespace PickupEffects

namespace {

using namespace Pickups::Kind;

bool gPopupDrop = false;   // a big centre popup came already from this pickup
bool gRandomBusy = false;  // a random bonus is being applied

// The mask keeps the index within 0..3 whatever current holds.
int slot() { return Game::current & 3; }
Player& me() { return Game::players[slot()]; }
int64_t mult() { return Game::scoreMultiplier[slot()]; }
// The deadline is worked out once, at the pickup. A power-up already running therefore keeps its
// end time when powerupSeconds changes later.
uint32_t powerEnd() { return uint32_t(Game::now) + uint32_t(me().powerupSeconds) * 1000u; }

void play(int sample, int frequency, int volume, float pan) {
    if (PickupEffects::gWatch) return PickupEffects::gWatch(sample, nullptr);
    PlaySampleEx(sample, frequency, volume, pan);
}

// With a watch set the handle keeps its old value, since no loop was started.
void loop(int& handle, int sample, int volume) {
    if (PickupEffects::gWatch) return PickupEffects::gWatch(sample, nullptr);
    handle = PlayLoopEx(handle, sample, -1, volume, 0);
}

void say(const char* name, int priority = 0) {
    if (PickupEffects::gWatch) return PickupEffects::gWatch(-1, name);
    Voices::say(Voices::sample(name), 50, priority);
}

// Callers pass base points, and the slot's multiplier is applied here: 25000 at times five goes on
// as 125000. Popups are given the base value.
void award(int64_t points, int site) { Hits::addScore(slot(), points * mult(), site); }

void popupAtShip(int64_t value) { SpawnScorePopup(int(me().x), int(me().y) - 30, value, false); }

// There is one message at a time, so the last call within a pickup decides what is read. Callers
// that go through several effects rely on that order.
void show(const char* text, uint32_t ms = 1000) {
    Hud::setMessageText(text);
    Hud::setMessageColour(Game::mode == Game::Mode::Together && slot() == 1 ? 4 : 1);
    Game::messageUntil = uint32_t(Game::now) + ms;
}

void maxedBonus(int site) {
    award(25000, site);
    popupAtShip(25000);
    Hits::medal(27);
}

bool profileGame() {
    return Game::mode == Game::Mode::Single && ProfileSlot::current != -1 && !Game::showDemo;
}

// Only below two plates: every caller pays points at the cap.
void addArmour() {
    PickupEffects::grantArmour(me(), false);
    show("ARMOUR");
    say("armour");
}

// --- letters -------------------------------------------------------------

void spelt(const char* text, const char* superText, int site, int medal) {
    // Fills lives and armour to their limits if either is short, and pays points only when both
    // were full already. It runs before lettersComplete for the same letter, which then finds both
    // at the limit and pays its own million on top.
    Player& p = me();
    Hits::medal(medal);
    if (p.lives < 5 || p.armour < 2) {
        p.lives = 5;
        p.armour = 2;
        show(text, 3000);
        return;
    }
    show(superText, 3000);
    award(5000000, site);
    SpawnScorePopup(400, 300, 5000000, true);
    gPopupDrop = true;
}

// The reward falls through in order: a life, else a plate of armour, else points. Only E and A can
// have called spelt() just before, so only they pass lower, which puts this popup at 350 when the
// larger one already stands at 300.
void lettersComplete(int site, bool lower) {
    Player& p = me();
    // Overrides the run that the completing E or A has just begun, so the next ordered word must
    // start with a fresh letter.
    p.letterRunUp = p.letterRunDown = ' ';
    if (PickupEffects::grantLife(p)) {
        play(Sfx::fanfare, -1, 255, 0);
    } else if (p.armour >= 2) {
        award(1000000, site);
        SpawnScorePopup(400, lower && gPopupDrop ? 350 : 300, 1000000, true);
    } else {
        addArmour();
    }
    p.letterE = p.letterX = p.letterT = p.letterR = p.letterA = 0;
}

struct LetterRule {
    int32_t Player::*flag;
    int repeatSite;
    int completeSite;
    const char* voice;
};

// letter() indexes this table with the pickup kind itself, so the five letter kinds must be
// numbered 0 to 4 in exactly this order.
constexpr LetterRule kLetters[5] = {
    {&Player::letterE, 12, 14, "e"}, {&Player::letterX, 15, 16, "x"},
    {&Player::letterT, 17, 18, "t"}, {&Player::letterR, 19, 20, "r"},
    {&Player::letterA, 21, 23, "a"},
};

// X, T and R carry a run on only from the letter before them in the word.
void continueRuns(Player& p, char upFrom, char downFrom, char self) {
    // The two directions are tracked apart, and any letter out of turn blanks its run. A repeated
    // letter does so too: in E, X, X the second X finds 'X' where it needs 'E'.
    p.letterRunUp = p.letterRunUp == upFrom ? self : ' ';
    p.letterRunDown = p.letterRunDown == downFrom ? self : ' ';
}

// Keeps two things at once: the set of letters held, in any order, and the ordered runs. For A, R,
// T, X, E the downward run goes 'A', 'R', 'T', 'X', and the E that finds 'X' calls spelt(). E and
// A always start their run anew, even when repeated.
void letter(int kind) {
    Player& p = me();
    const LetterRule& rule = kLetters[kind];
    if (p.*rule.flag) award(100, rule.repeatSite);
    p.*rule.flag = 1;
    switch (kind) {
        case LetterX:
            continueRuns(p, 'E', 'T', 'X');
            break;
        case LetterT:
            continueRuns(p, 'X', 'R', 'T');
            break;
        case LetterR:
            continueRuns(p, 'T', 'A', 'R');
            break;
        case LetterE:
            if (p.letterRunDown == 'X')
                spelt("*** A R T X E ***", "*** S U P E R   A R T X E ***", 13, 20);
            p.letterRunUp = p.letterRunDown = 'E';
            break;
        case LetterA:
            p.letterRunDown = 'A';
            if (p.letterRunUp == 'R') {
                p.letterRunUp = ' ';
                spelt("*** E X T R A ***", "*** S U P E R   E X T R A ***", 22, 19);
            }
            p.letterRunUp = 'A';
            break;
    }
    // Tested after the runs, because spelt() has to set gPopupDrop and fill lives and armour
    // before the full set is rewarded. A completing letter is not spoken.
    if (p.letterE && p.letterX && p.letterT && p.letterR && p.letterA) {
        lettersComplete(rule.completeSite, kind == LetterE || kind == LetterA);
    } else {
        say(rule.voice);
    }
}

// --- weapons and power-ups -----------------------------------------------

void shotType(int weapon, const char* voice, const char* text, int site) {
    Player& p = me();
    // Picking up the weapon already held counts as an extra bullet, up to 50, and then as points.
    // A different weapon replaces the held one even if its number is lower.
    if (p.weapon == weapon) {
        if (p.bullets >= 50) {
            award(25000, site);
            popupAtShip(25000);
            Hits::medal(27);
            return;
        }
        say("extrabullet");
        p.bullets += 1;
        show("EXTRA BULLET");
        Hits::medal(6);
        return;
    }
    // Must look at the old weapon before it is overwritten below. Falling to the single shot from
    // weapons 3 to 6 brings one laugh, from 7 upwards two at once.
    if (weapon == 0 && p.weapon >= 3 && p.weapon <= 6) {
        play(Sfx::hahaha, -1, 180, 0);
    } else if (weapon == 0 && p.weapon >= 7) {
        play(Sfx::hahaha, -1, 200, 0);
        play(Sfx::hahaha, -1, 255, 0);
    }
    say(voice);
    p.weapon = int16_t(weapon);
    show(text);
}

void extraBullet() {
    Player& p = me();
    say("extrabullet");
    if (p.bullets >= 50) {
        maxedBonus(24);
    } else {
        p.bullets += 1;
    }
    show("EXTRA BULLET");
}

void extraSpeed() {
    say("extraspeed");
    if (PickupEffects::raiseSpeed(me())) maxedBonus(25);
    show("EXTRA SPEED");
}

void warp(Player& p) {
    // Both values stop at a ceiling: toughness 72 becomes 74, while 73 and 74 both become 75, and
    // the alien figure grows by halves up to 8.
    p.malfunctionAliens = std::min(p.malfunctionAliens + 0.5f, 8.0f);
    p.malfunctionToughness = p.malfunctionToughness < 73 ? p.malfunctionToughness + 2 : 75;
    p.warpRequested = 1;
    p.warpSkipsLevels = 1;
}

void autoFire() {
    Player& p = me();
    say("autofire");
    // Either form of auto fire earns the points, but the super form returns before nextAutofireAt
    // is touched, so its timing is undisturbed.
    if (p.autofire || p.superAutofire) maxedBonus(30);
    if (p.superAutofire) return;
    p.nextAutofireAt = Game::now;
    if (!p.autofire) {
        p.autofire = 1;
        show("AUTO FIRE");
    }
}

void extraLife() {
    Player& p = me();
    if (PickupEffects::grantLife(p)) {
        say("extralife");
        play(Sfx::fanfare1, -1, 255, 0);
    } else if (p.armour >= 2) {
        award(1000000, 32);
        SpawnScorePopup(400, 300, 1000000, true);
    } else {
        addArmour();
    }
    // Comes last on purpose: when armour was given in place of a life, this replaces the "ARMOUR"
    // caption that addArmour() has just set.
    show("EXTRA LIFE");
}

void extraTime() {
    Player& p = me();
    say("extratime");
    // Settling is asked for here, so a value that an earlier pickup carried past the maximum is
    // trimmed on the same call that pays points.
    if (!PickupEffects::grantTime(p, true)) maxedBonus(33);
    show("EXTRA TIME");
}

void extraBulletSpeed() {
    Player& p = me();
    if (Game::mode != Game::Mode::TimeTrial) {
        say("extrabullet", 1);
        say("speed", 1);
    }
    if (p.bulletSpeed >= 2.0f) {
        p.bulletSpeed = 2.0f;
        maxedBonus(45);
    } else {
        p.bulletSpeed += 0.1f;
        show("EXTRA BULLET SPEED", 2000);
    }
}

// Both ships in the Together mode, else the current one.
template <typename Fn>
void forPlayers(Fn fn) {
    if (Game::mode == Game::Mode::Together) {
        fn(Game::players[0]);
        fn(Game::players[1]);
    } else {
        fn(me());
    }
}

// --- money -----------------------------------------------------------------

void raiseMaxCash() { Pickups::maxCash = std::max<int64_t>(Pickups::maxCash, me().money); }

void money(int amount, int site, bool refresh) {
    Player& p = me();
    say("money");
    play(Sfx::coin, -1, 200, 0);
    // The sum is taken in 64 bits so that it cannot overflow before the limit is checked. With a
    // limit of 1000, 950 plus 100 leaves 1000 and pays ten times the whole 100, not just the 50
    // that did not fit; landing exactly on the limit pays nothing.
    const int64_t sum = int64_t(p.money) + amount;
    if (sum > p.memoryMoneyMax) {
        p.money = p.memoryMoneyMax;
        award(int64_t(amount) * 10, site);
        popupAtShip(int64_t(amount) * 10);
        Hits::medal(27);
    } else {
        p.money = int32_t(sum);
        show("MONEY");
        if (refresh) Hud::refreshMoney();
    }
    raiseMaxCash();
}

void moneyDoubler() {
    Player& p = me();
    // From 450000 upwards the doubler is refused and the money stays as it was. The message is set
    // by hand because show() would use the player's colour.
    if (p.money > 449999) {
        play(Sfx::chaching, RandomInt(15000, 18000), 255, 0);
        Hud::setMessageText("MONEY DOUBLER MALFUNCTION");
        Hud::setMessageColour(0);
        Game::messageUntil = uint32_t(Game::now) + 1000;
        return;
    }
    play(Sfx::chaching, -1, 200, 0);
    const int64_t doubled = int64_t(p.money) * 2;
    if (doubled > p.memoryMoneyMax) {
        // The points follow from the limit, not from the money held: with a limit of 300000,
        // doubling 200000 leaves 300000 and pays 600000 before the multiplier.
        const int64_t cap = p.memoryMoneyMax;
        p.money = p.memoryMoneyMax;
        award(cap * 2, 37);
        popupAtShip(cap * 2);
        Hits::medal(27);
    } else {
        // Doubling nothing would give nothing, so a player without money gets up to 30 power-up
        // seconds instead.
        if (p.money == 0) {
            p.powerupSeconds = std::min(p.powerupSeconds + 30, Game::powerupSecondsMax);
            Hits::medal(15);
        }
        p.money = int32_t(doubled);
        show("MONEY DOUBLER", 2000);
        Hud::refreshMoney();
    }
    raiseMaxCash();
}

// --- gems and rank marks --------------------------------------------------

void diamond() {
    Player& p = me();
    play(Sfx::bell1, RandomInt(22000, 41000), 255, PanAt(319));
    // Looks one gem ahead, before addGems() runs: in a bonus level a player holding 99 gems has
    // bonusKills set to the whole wave, the same value a bomb leaves there.
    if (p.bonusLevel && (p.gems + 1) % 100 == 0) p.bonusKills = p.waveTotal;
    if (Specials::addGems(1, true)) Specials::startGemDrop();
    award(1000, 38);
    SpawnScorePopup(int(p.x) + 5, int(p.y) - 10, 1000, false);
}

void badMark() {
    Player& p = me();
    play(Sfx::bell1, RandomInt(9000, 10100), 255, PanAt(319));
    say("ohno");
    Hits::medal(23);
    p.rankMarks = 0;
    // No mark's neighbour is -1, so both runs are dead until a new 1 or 32 starts one.
    p.markRunUp = p.markRunDown = -1;
    p.rank = std::max(0, p.rank - RandomInt(2, 5));
}

void descendingRunDone(Player& p) {
    Hits::medal(18);
    // The 500 levels are added to the pending count, handed to the profile together with it, and
    // the count is then cleared so that nothing is added twice. Outside a profile game only the
    // message, medal and cooldown remain.
    if (profileGame()) {
        Game::levelsPlayed += 500;
        ProfileStats::addLevels(ProfileSlot::current, Game::levelsPlayed);
        Game::levelsPlayed = 0;
    }
    show("*** 500 LEVELS ADDED ***", 3000);
    p.markRunCooldown = 50;
}

void rankMark(int value, int site) {
    Player& p = me();
    p.levelMarks += 1;
    play(Sfx::bell1, RandomInt(22000, 32000), 255, PanAt(319));
    say("rankmarker");
    // The marks are powers of two kept as bits inside a float: 1 and 4 together give 5, and
    // collecting 4 again changes nothing. Values this small are exact in a float.
    p.rankMarks = float(value | int(p.rankMarks));
    award(5000, site);
    SpawnScorePopup(int(p.x) + 5, int(p.y) - 10, 5000, false);
    // Runs follow halving and doubling. 1, 2, 4, 8, 16, 32 in order ends in super auto fire; 32
    // down to 1 ends in descendingRunDone(), unless its cooldown is still above zero. A middle
    // mark continues a run only after its direct neighbour, so 2 then 8 ends the upward run.
    if (value == 1) {
        if (p.markRunDown == 2 && p.markRunCooldown == 0) descendingRunDone(p);
        p.markRunUp = 1;
        p.markRunDown = -1;
    } else if (value == 32) {
        p.markRunDown = 32;
        if (p.markRunUp == 16) {
            Hits::medal(9);
            p.autofire = p.superAutofire = 1;
            p.autofireInterval = 25;
            show("*** SUPER AUTO FIRE ON ***", 3000);
        }
        p.markRunUp = -1;
    } else {
        p.markRunUp = p.markRunUp == value / 2 ? value : -1;
        p.markRunDown = p.markRunDown == value * 2 ? value : -1;
    }
}

// --- bombs ----------------------------------------------------------------

void flare(Graphic* picture, float x, float y, int r, int g, int b, int alpha, float life,
           float size) {
    SpawnFlare(picture, int(x), int(y), size, 0, 0, 0, 0, r, g, b, alpha, life, 0, -1, 0,
               Flares::Kind::Free, nullptr, nullptr, 0);
}

void bombFlare(bool isMoney, float x, float y) {
    const int mid = RandomInt(0, 100) + 32;
    if (isMoney) {
        flare(Gfx::flarebomb, x, y, 0, mid, 255, 600, 30, 256);
    } else {
        flare(Gfx::flarebomb, x, y, 255, mid, 0, 600, 30, 256);
    }
}

void dropBombMoney(float x, float y) {
    const int k = Pickups::firstFreeSlot();
    // With every pickup slot taken the alien simply leaves no money.
    if (k < 0) return;
    const float vy = RandomFloat(0, 1) + 1;
    const int r = RandomInt(1, 100);
    // Rolls 1 to 40 give 10, 41 to 67 give 50, 68 to 87 give 100, and higher ones give 200.
    const int kind = r < 41 ? Money10 : r < 68 ? Money50 : r < 88 ? Money100 : Money200;
    Pickups::placeFalling(k, kind, x, y, vy);
    Pickups::pickups[k].frameDelay = Pickups::pickups[k].frameWait = 5;
}

// An alien in this state leaves a rank mark with either bomb, in place of the money or diamond
// that bombOther() drops. isMoney changes only the colours and the drop position.
void bombMalfunction(bool isMoney, float x, float y) {
    if (isMoney) {
        SpawnExplosionLarge(x - 16, y - 16, 64, 64, 0, 0, 2, 200, 255);
    } else {
        SpawnExplosionLarge(x - 16, y - 16, 64, 64, 0, 0, 0, 255, 0);
    }
    flare(Gfx::flareTable[0], x + 16, y + 16, 255, 255, 255, 400, 20, 96);
    const bool bad = me().badMarkPossible != 0;
    if (isMoney) {
        DropRankMark(x + 24, y + 24, bad);
    } else {
        DropRankMark(x, y, bad);
    }
    SpawnDebris(x + 16, y + 16, 100, 255, 255, 0);
}

void bombSucker(bool isMoney, float x, float y) {
    SpawnExplosionLarge(x - 16, y - 16, 64, 64, 0, 0, 255, 255, 0);
    flare(Gfx::flareTable[0], x + 16, y + 16, 255, 255, 255, 400, 20, 96);
    SpawnDebris(x + 16, y + 16, 100, 255, 255, 0);
    // Stolen money comes back with either bomb; the five scattered diamonds are extra and belong
    // to the gem bomb alone.
    ReleaseSuckedMoney();
    if (isMoney) return;
    for (int k = 0; k < 5; ++k) {
        const float dx = RandomFloat(-10, 10);
        const float dy = RandomFloat(-3, 3);
        DropDiamond(x + 9 + dx, y + 2 + dy);
    }
}

void bombOther(bool isMoney, float x, float y) {
    if (isMoney) {
        SpawnExplosion(x, y, 32, 32, 20, 0, 0, 2, 200, 255, 2, 200, 255);
    } else {
        SpawnExplosion(x, y, 32, 32, 20, 0, 0, 0, 255, 0, 0, 255, 0);
    }
    flare(Gfx::flareTable[0], x + 16, y + 16, 255, 255, 255, 300, 15, 64);
    if (isMoney) {
        dropBombMoney(x + 4, y + 3);
        SpawnDebris(x + 16, y + 16, 50, 0, 255, 0);
    } else {
        DropDiamond(x + 9, y + 2);
        SpawnDebris(x + 16, y + 16, 50, 255, 0, 255);
    }
}

// Aliens in these states survive both bombs untouched and are not counted as kills.
bool bombSpares(int state) {
    using namespace Enemies::State;
    return state == BeamedUp || state == SideShip || state == MoneyShip || state == Boss ||
           state == Guard;
}

void bomb(bool isMoney) {
    Player& p = me();
    p.levelBombs += 1;
    play(isMoney ? Sfx::moneyBomb : Sfx::gemBomb, -1, 255, 0);
    // Two flares on the same spot, each with its own random green, so their colours mix
    // differently every time.
    bombFlare(isMoney, p.x + 16, p.y + 16);
    bombFlare(isMoney, p.x + 16, p.y + 16);
    say("bomb");
    show(isMoney ? "MONEY BOMB" : "GEM BOMB");
    const int table = Enemies::tableInPlay();
    for (int k = 0; k < Enemies::kPerTable; ++k) {
        Enemy& e = Enemies::enemies[table][k];
        // Skips empty entries and aliens whose appearDelay has not yet fallen below 1, as well as
        // the spared states.
        if (!e.active || !(e.appearDelay < 1.0f) || bombSpares(e.state)) continue;
        e.hitPoints = 0;
        Effects::startBackgroundFlash(0);
        e.faceOverride = -1;
        Hits::countKill(slot());
        if (p.bonusLevel) p.bonusKills += 1;
        // A formation alien's place is its base position plus the sway, so without the offset its
        // explosion and drop would appear beside it. State and position are read before endEnemy()
        // is called.
        const bool formation = e.state == Enemies::State::Formation;
        const float x = formation ? e.x + e.swayOffsetX : e.x;
        const float y = formation ? e.y + e.swayOffsetY : e.y;
        if (e.state == Enemies::State::Malfunction) {
            bombMalfunction(isMoney, x, y);
        } else if (e.state == Enemies::State::MoneySucker) {
            bombSucker(isMoney, x, y);
        } else {
            bombOther(isMoney, x, y);
        }
        // Ending the enemy also stops its engine sound.
        Enemies::endEnemy(table, k);
    }
    // Replaces the count made in the loop: in a bonus level a bomb credits the full wave,
    // including aliens that were skipped.
    if (p.bonusLevel) p.bonusKills = p.waveTotal;
}

// --- power-downs ----------------------------------------------------------

void raiseWeight(int kind, int top) {
    // Moves a weight one step at a time and stops at top; a weight already above top is left as it
    // is.
    if (Pickups::weights[kind] < top) Pickups::weights[kind] += 1;
}

// Member pointers let one routine serve all three suckers: flag marks it as part of the current
// set, count runs to three, and unlock is what the third one switches on.
struct SuckerRule {
    int32_t Player::*flag;
    int32_t Player::*count;
    int32_t Player::*unlock;
    int medal;
    const char* message;
};

constexpr SuckerRule kSuckers[3] = {
    {&Player::suckerA, &Player::suckerCountA, &Player::blueMoneyOn, 13,
     "** BLUE MONEY ACTIVATED **"},
    {&Player::suckerB, &Player::suckerCountB, &Player::gemCounterOn, 12,
     "** GEM COUNTER ACTIVATED **"},
    {&Player::suckerC, &Player::suckerCountC, &Player::stormMultiplierOn, 14,
     "** MULTIPLIER IN M.S. ENABLED **"},
};

// Each value loses one step but has a floor: 4 bullets, weapon 0 or 1 depending on weaponFloor,
// and the difficulty's base speed and minimum seconds.
void powerDown(Player& p) {
    const Game::Difficulty& d = Game::difficulty;
    if (p.bullets > 4) p.bullets -= 1;
    if (p.weapon > (p.weaponFloor ? 1 : 0)) p.weapon -= 1;
    p.speed = std::max(p.speed - d.shipSpeedStep, d.shipSpeed);
    p.powerupSeconds = std::max(p.powerupSeconds - 5, d.powerupSecondsMin);
}

// Only ever raises values: 9 bullets become 25 and 29 stay 29, while a weapon above 3 is kept and
// then no caption appears. Clearing the three flags means that the whole set has to be collected
// again.
bool superTripleShot(Player& p) {
    const Game::Difficulty& d = Game::difficulty;
    if (p.weapon <= 3) {
        p.weapon = 4;
        say("supertripleshot");
        show("SUPER TRIPLE SHOT", 2000);
    }
    p.bullets = std::max<int16_t>(p.bullets, 25);
    p.speed = std::max(p.speed, d.shipSpeed + 10 * d.shipSpeedStep);
    p.powerupSeconds = std::max(p.powerupSeconds, 30);
    p.suckerA = p.suckerB = p.suckerC = 0;
    Hits::medal(0);
    return true;
}

void suckerVoice() {
    const char* names[3] = {"sucker", "sucker2", "sucker3"};
    const char* loaded[3];
    // Picks only among voices that have a sample, so a missing one never leads to a silent choice
    // while another exists.
    int n = 0;
    for (const char* name : names)
        if (Voices::sample(name) >= 0) loaded[n++] = name;
    if (n == 0) {
        say("sucker", 1);
        return;
    }
    say(loaded[RandomInt(0, n)], 1);
}

void sucker(int index) {
    Player& p = me();
    const SuckerRule& rule = kSuckers[index];
    // The loss comes before the set is checked, so a sucker that completes the set ends with the
    // super triple shot's minimum values and not one step below them.
    if (!DebugSwitches::god()) powerDown(p);
    Hits::medal(1);
    raiseWeight(MoneyDoubler, 15);
    raiseWeight(MoneyBomb, 35);
    raiseWeight(ExtraLife, 15);
    if (index == 1) raiseWeight(GemBomb, 45);
    p.*rule.flag = 1;
    bool super = false;
    if (p.suckerA && p.suckerB && p.suckerC) super = superTripleShot(p);
    p.*rule.count += 1;
    // Every third sucker of the same sort unlocks its extra and restarts the count. If that pickup
    // also completes the set, this caption replaces the super triple shot's; the plain "SUCKER"
    // appears only when neither happened.
    if (p.*rule.count >= 3) {
        p.*rule.count = 0;
        Hits::medal(rule.medal);
        p.*rule.unlock = 1;
        show(rule.message, 3000);
    } else if (!super) {
        show("SUCKER");
        suckerVoice();
    }
}

void randomBonus() {
    // The chosen kind goes back through ApplyPickup(), which could choose a random bonus again.
    // The flag ends such a chain after one level. The nested call also adds to levelPickups once
    // more.
    if (gRandomBusy) return;
    const int kind = Pickups::chooseKind(false);
    if (kind < 0) return;
    gRandomBusy = true;
    ApplyPickup(kind);
    gRandomBusy = false;
}

// The two multipliers exclude each other: starting one clears the other's end time, so a single
// deadline belongs to the value that award() uses.
void times(int multiplier) {
    Player& p = me();
    if (multiplier == 2) {
        p.times2Until = int32_t(powerEnd());
        p.times5Until = 0;
        say("times2");
    } else {
        p.times5Until = int32_t(powerEnd());
        p.times2Until = 0;
        say("times5");
    }
    Game::scoreMultiplier[slot()] = multiplier;
}

// A repeated pickup sets a new deadline from now and does not add to the time left. With 20
// seconds per power-up, a second shield taken after 15 seconds ends 35 seconds after the first,
// not 40.
void timedPowerUps(int kind) {
    Player& p = me();
    switch (kind) {
        case Shield:
            say("shield");
            p.shieldUntil = int32_t(powerEnd());
            show("SHIELD");
            loop(Sfx::shieldChannel, Sfx::shieldHum, 180);
            break;
        case Scoop:
            show("SCOOP");
            say("scoop");
            p.scoopUntil = int32_t(powerEnd());
            Pickups::restartScoopSparks();
            loop(Sfx::scoopChannel, Sfx::scopeHum, 150);
            break;
        case Mirror:
            say("mirror");
            p.mirrorUntil = int32_t(powerEnd());
            p.mirrorX = p.x;
            show("MIRROR MODE");
            break;
        case Drunk:
            say("drunk", 10);
            p.drunkUntil = int32_t(powerEnd());
            show("DRUNK MODE", 2000);
            break;
    }
}

void stageToken(int kind) {
    if (kind == MemoryStation && Game::showDemo) {
        Gameplay::ReturnToTitle();
        return;
    }
    // While a reward message is pending neither stage is started, and the token is used up without
    // effect.
    if (Game::rewardMessageUntil != 0) return;
    if (kind == MemoryStation) {
        Specials::startMemoryStation();
    } else {
        Specials::startMeteorStorm();
    }
}

}  // namespace

// Acts on the player in Game::current, so that must be the one who collected the pickup. Kinds
// without a case still count in levelPickups.
void ApplyPickup(int kind) {
    gPopupDrop = false;
    Player& p = me();
    p.levelPickups += 1;
    switch (kind) {
        case LetterE:
        case LetterX:
        case LetterT:
        case LetterR:
        case LetterA:
            letter(kind);
            break;
        case RandomBonus:
            randomBonus();
            break;
        case MemoryStation:
        case MeteorStorm:
            stageToken(kind);
            break;
        case Times2:
            times(2);
            break;
        case Times5:
            times(5);
            break;
        case ExtraBullet:
            extraBullet();
            break;
        case ExtraSpeed:
            extraSpeed();
            break;
        case Shield:
        case Scoop:
        case Mirror:
        case Drunk:
            timedPowerUps(kind);
            break;
        case SingleShot:
            shotType(0, "singleshot", "SINGLE SHOT", 26);
            break;
        case DoubleShot:
            shotType(1, "doubleshot", "DOUBLE SHOT", 27);
            break;
        case TripleShot:
            shotType(2, "tripleshot", "TRIPLE SHOT", 28);
            break;
        case QuadShot:
            shotType(3, "quadshot", "QUAD SHOT", 29);
            break;
        case Warp:
            forPlayers(warp);
            show("WARP");
            break;
        case AutoFire:
            autoFire();
            break;
        case GemBomb:
            bomb(false);
            break;
        case MoneyBomb:
            bomb(true);
            break;
        case Armour:
            // The limit has to be tested here because addArmour() announces a plate whether or not
            // one was given.
            if (p.armour >= 2) {
                maxedBonus(31);
            } else {
                addArmour();
            }
            break;
        case SuckerA:
            sucker(0);
            break;
        case SuckerB:
            sucker(1);
            break;
        case SuckerC:
            sucker(2);
            break;
        case ExtraLife:
            extraLife();
            break;
        case ExtraTime:
            extraTime();
            break;
        case Money10:
            money(10, 34, false);
            break;
        case Money50:
            money(50, 35, false);
            break;
        case Money100:
            money(100, 36, true);
            break;
        case Money200:
            money(200, 36, true);
            break;
        case MoneyDoubler:
            moneyDoubler();
            break;
        case Freeze:
            // Freezing lasts a fixed ten seconds, whatever the player's powerupSeconds, and covers
            // both ships in the Together mode.
            forPlayers([](Player& each) { each.freezeUntil = Game::now + 10000; });
            say("freeze");
            break;
        case ExtraBulletSpeed:
            extraBulletSpeed();
            break;
        case Diamond:
            diamond();
            break;
        case RankMark1:
            rankMark(1, 39);
            break;
        case RankMark2:
            rankMark(2, 40);
            break;
        case RankMark4:
            rankMark(4, 41);
            break;
        case RankMark8:
            rankMark(8, 42);
            break;
        case RankMark16:
            rankMark(16, 43);
            break;
        case RankMark32:
            rankMark(32, 44);
            break;
        case BadMark:
            badMark();
            break;
        default:
            break;
    }
}
