// The gem drop: ten gem slots rain down for a fixed number of frame steps;
// both ships catch in the together mode.
#include "flow/gem_drop.h"

#include "game/game.h"
#include "flow/skip_wait.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/bonus_stage.h"
#include "game/game_state.h"
#include "play/level.h"
#include "flow/game_screen.h"
#include "flow/update_phase.h"
#include "play/effects.h"
#include "play/flares.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/player.h"
#include "play/ship_draw.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/text.h"

namespace Specials {

namespace {

constexpr float kGemSteps = 2680.0f;  // frame steps of rain, about 45 s
constexpr int kIntroMs = 4000;
// Three colours side by side, 80 pixels each, and eleven animation frames of 51 rows: 3 x 80 = 240
// and 11 x 51 = 561.
constexpr int kSheetWidth = 240, kSheetHeight = 561;

// Points and score site by colour, normal and super.
constexpr int64_t kValue[2][3] = {{50000, 100000, 500000}, {1000000, 5000000, 10000000}};
// Indexed like kValue, so both tables must keep the same order of rows and colours.
constexpr int kPos[2][3] = {{116, 117, 118}, {119, 120, 121}};

Gem gGems[kGemSlots];
// Cap on the gems in the air, cut to a whole number where it is used. It grows by 0.002 a frame,
// so a second gem is allowed after about 500 frames.
float gGemsAllowed = 1.0f;
int gGemsFalling = 0;
float gGemTime = 0.0f;
uint32_t gGemIntroUntil = 0;
bool gGemIntro = false;
bool gSuperGemDrop = false;

uint32_t now() { return uint32_t(Game::now); }

// Rounds down below zero too: -1 gives -1 and 250 gives 2. Plain division would put -1 and 50 in
// the same hundred, and addGems would miss the step across zero.
int floorHundreds(int n) { return n >= 0 ? n / 100 : -((99 - n) / 100); }

int firstFreeSlot() {
    for (int i = 0; i < kGemSlots; ++i)
        if (!gGems[i].active) return i;
    return -1;
}

void dropGem(int slot, bool first) {
    Gem& g = gGems[slot];
    g.active = 1;
    const int roll = RandomInt(0, 100);
    const int colour = roll <= 50 ? 0 : roll <= 84 ? 1 : 2;
    g.srcX = 80 * colour;
    g.frame = RandomInt(0, 11);
    g.animReload = g.animWait = float(RandomInt(1, 4));
    g.y = -60.0f;
    if (first) {
        g.vy = RandomFloat(7, 14);
        g.x = RandomFloat(70, 650);
        g.hitMask = Gfx::diamantbigHitmask;
        g.maskWidth = kSheetWidth;
        g.maskHeight = kSheetHeight;
    } else {
        // A refill keeps the mask the slot held.
        g.vy = RandomFloat(6, 10);
        g.x = RandomFloat(70, 650);
    }
    ++gGemsFalling;
}

// The lowest free slot is taken, so a refill lands in the slot just emptied or a lower one. Those
// have had a first drop, which gave them the mask that a refill relies on.
void dropIntoFreeSlot(bool first) {
    const int slot = firstFreeSlot();
    if (slot >= 0) dropGem(slot, first);
}

void moveGems() {
    const float s = Game::speedScale;
    for (Gem& g : gGems) {
        if (!g.active) continue;
        // The animation counts frames, while the fall below is scaled by speedScale.
        g.animWait -= 1.0f;
        if (g.animWait < 0) {
            g.animWait = g.animReload;
            g.frame = g.frame >= 10 ? 0 : g.frame + 1;
        }
        g.y += g.vy * s;
        if (g.y > float(g.height + 605)) {
            g.active = 0;
            // Compares the count from before the loss: with 2 falling and 2 allowed the gem is
            // replaced at once, and the number in the air stays level.
            const int before = gGemsFalling--;
            if (before <= int(gGemsAllowed)) dropIntoFreeSlot(false);
        }
    }
}

// Edges that merely touch do not overlap: a box ending at x 100 misses one that starts there.
bool overlap(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1) {
    return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
}

void catchGems(int slot) {
    Player& p = Game::players[slot];
    float shipX = p.x;
    // A mirrored ship is tested at one of its two places per frame, picked by a random bit. 760 is
    // 800 less the ship's 40 pixels, so x 100 mirrors to 660.
    if (p.mirrorUntil != 0 && (RandomNext() & 64)) shipX = 760.0f - p.x;
    const int sx = int(shipX), sy = int(p.y);
    const int detail = Settings::getInt(Settings::collisionDetection);
    const int table = gSuperGemDrop ? 1 : 0;
    for (Gem& g : gGems) {
        if (!g.active) continue;
        const int gx = int(g.x), gy = int(g.y);
        // The cheap box test spares the mask comparison for gems that are nowhere near the ship.
        if (!overlap(gx, gy, gx + g.width, gy + g.height, sx, sy, sx + 40, sy + 27)) continue;
        if (!Hits::masksTouch(gx, gy, gx + g.width, gy + g.height, sx, sy, sx + 40, sy + 27,
                              g.hitMask, p.hitmask, g.rect, p.srcRect, g.maskWidth, p.maskWidth,
                              g.maskHeight, p.maskHeight, detail))
            continue;
        --gGemsFalling;
        g.active = 0;
        PlaySampleEx(Sfx::jingles, RandomInt(30000, 45000), 255, PanAt(int(g.x) + g.width / 2));
        Voices::say(Voices::sample("bonus"), 50, 0);
        const int colour = (g.srcX / 80) % 3;
        // The score takes the player's multiplier, the popup gets the bare value: a middle gem at
        // multiplier 2 adds 200000 and pops up as 100000.
        Hits::addScore(slot, Game::scoreMultiplier[slot] * kValue[table][colour],
                       kPos[table][colour]);
        SpawnScorePopup(int(g.x) + 20, int(g.y) + 20, kValue[table][colour], false);
    }
}

void endStage() {
    Effects::startBackgroundFlash(1);
    Game::blockInput(500);
    finishWave(Game::players[Game::current]);
    clearField();
    Level::startHurryUp();
    // The flag lasts through the whole stage because catchGems picks its value table by it and
    // gemDropScreen its title.
    gSuperGemDrop = false;
    Game::phase = Game::Phase::Playing;
}

}  // namespace

// True means that a new hundred was reached and a gem drop is due: 95 + 10 does it, 105 + 10 does
// not. However many hundreds one call crosses, it reports once. announce affects just the message
// time; the voice and the text are set either way.
bool addGems(int count, bool announce) {
    if (count < 1) return false;
    Player& p = Game::players[Game::current];
    const int old = p.gems;
    p.gems += count;
    if (floorHundreds(p.gems) == floorHundreds(old)) return false;
    Voices::say(Voices::sample("gemdrop"), 50, 0);
    Hud::setMessageText("G E M   D R O P");
    if (announce) Game::messageUntil = now() + 2000;
    // A thousand turns the drop into a super one and is taken off the total: 995 + 10 leaves 5.
    if (p.gems >= 1000) {
        gSuperGemDrop = true;
        p.gems -= 1000;
        Hud::setMessageText("S U P E R   G E M   D R O P");
        if (announce) Game::messageUntil = now() + 3000;
        Hits::medal(29);
    }
    return true;
}

void startGemDrop() {
    const int slot = Game::current;
    releaseSideShips(slot, Game::mode == Game::Mode::Together ? 0 : slot);
    Hits::medal(11);
    Hud::setMessageColour(3);
    Effects::startBackgroundFlash(1);
    clearField();
    gGemTime = kGemSteps;
    gGemsAllowed = 1.0f;
    gGemsFalling = 0;
    // dropGem leaves width and height alone, so they have to be set here before the first gem
    // falls.
    for (Gem& g : gGems) {
        g.active = 0;
        g.width = 80;
        g.srcY = 0;
        g.height = 51;
        g.srcX = 80 * RandomInt(0, 3);
        g.frame = RandomInt(0, 11);
        g.animReload = g.animWait = float(RandomInt(3, 6));
    }
    stageMusic(MusicKind::GemDrop, "gems");
    gGemIntroUntil = now() + kIntroMs;
    Game::phase = Game::Phase::GemDrop;
    Game::mouseActive = false;
}

bool superGemDrop() { return gSuperGemDrop; }

// Discards a super drop that was earned but not played.
void resetGemDrop() { gSuperGemDrop = false; }

// Centre of the lowest gem still in reach, or -1 if there is none. Gems above the screen, at 550
// or lower, or centred outside 70 to 730 are passed over; of two at 300 and 480 the one at 480
// wins.
float gemTargetX() {
    const Gem* best = nullptr;
    for (const Gem& g : gGems) {
        if (!g.active || g.y >= 550) continue;
        const float cx = g.x + float(g.width / 2);
        if (cx <= 70 || cx >= 730 || g.y <= 0) continue;
        if (!best || g.y > best->y) best = &g;
    }
    return best ? best->x + float(best->width / 2) : -1.0f;
}

void gemDropFrame() {
    // Moving the end to the present finishes the intro within this same frame.
    if (now() < gGemIntroUntil && SkipWait::pressed(true)) gGemIntroUntil = now();
    introFlareKill = now() >= gGemIntroUntil ? 1 : 0;
    gGemIntro = now() < gGemIntroUntil;
    UpdateFlares();
    UpdatePopups();
    if (!gGemIntro) {
        gGemsAllowed += 0.002f;
        // Adds at most one gem a frame. The stage clock runs only after the intro, so skipping it
        // costs no rain time.
        if (gGemsFalling < int(gGemsAllowed) && gGemTime > 0) dropIntoFreeSlot(true);
        moveGems();
        gGemTime -= Game::speedScale;
        if (gGemTime < 0) endStage();
    }
    Gameplay::runWarp();
    // The ship moves before the catches, so they are tested against its position of this frame.
    Gameplay::runPlayer();
    if (gGemIntro) return;
    if (Game::mode == Game::Mode::Together) {
        // The random order decides who gets a gem that both ships touch, as the first catch takes
        // it out of play.
        const int first = RandomInt(0, 2);
        catchGems(first);
        catchGems(1 - first);
    } else {
        catchGems(Game::current);
    }
}

void gemDropScreen() {
    Gameplay::drawScreenBackground(false);
    for (Gem& g : gGems) {
        if (!g.active) continue;
        // The mask test uses the frame drawn last.
        g.rect[0] = g.srcX;
        g.rect[1] = g.srcY;
        g.rect[2] = g.srcX + g.width;
        g.rect[3] = g.srcY + g.height;
        g.srcY = 51 * g.frame;
        BlitClipped(int(g.x), int(g.y), Gfx::diamantbig, g.srcX, g.srcY, g.width, g.height);
    }
    DrawPlayer();
    DrawPopups();
    if (gGemIntro && gGemTime > 0) {
        drawBand(Band::GemDropIntro);
        DrawTextMedium(gSuperGemDrop ? "S U P E R   G E M   D R O P" : "G E M   D R O P", -5000,
                       278, 0);
        DrawTextMedium("G E T   R E A D Y", -5000, 310, 0);
    }
    DrawFlares();
    Effects::drawFlash();
    if (Game::phase == Game::Phase::Paused) Gameplay::drawScreenPause();
    Gameplay::drawScreenBorders();
    Hud::draw();
}

// Hands out the live slots, not a copy, so a caller's changes reach the running stage.
Gem* gemSlots() { return gGems; }
float gemTimeLeft() { return gGemTime; }
float gemsAllowed() { return gGemsAllowed; }
int gemsFalling() { return gGemsFalling; }

}  // namespace Specials
