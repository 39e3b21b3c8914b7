// The promotion ceremony. It runs as a phase of its own while the star
// field, the effects and the ship keep moving underneath, and closes on the
// skip input at once, on fire once the prompt is up, or at its time limit.
#include "flow/promotion.h"

#include <cstdio>

#include "game/game.h"
#include "flow/skip_wait.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/bonus_stage.h"
#include "flow/game_phases.h"
#include "play/level.h"
#include "flow/game_screen.h"
#include "flow/shop.h"
#include "flow/update_phase.h"
#include "dialog/dialogs.h"
#include "game/title_state.h"
#include "platform/platform.h"
#include "play/effects.h"
#include "play/flares.h"
#include "play/hud.h"
#include "play/ship_draw.h"
#include "play/ship_input.h"
#include "records/hiscore.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/text.h"

namespace Promotion {

// Loading a saved game overwrites this too. rankOf() reads it on every call, so the drawn rank
// follows that player's live rank.
int promoted = 0;
bool planet = false;
bool congratulations = false;

const char* const kOfficers[5] = {"", "lieutenant", "commander", "captain", "admiral"};
const char* const kCounts[3] = {"one", "two", "three"};
const char* const kMetals[3] = {"Bronze", "Silver", "gold"};
const char* const kTitles[4] = {"knight", "lord", "overlord", "grandmaster"};
// Indexed by rank - 23: rank 23 says pluto, rank 31 mercury, and rank 32 says "sol" in announce()
// instead. The glow tables below run the other way, from row 0 for rank 32 to row 9 for rank 23.
const char* const kPlanets[9] = {"pluto", "neptune", "uranus", "saturn", "jupiter",
                                 "mars",  "tellus",  "venus",  "mercury"};

const int kGlowSize[kPlanetRows] = {470, 290, 300, 320, 300, 390, 290, 330, 330, 260};
const uint8_t kGlowR[kPlanetRows] = {255, 200, 80, 50, 200, 200, 200, 120, 120, 130};
const uint8_t kGlowG[kPlanetRows] = {100, 160, 100, 160, 150, 100, 100, 120, 120, 130};
const uint8_t kGlowB[kPlanetRows] = {0, 0, 140, 210, 0, 0, 0, 150, 220, 130};

namespace {

constexpr int kTopRank = 32;
constexpr uint32_t kBlinkMs = 400;

uint32_t gUntil = 0;
uint32_t gFireFrom = 0;
bool gShown = false;
// Set by drawPlanetGlow() and kept for drawPlanet(), which runs later, once the layers are
// flushed.
int gPlanetRow = 0;
uint32_t gBlinkAt = 0;
bool gBlinkOn = false;

uint32_t now() { return (uint32_t)Game::now; }

int rankOf() {
    int slot = promoted >= 0 && promoted < 4 ? promoted : 0;
    return Game::players[slot].rank;
}

void say(const char* name, int gapMs) { speak(name, gapMs); }

void announce(int r) {
    say("congratulations", 100);
    if (r >= 1 && r <= 4) {
        say(kOfficers[r], 50);
        say("rank", 50);
    } else if (r >= 5 && r <= 13) {
        // Three stars per metal: rank 9 gives (9 - 5) % 3 = 1 and (9 - 5) / 3 = 1, spoken as
        // "two", "Silver", "stars".
        int stars = (r - 5) % 3;
        say("admiral", 100);
        say("rank", 50);
        say(kCounts[stars], 5);
        say(kMetals[(r - 5) / 3], 5);
        say(stars == 0 ? "star" : "stars", 0);
    } else if (r >= 14 && r <= 17) {
        say("korvanth", 20);
        say(kTitles[r - 14], 50);
        say("rank", 50);
    } else if (r >= 18 && r <= 20) {
        say("korvanth", 20);
        say("grandmaster", 20);
        say("rank", 50);
        say(kCounts[r - 18], 5);
        say("gold", 5);
        say(r == 18 ? "star" : "stars", 0);
    } else if (r == 21 || r == 22) {
        say("korvanth", 40);
        say(r == 21 ? "champion" : "god", 50);
        say("rank", 50);
    } else if (r >= 23 && r <= 31) {
        say("korvanth", 40);
        say("god", 300);
        say(kPlanets[r - 23], 40);
        say("rank", 50);
    } else if (r == kTopRank) {
        say("ultimaterank", 150);
        say("korvanth", 100);
        say("god", 100);
        say("sol", 40);
        say("rank", 50);
    }
}

// With both clocks at now, the test now() < gUntil fails even within the same millisecond, and the
// cleared gShown lets frame() hand over in the very frame that closed.
void close() {
    gFireFrom = gUntil = now();
    gShown = false;
    Game::fireShown = 0;
    planet = false;
    congratulations = false;
}

// The stand-in name table may hold no texts yet; an unknown rank has none.
const char* rankName(int r) {
    if (r < 0 || r > kTopRank || !Hiscore::kRankNames[r]) return "";
    return Hiscore::kRankNames[r];
}

int rankSpriteY(int r) { return r >= 0 && r <= kTopRank ? Hiscore::kRankSpriteY[r] : 0; }

// In Together mode the second player shops next if the shop was last player 0's and player 1 has
// at least 50 money and a life left. Otherwise the wave is booked as finished, leftover entities
// and shot counts are cleared, and the next level starts.
void handOver() {
    Player& two = Game::players[1];
    if (Game::mode == Game::Mode::Together && Shop::player == 0 && two.money >= 50 &&
        two.lives > 0) {
        Shop::reset();
        Shop::enter(1);
        return;
    }
    Game::blockInput(500);
    Player& p = Game::players[Game::current];
    if (p.waveCleared == 0) {
        p.waveCleared = 1;
        if (p.nextWaveAt == 0) p.nextWaveAt = Game::now + 3000;
    }
    p.waveKilled = p.waveTotal;
    p.waveGone = 0;
    Gameplay::clearEntitiesForBonus();
    for (Player& each : Game::players) each.shotsInFlight = 0;
    Level::startHurryUp();
    Gameplay::nextLevel();
}

void turn(float& angle, float step) {
    angle += step;
    if (angle > 360.0f) angle -= 360.0f;
    if (angle < 0.0f) angle += 360.0f;
}

// gBlinkAt starts at 0, so the first prompt toggles at once; later toggles wait until more than
// kBlinkMs has passed.
void drawPrompt() {
    if (!Game::fireShown) return;
    if (now() > gBlinkAt) {
        gBlinkAt = now() + kBlinkMs;
        gBlinkOn = !gBlinkOn;
    }
    if (!gBlinkOn) return;
    const char* prompt =
        Platform::touchInput() ? "DOUBLE TAP TO CONTINUE" : "PRESS FIRE TO CONTINUE";
    DrawTextMedium(prompt, Text::kCentre, 530, 1);
}

// Each pair, 200 with 400 and 199 with 401, gets gravities of opposite sign. All four bands hold
// the address of introFlareKill, so one write in frame() is visible to bands spawned earlier.
void spawnBandFlares() {
    // Each gravity is its own draw, in the order the bands are spawned.
    float g0 = RandomFloat(0.02f, 0.03f);
    SpawnFlare(Gfx::flareLaser, 0, 200, 3, 0, 90, 0, 0, 0, 0, 255, 70, 150, 0, -1, g0,
               Flares::Kind::Band, nullptr, &Specials::introFlareKill, 0);
    float g1 = -RandomFloat(0.02f, 0.03f);
    SpawnFlare(Gfx::flareLaser, 0, 400, 3, 0, 90, 0, 0, 0, 0, 255, 70, 150, 0, -1, g1,
               Flares::Kind::Band, nullptr, &Specials::introFlareKill, 0);
    float g2 = -RandomFloat(0.01f, 0.02f);
    SpawnFlare(Gfx::flareLaser, 0, 199, 2, 0, 90, 0, 0, 128, 0, 200, 50, 80, 0, -1, g2,
               Flares::Kind::Band, nullptr, &Specials::introFlareKill, 0);
    float g3 = RandomFloat(0.01f, 0.02f);
    SpawnFlare(Gfx::flareLaser, 0, 401, 2, 0, 90, 0, 0, 128, 0, 200, 80, 40, 0, -1, g3,
               Flares::Kind::Band, nullptr, &Specials::introFlareKill, 0);
}

void drawBand(int r) {
    if (Settings::getInt(Settings::flareEffects) != 0) {
        if (now() > (uint32_t)Specials::introFlareAt) {
            Specials::introFlareAt = Game::now + 8;
            spawnBandFlares();
        }
    } else {
        Specials::introLines(60, 300);
    }
    DrawTextMedium("C O N G R A T U L A T I O N S", Text::kCentre, 245, 1);
    DrawTextMedium("YOU ARE HEREBY PROMOTED TO", Text::kCentre, 272, 1);
    char name[64];
    std::snprintf(name, sizeof name, "%s", rankName(r));
    DrawTextMedium(name, Text::kCentre, 305, 2);
    BlitClipped(368, 340, Gfx::ranks2, 0, rankSpriteY(r), 64, 13);
    // Metal and count match the spoken ones: rank 13 gives metal 2 and count 3, while ranks 18 to
    // 20 reuse metal 2 with counts 1 to 3.
    if (r >= 5 && r <= 13)
        DrawMedals(440, 338, (r - 5) / 3, (r - 5) % 3 + 1);
    else if (r >= 18 && r <= 20)
        DrawMedals(440, 338, 2, r - 17);
}

// The rays are one picture in three boxes, each reaching 100 pixels further on every side at half
// the alpha of the one before; the middle one turns backwards. The angles advance per drawn frame,
// not by elapsed time.
void drawEmblem(int r) {
    congratulations = true;
    uint8_t red = 255, green = 255, blue = 255;
    if (r == 22) {
        QueueSpriteInt(Gfx::bird, 150, -10, 650, 490, 255, 255, 255, 255);
        green = 0;
        blue = 220;
    } else {
        QueueSpriteInt(Gfx::sverd, 150, 40, 650, 440, 255, 255, 255, 255);
    }
    Graphic* ray = Gfx::flare[16];
    QueueSpriteRotatedLow(ray, 150, -10, 650, 490, red, green, blue, 128, 0, sweepAngle[0]);
    QueueSpriteRotatedLow(ray, 50, -110, 750, 590, red, green, blue, 64, 0, sweepAngle[1]);
    QueueSpriteRotatedLow(ray, -50, -210, 850, 690, red, green, blue, 32, 0, sweepAngle[2]);
    turn(sweepAngle[0], 0.1f);
    turn(sweepAngle[1], -0.3f);
    turn(sweepAngle[2], 0.8f);
}

// Needs a rank from 23 to 32, which screen() ensures, as 32 - r indexes the ten glow rows. Rank 32
// has size 470, half of it 235, so its box runs from (165, 5) to (635, 475).
void drawPlanetGlow(int r) {
    congratulations = true;
    gPlanetRow = kTopRank - r;
    int s = kGlowSize[gPlanetRow] / 2;
    for (int i = 0; i < 3; ++i)
        QueueSpriteRotatedLow(Gfx::flareplanet, float(400 - s), float(240 - s), float(400 + s),
                              float(240 + s), kGlowR[gPlanetRow], kGlowG[gPlanetRow],
                              kGlowB[gPlanetRow], 255, 0, sweepAngle[i]);
    turn(sweepAngle[0], 0.15f);
    turn(sweepAngle[1], 0.3f);
    turn(sweepAngle[2], 0.6f);
    planet = true;
}

void speakVoice(const char* name, int gapMs) { Voices::say(Voices::sample(name), gapMs, 1); }

}  // namespace

// Must not be null: say() calls it untested, and the whole announcement goes through it.
void (*speak)(const char* name, int gapMs) = speakVoice;

bool shown() { return gShown; }

void start(int slot) {
    promoted = slot >= 0 && slot < 4 ? slot : 0;
    gUntil = now() + kLimitMs;
    gFireFrom = now() + kFireAfterMs;
    Game::fireShown = 0;
    gShown = true;
    if (!Music::UserPlaylistPlaying()) {
        SaveSongPosition();
        Music::musicKind = MusicKind::Promoted;
        PlayMusicTrack("promoted");
    }
    announce(rankOf());
    Game::phase = Game::Phase::Promotion;
    Game::mouseActive = false;
    // Fire still held from the shop is no answer to the prompt.
    Platform::markHeldKeysUsed();
}

// A close by skip or fire clears gShown before the test near the end, so handOver() runs in the
// same frame. When the hotkeys ask to quit, the frame stops before clocks or effects move.
bool frame() {
    bool keepGoing = Gameplay::runHotkeys();
    if (!keepGoing) return false;
    UpdateFlares();
    gShown = now() < gUntil;
    Specials::introFlareKill = gShown ? 0 : 1;
    if (gShown && SkipWait::pressed(true)) close();
    if (now() >= gFireFrom) {
        Game::fireShown = 1;
        if (IsFirePressed(promoted)) close();
    }
    UpdateExplosions();
    UpdateParticles();
    UpdateDebris(Game::speedScale);
    Gameplay::runWarp();
    Gameplay::runPlayer();
    // Drawn before the phase test: the draw order of the generator is kept.
    if (RandomInt(0, 100) <= 1 && Game::phase != Game::Phase::Paused) {
        SpawnFireworks();
        PlaySampleEx(Sfx::explo3, -1, RandomInt(30, 100), PanAt(400));
    }
    if (!gShown) handOver();
    Game::screen = screen;
    return keepGoing;
}

// Draws from back to front. Both overlay flags are cleared and set anew on each unpaused frame; a
// paused frame leaves them alone, so the overlays drawn after the flush stay up during a pause.
void screen() {
    Gameplay::drawScreenBackground(false);
    DrawParticles();
    DrawRingsAndExplosions();
    DrawPlayer();
    Gameplay::drawScreenMessages();
    DrawFlares();
    Effects::drawFlash();
    if (Game::phase != Game::Phase::Paused) {
        planet = false;
        congratulations = false;
        if (gShown) {
            drawPrompt();
            // Ranks below 21 get their text from drawBand(); from 21 on the branches only raise
            // congratulations, and drawCongratulations() writes the text later.
            int r = rankOf();
            if (r < 21)
                drawBand(r);
            else if (r <= 22)
                drawEmblem(r);
            else if (r <= kTopRank)
                drawPlanetGlow(r);
        }
    } else {
        Gameplay::drawScreenPause();
    }
    Gameplay::drawScreenBorders();
    Hud::draw();
}

// Moves the running deadlines along with a pause; zero means never started. If fire was due in
// 3000 ms and delta is 2000, the wait would be 5000, above kFireAfterMs, so both clocks restart
// from now. The signed test keeps a deadline already past from restarting them: 1000 ms ago is a
// huge unsigned difference, but -1000 when signed.
void shiftTimers(uint32_t delta) {
    if (gUntil != 0) gUntil += delta;
    if (gFireFrom == 0) return;
    gFireFrom += delta;
    // A pause never leaves more than the prompt's wait ahead: the clocks start over.
    if (gFireFrom - now() > kFireAfterMs && int32_t(gFireFrom - now()) > 0) {
        gUntil = now() + kLimitMs;
        gFireFrom = now() + kFireAfterMs;
    }
}

// Acts only when the time limit has already passed; a song that ends earlier leaves the ceremony
// running.
void songEnded() {
    if (gShown && now() > gUntil) {
        gFireFrom = gUntil = now();
        gShown = false;
    }
}

void endAtTitle() {
    gFireFrom = gUntil = now();
    gShown = false;
    Game::fireShown = 0;
    planet = false;
    congratulations = false;
}

void endAtGameOver() {
    planet = false;
    gShown = false;
}

// The row picks a 128-pixel tile, so row 3 reads from 384 to 512. It is stretched to 256 by 256
// around (400, 240), the centre of the glow.
void drawPlanet() {
    if (!Gfx::planeter || !planet) return;
    float top = float(gPlanetRow * 128);
    Gfx::planeter->stretchAlphaRect(0, top, 128, top + 128, 272, 112, 528, 368, 1, 0);
}

// With a dialog open it returns before any random draw. The colours are drawn again on every call,
// so the lines keep changing colour.
void drawCongratulations() {
    if (!congratulations || DialogIsOpen()) return;
    int r = rankOf();
    char name[64];
    std::snprintf(name, sizeof name, "%s", rankName(r));
    // One colour draw per line, in the order the lines are drawn.
    int c = RandomInt(0, 4);
    DrawTextMedium("C O N G R A T U L A T I O N S", Text::kCentre, 420, c);
    c = RandomInt(0, 4);
    DrawTextMedium("YOU ARE HEREBY PROMOTED TO", Text::kCentre, 435, c);
    c = RandomInt(0, 4);
    DrawTextMedium(name, Text::kCentre, 460, c);
    BlitClipped(368, 480, Gfx::ranks2, 0, rankSpriteY(r), 64, 13);
}

// The planet picture is drawn after the layers were flushed, so the pause is drawn once more and
// the low rotated layer flushed here.
void drawPausedPlanet() {
    if (Game::phase != Game::Phase::Paused || !planet) return;
    Gameplay::drawScreenPause();
    FlushRotatedLowLayer();
}

}  // namespace Promotion
