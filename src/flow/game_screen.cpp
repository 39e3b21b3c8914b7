// The game screen, the on-screen texts of a game and the bonus-level results.
#include "flow/game_screen.h"

#include "game/game.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/debug_keys.h"
#include "flow/game_phases.h"
#include "flow/hotkeys.h"
#include "play/stars.h"
#include "platform/platform.h"
#include "play/bullets.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/flares.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/ship_draw.h"
#include "play/shots.h"
#include "records/hiscore.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Gameplay {

// Rung index into kPerfectThousands, shared by both players. payPerfect raises it and caps it at
// 9, the last entry; endResults puts it back to 0 when a result ends without a perfect.
int perfectStep = 0;

namespace {

constexpr int kPauseCopies = 10;
constexpr float kBorderRows = 480.0f;
constexpr char kPerfectDefault[] = "PERFECT BONUS     10.000  POINTS";
constexpr int kPerfectLength = 32;
static_assert(sizeof(kPerfectDefault) == kPerfectLength + 1);
// The amount ends at the 24th character; characters 15-24 hold it.
constexpr int kAmountEnd = 24;
// Zero-based, so index 14 is the 15th character. putPerfectAmount restores the ten characters from
// 14 to 23 before it writes a new amount.
constexpr int kAmountStart = 14;

// resetPauseOverlay fills this by position, so the field order matters: height stands before
// width.
struct PauseSprite {
    uint8_t active;
    float alpha, height, width, x, y;
};

char gHotkeyText[128] = "";
char gBlinkText[32] = "";
bool gBlinkOn = false;
uint32_t gBlinkAt = 0;
char gGetReadyText[64] = "";
char gLevelText[32] = "";
char gLevelName[64] = "";

// Earliest time for the perfect text: countStep sets it 1000 ms past the latest alien counted. 0
// means that nothing has been counted, and shiftResultsClock leaves that value alone.
uint32_t gCountNext = 0;
// Outcome of the latest perfectTest by slot. endResults reads it, so a player whose perfect is
// showing keeps the bonus and the streak.
bool gPerfect[2] = {false, false};
// Room for the whole default text and its terminator.
char gPerfectText[kPerfectLength + 1] = "PERFECT BONUS     10.000  POINTS";
float gFlareX = 100.0f;
float gFlareStep = 14.0f;

// One colour per character for drawPerfect. gAnimC stays in 0..256 and a character index is at
// most 31, so the highest entry read is 287.
int16_t gColourTable[512] = {};
int gAnimC = 0;
int gAnimFrames = 0;

PauseSprite gPauseSprites[kPauseCopies] = {};
float gPauseRed = 0, gPauseGreen = 0, gPauseBlue = 0;
float gPauseRedStep = 0, gPauseGreenStep = 0, gPauseBlueStep = 0;
float gPauseAngle = 0;
float gPauseSpread = 0;
int gPauseWait = 0;
int gPauseGrow = 0;

// While the game runs in border mode 0, drawBorders wraps this to at least 0 and below 480.
// setBorderScroll stores its argument as given.
float gBorderScroll = 0.0f;

// Deadlines are Game::now times compared unsigned.
bool passed(uint32_t at) { return at < (uint32_t)Game::now; }
bool paused() { return Game::phase == Game::Phase::Paused; }
Player& active() { return Game::players[Game::current & 3]; }

// An overlong text is cut to fit and still gets its terminator; null becomes an empty text.
// Printing through "%s" keeps percent signs in the text from being read as formats.
void copyText(char* to, size_t size, const char* from) {
    std::snprintf(to, size, "%s", from ? from : "");
}

// A text whose end time has passed is not drawn, and its end time clears.
bool showing(uint32_t& until) {
    if (until == 0) return false;
    if (passed(until)) {
        until = 0;
        return false;
    }
    return true;
}

void drawDebrisClipped() {
    DrawDebris(Render::clipLeft, Render::clipRight, Render::clipTop, Render::clipBottom);
}

// The ladder's amount right-aligned to end at the 24th character, over the
// default amount, so a longer number grows to the left.
void putPerfectAmount(int64_t amount) {
    // Restoring the default first wipes what a longer amount left behind: after ten characters, a
    // six-character amount would otherwise keep four old ones in front of it.
    std::memcpy(gPerfectText + kAmountStart, kPerfectDefault + kAmountStart,
                kAmountEnd - kAmountStart);
    char digits[32];
    Hiscore::formatThousands(amount, digits, sizeof digits);
    int n = (int)std::strlen(digits);
    if (n > kAmountEnd) n = kAmountEnd;
    // Takes the last n characters, so seven of them land on indices 17 to 23. An amount of more
    // than 24 characters loses its front instead of writing before the buffer.
    std::memcpy(gPerfectText + kAmountEnd - n, digits + std::strlen(digits) - n, (size_t)n);
}

void countFlare(int x, int y) {
    // The draws are order-bound: speed, life, green, red, direction, spin, rotation.
    float speed = RandomFloat(0, 3);
    float life = RandomFloat(1, 3) * 20.0f;
    int green = RandomInt(0, 100);
    int red = RandomInt(0, 100);
    int direction = RandomInt(0, 359);
    float spin = RandomFloat(0, 30) - 15.0f;
    float rotation = RandomFloat(0, 359);
    SpawnFlare(Gfx::flare[5], x, y, 60.0f, -0.2f, rotation, spin, direction, red, green, 255, 255,
               life, speed, -1, 0.1f, Flares::Kind::Free, nullptr, nullptr, 1);
}

void flareFountain() {
    // The bound grows as the step per frame shrinks, 1 at speedScale 1.0 and 4 at 0.25, so short
    // frames launch flares less often.
    if (RandomInt(0, (int)(1.0f / Game::speedScale)) != 0) return;
    int x = (int)gFlareX;
    countFlare(x, 130);
    countFlare(800 - x, 130);
    countFlare(800 - x, 172);
    countFlare(x, 172);
    // The launch point sweeps between 100 and 700, mirrored about x = 400. From 100, the 43rd step
    // of 14 gives 702, which is set to 700 and reverses the step; the way back reaches 98 and is
    // set to 100.
    gFlareX += gFlareStep;
    if (gFlareX >= 701.0f) {
        gFlareX = 700.0f;
        gFlareStep = -gFlareStep;
    } else if (gFlareX <= 99.0f) {
        gFlareX = 100.0f;
        gFlareStep = -gFlareStep;
    }
}

// The slots whose results show: the active player, or both in mode 2.
int resultSlots(int out[2]) {
    if (Game::mode == Game::Mode::Together) {
        out[0] = 0;
        out[1] = 1;
        return 2;
    }
    out[0] = Game::current & 3;
    return 1;
}

// Both lines show resultsShown, the count so far, so the numbers climb while countStep runs: 7
// counted reads 7 X 500 = 3500. The score multiplier is not in this text, though countStep applies
// it to the points it pays.
void drawResultLines(int slot, const char* who, int firstGap, int secondGap, int colour) {
    const Player& p = Game::players[slot];
    char line[96];
    Text::cursor[3] += firstGap;
    std::snprintf(line, sizeof line, " %s %d OF %d ALIENS", who, p.resultsShown, p.waveTotal);
    DrawTextMedium(line, Text::kCentre, Text::kContinue, colour);
    Text::cursor[3] += secondGap;
    std::snprintf(line, sizeof line, " %d X 500 = %d POINTS", p.resultsShown, p.resultsShown * 500);
    DrawTextMedium(line, Text::kCentre, Text::kContinue, colour);
}

void payPerfect(int slot) {
    Player& p = Game::players[slot];
    // perfectTest calls this while the flag is 0, so setting it keeps the bonus from being paid
    // again in the following frames.
    p.perfectPaid = 1;
    int64_t amount = Game::scoreMultiplier[slot] * p.perfectBonus;
    Hits::addScore(slot, amount, 97);
    p.perfects += 1.0f;
    putPerfectAmount(amount);
    // The paid amount is settled by now; this sets the bonus of the next perfect. On rung 0 with
    // one step pending, 10000 is the base just paid and 25000 is stored. At the top rung,
    // 10000000, the test fails and the bonus stays.
    if (p.perfectBonus <= 9999999) {
        if (Level::perfectStepPending > 0) {
            perfectStep += Level::perfectStepPending;
            if (perfectStep > 9) perfectStep = 9;
            p.perfectBonus = 1000LL * kPerfectThousands[perfectStep];
        }
        Level::perfectStepPending = 0;
    }
    // The old value decides the medal, so it comes with the second perfect in a row and not with
    // the first. endResults breaks the streak.
    int streakBefore = p.perfectStreak;
    p.perfectStreak += 1;
    if (streakBefore > 0) Hits::medal(21);
    Game::perfectBonusLevels += 1;
    // Gives the perfect text its own four seconds before drawResults ends the results.
    Game::rewardMessageUntil = (uint32_t)Game::now + 4000;
    PlaySampleEx(Voices::sample("alright"), -1, 255, 0.0f);
    PlaySampleEx(Sfx::orkhit, -1, 255, 0.0f);
}

void drawPerfect(int slot, int y) {
    const Player& p = Game::players[slot];
    // Characters stand s pixels apart and start 16 spacings left of 400, which centres all 32: a
    // size of 10 spans x 240 to 560. As gAnimC rises, the colours wander to the left.
    float s = p.pulseSize;
    for (int i = 0; i < kPerfectLength; ++i) {
        char c[2] = {gPerfectText[i], 0};
        int colour = gColourTable[(gAnimC + i) % 512];
        DrawTextMedium(c, (int)(400.0f - 16.0f * s + i * s), y, colour);
    }
}

void perfectTest(int slot, int y) {
    Player& p = Game::players[slot];
    bool& perfect = gPerfect[slot & 1];
    // A perfect needs the full count on screen and a second without a new count. A pause hides the
    // text and, through the early return below, holds back the payment too.
    if (p.resultsShown < p.waveTotal || !passed(gCountNext))
        perfect = false;
    else
        perfect = !paused();
    if (!perfect) return;
    drawPerfect(slot, y);
    if (p.perfectPaid == 0) payPerfect(slot);
    if (!paused() && RandomInt(0, 100) <= 1) {
        SpawnFireworks();
        PlaySampleEx(Sfx::explo3, -1, RandomInt(30, 100), PanAt(400));
    }
}

// One alien counted every fourth frame, with the size pulse of the perfect text.
bool countStep(int slot) {
    Player& p = Game::players[slot];
    // The pulse comes before the early returns, so the perfect text keeps pulsing after the last
    // alien is counted. It follows speedScale, while resultsWait counts plain calls.
    p.pulseWait -= Game::speedScale;
    if (p.pulseWait < 0) {
        p.pulseWait = 1.0f;
        p.pulseSize += p.pulseStep;
        if (p.pulseSize < 7.0f || p.pulseSize > 20.0f) p.pulseStep = -p.pulseStep;
    }
    p.resultsWait -= 1;
    if (p.resultsWait >= 0) return false;
    p.resultsWait = 3;
    if (p.resultsShown >= p.bonusKills) return false;
    int code = Game::mode == Game::Mode::Together ? 99 + slot : 98;
    Hits::addScore(slot, Game::scoreMultiplier[slot] * 500, code);
    p.resultsShown += 1;
    // Each alien counted pushes both deadlines on, so a long count is not cut off by the end of
    // the results.
    gCountNext = (uint32_t)Game::now + 1000;
    Game::rewardMessageUntil = (uint32_t)Game::now + 4000;
    return true;
}

void endResults(const int* slots, int n) {
    for (int i = 0; i < n; ++i) {
        Player& p = Game::players[slots[i]];
        // A miss drops the player to the bottom of the ladder: 10000 is 1000 times its first
        // entry. The rung and the pending steps are shared, so one player's miss resets them for
        // both.
        if (p.bonusKills < p.waveTotal && !gPerfect[slots[i] & 1]) {
            p.perfectBonus = 10000;
            p.perfectStreak = 0;
            perfectStep = 0;
            Level::perfectStepPending = 0;
        }
    }
    // drawMessages calls drawResults as long as this is not 0.
    Game::rewardMessageUntil = 0;
    active().bonusLevel = 0;
    active().resultsDone = 0;
}

void drawResults() {
    int slots[2];
    int n = resultSlots(slots);
    if (!paused() && passed(Game::rewardMessageUntil)) {
        endResults(slots, n);
        return;
    }
    if (!paused()) flareFountain();
    DrawTextMedium("B O N U S   L E V E L   R E S U L T S", Text::kCentre, 150, 2);
    for (int i = 0; i < n; ++i) {
        Player& p = Game::players[slots[i]];
        // The cap has to come before the count. countStep runs up to bonusKills, and with 21 kills
        // in a wave of 20 the text would reach 21 OF 20.
        if (p.bonusKills > p.waveTotal) p.bonusKills = p.waveTotal;
    }
    if (n == 1) {
        drawResultLines(slots[0], "YOU GOT", 40, 20, 1);
        Text::cursor[3] += 30;
        perfectTest(slots[0], 290);
    } else {
        drawResultLines(0, "PLAYER ONE GOT", 40, 15, 1);
        drawResultLines(1, "PLAYER TWO GOT", 80, 15, 4);
        perfectTest(0, 260);
        perfectTest(1, 380);
    }
    if (paused()) return;
    bool counted = false;
    // countStep stands left of the || on purpose: the other way round, a count for player one
    // would skip player two's step. Both share one bell.
    for (int i = 0; i < n; ++i) counted = countStep(slots[i]) || counted;
    if (counted) PlaySampleEx(Sfx::bell3, -1, 155, 0.0f);
}

void drawMessages() {
    // In a pause the hotkey and blink texts are hidden and showing() is not called for them, so
    // their end times are not cleared. The get-ready texts and the results stay visible.
    const bool still = paused();
    const bool twoPlayers = Game::mode == Game::Mode::Turns || Game::mode == Game::Mode::Together;
    if (!still && showing(Game::hotkeyUntil)) {
        if (twoPlayers)
            DrawTextSmall(gHotkeyText, Text::kCentre, 15, 4);
        else
            DrawTextSmall(gHotkeyText, 67, 1, 4);
    }
    if (!still && showing(Game::blinkUntil)) {
        if (passed(gBlinkAt)) {
            gBlinkAt = (uint32_t)Game::now + 70;
            gBlinkOn = !gBlinkOn;
        }
        DrawTextMedium(gBlinkText, Text::kCentre, 300, gBlinkOn ? 0 : 2);
    }
    if (!still) Hud::drawMessageLine();
    if (showing(Game::getReadyUntil)) {
        DrawTextMedium(gGetReadyText, Text::kCentre, 250, 2);
        DrawTextMedium(gLevelText, Text::kCentre, 275, 5);
        DrawTextMedium(gLevelName, Text::kCentre, 300, 0);
    }
    if (Game::rewardMessageUntil != 0) drawResults();
}

Graphic* borderPicture() {
    switch (Settings::getInt(Settings::difficulty)) {
        case 0:
            return Gfx::borderEasy;
        case 1:
            return Gfx::border;
        case 2:
            return Gfx::borderHard;
        case 3:
            return Gfx::borderAce;
        default:
            return nullptr;
    }
}

void drawStrips(Graphic* g, int y, int rows) {
    if (rows <= 0) return;
    // The picture holds the left border in its columns 0 to 63 and the right one in 64 to 127. At
    // x 736 the right strip ends at 800.
    BlitClippedTop(0, y, g, 0, 0, 64, rows);
    BlitClippedTop(736, y, g, 64, 0, 64, rows);
}

void drawBorders() {
    // Mode 0 scrolls with the active player's stars at an eighth of their speed, and stands still
    // in a pause; 1 and 2 are fixed. Other values draw no border.
    int mode = *Settings::byteAt(Settings::borderMode);
    if (mode == 0 && !paused()) {
        gBorderScroll += active().starSpeedY * 0.125f;
        while (gBorderScroll >= kBorderRows) gBorderScroll -= kBorderRows;
        // A backward star speed must not leave rows of negative height.
        while (gBorderScroll < 0.0f) gBorderScroll += kBorderRows;
    }
    Graphic* g = borderPicture();
    if (!g) return;
    if (mode == 0) {
        int s = (int)gBorderScroll;
        // Three copies join without a gap. At a scroll of 100 they start at rows -380, 100 and
        // 580.
        drawStrips(g, s - 480, 480);
        drawStrips(g, s, 480);
        drawStrips(g, s + 480, 480 - s);
    } else if (mode == 1 || mode == 2) {
        // The whole picture and its first 120 rows again make 600 rows.
        drawStrips(g, 0, 480);
        drawStrips(g, 480, 120);
    }
}

void drawPause() {
    // The pause lettering gives way to an open dialog.
    if (quitDialogOpen() || profileOverviewOpen() || DebugKeys::dialogOpen()) return;
    for (int i = 0; i < kPauseCopies; ++i) {
        const PauseSprite& s = gPauseSprites[i];
        if (!s.active) continue;
        // Each copy lags the one before it by the spread. fmod keeps the sign: angle 10 and spread
        // 5 give copy 3 a value of -5, which becomes 355.
        float degrees = std::fmod(gPauseAngle - i * gPauseSpread, 360.0f);
        if (degrees < 0) degrees += 360.0f;
        QueueSpriteRotatedLow(Gfx::pause4, s.x, s.y, s.x + s.width, s.y + s.height,
                              (uint8_t)(int)gPauseRed, (uint8_t)(int)gPauseGreen,
                              (uint8_t)(int)gPauseBlue, (uint8_t)(int)s.alpha, 0, degrees);
    }
}

void drawBossBar() {
    if (Level::current.type != Level::Boss || Enemies::bossIndex == -1) return;
    // Drawing changes shared state here: from now on active() means slot 0, also for drawBorders,
    // which follows in ScreenGame.
    if (Game::mode == Game::Mode::Together) Game::current = 0;
    for (int i = 0; i < 15; ++i) BlitClipped(85 + 8 * i, 30, Gfx::div, 48, 57, 8, 13);
    Enemy& boss = Enemies::enemies[Enemies::tableInPlay()][Enemies::bossIndex];
    // Keeps the division below from dividing by zero. boss is a reference, so the enemy itself is
    // changed.
    if (boss.maxHitPoints == 0) boss.maxHitPoints = 1.0f;
    float r = boss.hitPoints / boss.maxHitPoints;
    // A draw of 0 leaves the bar empty for this frame. The smaller bound at low health makes that
    // more frequent, so the bar flickers as the boss nears its end.
    int n = r < 0.1f ? 2 : r < 0.2f ? 10 : 40000;
    if (RandomInt(0, n) != 0) {
        // A full bar is 80 pixels in pieces of 2. Half health gives m = 40, so 20 pieces from x
        // 122, taken from the middle colour at 64.
        int m = (int)(r * 80.0f);
        int sx = r < 0.33f ? 48 : r < 0.66f ? 64 : 80;
        if (m >= 2)
            for (int i = 0; i < m / 2; ++i) BlitClipped(122 + 2 * i, 32, Gfx::div, sx, 48, 2, 9);
    }
    DrawTextSmall("BOSS", 88, 33, 1);
}

void advanceAnimation() {
    if (++gAnimFrames % 4 != 0) return;
    gAnimC = gAnimC >= 256 ? 0 : gAnimC + 1;
}

// A channel may pass its limit for one step, and the reversed step brings it back: 254.6 with step
// 0.8 goes to 255.4, then to 254.6 again.
void stepColour(float& channel, float& step) {
    channel += step;
    if (channel < 0.0f || channel > 255.0f) step = -step;
}

}  // namespace

// Later calls paint over earlier ones, so their order is the depth order. This does more than
// draw: drawMessages counts the bonus aliens and pays their points, and drawBorders moves the
// scroll, so an extra call in a frame would speed both up.
void ScreenGame() {
    if (!paused()) advanceAnimation();
    Effects::drawGameBackground();
    DrawTitleBackground();
    drawDebrisClipped();
    DrawStars();
    DrawTitleExtra();
    DrawPickups();
    DrawEnemies();
    DrawParticles();
    DrawEnemyBullets();
    DrawShots();
    DrawPlayer();
    DrawRingsAndExplosions();
    DrawPopups();
    drawMessages();
    DrawFlares();
    Effects::drawFlash();
    drawBossBar();
    drawBorders();
    if (paused()) drawPause();
    Hud::draw();
}

void showHotkeyText(const char* text) {
    copyText(gHotkeyText, sizeof gHotkeyText, text);
    Game::hotkeyUntil = (uint32_t)Game::now + 2000;
}

void showBlinkText(const char* text, uint32_t until) {
    copyText(gBlinkText, sizeof gBlinkText, text);
    Game::blinkUntil = until;
    gBlinkAt = (uint32_t)Game::now + 100;
}

void setGetReadyTexts(const char* ready, const char* level, const char* name) {
    copyText(gGetReadyText, sizeof gGetReadyText, ready);
    copyText(gLevelText, sizeof gLevelText, level);
    copyText(gLevelName, sizeof gLevelName, name);
}

void sayGetReady() {
    int ready = Voices::sample("getready");
    int ready2 = Voices::sample("getready2");
    int ready3 = Voices::sample("getready3");
    // The range widens by one for each extra recording found and shrinks if the plain one is
    // missing. Draws of 0 and 1 both mean the plain one.
    int n = RandomInt(0, 2 + (ready2 >= 0 ? 1 : 0) + (ready3 >= 0 ? 1 : 0) - (ready < 0 ? 1 : 0));
    if (n <= 1)
        Voices::say(ready, 50, 1);
    else if (n == 2)
        Voices::say(ready2, 50, 1);
    else
        Voices::say(ready3, 50, 1);
    const Player* p = Game::players;
    if (Game::mode == Game::Mode::Together) {
        // With one survivor, only that player is called.
        if (p[0].lives > 0 && p[1].lives > 0)
            Voices::say(Voices::sample("players"), 50, 1);
        else if (p[0].lives > 0)
            Voices::say(Voices::sample("player1"), 50, 1);
        else
            Voices::say(Voices::sample("player2"), 50, 1);
    } else if (Game::mode == Game::Mode::Turns) {
        Voices::say(Voices::sample(Game::current == 0 ? "player1" : "player2"), 50, 1);
    }
}

void resetPauseOverlay() {
    gPauseRed = RandomFloat(0, 255);
    gPauseGreen = RandomFloat(0, 255);
    gPauseBlue = RandomFloat(0, 255);
    gPauseRedStep = RandomFloat(-1, 1);
    gPauseGreenStep = RandomFloat(-1, 1);
    gPauseBlueStep = RandomFloat(-1, 1);
    // Alpha falls by 25 per copy, from 255 to 30, so the copies fade along the fan. A box of 350
    // by 60 at 225, 270 has its centre at 400, 300.
    for (int i = 0; i < kPauseCopies; ++i)
        gPauseSprites[i] = {1, 255.0f - 25.0f * i, 60.0f, 350.0f, 225.0f, 270.0f};
}

// The copies lie together for 200 frames, fan out for 200 to about 40 degrees apart, then close at
// 0.3 a frame, in about 134 frames, and the cycle restarts. The turn itself takes 120 frames.
void stepPauseOverlay() {
    if (gPauseWait > 0) {
        --gPauseWait;
    } else if (gPauseGrow > 0) {
        --gPauseGrow;
        gPauseSpread += 0.2f;
    } else if (gPauseSpread > 0.0f) {
        gPauseSpread -= 0.3f;
    } else {
        gPauseWait = gPauseGrow = 200;
        gPauseSpread = 0.0f;
    }
    gPauseAngle += 3.0f;
    if (gPauseAngle >= 360.0f) gPauseAngle = 0.0f;
    stepColour(gPauseRed, gPauseRedStep);
    stepColour(gPauseGreen, gPauseGreenStep);
    stepColour(gPauseBlue, gPauseBlueStep);
}

void setBorderScroll(float rows) { gBorderScroll = rows; }

void shiftResultsClock(uint32_t delta) {
    if (gCountNext != 0) gCountNext += delta;
}

void drawScreenBackground(bool effects) {
    Effects::drawGameBackground();
    DrawTitleBackground();
    if (effects) {
        drawDebrisClipped();
        DrawRingsAndExplosions();
    }
    DrawStars();
    DrawTitleExtra();
}

// Carries the side effects of drawMessages: while results are up, each call outside a pause also
// advances the alien count.
void drawScreenMessages() { drawMessages(); }
void drawScreenPause() { drawPause(); }
void drawScreenBorders() { drawBorders(); }

void drawShopBackground() {
    Effects::drawGameBackground();
    DrawTitleBackground();
    drawDebrisClipped();
    DrawStars();
    DrawPlayer();
    Effects::drawFlash();
    drawBorders();
    Hud::draw();
}

void initTables() {
    // Has to run before a perfect text is drawn, or the zero-filled table gives all its characters
    // colour 0.
    for (int16_t& c : gColourTable) c = (int16_t)RandomInt(0, 7);
    Effects::initFlashRamps();
}

}  // namespace Gameplay

void DrawMedals(int x, int y, int kind, int count) {
    if (!Gfx::div) return;
    // With x 100 and count 3 the medals stand at 100, 119 and 138; a count of 0 draws nothing.
    for (int i = 0; i < count; ++i) BlitClipped(x + 19 * i, y, Gfx::div, kind * 16, 160, 16, 15);
}
