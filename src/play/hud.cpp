// The heads-up display: score line, time-trial clock, player columns and
// the meteor meter, all on the top blit layer except the medium and big
// fonts, which queue into the blit layer as every text of theirs does.
#include "play/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "game/game_state.h"
#include "play/player.h"
#include "records/profile_stats.h"
#include "records/hiscore_numbers.h"
#include "game/profile_slot.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/port_settings.h"
#include "resources/random.h"
#include "resources/text.h"

namespace Hud {

namespace {

// ScreenWeaponsInfo turns away slots outside 0..3, which keeps the per-slot caches below in range.
constexpr int kSlots = 4;
constexpr int kTopRank = 20;
constexpr int kMostLuckCards = 10;             // the memory station gives no more
constexpr int64_t kLuckCardScore = 200000000;  // best level-100 score that shows them
constexpr int kMeterHeight = 600;

// Source y of ranks 0..20 in the insignia sheet.
constexpr int kRankY[kTopRank + 1] = {0,  10, 20, 30, 40, 40, 40, 40, 40, 40, 40,
                                      40, 40, 40, 50, 60, 70, 80, 80, 80, 80};

// Ties a flag of Player to the letter's place on screen (y) and its row in the bonuses sheet.
struct Letter {
    int32_t Player::*flag;
    int y;
    int row;
};
// E, X, T, R, A; each takes the frame of its place in iconFrame.
constexpr Letter kLetters[5] = {
    {&Player::letterE, 85, 60},   {&Player::letterX, 106, 80},  {&Player::letterT, 127, 100},
    {&Player::letterR, 148, 120}, {&Player::letterA, 169, 140},
};

// sx and sy are the source place in the div sheet, y the place on screen.
struct Mark {
    int sx, sy, y;
};
// Rank-mark bits 0x01 .. 0x20.
constexpr Mark kMarks[6] = {{48, 0, 195}, {48, 4, 201}, {64, 0, 207},
                            {64, 4, 213}, {80, 0, 219}, {80, 4, 225}};

// Both rank bounds are inclusive. Ranks 14 to 17 lie in no row and so show no stars.
struct Stars {
    int firstRank, lastRank, sx;
};
// Stars under the insignia: rank - firstRank + 1 of them.
constexpr Stars kStars[4] = {{5, 7, 0}, {8, 10, 16}, {11, 13, 32}, {18, 20, 32}};

float gIconWait = 4.0f;
int gIconFrame[5] = {1, 2, 3, 4, 5};
// Shared by all slots and counted down per drawn column. A rebuild comes every 17th column, an odd
// number, so two columns drawn in turn take turns at rebuilding too; an even period would refresh
// the same one each time.
int gMoneyWait = 0;
char gMoneyText[kSlots][16] = {};
int gMoneyIndent[kSlots] = {};
int gBars[kSlots][4] = {};
// Works like gMoneyWait with a period of 15, again odd so that two columns alternate.
int gBarWait = 0;
bool gTurnBlink = false;
uint32_t gTurnBlinkAt = 0;

// Player records come back from saved games; a float field that holds no
// number, or one past int, reads as 0 instead of an undefined conversion.
int toInt(float v) {
    if (!std::isfinite(v) || v >= 2147483648.0f || v < -2147483648.0f) return 0;
    return (int)v;
}

// Signed distance from now to a deadline, safe across the clock's wrap.
int32_t msUntil(int32_t deadline) { return (int32_t)((uint32_t)deadline - (uint32_t)Game::now); }

// A deadline of 0 means that no timer runs. A deadline equal to now has not yet expired.
bool expired(int32_t until) { return until != 0 && (uint32_t)until < (uint32_t)Game::now; }

void raiseHiscore(int64_t score) { Game::hiscore = std::max(Game::hiscore, score); }

// The formatted number in `out`; its length is the answer.
int thousands(int64_t value, char (&out)[32]) {
    Hiscore::formatThousands(value, out, sizeof out);
    return (int)std::strlen(out);
}

// Both parts move 6 px left for each character of the score, which keeps the pair centred. For the
// 9 characters of 1,234,567 the number starts at 382 and the label at 286.
void drawHiscore(int y) {
    char text[32];
    const int len = thousands(Game::hiscore, text);
    DrawTextMedium(text, 436 - 6 * len, y, 5);
    DrawTextMedium("HISCORE", 340 - 6 * len, y, 2);
}

// The high score is raised before drawHiscore shows it, so it can't lag behind the score on the
// same frame.
void drawOneScore(int y) {
    raiseHiscore(Game::players[0].score);
    char text[32];
    const int len = thousands(Game::players[0].score, text);
    DrawTextMedium(text, 412 - 6 * len, y, 1);
    DrawTextMedium("PL1", 364 - 6 * len, y, 2);
    drawHiscore(y - 12);
}

// The first score grows to the right from a fixed x, the second is right-aligned at 720. Nine
// characters put it at 720 - 108 = 612 and its label at 570.
void drawTwoScores(bool turns) {
    raiseHiscore(std::max(Game::players[0].score, Game::players[1].score));
    const bool blinking = turns && gTurnBlink;
    char text[32];
    thousands(Game::players[0].score, text);
    DrawTextMedium(text, 122, 2, 1);
    DrawTextMedium("PL1", 80, 2, blinking && Game::current == 0 ? 0 : 2);
    const int len = thousands(Game::players[1].score, text);
    DrawTextMedium(text, 720 - 12 * len, 2, turns ? 1 : 4);
    DrawTextMedium("PL2", 678 - 12 * len, 2, blinking && Game::current == 1 ? 0 : 2);
    drawHiscore(2);
    // Flips the blink once more than 100 ms have passed, so the rate doesn't depend on the frame
    // rate.
    if (turns && (uint32_t)Game::now > gTurnBlinkAt) {
        gTurnBlinkAt = (uint32_t)Game::now + 100;
        gTurnBlink = !gTurnBlink;
    }
}

// Slots other than 0 and 1 have no column here and draw nothing.
void drawColumnOf(int slot) {
    if (slot == 0)
        ScreenWeaponsInfo(0, 32, 768);
    else if (slot == 1)
        ScreenWeaponsInfo(1, 768, 32);
}

// While the meteor meter is on screen it takes the second column's side.
void drawTwoColumns(bool turns) {
    // The meter is drawn at -meteorMeterY and is 600 px high, so at 500 its lowest 100 px still
    // show. Past that the side counts as free again, even while the slide goes on.
    const bool meterUp = Game::phase == Game::Phase::MeteorStorm ||
                         (!turns && Game::phase == Game::Phase::MeteorResults) ||
                         meteorMeterY <= 500.0f;
    if (meterUp) {
        // The column left out also skips its drawFreeze and drawMultiplier, so those timers are
        // not ended here until it returns.
        drawColumnOf(turns ? Game::current : stormPlayer);
        return;
    }
    ScreenWeaponsInfo(0, 32, 768);
    ScreenWeaponsInfo(1, 768, 32);
}

void drawClock() {
    // The unsigned difference survives a wrap of the clock. Once the end has passed it becomes
    // huge: one millisecond late gives 4,294,967,295, which is 71,582 minutes and is shown as 0:00
    // below.
    const uint32_t remaining = timeTrialEndsAt - (uint32_t)Game::now;
    int minutes = (int)(remaining / 60000u);
    // Whole seconds from the integer remainder: the float split of the
    // minutes loses a second at exact boundaries (181,000 ms gave 3:00).
    int seconds = (int)(remaining % 60000u / 1000u);
    // A clock that has run out wraps to a huge value.
    if (remaining / 60000u > 10u) minutes = seconds = 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
    DrawTextBigDigits(text, 328, 28);
}

void drawSingle() {
    drawOneScore(14);
    ScreenWeaponsInfo(0, 32, 768);
}

void drawTurns() {
    drawTwoScores(true);
    drawTwoColumns(true);
}

void drawTogether() {
    drawTwoScores(false);
    drawTwoColumns(false);
}

void drawTimeTrial() {
    drawOneScore(12);
    drawClock();
    ScreenWeaponsInfo(0, 32, 768);
}

// Formats the text only when the shared wait runs out and otherwise redraws the slot's cached one.
// The indent is 4 px per character, so five characters start 20 px left of the column's centre, at
// 12 or 748.
void drawMoney(int slot, int cx, int colour) {
    if (gMoneyWait-- == 0) {
        gMoneyWait = 16;
        std::snprintf(gMoneyText[slot], sizeof gMoneyText[slot], "%s%d", PortSettings::money(),
                      (int)Game::players[slot].money);
        gMoneyIndent[slot] = 4 * (int)std::strlen(gMoneyText[slot]);
    }
    DrawTextSmallTop(gMoneyText[slot], (cx < 400 ? 32 : 768) - gMoneyIndent[slot], 2, colour);
}

void drawLetters(const Player& p, int cx) {
    for (int i = 0; i < 5; ++i) {
        const Letter& l = kLetters[i];
        if (p.*l.flag)
            BlitClippedTop(cx - 10, l.y, Gfx::bonuses, gIconFrame[i] * 20, l.row, 20, 20);
    }
}

// A player in play shows the spare ships, without the one being flown: 3 lives give 2 icons. The
// one waiting for a turn shows all lives. Four icons are the most, and a count of zero or below
// draws none.
void drawLives(const Player& p, int slot, int cx) {
    const bool inPlay = Game::mode == Game::Mode::Together || slot == Game::current;
    const int n = std::min(inPlay ? p.lives - 1 : p.lives, 4);
    for (int i = 0; i < n; ++i) BlitClippedTop(cx - 8, 22 + 10 * i, Gfx::div, 0, 0, 16, 10);
}

// The bar is 43 px long at 10 seconds, so 5,000 ms left give 21 px. A deadline in the past is
// cleared here, which ends the freeze.
void drawFreeze(Player& p, int cx) {
    if (p.freezeUntil == 0) return;
    const int32_t left = msUntil(p.freezeUntil);
    if (left < 0) {
        p.freezeUntil = 0;
        return;
    }
    BlitClippedTop(cx - 21, 510, Gfx::div, 0, 64, (int)(left / 10000.0f * 43), 15);
}

// Works on the game's own multiplier through a reference, so an expired timer changes what later
// awards are worth as well as the picture.
void drawMultiplier(Player& p, int slot, int cx) {
    int64_t& m = Game::scoreMultiplier[slot];
    if (expired(p.times2Until)) {
        p.times2Until = 0;
        m = 1;
    }
    if (expired(p.times5Until)) {
        p.times5Until = 0;
        m = 1;
        return;
    }
    // Values other than 2 and 5 have no picture and are put back to 1.
    if (m == 2)
        BlitClippedTop(cx - 8, 68, Gfx::div, 16, 0, 16, 10);
    else if (m == 5)
        BlitClippedTop(cx - 8, 68, Gfx::div, 32, 0, 16, 10);
    else
        m = 1;
}

// The field is a float used as a bit set. A value of 5 has bits 0 and 2 and draws the marks at y
// 195 and 207.
void drawMarks(const Player& p, int cx) {
    const int bits = toInt(p.rankMarks);
    for (int i = 0; i < 6; ++i)
        if (bits & (1 << i))
            BlitClippedTop(cx - 8, kMarks[i].y, Gfx::div, kMarks[i].sx, kMarks[i].sy, 16, 4);
}

// One plate stands for an armour of 1, two for anything more.
void drawArmour(const Player& p, int cx) {
    if (p.armour <= 0) return;
    BlitClippedTop(cx - 7, 240, Gfx::div, 96, 0, 16, 11);
    if (p.armour != 1) BlitClippedTop(cx - 7, 252, Gfx::div, 96, 0, 16, 11);
}

// toInt comes first so that a NaN becomes 0 before the clamp.
int barLength(float value) { return std::clamp(toInt(value), 0, 45); }

// Turns four upgrades into lengths of 0 to 45. Zero divisors are replaced by 1, since the
// difficulty values may leave them empty.
void computeBars(const Player& p, int (&bars)[4]) {
    const Game::Difficulty& d = Game::difficulty;
    int fastest = toInt(d.shipSpeed + 16 * d.shipSpeedStep);  // the shop's top speed
    if (fastest == 0) fastest = 1;
    bars[0] = barLength(p.speed / fastest * 45);
    // Runs from 1 to 45, so this bar is not empty even without bullets: 25 bullets give 22 + 1 =
    // 23, and 50 give 44 + 1 = 45.
    bars[1] = std::min(barLength(p.bullets / 50.0f * 45), 44) + 1;
    bars[2] = barLength((float)p.powerupSeconds / std::max(Game::powerupSecondsMax, 1) * 45);
    // A bullet speed of 1 or less gives 0, which drawBars takes as no bar; 2 or more fills it.
    bars[3] = p.bulletSpeed > 0 ? barLength((p.bulletSpeed - 1) * 45) : 0;
}

void drawBars(const Player& p, int slot, int cx) {
    if (gBarWait-- == 0) {
        gBarWait = 14;
        computeBars(p, gBars[slot]);
    }
    const int* b = gBars[slot];
    // The extra 6 px keep a stub of the first three bars visible at length 0.
    BlitClippedTop(cx - 25, 275, Gfx::div, 45, 22, b[0] + 6, 5);
    BlitClippedTop(cx - 25, 281, Gfx::div, 45, 28, b[1] + 6, 5);
    BlitClippedTop(cx - 25, 287, Gfx::div, 45, 34, b[2] + 6, 5);
    if (b[3] != 0) BlitClippedTop(cx - 27, 293, Gfx::div, 43, 40, b[3] + 8, 5);
}

void drawRockets(const Player& p, int cx, int colour) {
    if (p.rockets <= 0) return;
    DrawTextSmallTop("ROCKETS", cx < 400 ? cx - 28 : cx - 24, 310, colour);
    char text[16];
    std::snprintf(text, sizeof text, "%02d", (int)p.rockets);
    DrawTextSmallTop(text, cx - 8, 318, colour);
}

void drawRank(const Player& p, int cx) {
    // kRankY has entries for ranks 0 to 20 alone; another rank draws nothing instead of reading
    // past it.
    if (p.rank < 0 || p.rank > kTopRank) return;
    BlitClippedTop(cx - 25, 330, Gfx::ranks3, 0, kRankY[p.rank], 64, 10);
    // Rank 9 falls in the row 8..10 and gets 9 - 8 + 1 = 2 stars, 16 px apart.
    for (const Stars& s : kStars) {
        if (p.rank < s.firstRank || p.rank > s.lastRank) continue;
        for (int i = 0; i <= p.rank - s.firstRank; ++i)
            BlitClippedTop(cx - 24 + 16 * i, 343, Gfx::div, s.sx, 160, 16, 15);
    }
}

bool luckCardsShown(int slot) {
    if (slot != 0 || Game::mode != Game::Mode::Single || Game::showDemo) return false;
    // The profile is checked before it is handed on to look up the best score.
    if (ProfileSlot::current < 0 || ProfileSlot::current >= ProfileSlot::kSlots) return false;
    const int64_t best = ProfileStats::bestLevel100Score(ProfileSlot::current);
    return best >= kLuckCardScore;
}

// Cards fill two columns from left to right, with rows 22 px apart: the fifth card (i = 4) is on
// the left at y 409. From ten cards on, all use the second picture.
void drawLuckCards(const Player& p, int slot, int cx) {
    if (!luckCardsShown(slot)) return;
    const int sx = p.luckCards >= 10 ? 112 : 80;
    const int n = std::min((int)p.luckCards, kMostLuckCards);
    for (int i = 0; i < n; ++i)
        BlitClippedTop(i % 2 == 0 ? cx - 20 : cx, 365 + 22 * (i / 2), Gfx::div, sx, 254, 19, 20);
}

void drawCounters(const Player& p, int cx, int colour) {
    char text[16];
    if (p.showSecretCount) {
        std::snprintf(text, sizeof text, "%03d", (int)p.secretsThisGame);
        DrawTextSmallTop(text, cx - 12, 554, 1);
    }
    if (p.gemCounterOn) {
        std::snprintf(text, sizeof text, "%03d", (int)p.gems);
        DrawTextSmallTop(text, cx - 12, 569, 2);
    }
    DrawTextSmallTop("LEVEL", cx - 20, 580, colour);
    std::snprintf(text, sizeof text, "%04d", (int)p.lastLevel);
    DrawTextSmallTop(text, cx - 16, 589, colour);
}

// Draws the meter and moves its slide one step, so the slide's speed follows the number of columns
// drawn with it. After meteorMeterUntil the slide stands still as well.
void drawMeteorMeter(const Player& p, int cx, int meterX) {
    if ((uint32_t)Game::now >= meteorMeterUntil) return;
    const int top = toInt(meteorMeterY);
    BlitClippedTop(meterX - 32, -top, Gfx::meteormeter2, 0, 0, 64, kMeterHeight);
    // The storm's whole length covers 455 px. A storm of 910 has 2 units per pixel, so a value of
    // 455 puts the marker 227 px down. A length of 0 would divide by zero.
    float perPixel = p.stormDistance / 455.0f;
    if (perPixel == 0) perPixel = 1;
    BlitClippedTop(meterX - 32, toInt(meteorMeterValue / perPixel) - top + 67, Gfx::meteormeter2, 0,
                   cx < 400 ? 619 : 600, 48, 18);
    // Sliding in decelerates until the step is spent. Sliding out starts
    // from a step below that limit and accelerates, so it runs until the
    // meter is off the screen instead: held to the limit it would never
    // leave, and the second player's column would not come back.
    if (meteorMeterIn) {
        // The steps shrink as a geometric series, so the whole way is about 15 times the first
        // step: starting at 10 the meter moves just under 154 px.
        if (meteorMeterStep > 0.035f) {
            meteorMeterY -= meteorMeterStep;
            meteorMeterStep *= 0.935f;
        }
    } else if (meteorMeterY < kMeterHeight) {
        meteorMeterY += meteorMeterStep;
        meteorMeterStep *= 1.1f;
    }
}

}  // namespace

// Starts on a real drawer, so it can be called before select() has run.
void (*draw)() = drawSingle;
uint32_t timeTrialEndsAt = 0;
int stormPlayer = 0;
uint32_t meteorMeterUntil = 0;
// Above the 500 that drawTwoColumns tests, so the meter starts out as not shown.
float meteorMeterY = 550.0f;
bool meteorMeterIn = true;
float meteorMeterStep = 0.0f;
int meteorMeterValue = 0;

void select() {
    switch (Game::mode) {
        case Game::Mode::Turns:
            draw = drawTurns;
            break;
        case Game::Mode::Together:
            draw = drawTogether;
            break;
        case Game::Mode::TimeTrial:
            draw = drawTimeTrial;
            break;
        // Single mode and any unknown mode value share the one-player drawer.
        default:
            draw = drawSingle;
            break;
    }
}

void useSingle() { draw = drawSingle; }

void refreshMoney() { gMoneyWait = 0; }

// The first step comes on the fifth call and later ones on every seventh, not counting paused
// frames. All five frames advance together and wrap from 9 to 0, so the letters stay one frame
// apart.
void animateIcons() {
    if (Game::phase == Game::Phase::Paused) return;
    gIconWait -= 1.0f;
    if (gIconWait >= 0.0f) return;
    gIconWait = 6.0f;
    for (int& f : gIconFrame) f = (f + 1) % 10;
}

// Opens the horizontal clip to the full 800 px for the columns at the edges and restores the
// caller's limits at the end. A return added between the two would leave the clip open for later
// drawing.
void ScreenWeaponsInfo(int slot, int columnX, int meterX) {
    if (slot < 0 || slot >= kSlots) return;
    const int savedLeft = Render::clipLeft;
    const int savedRight = Render::clipRight;
    Render::clipLeft = 0;
    Render::clipRight = 800;
    Player& p = Game::players[slot];
    const int cx = columnX;
    const int colour = cx < 400 ? 3 : 4;
    if (Game::mode != Game::Mode::TimeTrial) drawMoney(slot, cx, colour);
    drawLetters(p, cx);
    drawLives(p, slot, cx);
    drawFreeze(p, cx);
    drawMultiplier(p, slot, cx);
    drawMarks(p, cx);
    drawArmour(p, cx);
    drawBars(p, slot, cx);
    drawRockets(p, cx, colour);
    drawRank(p, cx);
    drawLuckCards(p, slot, cx);
    drawCounters(p, cx, colour);
    drawMeteorMeter(p, cx, meterX);
    Render::clipLeft = savedLeft;
    Render::clipRight = savedRight;
}

// Leaves the chosen drawer, the meteor meter and the message line as they are.
void reset() {
    gIconWait = 4.0f;
    for (int i = 0; i < 5; ++i) gIconFrame[i] = i + 1;
    gMoneyWait = 0;
    std::memset(gMoneyText, 0, sizeof gMoneyText);
    std::memset(gMoneyIndent, 0, sizeof gMoneyIndent);
    std::memset(gBars, 0, sizeof gBars);
    gBarWait = 0;
    gTurnBlink = false;
    gTurnBlinkAt = 0;
}

}  // namespace Hud

namespace Hud {

namespace {

char gMessage[128] = "";
int gTopLineColour = 0;

// Cuts a text that is too long, ends it with a zero and takes null as an empty text.
void copyText(char* to, size_t size, const char* from) {
    std::snprintf(to, size, "%s", from ? from : "");
}

}  // namespace

// An `until` of 0 shows nothing, since drawMessageLine reads 0 as no message.
void showMessage(const char* text, int colour, uint32_t until) {
    copyText(gMessage, sizeof gMessage, text);
    gTopLineColour = colour;
    Game::messageUntil = until;
}

// This and the next setter leave the deadline alone, so they change a running message without
// prolonging it.
void setMessageText(const char* text) { copyText(gMessage, sizeof gMessage, text); }
void setMessageColour(int colour) { gTopLineColour = colour; }

void drawMessageLine() {
    // Deadlines are Game::now times compared unsigned.
    if (Game::messageUntil == 0) return;
    // The message is still drawn in the millisecond of its deadline and cleared after it.
    if (Game::messageUntil < (uint32_t)Game::now) {
        Game::messageUntil = 0;
        return;
    }
    int colour = gTopLineColour == 8 ? RandomInt(0, 7) : gTopLineColour;
    DrawTextMedium(gMessage, Text::kCentre, 400, colour);
}

}  // namespace Hud
