// The memory station: deal, cursor, turning and shows, the time limit with
// its countdown and burning, the card effects and the two ways out.
#include "flow/memory_station.h"

#include <algorithm>
#include <cstdio>

#include "game/game.h"
#include "flow/skip_wait.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/bonus_stage.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "flow/gem_drop.h"
#include "flow/hotkeys.h"
#include "flow/update_phase.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "play/effects.h"
#include "play/flares.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/pickup_effects.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/ship_input.h"
#include "records/profile_stats.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/text.h"

namespace Specials {

// Runs in parallel with kCardWeights: entry i here has weight i there, so both change together.
// Types 20 to 22 are left out because drawBoard's formula would place them on the sheet cells that
// hold the cursor. Type 23 is dealt but does nothing.
const int kCardTypes[kDeckSize] = {
    1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
    19, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38,
};
// Relative chances, not counts: type 2 with 200 turns up about four times as often as type 1 with
// 50.
const int kCardWeights[kDeckSize] = {
    50,  200, 200, 200, 100, 50,  20,  150, 100, 50,  150, 50,  80,  80,  80,  80, 80, 80,
    200, 200, 120, 120, 120, 120, 120, 120, 120, 100, 100, 100, 100, 100, 200, 50, 15,
};

namespace {

constexpr int kCell = 64;
// Runs over three pictures and back, indexed by cursorFrame, which therefore has to stay within 0
// to 5.
constexpr int kCursorSx[6] = {0, 0, 64, 128, 64, 0};
constexpr int kCursorSy = 320;
constexpr int kPairShowMs = 150;
constexpr int kMissShowMs = 450;
// Replaces both times above in a demo, for a pair and for a miss.
constexpr int kDemoShowMs = 5;

// The one state of the stage, shared by both ships. startMemoryStation sets it up again for each
// visit.
MemoryState gState{};
VoiceWatch gVoiceWatch = nullptr;

MemoryState& st() { return gState; }
uint32_t now() { return uint32_t(Game::now); }
// Strict, so a time equal to now is still running. A time of 0 counts as long past, which the
// frame code relies on for clocks that are not set.
bool passed(uint32_t at) { return at < now(); }
bool together() { return Game::mode == Game::Mode::Together; }
int slot() { return Game::current & 3; }
Player& me() { return Game::players[slot()]; }
int64_t mult() { return Game::scoreMultiplier[slot()]; }
// The player whose wave the stage interrupted: both ships of mode Together
// fly slot 0's wave.
Player& wavePlayer() { return together() ? Game::players[0] : me(); }

// A watch receives the name in place of the voice, so nothing is played while one is set.
void say(const char* name) {
    if (gVoiceWatch) return gVoiceWatch(name);
    Voices::say(Voices::sample(name), 50, 0);
}

void play(int sample, int rate, int volume, float pan) { PlaySampleEx(sample, rate, volume, pan); }

// Pays with the ship's multiplier: 5000 points under times five add 25000. The product is 64 bits
// wide, so large awards do not overflow.
void award(int64_t points, int site) { Hits::addScore(slot(), points * mult(), site); }

void raiseMaxCash() { Pickups::maxCash = std::max<int64_t>(Pickups::maxCash, me().money); }

// A board size from a saved or corrupted record stays inside the 8 x 8 board
// and never below a new game's, so a deal always has room for a pair.
int clampSize(int n) { return std::clamp(n, kBoardMin, kBoardMax); }

// The board array has a fixed 8 x 8 size; only the first columns and rows of it are in play.
bool usedCell(int c, int r) { return c >= 0 && r >= 0 && c < st().columns && r < st().rows; }

// Show time of the types that act alone as soon as they are turned, 0 for the others.
int singleShowMs(int type) {
    switch (type) {
        case 0:
            return 150;
        case 1:
            return 350;
        case 11:
            return 450;
        case 38:
            return 450;
        default:
            return 0;
    }
}

// Marks a lone card as if its pair had been found, so endOfShow removes it and applies its effect
// when the show ends. For other types it changes nothing and returns false.
bool turnSpecial(int type) {
    const int ms = singleShowMs(type);
    if (ms == 0) return false;
    st().turned = type;
    st().showUntil = now() + uint32_t(ms);
    return true;
}

int presentOfType(int type, bool faceDownOnly) {
    int n = 0;
    for (int c = 0; c < st().columns; ++c)
        for (int r = 0; r < st().rows; ++r) {
            const Card& k = st().board[c][r];
            if (k.present && k.type == type && (!faceDownOnly || k.faceDown)) ++n;
        }
    return n;
}

// Looks at face-down cards only. Types that act alone count as well, so two of them still lying
// face down keep the board from being cleared.
bool noPairsLeft() {
    for (int type = 0; type <= 38; ++type)
        if (presentOfType(type, true) >= 2) return false;
    return true;
}

// Counts open cards too, unlike noPairsLeft. Three cards of a type make one pair, since the
// division drops the odd one.
int pairsLeft() {
    int n = 0;
    for (int type = 0; type <= 38; ++type) n += presentOfType(type, false) / 2;
    return n;
}

// --- deal ----------------------------------------------------------------

void dealPass(int& walkRow) {
    const int columns = st().columns, rows = st().rows;
    int firstColumn = 0;
    // Each step overwrites one random cell, so later draws replace earlier ones. With 2000 draws
    // for at most 64 cells, hardly any cell is left without a card.
    for (int step = 0; step < 2000; ++step) {
        firstColumn = RandomInt(0, columns);
        int value = RandomInt(0, kDeckWeightSum);
        int index = 0;
        // Walks the weights until the value fits. A value of 300 passes 50 and leaves 250, passes
        // 200 and leaves 50, and stops at index 2, type 3. The index limit ends the walk on the
        // last card whatever the value is.
        while (index < kDeckSize - 1 && kCardWeights[index] < value) {
            value -= kCardWeights[index];
            ++index;
            // Drawn on each step of the walk, so a change here shifts all random numbers that
            // follow. A draw that stops at index 0 keeps the earlier row.
            walkRow = RandomInt(0, rows);
        }
        const int column = RandomInt(0, columns);
        const int row = RandomInt(0, rows);
        st().board[column][row].type = kCardTypes[index];
    }
    const int extra = RandomInt(1, 1000);
    // About six passes in a thousand put one more type 1 card at the last column and row drawn.
    // The flag limits this to once per stage.
    if (!st().extraPlaced && extra < 7) {
        st().board[firstColumn][walkRow].type = 1;
        st().extraPlaced = true;
    }
}

void deal() {
    int walkRow = 0;
    // A random board can come out without a pair and could then not be played, so passes are
    // repeated until there is one.
    do {
        dealPass(walkRow);
    } while (noPairsLeft());
}

void layOut() {
    MemoryState& s = st();
    // Centres the board on 400, 300, half a cell to each side per column and row: eight columns
    // start at 400 - 256 = 144.
    s.boardX = 400 - 32 * s.columns;
    s.boardY = 300 - 32 * s.rows;
    for (int c = 0; c < kBoardMax; ++c)
        for (int r = 0; r < kBoardMax; ++r) {
            Card& k = s.board[c][r];
            // Wipes the whole array, unused cells too, so cards of an earlier, larger board cannot
            // remain present.
            k = Card{};
            if (!usedCell(c, r)) continue;
            k.present = 1;
            k.faceDown = 1;
            k.x = s.boardX + kCell * c;
            k.y = s.boardY + kCell * r;
        }
}

// --- effects -------------------------------------------------------------

void popupCentre(int64_t value, bool big = false) { SpawnScorePopup(400, 300, value, big); }

// Consolation for a card whose gain is already at its limit. The popup shows the amount before the
// multiplier.
void memoryMaxed(int site) {
    award(25000, site);
    popupCentre(25000);
    Hits::medal(27);
}

void memoryMoney(int amount, int site) {
    Player& p = me();
    say("money");
    play(Sfx::coin, -1, 200, 0);
    // Added in 64 bits so the sum cannot overflow before it is compared. With a limit of 1000006
    // and 999990 in hand, a 50 card makes 1000040: the money stops at the limit and the 50 is paid
    // as points instead.
    const int64_t sum = int64_t(p.money) + amount;
    if (sum > p.memoryMoneyMax) {
        p.money = p.memoryMoneyMax;
        award(amount, site);
        popupCentre(amount);
        Hits::medal(27);
    } else {
        p.money = int32_t(sum);
        Hud::refreshMoney();
    }
    raiseMaxCash();
}

// Tries a life, then armour, and pays a million points when neither can be given. The fanfare flag
// changes only the sound of a granted life.
void lifeOrArmour(bool fanfare, int site) {
    Player& p = me();
    if (PickupEffects::grantLife(p)) {
        if (fanfare)
            play(Sfx::fanfare, -1, 255, 0);
        else
            say("extralife");
    } else if (PickupEffects::grantArmour(p, false)) {
        Hud::setMessageText("ARMOUR");
        Hud::setMessageColour(together() && slot() == 1 ? 4 : 1);
        Game::messageUntil = now() + 1000;
        say("armour");
    } else {
        award(1000000, site);
        popupCentre(1000000, true);
    }
}

void moneyDoubler() {
    Player& p = me();
    // From 450000 on nothing is doubled. The most that doubling can yield is 899998, from 449999,
    // so the limit below matters only while it is lower than that.
    if (p.money > 449999) {
        const int rate = RandomInt(12000, 16000);
        play(Sfx::chaching, rate, 255, 0);
        Hud::showMessage("MONEY DOUBLER MALFUNCTION", 0, now() + 1000);
    } else {
        play(Sfx::chaching, -1, 255, 0);
        const int64_t doubled = int64_t(p.money) * 2;
        if (doubled > p.memoryMoneyMax) {
            const int64_t cap = p.memoryMoneyMax;
            p.money = p.memoryMoneyMax;
            // Beyond the limit the doubler pays twice the limit as points, before the multiplier.
            award(2 * cap, 68);
            popupCentre(2 * cap);
            Hits::medal(27);
        } else {
            p.money = int32_t(doubled);
            Hud::refreshMoney();
        }
    }
    raiseMaxCash();
}

void bellAt(int lo, int hi) {
    const int rate = RandomInt(lo, hi);
    play(Sfx::bell1, rate, 255, PanAt(319));
}

void rankMark(int type) {
    Player& p = me();
    bellAt(22000, 32000);
    // Type 13 gives bit 32, type 14 gives 16, and so on down to type 18 with 1.
    const int bit = 32 >> (type - 13);
    // The marks are kept in a float, so they pass through int for the bit operation. A mark
    // already owned changes nothing but still earns the points.
    p.rankMarks = float(int(p.rankMarks) | bit);
    award(5000, type + 61);
}

void gemPair() {
    bellAt(22000, 32000);
    // A true result leaves starting the gem drop to this code. The points are then skipped, and
    // endOfShow notices the changed phase.
    if (addGems(2, false)) {
        startGemDrop();
        return;
    }
    award(500, 81);
}

// Pointers to the player's letter flags let one function serve all five letters.
struct LetterRule {
    int32_t Player::*flag;
    int repeatSite;
    int completeSite;
};
constexpr LetterRule kLetters[5] = {
    {&Player::letterE, 82, 83}, {&Player::letterX, 84, 85}, {&Player::letterT, 86, 89},
    {&Player::letterR, 90, 91}, {&Player::letterA, 92, 93},
};

void letter(int index) {
    Player& p = me();
    const LetterRule& rule = kLetters[index];
    // A letter already held pays a little; its flag simply stays set.
    if (p.*rule.flag) award(100, rule.repeatSite);
    p.*rule.flag = 1;
    if (p.letterE && p.letterX && p.letterT && p.letterR && p.letterA) {
        lifeOrArmour(true, rule.completeSite);
        // The whole set is used up, so the next reward needs all five letters again.
        p.letterE = p.letterX = p.letterT = p.letterR = p.letterA = 0;
    }
}

void extraSpeed() {
    say("extraspeed");
    // True from raiseSpeed means the speed was at its limit already; grantTime below reports the
    // same with false.
    if (PickupEffects::raiseSpeed(me())) memoryMaxed(94);
}

void extraTime() {
    Player& p = me();
    say("extratime");
    if (!PickupEffects::grantTime(p, true)) memoryMaxed(95);
}

void luckCard() {
    Player& p = me();
    // Ten is the limit; further cards have no effect and make no sound.
    if (p.luckCards > 9) return;
    p.luckCards += 1;
    if (p.luckCards < 10) {
        play(Sfx::guit, -1, 255, 0);
        return;
    }
    if (Hits::medal(22)) ProfileStats::tenthLuckCard(ProfileSlot::current);
    // The tenth card raises the money limit used by memoryMoney and moneyDoubler.
    p.memoryMoneyMax = 1000006;
    play(Sfx::kanganang, -1, 255, 0);
}

void times(int factor) {
    Player& p = me();
    const uint32_t until = now() + 1000u * uint32_t(p.powerupSeconds);
    // The two multipliers exclude each other: starting one sets the other's end time to 0, so an
    // old times two cannot run out in the middle of a times five.
    p.times2Until = factor == 2 ? int32_t(until) : 0;
    p.times5Until = factor == 5 ? int32_t(until) : 0;
    Game::scoreMultiplier[slot()] = factor;
    say(factor == 2 ? "times2" : "times5");
}

// Called once for each pair removed and for each card that acts alone, after the cards have left
// the board.
void applyCard(int type) {
    Player& p = me();
    switch (type) {
        case 1:
            play(Voices::sample("oops"), -1, 255, 0);
            // With less than 15 seconds left this puts the end before now, and memoryFrame ends
            // the stage on its next frame.
            st().timeUp -= 15000;
            st().countdown = 11;
            break;
        case 2:
            times(2);
            break;
        case 3:
            times(5);
            break;
        case 4:
            award(100, 65);
            break;
        case 5:
            award(1000, 66);
            break;
        case 6:
            award(10000, 67);
            break;
        case 7:
            moneyDoubler();
            break;
        case 8:
            memoryMoney(50, 69);
            break;
        case 9:
            memoryMoney(100, 70);
            break;
        case 10:
            memoryMoney(200, 72);
            break;
        case 11:
            play(Sfx::bell1, 40000, 255, 0);
            st().timeUp += 10000;
            // The time jumped, so the count returns to 11, the only state from which "ten" can be
            // spoken.
            st().countdown = 11;
            break;
        case 12:
            lifeOrArmour(false, 73);
            break;
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
            rankMark(type);
            break;
        case 19:
            say("extrabullet");
            // Fifty is the most; at that number the card pays points instead.
            if (p.bullets > 49)
                memoryMaxed(80);
            else
                p.bullets += 1;
            break;
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
            gemPair();
            break;
        case 31:
        case 32:
        case 33:
        case 34:
        case 35:
            letter(type - 31);
            break;
        case 36:
            extraSpeed();
            break;
        case 37:
            extraTime();
            break;
        case 38:
            luckCard();
            break;
        default:
            break;  // blanks and the pair without an effect
    }
}

// --- exits ---------------------------------------------------------------

void backToWave() {
    finishWave(wavePlayer());
    clearField();
    Level::startHurryUp();
    restoreWarp(me(), wavePlayer());
}

void boardClearedExit() {
    Player& p = me();
    p.memoryClears += 1;
    // Each second clear enlarges the next board by one column and one row, so 6 x 6 becomes 7 x 7,
    // until it reaches 8 columns.
    if (p.memoryClears >= 2) {
        p.memoryClears = 0;
        if (p.memoryColumns <= kBoardMax - 1) {
            p.memoryColumns = clampSize(p.memoryColumns + 1);
            p.memoryRows = clampSize(p.memoryRows + 1);
        }
    }
    // Raised before it is paid, and kept with the player, so each clear is worth 25000 more than
    // the one before.
    p.memoryBonus += 25000;
    award(p.memoryBonus, 54);
    st().cleared = false;
    Game::blockInput(500);
    backToWave();
    Game::phase = Game::Phase::Playing;
}

// Running out of time pays no bonus and leaves memoryClears alone here, so it does not undo an
// earlier clear.
void timeUpExit() {
    Game::blockInput(500);
    backToWave();
    Game::mouseActive = false;
    Game::phase = Game::Phase::Playing;
}

// --- frame steps ---------------------------------------------------------

void skipRules() {
    MemoryState& s = st();
    if (now() < s.introUntil && SkipWait::pressed(false)) s.introUntil = now();
    // One less than now, because passed() is strict; with now itself the ending would last another
    // frame.
    if (s.cleared && now() < s.clearedUntil && SkipWait::pressed(true)) s.clearedUntil = now() - 1;
}

void mouseCursor() {
    MemoryState& s = st();
    // Counts calls since something else last set it to 0. After 200 of them the mouse is switched
    // off and the cursor stays where it was.
    const int idle = Game::mouseIdleFrames;
    Game::mouseIdleFrames += 1;
    if (idle >= 200) {
        Game::mouseActive = false;
        return;
    }
    if (!Game::mouseActive || !Game::mouseUp) return;
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.columns; ++c) {
            const Card& k = s.board[c][r];
            // The comparisons are strict, so a pointer exactly on a border belongs to no cell.
            // Empty places can be pointed at too, as they keep their position.
            if (Game::mouseX <= k.x || Game::mouseX >= k.x + kCell) continue;
            if (Game::mouseY <= k.y || Game::mouseY >= k.y + kCell) continue;
            s.cursorCol = c;
            s.cursorRow = r;
            // Sounds only on entering another cell, not on each frame spent over it.
            if (c != s.hoverCol || r != s.hoverRow) {
                s.hoverCol = c;
                s.hoverRow = r;
                play(Sfx::over, -1, 60, 0);
            }
        }
}

bool burnHeld() { return IsRocketDown(Game::current) || Game::mouseRightDown; }

struct CountdownVoice {
    int number;
    const char* name;
};
constexpr CountdownVoice kCountdown[10] = {
    {10, "ten"}, {9, "nine"}, {8, "eight"}, {7, "seven"}, {6, "six"},
    {5, "five"}, {4, "four"}, {3, "three"}, {2, "two"},   {1, "one"},
};

void countdown() {
    MemoryState& s = st();
    // Signed on purpose: once the time is over this is negative and matches no number.
    const int left = int(s.timeUp - now());
    for (const CountdownVoice& v : kCountdown) {
        const int base = v.number * 1000;
        // A number is due during the second that starts at it, and only if its predecessor was the
        // last one counted. With 10400 ms left and countdown at 11, "ten" is spoken and countdown
        // becomes 10.
        if (left <= base || left >= base + 1000 || s.countdown != v.number + 1) continue;
        s.countdown = v.number;
        // While time is being burned the count moves on silently, as the numbers would come every
        // few frames.
        if (!burnHeld()) {
            if (gVoiceWatch)
                gVoiceWatch(v.name);
            else
                Voices::say(Voices::sample(v.name), 0, 0);
        }
    }
    // Rearms the count in the last second, in case more time is won.
    if (left >= 1 && left <= 999 && s.countdown == 1) s.countdown = 11;
}

void burnTime() {
    MemoryState& s = st();
    if (!burnHeld() || !passed(s.killTimeAt)) return;
    // Limits burning to one second of play per 25 ms, however fast the frames come.
    s.killTimeAt = now() + 25;
    if (s.timeUp == now()) return;
    s.timeUp -= 1000;
    const int points = RandomInt(1, 11) * 100;
    // Goes straight to addScore, so these points ignore the multiplier, unlike those from award.
    Hits::addScore(slot(), points, 64);
    const int y = 150 + RandomInt(0, 300);
    const int x = 250 + RandomInt(0, 300);
    SpawnScorePopup(x, y, points, false);
    const int rate = RandomInt(10000, 41000);
    play(Sfx::bell1, rate, 255, PanAt(319));
}

// False when a gem drop took the stage over.
bool endOfShow() {
    MemoryState& s = st();
    // 0 means that no show is running.
    if (s.showUntil == 0 || !passed(s.showUntil)) return true;
    // No type recorded means a miss: the cards go face down again. showUntil is left as it is, and
    // memoryFrame clears it in the same frame before the next card can be turned.
    if (s.turned == -1) {
        for (int c = 0; c < s.columns; ++c)
            for (int r = 0; r < s.rows; ++r)
                if (s.board[c][r].present) s.board[c][r].faceDown = 1;
        return true;
    }
    s.showUntil = 0;
    const int type = s.turned;
    for (int c = 0; c < s.columns; ++c)
        for (int r = 0; r < s.rows; ++r) {
            Card& k = s.board[c][r];
            // Only open cards of the type go. A twin still face down stays, and so does an open
            // card of another type when a lone card was turned second; it waits for its partner.
            if (k.present && !k.faceDown && k.type == type) k.present = 0;
        }
    applyCard(type);
    s.turned = -1;
    if (noPairsLeft() && !s.cleared) {
        play(Sfx::harpgliss1, -1, 255, 0);
        s.clearedUntil = now() + 3000;
        s.cleared = true;
    }
    // applyCard may have started a gem drop, and then nothing more may be done to the board in
    // this frame.
    return Game::phase != Game::Phase::GemDrop;
}

Card* openCard() {
    Card* open = nullptr;
    for (int r = 0; r < st().rows; ++r)
        for (int c = 0; c < st().columns; ++c) {
            Card& k = st().board[c][r];
            if (k.present && !k.faceDown) open = &k;
        }
    return open;
}

void turnUp(Card& k) {
    k.faceDown = 0;
    play(Sfx::click, 40000, 150, 0);
}

// Runs only while no show is on, so at most one card is open here. The first press opens a card,
// the second compares it.
void turnCards() {
    MemoryState& s = st();
    Player& p = me();
    if (!IsFireDown(Game::current) && !Game::mouseDown) return;
    Card* open = openCard();
    Card& cursor = s.board[s.cursorCol][s.cursorRow];
    if (!cursor.present) return;
    if (!open) {
        turnUp(cursor);
        turnSpecial(cursor.type);
        return;
    }
    // Fire has no latch here, so a held button comes back to the card it just opened; that must
    // not count as a try.
    if (&cursor == open) return;
    p.memoryShown += 1;
    // Assumes a miss; a lone card or a pair found below sets its own time over it.
    s.showUntil = now() + uint32_t(Game::demo ? kDemoShowMs : kMissShowMs);
    turnUp(cursor);
    // A single card turned second is free: the try does not count.
    if (turnSpecial(cursor.type)) p.memoryShown -= 1;
    if (cursor.type == open->type) {
        s.turned = cursor.type;
        s.showUntil = now() + uint32_t(Game::demo ? kDemoShowMs : kPairShowMs);
        play(Sfx::foundit, -1, 170, 0);
    }
}

// One cell per fresh press; a held input moves once.
void cursorKey(bool held, bool& latch, int& value, int delta, bool allowed) {
    if (!held) {
        latch = false;
        return;
    }
    if (latch) return;
    // Set before the edge test, so a press against the edge is used up too and makes no sound.
    latch = true;
    if (!allowed) return;
    value += delta;
    play(Sfx::over, -1, 60, 0);
}

void cursorKeys() {
    MemoryState& s = st();
    const int who = Game::current;
    cursorKey(IsLeftDown(who), s.latchLeft, s.cursorCol, -1, s.cursorCol > 0);
    cursorKey(IsRightDown(who), s.latchRight, s.cursorCol, 1, s.cursorCol < s.columns - 1);
    cursorKey(IsUpDown(who), s.latchUp, s.cursorRow, -1, s.cursorRow > 0);
    // The magnet control serves as down. The cursor stops at the edges and does not wrap round.
    cursorKey(IsMagnetDown(who), s.latchDown, s.cursorRow, 1, s.cursorRow < s.rows - 1);
}

void autoPlayCursor() {
    MemoryState& s = st();
    bool any = false;
    for (int c = 0; c < s.columns; ++c)
        for (int r = 0; r < s.rows; ++r) any = any || s.board[c][r].present;
    // On an empty board the search below could find nothing.
    if (!any) return;
    // Bounded, because cards can be present with none face down, for instance while the last pair
    // is being shown.
    for (int jumps = 0; jumps < 100000; ++jumps) {
        s.cursorCol = RandomInt(0, s.columns);
        s.cursorRow = RandomInt(0, s.rows);
        const Card& k = s.board[s.cursorCol][s.cursorRow];
        if (k.present && k.faceDown) return;
    }
}

// --- screen --------------------------------------------------------------

void blitCell(int x, int y, int sx, int sy) {
    const int rect[4] = {sx, sy, sx + kCell, sy + kCell};
    QueueBlitRect(float(x), float(y), Gfx::memoryblocks, rect);
}

int secondsLeft() {
    const uint32_t left = st().timeUp - now();
    // Unsigned: one millisecond past the end wraps to about four thousand million, so any value
    // this large means the time is over and shows as 0.
    return left > 500999u ? 0 : int(left / 1000u);
}

void drawBoard() {
    MemoryState& s = st();
    for (int c = 0; c < s.columns; ++c)
        for (int r = 0; r < s.rows; ++r) {
            const Card& k = s.board[c][r];
            if (!k.present) continue;
            if (k.faceDown)
                blitCell(k.x, k.y, 0, 0);
            else if (k.type != 0)
                blitCell(k.x, k.y, kCell * (k.type % 4), kCell * (k.type / 4));
        }
    const int left = secondsLeft();
    char text[96];
    if (together())
        DrawTextMedium(slot() == 0 ? "PLAYER ONE" : "PLAYER TWO", Text::kCentre, s.boardY - 31,
                       slot() == 0 ? 1 : 4);
    std::snprintf(text, sizeof text, "TIME LEFT :%d", left);
    DrawTextMedium(text, Text::kCentre, s.boardY - 16, left >= 11 ? 1 : 0);
    const int bottom = s.boardY + kCell * s.rows;
    std::snprintf(text, sizeof text, "PAIR LEFT :%d   TRIES :%d", pairsLeft(), me().memoryShown);
    DrawTextMedium(text, Text::kCentre, bottom + 6, slot() == 1 ? 4 : 1);
    DrawTextSmall("PRESS SECOND FIREBUTTON OR RIGHT MOUSEBUTTON TO KILL TIME", Text::kCentre,
                  bottom + 25, 2);
    if (passed(s.tickAt)) {
        // Ticks once a second, louder from ten seconds and at full volume from five.
        play(Sfx::bing, -1, left <= 5 ? 255 : left <= 10 ? 175 : 90, 0);
        s.tickAt = now() + 1000;
    }
    blitCell(s.boardX + kCell * s.cursorCol, s.boardY + kCell * s.cursorRow,
             kCursorSx[s.cursorFrame], kCursorSy);
    if (passed(s.cursorFrameAt)) {
        s.cursorFrameAt = now() + 50;
        s.cursorFrame = (s.cursorFrame + 1) % 6;
    }
}

void drawIntro() {
    drawBand(Band::MemoryIntro);
    DrawTextMedium("M E M O R Y S T A T I O N", Text::kCentre, 258, 0);
    DrawTextMedium("FIND A PAIR AND COLLECT THE BONUS", Text::kCentre, 282, 1);
    DrawTextMedium("BEFORE THE TIME RUNS OUT....", Text::kCentre, 302, 1);
    DrawTextMedium("G O O D   L U C K", Text::kCentre, 333, 0);
}

void drawEnding() {
    Game::mouseActive = false;
    drawBand(Band::MemoryEnding);
    DrawTextMedium("C O N G R A T U L A T I O N S", Text::kCentre, 260, 0);
    DrawTextMedium("YOU FOUND ALL THE PAIRS", Text::kCentre, 290, 1);
    char text[64];
    std::snprintf(text, sizeof text, "%lld POINTS BONUS", (long long)me().memoryBonus);
    DrawTextMedium(text, Text::kCentre, 310, 1);
}

}  // namespace

MemoryState& memoryState() { return gState; }

void setMemoryVoiceWatch(VoiceWatch watch) { gVoiceWatch = watch; }

void startMemoryStation() {
    MemoryState& s = st();
    Player& p = me();
    StopGameLoops();
    if (p.bonusLevel) p.bonusKills = p.waveTotal;
    int table = slot();
    if (together()) {
        // Remembers which ship plays, as memoryFrame sets Game::current from it on each frame.
        memoryPlayer = Game::current;
        table = 0;
    }
    saveWarp(p);
    p.memoryShown = 0;
    releaseSideShips(slot(), table);
    stageMusic(MusicKind::MemoryStation, "memory");
    s.introUntil = now() + 3000;
    Effects::startBackgroundFlash(1);
    s.killTimeAt = 0;
    p.memoryColumns = clampSize(p.memoryColumns);
    p.memoryRows = clampSize(p.memoryRows);
    // The running board has its own copy of the size, so the growth on a clear touches only the
    // next visit.
    s.columns = p.memoryColumns;
    s.rows = p.memoryRows;
    // Must come before deal, since it wipes the card types, and after the size is set, since it
    // centres the board by it.
    layOut();
    s.extraPlaced = false;
    deal();
    s.cursorCol = s.cursorRow = 0;
    s.turned = -1;
    s.cursorFrame = 0;
    s.showUntil = 0;
    // One and a half times the power-up time without the fraction, at most five minutes: 25 gives
    // 37 seconds, 200 or more gives 300.
    const int seconds = std::min(int(double(p.powerupSeconds) * 1.5), 300);
    // The clock starts here, so the intro is taken out of the time limit unless it is skipped.
    s.timeUp = now() + uint32_t(1000 * seconds);
    s.cleared = s.ending = false;
    s.clearedUntil = 0;
    for (Effects::Popup& popup : Effects::popups) popup.active = 0;
    Game::mouseActive = false;
    s.countdown = 11;
    Game::phase = Game::Phase::MemoryStation;
    say("memorystation");
}

// Returns false when the board's bonus was paid or another phase has taken over. The skip test
// comes first, so a skipped intro or ending is over within the same frame.
bool memoryFrame() {
    MemoryState& s = st();
    skipRules();
    s.intro = now() < s.introUntil;
    introFlareKill = !s.intro;
    // The slot may come from a saved game: only the two ships of mode Together play.
    if (together()) Game::current = std::clamp(memoryPlayer, 0, 1);
    // Ending holds only while clearedUntil lies ahead. Normally that clock is 0, which counts as
    // passed, and the flag is taken back just below.
    s.ending = true;
    endFlareKill = 0;
    if (passed(s.clearedUntil)) {
        s.clearedUntil = 0;
        s.ending = false;
        endFlareKill = 1;
        if (s.cleared) {
            boardClearedExit();
            return false;
        }
    }
    if (Game::phase != Game::Phase::MemoryStation) return false;
    Gameplay::runWarp();
    // The board takes no input and no card shows end during the intro and the ending.
    if (s.intro || s.ending) return true;
    mouseCursor();
    if (Platform::isKeyDown(LegacyKey::Escape)) {
        if (Game::showDemo)
            Gameplay::ReturnToTitle();
        else
            Gameplay::openQuitDialog();
        return true;
    }
    countdown();
    burnTime();
    // Follows burnTime, so burning the last second ends the stage in the same frame.
    if (passed(s.timeUp)) timeUpExit();
    if (!endOfShow()) return true;
    // True when nothing is shown or a miss has just been turned back, so a new card can be opened
    // without losing a frame.
    if (passed(s.showUntil) && s.turned == -1) {
        s.showUntil = 0;
        turnCards();
        if (!Game::demo) cursorKeys();
    }
    if (Game::demo) autoPlayCursor();
    return true;
}

void memoryScreen() {
    // Later calls paint over earlier ones, so the flash and borders cover the board and its texts.
    // The board is hidden during the intro and the ending, when memoryFrame ignores input as well.
    MemoryState& s = st();
    Gameplay::drawScreenBackground(false);
    if (!s.intro && !s.ending) drawBoard();
    DrawFlares();
    DrawPopups();
    Gameplay::drawScreenMessages();
    if (s.intro) drawIntro();
    if (s.ending) drawEnding();
    if (Game::phase == Game::Phase::Paused) Gameplay::drawScreenPause();
    Effects::drawFlash();
    Gameplay::drawScreenBorders();
    Hud::draw();
}

// Moves these clocks on by time that must not count: with delta 4000 an end at 50000 becomes
// 54000. A clock at 0 means not set and has to stay 0.
void shiftMemoryClocks(uint32_t delta) {
    MemoryState& s = st();
    if (s.timeUp != 0) s.timeUp += delta;
    if (s.cursorFrameAt != 0) s.cursorFrameAt += delta;
    if (s.showUntil != 0) s.showUntil += delta;
    if (int32_t(s.tickAt) > 0) s.tickAt += delta;
}

}  // namespace Specials
