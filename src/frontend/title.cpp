// The title page: over the star field a bird, two swords and a fighter fly
// together into the game's emblem while the logo drops in from above; then
// the emblem stays alive with turning flares, a pulsing glow and streak
// sparks, and a coloured light sweeps across the logo now and then.
#include "frontend/title.h"

#include <algorithm>

#include "game/game.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "flow/promotion.h"
#include "dialog/dialogs.h"
#include "frontend/composed_title.h"
#include "frontend/menu_buttons.h"
#include "play/stars.h"
#include "frontend/hooks.h"
#include "play/hooks.h"
#include "platform/platform.h"
#include "play/effects.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/news_setting.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/text.h"

namespace {

// The emblem is built around this point of the title's 800 by 600 page: bird, swords and fighter
// are placed as offsets from it and sparks start at it. The flares and glow in idleEffects() use
// fixed coordinates, so they would stay behind if it moved.
constexpr float kCentreX = 400, kCentreY = 350;
constexpr int kHintY = 558;  // the top of the hint's line
// Intro state.
bool gBird = false, gSwordLeft = false, gSwordRight = false, gFighter = false;
// The stages open one another in turn: the full-grown bird releases the left sword, that the right
// one, then come the fighter, the logo, the shake and at last gIdle. gShake ends itself; the
// others stay set until restartIntro() or Title::reset().
bool gLogo = false, gShake = false, gIdle = false;
float gBirdHalf = 1;
// x and y are offsets from the emblem's centre and size is half the side of the drawn square.
// angle is the resting angle; spin is the turn still left, which shrinks to 0 as the sword
// arrives.
struct Sword {
    float x, y, size, angle, spin;
};
Sword gSwordL = {600, 1300, 20, 50, 110};
Sword gSwordR = {-600, 1300, 20, 310, 110};
float gFighterY = 5500, gFighterSize = 5500;
float gShakeAmount = 0;
float gFlareSize = 1;

// The logo, its glow and the sweep.
int gLogoOffset = 600;
float gLogoSpeed = 0.5f;
int gGlowY = 163;
float gSweepY = 230;
float gGlowAlpha = 50, gGlowSpeed = 1;
float gGlowPulse = 0, gGlowPulseSpeed = 2;
float gFlareAngle[5] = {23, 123, 223, 45, 80};
bool gSweep = false;
float gSweepX = 0, gSweepAlpha = 0, gSweepFade = 6.375f;
int gSweepRed = 255;
float gSweepSpin[3] = {4.2f, 2.2f, 1.2f};

// Each intro sound plays once per intro although its condition holds on
// many frames: a sound's flag is armed at the restart and spent when it plays.
enum Sound {
    Coming,
    SwordWhip,
    BirdWhip,
    Swoosh,
    BirdThump,
    LogoLand,
    SwordRight,
    SwordLeft,
    Metal,
    kSounds
};
bool gArmed[kSounds] = {};

// One slot of a fixed pool. size is half the side of the streak's square and angle its heading in
// whole degrees. life counts frames separately from alpha, so a faded spark can still hold its
// slot.
struct Spark {
    bool live;
    float x, y, vx, vy, size;
    int angle;
    int red, green, blue;
    float alpha, fade, life;
};
Spark gSparks[Title::kSparkCount] = {};

bool gHintBlink = false;
int gHintBlinkAt = 0;

// After Title::reset() all flags are down, so nothing sounds here until restartIntro() arms them.
void playOnce(Sound sound, int sample, int rate, int volume) {
    if (!gArmed[sound]) return;
    gArmed[sound] = false;
    PlaySampleEx(sample, rate, volume, 0.0f);
}

// Steps by whole turns, so it suits angles near the range, such as a flare at 2 turned by -4.5:
// -2.5 becomes 357.5.
float wrapDegrees(float a) {
    while (a >= 360) a -= 360;
    while (a < 0) a += 360;
    return a;
}

// The fraction is cut off before clamping: 0.9 becomes 0, which makes nearly faded light count as
// invisible in drawLight() and sparks().
uint8_t byte(float v) { return uint8_t(std::clamp(int(v), 0, 255)); }

// Puts back all that the flight changes and sets only the bird going; the other stages follow from
// it. Clearing titleStartIntro keeps the next frame from starting over. The flare angles and the
// logo's pulse simply run on.
void restartIntro() {
    for (Spark& s : gSparks) s.live = false;
    gBird = true;
    gSwordLeft = gSwordRight = gFighter = gLogo = gShake = gIdle = false;
    gBirdHalf = 1;
    gShakeAmount = 0;
    gLogoOffset = 600;
    gLogoSpeed = 0.5f;
    gSwordL = {600, 1300, 20, 50, 110};
    gSwordR = {-600, 1300, 20, 310, 110};
    gFighterY = gFighterSize = 5500;
    titleStartIntro = false;
    gFlareSize = 1;
    gGlowAlpha = 50;
    gGlowSpeed = RandomFloat(1, 4) / 1.5f;
    PlaySampleEx(Sfx::zoom, 54000, 200, 0.0f);
    for (bool& armed : gArmed) armed = true;
}

void startSweep(int red) {
    gSweep = true;
    gSweepX = 0;
    gSweepAlpha = 0;
    gSweepFade = 6.375f;
    gSweepRed = red;
    for (float& spin : gSweepSpin) spin = RandomFloat(-10, 10);
}

// Once it rests, the emblem is put together with the light and the logo;
// while it flies in, each part is drawn above them.
void drawPart(ComposedTitle::Part part, Graphic* g, float x1, float y1, float x2, float y2,
              uint8_t r, uint8_t gr, uint8_t b, uint8_t a, float degrees) {
    // gIdle changes before ComposedTitle::begin() or after end(), never between them, so all parts
    // of one frame take the same route.
    if (gIdle)
        ComposedTitle::placePart(part, g, x1, y1, x2, y2, r, gr, b, a, degrees);
    else
        QueueSpriteRotated(g, x1, y1, x2, y2, r, gr, b, a, 0, degrees);
}

void drawBird() {
    if (!gBird) return;
    const float h = gBirdHalf, s = gShakeAmount;
    drawPart(ComposedTitle::Bird, Gfx::korvanthLogoBird, kCentreX - h + s, kCentreY - h + s,
             kCentreX + h - s, kCentreY + h - s, 255, 255, 255, 255, 0);
    // Growing by a tenth from 1, the half size passes 180 on the 55th frame. From then on it grows
    // to 198 and is cut back each frame, so the block below keeps running and playOnce() has to
    // hold back the sounds.
    gBirdHalf = h * 1.1f;
    if (gBirdHalf > 180) {
        gBirdHalf = 180;
        gSwordLeft = true;
        playOnce(BirdThump, Sfx::thump, 24000, 255);
        playOnce(BirdWhip, Sfx::whip, 32000, 200);
    }
}

// One sword flying in from below, turning, until it rests beside the bird.
// side is -1 for the left sword (its glow box is shifted left) and +1 for the right.
void drawSword(const Sword& w, int side, float drawnAngle) {
    // The shake amount is taken off the half sizes, so the parts shrink and spring back about
    // their centres rather than move sideways. At rest the left sword is centred on x = 18 + 400 -
    // 34 = 384 and the right one on 416.
    const float cx = w.x + kCentreX, cy = w.y + kCentreY, z = w.size, s = gShakeAmount;
    const float dx = 34.0f * float(side);
    const float glow = std::min(gGlowAlpha * 1.2f, 255.0f);
    const float glowHalf = (z - s) + 57, swordHalf = z - s;
    drawPart(side < 0 ? ComposedTitle::LeftGlow : ComposedTitle::RightGlow,
             Gfx::korvanthLogoSwordGlow, cx + dx - glowHalf, cy - glowHalf, cx + dx + glowHalf,
             cy + glowHalf, 255, 64, 0, byte(glow), drawnAngle);
    drawPart(side < 0 ? ComposedTitle::LeftSword : ComposedTitle::RightSword,
             Gfx::korvanthLogoSword, cx + dx - swordHalf, cy - swordHalf, cx + dx + swordHalf,
             cy + swordHalf, 255, 255, 255, 255, drawnAngle);
}

void restOrFly(Sword& w, float restX) {
    // From 20, growing by a tenth, size reaches about 238 after 26 steps; the next call snaps it
    // to exactly 230 and places the sword. By then spin is down to about 1.6 degrees, so the snap
    // hardly shows. A resting sword takes this branch on every call.
    if (w.size >= 230) {
        w.size = 230;
        w.x = restX;
        w.y = 5;
        w.spin = 0;
    } else {
        w.x *= 0.87f;
        w.y *= 0.8f;
        w.spin *= 0.85f;
        w.size *= 1.1f;
    }
}

void drawSwordLeft() {
    if (!gSwordLeft) return;
    // The remaining spin is added here and subtracted for the right sword, so the two turn in
    // opposite ways: this one from 160 down to 50, the other from 200 up to 310.
    drawSword(gSwordL, -1, wrapDegrees(gSwordL.angle + gSwordL.spin));
    // Tested before restOrFly() grows the sword, so it judges the size just drawn. The right sword
    // is drawn after this one and therefore starts in the same frame.
    if (gSwordL.size > 180) {
        gSwordRight = true;
        playOnce(SwordWhip, Sfx::whip, 32000, 200);
    }
    if (gSwordL.size > 160) playOnce(SwordLeft, Sfx::sword, 34000, 200);
    restOrFly(gSwordL, 18);
}

void drawSwordRight() {
    if (!gSwordRight) return;
    drawSword(gSwordR, 1, wrapDegrees(gSwordR.angle - gSwordR.spin));
    if (gSwordR.size > 188) {
        gFighter = true;
        playOnce(Swoosh, Sfx::swoosh, -1, 255);
    }
    if (gSwordR.size > 160) playOnce(SwordRight, Sfx::sword, 34000, 200);
    restOrFly(gSwordR, -18);
}

void drawFighter() {
    if (!gFighter) return;
    // y and f start equal and shrink by the same factor, so they cancel in y1: the top edge stays
    // at 350 - 134 = 216 while the bottom edge rises from far below the screen to 384. Changing
    // one without the other breaks this.
    const float y = gFighterY, f = gFighterSize;
    const float x1 = kCentreX - f - 84, y1 = kCentreY + y - f - 134, x2 = kCentreX + f + 84,
                y2 = kCentreY + y + f + 34;
    drawPart(ComposedTitle::FarShadow, Gfx::korvanthLogoFightershadow, x1 + 15, y1 + 15, x2 + 15,
             y2 + 15, 255, 255, 255, 140, 0);
    drawPart(ComposedTitle::NearShadow, Gfx::korvanthLogoFightershadow, kCentreX - f - 75 + 8,
             kCentreY + y - f - 125 + 8, kCentreX + f + 75 + 8, kCentreY + y + f + 25 + 8, 255, 255,
             255, 200, 0);
    drawPart(ComposedTitle::Fighter, Gfx::korvanthLogoFighter, x1, y1, x2, y2, 255, 255, 255, 255,
             0);
    // Grows from 1 to its limit in 32 frames, as long as the fighter needs to land, so the idle
    // flares begin at full size.
    gFlareSize = std::min(gFlareSize * 1.2f, 300.0f);
    if (gFighterY <= 0) return;
    gFighterY *= 0.8f;
    gFighterSize *= 0.8f;
    // From 5500, shrinking by a fifth, y falls below 10 on the 29th frame and below 5 on the 32nd.
    // The logo thus starts to drop three frames before the impact. Setting y to 0 makes later
    // calls return above, so the shake starts once.
    if (gFighterY < 5) {
        gShakeAmount = 100;
        gShake = true;
        gFighterY = gFighterSize = 0;
        playOnce(Metal, Sfx::metal, -1, 255);
    }
    if (gFighterY < 10) gLogo = true;
}

void shake() {
    if (!gShake) return;
    // Runs at the end of the landing frame too, so the first amount drawn is 60, not 100. The
    // tenth call brings it below 1, and the next frame is the first with idle effects.
    gShakeAmount *= 0.6f;
    if (gShakeAmount < 1) {
        gShakeAmount = 0;
        gShake = false;
        gIdle = true;
    }
}

// Light, additive, so a draw with no red or no alpha adds nothing and is
// left out. The idle flares, wider than the screen is high and softer
// still, go on the coarser grid.
void drawLight(int grid, Graphic* g, int x1, int y1, int x2, int y2, int red, int green, int blue,
               uint8_t a, float degrees) {
    if (a == 0 || red + green + blue <= 0) return;
    ComposedTitle::addLight(grid, g, float(x1), float(y1), float(x2), float(y2), byte(float(red)),
                            byte(float(green)), byte(float(blue)), a, degrees);
}

void drawSweep() {
    // The wider flares are fainter and darker: at full strength the alphas are 255, 63 and 31 and
    // the reds, for a sweep of 255, are 255, 127 and 63.
    const float x = gSweepX, y = gSweepY;
    const struct {
        Graphic* g;
        float half;
        int red;
        float alpha;
    } flares[3] = {
        {Gfx::flare[5], 400, gSweepRed, gSweepAlpha},
        {Gfx::flare[8], 560, gSweepRed / 2, gSweepAlpha * 0.25f},
        {Gfx::flare[8], 720, gSweepRed / 4, gSweepAlpha * 0.125f},
    };
    for (int k = 0; k < 3; ++k) {
        const auto& f = flares[k];
        drawLight(4, f.g, int(x - f.half), int(y - f.half), int(x + f.half), int(y + f.half), f.red,
                  0, 0, byte(f.alpha), sweepAngle[k]);
    }
    for (int k = 0; k < 3; ++k) sweepAngle[k] = wrapDegrees(sweepAngle[k] + gSweepSpin[k]);
    // The crossing and the fade are matched: alpha needs 40 steps of 6.375 to reach 255, is held
    // there by the 41st and is back at 0 on the 81st, the frame on which x reaches 810 and the
    // sweep ends. Change the step or the fade together.
    gSweepX += 10;
    gSweepAlpha += gSweepFade;
    if (gSweepAlpha > 255) {
        gSweepAlpha = 255;
        gSweepFade = -6.375f;
    } else if (gSweepAlpha < 0) {
        gSweepAlpha = 0;
        gSweepFade = 0;
    }
    if (gSweepX > 800) gSweep = false;
}

void moveLogo() {
    if (gLogo) {
        // Only whole units are taken, so the logo waits at first: the speed grows from 0.5 by a
        // twentieth a call and the 16th call is the first to move it, by one.
        gLogoOffset -= int(gLogoSpeed);
        gLogoSpeed *= 1.05f;
        // Strictly below 0, so that landing happens once: afterwards the speed is 0 and the offset
        // stays at 0. Were 0 included, the sweep would restart on every frame.
        if (gLogoOffset < 0) {
            gLogoOffset = 0;
            gLogoSpeed = 0;
            playOnce(LogoLand, Sfx::thumpBig, -1, 255);
            startSweep(255);
        }
        if (gLogoOffset < 500) playOnce(Coming, Sfx::coming, 32000, 255);
    }
    // Glow and sweep hang from the logo's offset and drop with it; at rest they are at 155 and
    // 115. They are set even before the logo starts, but a sweep already asked for waits until
    // gLogo is set.
    gGlowY = 155 - gLogoOffset;
    gSweepY = float(gGlowY - 40);
    if (!gLogo) return;
    if (gSweep)
        drawSweep();
    else if (RandomInt(0, 900) == 1)
        startSweep(255);
}

void queueLogo() {
    if (!gLogo) return;
    const float y = float(gGlowY - 200);
    ComposedTitle::placeLogo(Gfx::newlogo3, 53, 50 - gLogoOffset, 693, 110,
                             Gfx::newlogo3GlowDranvik, 0, y, 800, y + 400, byte(float(gSweepRed)),
                             byte(gGlowPulse));
}

// Fills the first free slot; when every slot is live, no spark is started.
void startSpark() {
    for (Spark& s : gSparks) {
        if (s.live) continue;
        s.live = true;
        s.x = kCentreX;
        s.y = kCentreY;
        s.alpha = RandomFloat(100, 150);
        s.fade = RandomFloat(2, 5);
        s.red = 255;
        s.green = RandomInt(0, 100);
        s.blue = RandomInt(0, 100);
        s.life = RandomFloat(100, 200);
        s.size = RandomFloat(50, 200);
        s.angle = RandomInt(0, 359);
        const float v = RandomFloat(2, 12);
        // Keeps the table index in range. The tables must have been filled first, or the spark
        // would have no speed. Heading 0 flies straight up, as y grows downwards, and 90 flies
        // right.
        const int a = std::clamp(s.angle, 0, 359);
        s.vx = Stars::sinTable[a] * v;
        s.vy = -Stars::cosTable[a] * v;
        return;
    }
}

void sparks() {
    if (RandomInt(0, 100) <= 29) startSpark();
    for (Spark& s : gSparks) {
        if (!s.live) continue;
        // Life is at least 100 frames, while an alpha of at most 150 losing at least 2 a frame is
        // gone within 75, so a spark fades out before its slot is freed.
        s.life -= 1;
        if (s.life < 0) {
            s.live = false;
            continue;
        }
        s.alpha = std::max(s.alpha - s.fade, 0.0f);
        s.x += s.vx;
        s.y += s.vy;
    }
    // A spark keeps flying after it has faded out, and soon leaves the
    // screen: such sparks add nothing, so they are not drawn at all.
    for (int i = 0; i < Title::kSparkCount; ++i) {
        const Spark& s = gSparks[i];
        if (!s.live || byte(s.alpha) == 0 || s.x + s.size <= 0 || s.x - s.size >= 800 ||
            s.y + s.size <= 0 || s.y - s.size >= 600)
            continue;
        drawLight(4, Gfx::flareStreak, int(s.x - s.size), int(s.y - s.size), int(s.x + s.size),
                  int(s.y + s.size), s.red, s.green, s.blue, byte(s.alpha), float(360 - s.angle));
    }
}

void idleEffects() {
    // This is 300 once the emblem rests. The third flare's box then runs from (120, 20) to (680,
    // 580), its corners in the usual order; they are swapped only while m is below 20.
    const int m = int(gFlareSize);
    const struct {
        Graphic* g;
        int x1, y1, x2, y2;
        float turn;
    } flares[5] = {
        {Gfx::flareAtmos, 380 - m, 280 - m, 420 + m, 320 + m, 1.2f},
        {Gfx::star1, 360 - m, 260 - m, 440 + m, 320 + m, 2.0f},
        {Gfx::star3, 420 - m, 320 - m, 380 + m, 280 + m, 3.2f},  // corners swapped: drawn mirrored
        {Gfx::star2, 400 - m, 300 - m, 400 + m, 300 + m, -4.5f},
        {Gfx::flare[10], 340 - m, 240 - m, 460 + m, 360 + m, 5.2f},
    };
    for (int k = 0; k < 5; ++k) {
        const auto& f = flares[k];
        drawLight(8, f.g, f.x1, f.y1, f.x2, f.y2, 255, 0, 0, 128, gFlareAngle[k]);
    }
    for (int k = 0; k < 5; ++k) gFlareAngle[k] = wrapDegrees(gFlareAngle[k] + flares[k].turn);
    drawLight(4, Gfx::korvanthLogoBirdFlare, 170, 125, 630, 585, 255, 0, 0, byte(gGlowAlpha), 0);
    // Swings between 50 and 255. Clamping before the speed is reversed puts the value back on the
    // limit, so it cannot stick outside and flip on every frame.
    gGlowAlpha += gGlowSpeed;
    if (gGlowAlpha > 255 || gGlowAlpha < 50) {
        gGlowAlpha = std::clamp(gGlowAlpha, 50.0f, 255.0f);
        gGlowSpeed = -gGlowSpeed;
    }
    // Now and then the glow turns to fading at a new pace, between about 0.67 and 2.67 a frame,
    // which keeps the swing from being regular.
    if (RandomInt(0, 200) == 2) gGlowSpeed = -RandomFloat(1, 4) / 1.5f;
    sparks();
}

void pulseLogoGlow() {
    // Swings between 150 and 255 in about 106 frames. Starting at 0, the first call jumps to 150
    // and reverses the speed, the second falls to 148 and reverses it again, and then it climbs.
    // It runs from the first frame, so the pulse is in range before the logo appears.
    gGlowPulse += gGlowPulseSpeed;
    if (gGlowPulse >= 255) {
        gGlowPulse = 255;
        gGlowPulseSpeed = -gGlowPulseSpeed;
    } else if (gGlowPulse < 150) {
        gGlowPulse = 150;
        gGlowPulseSpeed = -gGlowPulseSpeed;
    }
}

}  // namespace

void ScreenTitle() {
    if (Game::savedMode != -1) {
        Game::mode = Game::savedMode;
        Game::savedMode = -1;
    }
    Promotion::congratulations = false;
    // No black fill of its own: the frame driver has just cleared the frame
    // to the same opaque black, so a second fill would only cost time.
    DrawTitleBackground();
    DrawStars();
    DrawTitleExtra();
    const bool dialog = DialogIsOpen();
    // The call may open a dialog, which is why DialogIsOpen() is asked again below instead of
    // using the earlier answer. titleStartIntro stays set meanwhile, so the intro starts on the
    // first frame with no dialog open, and the info page's time starts afresh until then.
    if (titleStartIntro && !dialog) FrontendHooks::askNewsAtTitle();
    if (DialogIsOpen()) {
        Game::infoPageSince = Game::now;
        Game::infoPageTimeout = 60000;
    } else if (titleStartIntro) {
        restartIntro();
    }
    ComposedTitle::begin();
    // Goes before queueLogo(), which uses the offset, glow height and red set here. The parts
    // follow from back to front: swords, bird, fighter. The bird comes after the swords, so the
    // left sword it releases first shows on the next frame.
    moveLogo();
    if (gIdle) idleEffects();
    queueLogo();
    drawSwordLeft();
    drawSwordRight();
    drawBird();
    drawFighter();
    // The hints, the news line under them and the fireworks are queued under
    // the emblem's layer: where the emblem reaches them it stays above them.
    ComposedTitle::underEmblem(0, float(kHintY), 800, float(kHintY + 26));
    if (Effects::titleExtra()) ComposedTitle::underEmblem(0, 0, 800, 600);
    ComposedTitle::end();
    // After the emblem is finished, so the amount and gIdle hold still while its parts are placed.
    shake();
    pulseLogoGlow();
    DrawTitleHints();
    if (*NewsSetting::setting() == 2) PlayHooks::drawNewsLine();
    HideMenuButtons(MenuButtons::kPanel);
    DrawMenuButtons(MenuButtons::kBar);
}

// Starts a sweep at the left edge with a random red instead of a given one. That red also tints
// the logo's glow and stays until another sweep sets it.
void RestartTitleSweep() {
    gSweep = true;
    gSweepX = 0;
    gSweepAlpha = 0;
    gSweepFade = 6.375f;
    // Only the first of three draws is kept; the others count towards the
    // sum that keeps the sweep from being too dark to see.
    int sum = 0;
    do {
        gSweepRed = RandomInt(0, 255);
        const int second = RandomInt(0, 255);
        const int third = RandomInt(0, 255);
        sum = gSweepRed + second + third;
    } while (sum < 50);
    for (float& spin : gSweepSpin) spin = RandomFloat(-10, 10);
}

void DrawTitleHints() {
    // Unsigned subtraction keeps the interval right when the clock wraps round. The blink is kept
    // up before the dialog test, so it goes on while a dialog hides the hint.
    if (uint32_t(Game::now) - uint32_t(gHintBlinkAt) > 450) {
        gHintBlink = !gHintBlink;
        gHintBlinkAt = Game::now;
    }
    if (DialogIsOpen()) return;
    // Decided before the blink is looked at, so the touch hint stays steady while the key and
    // joystick hints flash.
    if (Platform::touchInput()) {
        DrawTextMedium(Game::infoPage == 0 ? "TAP THE EMBLEM TO PLAY" : "TAP START TO PLAY",
                       Text::kCentre, kHintY, 5);
        return;
    }
    if (!gHintBlink) return;
    const int device = Settings::getInt(Settings::inputDevice);
    const bool joystick = device == 1 || device == 2;
    DrawTextMedium(joystick ? "PRESS FIRE TO PLAY" : "PRESS SPACE TO PLAY", Text::kCentre, kHintY,
                   5);
}

namespace Title {

// Counts occupied slots, including sparks that have faded or left the screen.
int liveSparks() {
    int n = 0;
    for (const Spark& s : gSparks) n += s.live;
    return n;
}
bool idle() { return gIdle; }
int logoOffset() { return gLogoOffset; }
bool sweeping() { return gSweep; }
int sweepRed() { return gSweepRed; }

// Bird, sword and fighter sizes, the flare size and the glow's swing are not set here: raising
// titleStartIntro makes the next title frame without a dialog run restartIntro(), which sets them.
// The sweep's angles and the pulse are set here because the restart leaves them alone.
void reset() {
    titleStartIntro = true;
    gBird = gSwordLeft = gSwordRight = gFighter = gLogo = gShake = gIdle = false;
    for (Spark& s : gSparks) s = Spark{};
    for (bool& armed : gArmed) armed = false;
    gSweep = false;
    gSweepRed = 255;
    const float angles[3] = {0, 130, 241}, spins[3] = {4.2f, 2.2f, 1.2f};
    for (int k = 0; k < 3; ++k) {
        sweepAngle[k] = angles[k];
        gSweepSpin[k] = spins[k];
    }
    const float flares[5] = {23, 123, 223, 45, 80};
    std::copy(flares, flares + 5, gFlareAngle);
    gLogoOffset = 600;
    gGlowY = 163;
    gSweepY = 230;
    gGlowPulse = 0;
    gGlowPulseSpeed = 2;
    gHintBlink = false;
    gHintBlinkAt = 0;
    ComposedTitle::reset();
}

}  // namespace Title
