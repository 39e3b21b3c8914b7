// The shop: its table, the sliding panel with its glints and statistics, the
// secret screen, saving from the shop and the exit sequence with rank
// unlocks, promotion and the second player's visit. What each row sells and
// on what terms is flow/shop_rules.cpp's.
#include "flow/shop.h"

#include <SDL3/SDL_log.h>
#include <SDL3/SDL_time.h>
#include <SDL3/SDL_timer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/game.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/debug_keys.h"
#include "flow/demo_ai.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "flow/promotion.h"
#include "flow/saved_game.h"
#include "flow/shop_rules.h"
#include "flow/update_phase.h"
#include "dialog/dialogs.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/screenshot.h"
#include "play/flares.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/ship_input.h"
#include "records/hiscore.h"
#include "records/profile_screens.h"
#include "records/profile_stats.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/port_settings.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/text.h"

namespace Shop {

// Index of the player being served. Readers go through served() or servedSlot(), which clamp it to
// 0..3, and exitSequence() moves it to 1 for the second player's visit.
int player = 0;
// leave() sets this and nothing in this file clears it. setUp() needs it true before it grants the
// extra save.
bool left = true;

namespace {

using ShopRules::kDemoShop;
using ShopRules::kPrices;
using ShopRules::profileGame;
using ShopRules::ProfileView;
using ShopRules::readProfile;
using ShopRules::Sale;

// ---- the table ----

// Each row's item; its text adds the row's price (kPrices), right-aligned
// to the panel's column.
constexpr int kRowWidth = 21;
// The index is the row number, shared with kPrices, kImages and kDescriptions, so a row added or
// moved here must move in all of them. The exit row is already padded to the full 21 characters,
// as it carries no price.
const char* const kItems[kRows] = {
    "      EXIT SHOP      ",
    "EXTRA SPEED",
    "EXTRA BULLET",
    "DOUBLE SHOT",
    "LESS SPEED",
    "TRIPLE SHOT",
    "QUAD SHOT",
    "AUTO FIRE UNIT",
    "SUPER TRIPLE",
    "SHIP ARMOUR",
    "PLASMA",
    "EXTRA LIFE",
    "FIRE BALLS",
    "GAME SECRET",
    "RANK MARKER",
    "EXTRA TIME",
    "LASER BEAM",
    "KOR.I.PLASMA",
    "ROCKET PACK",
    "ALIEN LOCK",
    "SUPER AUTOFIRE",
    "CLEAR SHIELDS",
};
// 21 characters and the terminator. An empty first character means that rowText() has not yet made
// the row.
char gRowTexts[kRows][kRowWidth + 1];  // made on first use

// The exit row has no picture; loadPicture() answers null for a null name.
const char* const kImages[kRows] = {
    nullptr,
    "shop_speed.jpg",
    "shop_bullet.jpg",
    "shop_doubleshot.jpg",
    "shop_lessspeed.jpg",
    "shop_tripleshot.jpg",
    "shop_quad.jpg",
    "shop_autofire.jpg",
    "shop_supertriple.jpg",
    "shop_armour.jpg",
    "shop_plasma.jpg",
    "shop_extralife.jpg",
    "shop_fireballs.jpg",
    "shop_secret.jpg",
    "shop_rank.jpg",
    "shop_extratime.jpg",
    "shop_laser.jpg",
    "shop_koriplasma.jpg",
    "shop_rocketpack.jpg",
    "shop_alienlock.jpg",
    "shop_autofire_super.jpg",
    "shop_rank.jpg",
};

// Adjacent literals join into one string and only the comma ends a row. A missing comma would
// merge two rows, shift all that follow and leave a null at the end.
const char* const kDescriptions[kRows] = {
    "E X I T   T H E   S H O P",
    "E X T R A   S P E E D :||"
    "A TUNED THRUSTER PAIR FOR YOUR FIGHTER.|"
    "EVERY UNIT LETS THE SHIP SLIDE FASTER FROM|"
    "SIDE TO SIDE. THE FRAME TAKES SIXTEEN UNITS|"
    "AT MOST.",
    "E X T R A   B U L L E T :||"
    "ONE MORE SHOT IN THE AIR AT ONCE.|"
    "THE LOADER FEEDS UP TO FIFTY BULLETS|"
    "BEFORE THE BARREL RUNS HOT.",
    "D O U B L E   S H O T :||"
    "TWIN BARRELS FIRING SIDE BY SIDE.|"
    "THE FIRST STEP UP FROM THE STANDARD|"
    "ISSUE SINGLE SHOT.",
    "L E S S   S P E E D :||"
    "TOO QUICK ON THE STICK. THIS DAMPER TAKES|"
    "ONE SPEED UNIT BACK OFF THE THRUSTERS,|"
    "NEVER BELOW THE SPEED OF THE FACTORY.",
    "T R I P L E   S H O T :||"
    "THREE SHOTS FANNING OUT IN A SPREAD.|"
    "CLEARS A FORMATION FROM EDGE TO EDGE.",
    "Q U A D   S H O T :||"
    "FOUR BARRELS IN A WIDE ARC.|"
    "THE SWARM WILL FIND NOWHERE TO HIDE.",
    "A U T O   F I R E   U N I T :||"
    "HOLD THE TRIGGER AND THE UNIT KEEPS ON|"
    "FIRING FOR YOU. ONE UNIT FITS A SHIP.",
    "S U P E R   T R I P L E :||"
    "THREE HEAVY SHOTS STRAIGHT AHEAD.|"
    "TWICE THE PUNCH OF THE TRIPLE SHOT.",
    "S H I P   A R M O U R :||"
    "A HULL PLATE THAT TAKES ONE HIT FOR YOU|"
    "AND GIVES A SHORT SHIELD. EACH PLATE IS|"
    "USED ONCE, AND THE FIGHTER CARRIES AT|"
    "MOST 2 OF THEM.",
    "P L A S M A :||"
    "HOT PLASMA BOLTS THAT BURN THROUGH THE|"
    "TOUGHEST ALIEN SHELL.",
    "E X T R A   L I F E :||"
    "ONE MORE FIGHTER FOR YOUR HANGAR.|"
    "THE HANGAR HOLDS 4 EXTRA SHIPS.",
    "F I R E   B A L L S :||"
    "ROLLING BALLS OF FIRE THAT TEAR THROUGH|"
    "WHOLE ROWS OF ALIENS.",
    "G A M E   S E C R E T:||"
    "A WHISPER FROM THE OLD PILOTS OF THE|"
    "FLEET. ONE OF THE SECRETS OF THE GAME,|"
    "SHOWN ON THE SECRET SCREEN.",
    "R A N K   M A R K E R :||"
    "ADDS ONE OF THE SIX COLOURED MARKS.|"
    "COMPLETE ALL SIX MARKS AND YOU ARE|"
    "PROMOTED TO A NEW RANK AS YOU LEAVE.",
    "E X T R A   T I M E :||"
    "EVERY POWER UP YOU CATCH LASTS FIVE|"
    "SECONDS LONGER. IT CAN BE BOUGHT MORE|"
    "THAN ONCE.",
    "L A S E R   B E A M :||"
    "A CUTTING BEAM OF LIGHT. NOTHING STANDS|"
    "IN ITS WAY FOR LONG.",
    "K O R . I . P L A S M A :||"
    "THE FINEST WEAPON OF THE KOR.I YARDS.|"
    "PLASMA AT ITS PUREST AND HOTTEST.",
    "R O C K E T   P A C K :||"
    "10 HOMING MISSILES THAT FIND THEIR OWN|"
    "TARGETS. THE SHIP CARRIES 50 AT MOST.",
    "A L I E N   L O C K :||"
    "A TARGETING COMPUTER THAT LOCKS ONTO|"
    "THE ALIENS FOR THE REST OF THE GAME.",
    "S U P E R   A U T O F I R E :||"
    "THE FASTEST FIRE CONTROL MONEY CAN BUY.|"
    "RAPID AUTOFIRE, ALWAYS ON.",
    "C L E A R   S H I E L D S :||"
    "WIPES THE SHIELDS AND MEDALS OF YOUR|"
    "PROFILE FOR A BIG SCORE, SO THAT YOU|"
    "CAN WIN THEM ALL AGAIN.",
};

// Indexed by Player::weapon, 0..8; drawStats() checks that range before it reads here.
const char* const kWeapons[9] = {
    "CURRENT WEAPON : SINGLE SHOT",       "CURRENT WEAPON : DOUBLE SHOT",
    "CURRENT WEAPON : TRIPLE SHOT",       "CURRENT WEAPON : QUAD SHOT",
    "CURRENT WEAPON : SUPER TRIPLE SHOT", "CURRENT WEAPON : PLASMA",
    "CURRENT WEAPON : FIREBALLS",         "CURRENT WEAPON : LASER",
    "CURRENT WEAPON : KOR.I.PLASMA",
};

const char* const kShopVoices[5] = {"shop1", "shop2", "shop3", "shop4", "shop5"};

// Where the panel's indicator lights sit: a red and a green one per pair.
struct GlintPair {
    int redX, redY, greenX, greenY;
};
// Positions are relative to the panel's top left corner; flushLayers() adds gX and gY, so the
// lights travel with the sliding panel.
const GlintPair kGlintPairs[4] = {
    {378, 262, 399, 262}, {349, 118, 349, 137}, {481, 108, 504, 108}, {674, 86, 697, 86}};

// One slot of a fixed pool, free while `active` is 0. The picture is borrowed, not owned. Alpha
// may start above 255, which holds a glint at full strength for its first frames.
struct Glint {
    uint8_t active;
    int32_t x, y, size;
    Graphic* picture;
    uint8_t r, g, b;
    float alpha, fade;
};

// ---- state ----

int gItem = 0;
// The last affordable row under the mouse, so that resting on a row neither repeats the sound nor
// reloads the picture.
int gHovered = 0;
// The panel's top left corner and its speed per frame. 800 is beyond the right edge and -600 above
// the top; 0, 0 is the resting place.
float gX = 800, gXSpeed = 40, gY = -600, gYSpeed = 40;
// The hint strip's offset, from -30 tucked away to 0 fully out.
float gHintY = -30;
bool gLeaving = false;
bool gSecretOpen = false;
// How far the secret screen stands to the left of its place: 500 is out of view, 0 is in place.
float gSecretX = 500;
// Factor applied to gSecretX each frame: below 1 slides the screen in, above 1 slides it out, 1
// holds it still.
float gSecretStep = 1;
int gSecret = 0, gSecretLast = -1, gSecretBefore = -1;
bool gHintOn = false, gHintShown = false, gHintF1 = false;
int gHintWait = 0, gHintAt = 0;
int gSavesLeft = 0;
bool gBonusGiven = false, gAllItems = false;
int64_t gHitPercent = 0;
// One bit per row the demo tried this visit without any money being spent; demoTarget() passes
// over those rows.
uint32_t gDemoSkip = 0;
float gSparkle = 0;
// The latches do not share one sense. For F1, F2, up and down, true means the key was seen
// released and may act; for gBuyLatch, true means the press is already used up.
bool gF1Latch = false, gF2Latch = false, gUpLatch = false, gDownLatch = false, gBuyLatch = false;
std::unique_ptr<Graphic> gItemImage, gSecretScreen, gSecretImage, gDimFont;
// Keeps a failed load from being tried again for every dimmed row of every frame.
bool gDimFontTried = false;
Glint gGlints[10] = {};
bool gSaveFailed = false;
uint32_t gSaveFailedUntil = 0;

// ---- helpers ----

Player& served() { return Game::players[std::clamp(player, 0, 3)]; }
int servedSlot() { return std::clamp(player, 0, 3); }
bool together() { return Game::mode == Game::Mode::Together; }
bool affordable(int row) { return served().money >= kPrices[row]; }
int rows() { return rowsOffered(Game::shopItemCode); }
bool passed(uint32_t at) { return (uint32_t)Game::now >= at; }

// Raises the profile's planet stage by one and stops at 3, so 2 becomes 3 and 3 stays 3. Without a
// profile (-1) it does nothing. The value is changed between open and commit.
void nextPlanetStage(int profile) {
    if (profile == -1) return;
    Profiles::open(profile);
    auto stage = Profiles::intAt(Profiles::Block::planetStage);
    stage = std::min(stage.get() + 1, 3);
    ProfileStats::commit(profile);
}

void setRankLimit(int profile, int value) {
    if (profile == -1) return;
    Profiles::open(profile);
    Profiles::intAt(Profiles::Block::rankLimit) = value;
    ProfileStats::commit(profile);
}

// Answers null when there is no archive, no name or the load fails, so callers must test the
// result before drawing.
std::unique_ptr<Graphic> loadPicture(const char* name) {
    if (!Game::pac || !name) return nullptr;
    auto g = std::make_unique<Graphic>();
    if (!g->load(*Game::pac, name)) return nullptr;
    g->setTextureQuality(true);
    return g;
}

// The exit row leaves the old picture in place, which is harmless because screen() draws none
// while the cursor is on row 0. A failed load does clear it, so a row never shows another row's
// picture.
void loadRowPicture(int row) {
    if (row <= 0 || row >= kRows) return;
    gItemImage = loadPicture(kImages[row]);
}

// The font for rows the player cannot afford: a greyed copy that takes over the normal font's
// alpha mode. If it cannot be loaded, the normal font is used.
Graphic* dimFont() {
    if (!gDimFontTried) {
        gDimFontTried = true;
        gDimFont = loadPicture("abcd_3.tga");
        if (gDimFont && Gfx::abcd3) gDimFont->setAlphaMode(Gfx::abcd3->alphaMode);
        if (gDimFont) gDimFont->setBlitColor(0.5f, 0.5f, 0.55f, 1.0f);
    }
    return gDimFont ? gDimFont.get() : Gfx::abcd3;
}

void rollover() { PlaySampleEx(Sfx::rollover, -1, 155, 0); }
void slideSound() { PlaySampleEx(Sfx::slide, 20000, 200, 0); }

// A playlist of the player's own keeps running. Otherwise the position of the current song is
// saved before the shop's track takes over.
void playShopMusic() {
    if (Music::UserPlaylistPlaying()) return;
    SaveSongPosition();
    Music::musicKind = MusicKind::Shop;
    PlayMusicTrack("shop");
}

// Only starts the exit: slidePanel() moves the panel up with a speed growing by 5% a frame. From 4
// at rest it takes 44 frames to reach -600, and then screen() runs exitSequence(). Setting gXSpeed
// to 0 stops any sideways slide still running.
void leave() {
    left = true;
    gLeaving = true;
    gXSpeed = 0;
    gYSpeed = 4;
    slideSound();
}

// A visit starts with the list in view: a game that ended while its last
// visit was leaving or showing a secret must not carry that over.
void openPanel() {
    gSecretX = 500;
    gSecretOpen = false;
    gLeaving = false;
    gSaveFailed = false;
}

// Every entry, the second player's visit too: a control held into the shop
// (fire through the wave's end) buys and leaves nothing until let go.
void setUp() {
    Platform::markHeldKeysUsed();
    gDemoSkip = 0;
    gAllItems = false;
    const int profile = ProfileSlot::current;
    ProfileView v = readProfile();
    // The whole table is opened only in a profile game with visible statistics, planet stage 1 or
    // 2 and all of the six lowest medal bits set.
    if (profileGame())
        gAllItems = v.statsHidden == 0 && (v.planetStage == 1 || v.planetStage == 2) &&
                    (v.medals & 0x3F) == 0x3F;
    // Nothing can be saved without a profile, so the hint and the count are cleared before
    // anything reads the profile's saves.
    if (profile == -1) {
        gHintOn = false;
        gSavesLeft = 0;
        return;
    }
    if (profileGame()) {
        // An extra save every 250th level, once per visit, for a player who
        // has left a shop before in this game.
        if ((served().level + 1) % 250 == 0) {
            // gBonusGiven stops a second grant when the shop is entered again at the same level; a
            // visit at another level arms it again.
            if (left && !gBonusGiven) {
                Profiles::open(profile);
                auto saves = Profiles::intAt(Profiles::Block::savesLeft);
                // Holds the count to 5: 2 becomes 3, while 5 is first cut to 4 and ends at 5
                // again.
                saves = std::min(saves.get(), 4) + 1;
                ProfileStats::commit(profile);
                gBonusGiven = true;
                PlaySampleEx(Sfx::fanfare, -1, 255, 0);
                // The view is a snapshot taken before the grant. Without reading it again,
                // gSavesLeft below would show the old count.
                v = readProfile();
            }
        } else {
            gBonusGiven = false;
        }
    }
    gHintOn = false;
    gSavesLeft = v.savesLeft;
    // The hint follows the same terms as maySave(), so it is not offered when the keys would do
    // nothing.
    gHintOn = gSavesLeft > 0 && !DebugSwitches::cheated();
}

// Takes the first free slot. When all ten are in use the glint is dropped, which costs nothing but
// a flash.
void addGlint(int x, int y, uint8_t r, uint8_t g, uint8_t b, float alpha, float fade) {
    for (Glint& glint : gGlints) {
        if (glint.active) continue;
        glint = {1, x, y, 20, Gfx::flare[10], r, g, b, alpha, fade};
        return;
    }
}

// Draws the glints over what was queued and flushes the layers.
void flushLayers() {
    // Each call fades the glints by one step. A frame that also draws the secret screen calls this
    // twice, so they fade faster then.
    for (Glint& g : gGlints) {
        if (!g.active) continue;
        const float cx = g.x + gX, cy = g.y + gY, half = g.size / 2.0f;
        // The clamp comes before the cast, since a glint starts at 300 and that would wrap in
        // eight bits.
        const uint8_t a = (uint8_t)std::clamp(g.alpha, 0.0f, 255.0f);
        if (g.picture)
            QueueSprite(g.picture, cx - half, cy - half, cx + half, cy + half, g.r, g.g, g.b, a, 0);
        g.alpha -= g.fade;
        if (g.alpha < 0) g.active = 0;
    }
    FlushAllLayers();
}

// True when the secret screen is neither open nor still sliding. Buying and the function keys wait
// for this, so a press during the slide reaches no row.
bool secretOut() { return !gSecretOpen && (int)gSecretX == 500; }

// ---- drawing ----

void drawHintText(int x0) {
    char text[96];
    if (gHintF1)
        std::snprintf(text, sizeof text,
                      "PRESS F1 TO SAVE GAME AND EXIT TO WINDOWS      %d SAVES LEFT", gSavesLeft);
    else
        std::snprintf(text, sizeof text,
                      "PRESS F2 TO SAVE GAME AND EXIT TO MENUSCREEN   %d SAVES LEFT", gSavesLeft);
    DrawTextSmallAlt(text, x0 + 130, (int)(gHintY + gY + 534), 1);
}

// Runs the hint's blinking and the lights on the strip. The text is on for 1800 and off for 450,
// and the F1 and F2 lines take turns, as gHintF1 flips each time the text comes on.
void drawHintStrip(int x0) {
    if ((uint32_t)(Game::now - gHintAt) > (uint32_t)gHintWait) {
        gHintAt = Game::now;
        gHintShown = !gHintShown;
        if (!gHintShown) {
            gHintWait = 450;
        } else {
            gHintF1 = !gHintF1;
            gHintWait = 1800;
        }
    }
    if (gHintShown) drawHintText(x0);
    const int stripY = (int)(gHintY + gY + 523);
    // The strip hangs below the panel and moves with it; gHintY shifts it from behind the panel's
    // lower edge to its own place.
    BlitClipped(x0, stripY, Gfx::butikk3, 0, 523, 800 - x0, 22);
    // A rare draw, made once the strip is fully out, starts a run of light at a random strength;
    // it then falls by 0.7 a frame. A new draw may restart it before it has died down.
    if (RandomInt(0, 100) <= 3 && gHintY >= 0) gSparkle = (float)RandomInt(0, 15);
    const int v = (int)gSparkle;
    if (v > 0) {
        const int cellY = (int)(gHintY + gY + 526);
        for (int k = 0; k < 10; ++k) {
            // Picks the picture cell for light k, with 117 as the lowest. At v = 5 the first light
            // uses 117 + 80 = 197, the third 165, and from the sixth on all use 117. The second
            // blit mirrors the run from the right, and the two halves meet in the middle.
            const int sx = 117 + 16 * std::max(v - k, 0);
            BlitClipped(x0 + 117 + 16 * k, cellY, Gfx::butikk3, sx, 546, 16, 18);
            BlitClipped(x0 + 421 - 16 * k, cellY, Gfx::butikk3, sx, 546, 16, 18);
        }
    }
    if (gSparkle > 0) gSparkle -= 0.7f;
}

void drawList(int x0, int y0, int n) {
    const Player& p = served();
    for (int j = 0; j < n; ++j) {
        const char* const text = rowText(j);
        // Rows run from the bottom up and share 380 pixels. With 22 rows they stand about 17.3
        // apart: row 0 at 490, row 21 at 127. hover() reverses this sum, so the two must change
        // together.
        const int y = y0 + (int)(490.0f - j * 380.0f / n);
        if (j == gItem) {
            // Drawn twice, one pixel apart, to make the chosen row look bold.
            DrawTextMedium(text, x0 + 464, y, 9);
            DrawTextMedium(text, x0 + 465, y, 9);
        } else if (p.money >= kPrices[j]) {
            DrawTextMedium(text, x0 + 464, y, 6);
        } else {
            Graphic* normal = Gfx::abcd3;
            // The text call takes its font from this global, so the dim font is swapped in for one
            // row and the normal one put back before anything else draws with it.
            Gfx::abcd3 = dimFont();
            DrawTextMedium(text, x0 + 464, y, 2);
            Gfx::abcd3 = normal;
        }
    }
}

void addGlints() {
    for (const GlintPair& pair : kGlintPairs) {
        // Red fades by 40 from 300 and is drawn for 8 frames; green fades by 10 and lasts 31.
        if (RandomInt(0, 50) == 2) addGlint(pair.redX, pair.redY, 255, 0, 0, 300, 40);
        if (RandomInt(0, 100) == 2) addGlint(pair.greenX, pair.greenY, 0, 255, 0, 300, 10);
    }
}

// Draws the text on the panel from the served player's figures. It also writes one of them:
// highestRank is lifted to the present rank if it lags behind.
void drawStats(int x0, int y0) {
    Player& p = served();
    char text[96];
    if (gItem >= 0 && gItem < kRows && affordable(gItem))
        DrawTextSmallAlt(kDescriptions[gItem], x0 + 108, y0 + 285, 0);
    if (p.weapon >= 0 && p.weapon <= 8) DrawTextSmallAlt(kWeapons[p.weapon], x0 + 116, y0 + 475, 1);
    if (p.superAutofire)
        DrawTextSmallAlt("SUPER AUTOFIRE ON", x0 + 296, y0 + 475, 1);
    else if (p.autofire)
        DrawTextSmallAlt("AUTOFIRE ON", x0 + 296, y0 + 475, 1);
    char number[32];
    // At level 0 the plain score is shown, which avoids a division by zero; the shots below are
    // guarded the same way.
    Hiscore::formatThousands(p.level > 0 ? p.score / p.level : p.score, number, sizeof number);
    std::snprintf(text, sizeof text, "SCORE PER LEVEL : %s", number);
    DrawTextSmallAlt(text, x0 + 116, y0 + 483, 1);
    if (p.shotsFired == 0)
        std::snprintf(text, sizeof text, "HIT PERCENTAGE : 0");
    else
        std::snprintf(text, sizeof text, "HIT PERCENTAGE : %d %%",
                      (int)((double)p.shotsHit / p.shotsFired * 100.0));
    DrawTextSmallAlt(text, x0 + 296, y0 + 483, 1);
    const Hiscore::CivilTime played = Hiscore::fromFileTime(Gameplay::shopClock());
    std::snprintf(text, sizeof text, "GAME TIME : %1d H  %1d M  %1d Sec", played.hour,
                  played.minute, played.second);
    DrawTextSmallAlt(text, x0 + 116, y0 + 491, 1);
    SDL_Time nowTime = 0;
    SDL_DateTime clock = {};
    if (SDL_GetCurrentTime(&nowTime) && SDL_TimeToDateTime(nowTime, &clock, true)) {
        std::snprintf(text, sizeof text, "CLOCK IS NOW : %02d:%02d:%02d", clock.hour, clock.minute,
                      clock.second);
        DrawTextSmallAlt(text, x0 + 296, y0 + 491, 1);
    }
    int rankY = y0 + 499;
    // The alien lock's line takes the rank's place and pushes it down by 8 pixels.
    if (p.alienLock) {
        DrawTextSmallAlt("ALIEN LOCK ON", x0 + 116, y0 + 499, 1);
        rankY = y0 + 507;
    }
    if (p.highestRank < p.rank) p.highestRank = p.rank;
    std::snprintf(text, sizeof text, "THIS GAME HIGHEST RANK : %s",
                  Hiscore::kRankNames[std::clamp(p.highestRank, 0, 32)]);
    DrawTextSmallAlt(text, x0 + 116, rankY, 1);
    if (together()) {
        std::snprintf(text, sizeof text, "PL%1d:%8d%s", servedSlot() + 1, p.money,
                      PortSettings::money());
        DrawTextMedium(text, x0 + 535, y0 + 50, 9);
    } else {
        std::snprintf(text, sizeof text, "%8d%s", p.money, PortSettings::money());
        DrawTextMedium(text, x0 + 545, y0 + 50, 9);
    }
}

// Moves the cursor to the row under the mouse, but not in a demo or under an open secret screen.
// screen() calls it after the list is drawn, so the highlight follows one frame later.
void hover(int x0, int n) {
    if (!Game::mouseActive || Game::demo || gSecretOpen) return;
    if (!(Game::mouseX > x0 + 464 && Game::mouseX < x0 + 704)) return;
    // The reverse of drawList()'s spacing. With 22 rows, mouse y 450 gives 52 / 17.27 = 3.01, so
    // row 3. The clamp catches positions above and below the list.
    const int row = std::clamp((int)((502 - Game::mouseY) / (380.0f / n)), 0, n - 1);
    gItem = row;
    if (!affordable(row)) {
        gItem = 0;
        // The cursor has just been put on the exit row. Without dropping the click, clicking a row
        // that is too dear would leave the shop.
        Game::mouseDown = false;
    } else if (row != gHovered) {
        gHovered = row;
        rollover();
        if (row != 0) loadRowPicture(row);
    }
}

// Puts one randomly sized, turned and tinted flare on each of four points of the secret screen.
// The tint's channels stay between half and full, so no flare comes out dark.
void sparkle(float sx, float lo, float hi) {
    Graphic* g = Gfx::flare[5];
    if (!g) return;
    const float corners[4][2] = {
        {127 - sx, 209}, {673 - sx, 210}, {127 - sx, 492}, {673 - sx, 492}};
    for (const auto& c : corners) {
        const float scale = RandomFloat(lo, hi);
        const uint8_t r = (uint8_t)(RandomFloat(0.5f, 1.0f) * 255);
        const uint8_t gr = (uint8_t)(RandomFloat(0.5f, 1.0f) * 255);
        const uint8_t b = (uint8_t)(RandomFloat(0.5f, 1.0f) * 255);
        const float angle = RandomFloat(0, 360);
        const float hw = g->width * scale / 2, hh = g->height * scale / 2;
        QueueSpriteRotated(g, c[0] - hw, c[1] - hh, c[0] + hw, c[1] + hh, r, gr, b, 255, 0, angle);
    }
}

void drawSecretScreen() {
    // Skipped when the screen is out of view, and at once when the visit is ending, even if it was
    // still sliding.
    if (!gSecretScreen || gLeaving || !(gSecretOpen || (int)gSecretX != 500)) return;
    const float sx = gSecretX;
    Graphic* panel = gSecretScreen.get();
    const bool effects = Settings::getInt(Settings::flareEffects) != 0;
    if (effects) {
        // Two passes of black over the whole screen. The darkening picture in
        // its additive mode (src alpha, one) would add black, which darkens
        // nothing, so the screen is dimmed by plain black rectangles instead.
        Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 0.45f);
        Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 0.45f);
        // Four black copies, offset by 20, 15, 10 and 5 pixels at alpha 51 of 255, add up to a
        // shadow that is darkest near the panel.
        for (int k = 4; k >= 1; --k)
            QueueSprite(panel, 111 - sx + 5 * k, 83.0f + 5 * k, 111 - sx + 5 * k + 578,
                        83.0f + 5 * k + 433, 0, 0, 0, 51, 0);
        FlushAllLayers();
    }
    QueueSprite(panel, 111 - sx, 83, 111 - sx + 578, 83 + 433, 255, 255, 255, 255, 0);
    FlushAllLayers();
    if (effects) {
        // The band's shadows are black at 0.2, as the panel's are; a stretch
        // takes the tint the picture holds when it is drawn.
        panel->setBlitColor(0, 0, 0, 0.2f);
        for (int k = 4; k >= 1; --k)
            QueueStretchRect(111 - sx - 300 + 5 * k, 96.0f + 5 * k, 469, 28, panel, 0, 13, 169, 28);
        FlushAllLayers();
        // The same picture is drawn again just below and in later frames, so the black tint must
        // not stay on it.
        panel->setBlitColor(1, 1, 1, 1);
    }
    QueueStretchRect(111 - sx - 300, 96, 469, 28, panel, 0, 13, 169, 28);
    if (gSecretImage) {
        // A slightly different alpha each frame makes the picture flicker.
        const uint8_t a = (uint8_t)(RandomFloat(0.93f, 1.0f) * 255);
        QueueSprite(gSecretImage.get(), 156 - sx, 230, 156 - sx + 488, 230 + 236, 255, 255, 255, a,
                    0);
    }
    FlushAllLayers();
    if (profileGame() && gSecret >= 0 && gSecret < 50) {
        // Only reads a flag, so the profile is closed again without a commit. The test above keeps
        // gSecret within 0..49 before it is used as an offset.
        Profiles::open(ProfileSlot::current);
        const bool found = (&Profiles::byteAt(Profiles::Block::secretFound))[gSecret] != 0;
        Profiles::close();
        if (found) QueueStretchRect(613 - sx, 439, 16, 18, Gfx::div, 21, 81, 9, 7);
    }
    if (effects) {
        sparkle(sx, 1.2f, 1.9f);
        sparkle(sx, 0.6f, 1.0f);
    }
    flushLayers();
    // The slide shrinks or grows by a factor each frame. Coming in from 450 at 0.871 takes 50
    // frames, going out from 0.84 at 1.17 takes 41. The exact end values matter: input() and
    // pilot() compare gSecretX with 0.
    gSecretX *= gSecretStep;
    if (gSecretStep < 1 && gSecretX < 0.5f) {
        gSecretX = 0;
        gSecretStep = 1;
    } else if (gSecretStep > 1 && gSecretX > 500) {
        gSecretX = 500;
        gSecretStep = 1;
    }
}

// ---- the rows ----

// The planet-stage secret is given, not drawn, and marks no medal; a drawn
// secret in a profile game marks its medal s + 50 (sold in this game).
int chooseSecret(Player& p) {
    ProfileView v = readProfile();
    if (ProfileSlot::current != -1 && v.statsHidden == 0 && v.planetStage == 2) return 30;
    int s = 0;
    // Tries up to 250 draws and then keeps the last one, so the loop ends even when every secret
    // has been used.
    for (int k = 0; k < 250; ++k) {
        s = RandomInt(0, 30);
        if (profileGame()) {
            // In a profile game a secret is passed over only when both its own medal and the one
            // at s + 50 are set.
            if (!(p.medals[s] && p.medals[s + 50])) break;
        } else if (s != gSecretLast && s != gSecretBefore) {
            // Outside a profile game the last two secrets shown are avoided and no medal is
            // marked.
            return s;
        }
    }
    if (profileGame()) p.medals[s + 50] = 1;
    return s;
}

// Handles the sale that purchase() hands back as Sale::Secret: chooses the secret, loads its
// picture, starts the slide and takes the money. Without the panel picture it returns before
// anything is charged.
Sale gameSecret(Player& p) {
    if (!gSecretScreen) gSecretScreen = loadPicture("secretscreen_new.tga");
    const int s = chooseSecret(p);
    gSecret = s;
    gSecretBefore = gSecretLast;
    gSecretLast = s;
    char name[32];
    // The file numbers start at 1, so secret 0 loads secret_01.jpg and secret 30 loads
    // secret_31.jpg.
    std::snprintf(name, sizeof name, "secret_%02d.jpg", s + 1);
    gSecretImage = loadPicture(name);
    if (!gSecretScreen) return Sale::Done;
    gSecretOpen = true;
    p.levelPurchases += 1;
    gSecretX = 450;
    gSecretStep = 0.871f;
    PlaySampleEx(Sfx::cash, -1, 100, 0);
    p.money -= kPrices[13];
    return Sale::Done;
}

// Row 0 leaves; the other rows go through ShopRules::purchase(), and this function gives the
// sounds and follows up the result. The caller has already checked the latch and that the secret
// screen is out.
void buyRow(int row, bool byMouse) {
    if (row == 0) {
        leave();
        return;
    }
    Player& p = served();
    if (byMouse) Game::lastMouseX = (int)(RandomNext() & 0xFF);
    const int before = p.money;
    Sale sale = ShopRules::purchase(row, p, servedSlot());
    if (sale == Sale::TooDear) {
        if (gSecretOpen)
            Game::blockInput(500);
        else
            PlaySampleEx(Sfx::buzzer, -1, 200, 0);
    } else {
        if (sale == Sale::Secret) sale = gameSecret(p);
        if (sale == Sale::Refused) PlaySampleEx(Sfx::buzzer2, -1, 200, 0);
    }
    // With 49 or less the visit ends by itself. An open secret is left to be read first, and
    // closeSecret() makes the same check afterwards.
    if (p.money <= 49 && !gSecretOpen) leave();
    // Unchanged money means the demo got nothing here. Marking the row sends the pilot elsewhere
    // instead of trying it for ever. The limit of 32 keeps the shift within the mask's bits.
    if (Game::demo && p.money == before && !gSecretOpen && row < 32) gDemoSkip |= 1u << row;
}

// ---- input ----

void closeSecret() {
    Game::lastMouseX = (int)(RandomNext() & 0xFF);
    Game::mouseActive = false;
    gSecretOpen = false;
    // Must not be 0: the slide multiplies this value, and 0 would never move.
    gSecretX = 0.84f;
    gSecretStep = 1.17f;
    // The press that closed it buys nothing once the screen is out.
    gBuyLatch = true;
    Game::blockInput(500);
    if (served().money <= 49) leave();
}

// The visit goes on after a failed save; screen() shows the notice until the time set here.
void showSaveFailure() {
    gSaveFailed = true;
    gSaveFailedUntil = (uint32_t)Game::now + 4000;
    PlaySampleEx(Sfx::buzzer2, -1, 200, 0);
}

bool maySave() { return ProfileSlot::current != -1 && gSavesLeft > 0 && !DebugSwitches::cheated(); }

void waitForGoodbye() {
    const int bye = Voices::sample("goodbye");
    // Without the voice there is no pause either, and the sounds are left running.
    if (bye < 0) return;
    Audio::stopAll();
    Voices::playNow(bye);
    // The window stays responsive while the voice says goodbye.
    Platform::waitMilliseconds(2500);
}

// Saves first and tears down only when that worked, so a failed save leaves the visit and the
// profile as they were. The profile's settings, the general settings and the hiscores are then
// written before the quit is requested.
void saveAndQuit() {
    const int profile = ProfileSlot::current;
    if (!SaveGame::save(profile)) {
        showSaveFailure();
        return;
    }
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    waitForGoodbye();
    if (Game::phase == Game::Phase::Paused) Gameplay::Resume();
    PlayDialogClose();
    DialogCloseAll();
    Dialogs::clickedDialog = -1;
    Dialogs::clickedButton = -1;
    Profiles::storeSettings(profile);
    Settings::save();
    Hiscore::save();
    DiscardLayers(true);
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    Game::quitRequested = true;
}

void saveAndLeaveToTitle() {
    // Taken before logOut(), as the save needs the profile that is still logged in.
    const int profile = ProfileSlot::current;
    if (!SaveGame::save(profile)) {
        showSaveFailure();
        return;
    }
    Profiles::logOut();
    PlayDialogClose();
    Gameplay::ReturnToTitle();
    DialogCloseAll();
    Dialogs::clickedDialog = -1;
    Dialogs::clickedButton = -1;
    quickViewOpen = false;
    Music::LoadPlayerList();
    PlayMusicTrack(Music::currentSong.c_str());
}

// A function key acts once per press, and only with the secret screen out.
void functionKey(int key, bool& latch, void (*action)()) {
    if (!Platform::isKeyDown(key)) {
        latch = true;
        return;
    }
    if (!latch || !secretOut()) return;
    latch = false;
    if (maySave()) action();
}

// Chooses the row the demo goes for, 0 being the exit. Dear rows and those in gDemoSkip are passed
// over, so the choice falls to the exit once nothing is left to try.
int demoTarget(const Player& p) {
    // The pilot's dice are rolled every frame, whatever it then chooses.
    RandomInt(0, Game::shopItemCode - 64);
    RandomInt(4, 8);
    if (Game::shopItemCode < 67) return 0;
    auto skipped = [](int row) { return (gDemoSkip >> row) & 1u; };
    // Later lines override earlier ones: with 100 in hand and weapon 0 the choice moves from row 1
    // to 2 to 3, given a high enough item code.
    int fallback = (p.money >= 50 && !skipped(1)) ? 1 : 0;
    if (Game::shopItemCode >= 68 && p.money >= 75 && !skipped(2)) fallback = 2;
    if (Game::shopItemCode >= 69 && p.weapon == 0 && p.money >= 100 && !skipped(3)) fallback = 3;
    if (Game::shopItemCode < 71) return fallback;
    int target = fallback;
    // The highest row to consider: item code 86 gives 19 + 1 = 20, code 87 gives 21, the last row.
    const int last = std::min(std::min(Game::shopItemCode - 67, 20) + 1, kRows - 1);
    for (int r = 5; r <= last; ++r) {
        if (p.money < kPrices[r] || skipped(r)) continue;
        // A negative entry suits any weapon, another only a pilot whose weapon is lower. The loop
        // keeps overwriting the target, so the highest fitting row wins.
        if (kDemoShop[r] < 0 || kDemoShop[r] > p.weapon) target = r;
    }
    return target;
}

// Walks the cursor towards the target one row at a time, when DemoAI::shopStep() allows it, and
// asks for fire only on arrival. Over an open secret it asks for fire once the screen has fully
// slid in, which closes it.
void pilot(int n) {
    const int target = std::min(demoTarget(served()), n - 1);
    if (gSecretOpen) {
        DemoAI::shopWantsFire(gSecretX == 0);
        return;
    }
    if (gItem != target && DemoAI::shopStep()) {
        gItem += gItem < target ? 1 : -1;
        rollover();
        loadRowPicture(gItem);
    }
    DemoAI::shopWantsFire(gItem == target && secretOut());
}

// One row per press in each direction. Up is checked against the money and cannot jump over a row
// that is too dear; down needs no such check and stops at the exit row.
void cursorKeys(int n) {
    const int slot = servedSlot();
    if (!IsUpDown(slot)) {
        gUpLatch = true;
    } else if (gUpLatch && !Game::demo && !gSecretOpen) {
        Game::mouseActive = false;
        const int next = std::min(gItem + 1, n - 1);
        // An unaffordable row is never reached; the press waits for one.
        if (affordable(next)) {
            gItem = next;
            gUpLatch = false;
            rollover();
            loadRowPicture(gItem);
        }
    }
    if (!IsMagnetDown(slot)) {
        gDownLatch = true;
    } else if (gDownLatch && !Game::demo && !gSecretOpen) {
        Game::mouseActive = false;
        gItem = std::max(gItem - 1, 0);
        gDownLatch = false;
        rollover();
        if (gItem != 0) loadRowPicture(gItem);
    }
}

void input(int n) {
    functionKey(LegacyKey::F1, gF1Latch, saveAndQuit);
    // The action may have requested the quit or, for F2 below, left the shop phase. Carrying on
    // would act on a visit that is over.
    if (Game::quitRequested) return;
    functionKey(LegacyKey::F2, gF2Latch, saveAndLeaveToTitle);
    if (Game::phase != Game::Phase::Shop) return;
    if (Screenshot::checkKey()) PlayMenuClick();
    if (Game::demo) pilot(n);
    cursorKeys(n);

    const int slot = servedSlot();
    const bool enter = Platform::isKeyDown(LegacyKey::Return);
    const bool fire = IsFirePressed(slot);
    const bool mouse = Game::mouseDown && Game::mouseActive;
    const bool escape = Platform::isKeyDown(LegacyKey::Escape);
    // The secret closes only once it is fully in place and the press that bought it has been let
    // go; otherwise that same press would close it at once.
    if (!Game::inputBlocked && gSecretOpen && !gBuyLatch && gSecretX == 0 &&
        (enter || fire || mouse))
        closeSecret();
    if (!escape) {
        Game::escapeLatch = true;
    } else if (Game::escapeLatch && !Game::inputBlocked) {
        // Escape, unlike fire, may close the secret while it is still sliding in.
        if (gSecretOpen || gSecretX == 0) {
            Game::escapeLatch = false;
            closeSecret();
        } else if (!gSecretOpen) {
            Game::escapeLatch = false;
            // The first Escape goes to the exit row and a second one leaves, so a single press
            // does not end the visit from the list.
            if (gItem != 0) {
                gItem = 0;
                Game::mouseActive = false;
                gDownLatch = false;
                rollover();
            } else {
                leave();
                return;
            }
        }
    }

    const bool mouseBuy = mouse && Game::mouseX >= 469 && Game::mouseX <= 725;
    if (!(enter || fire || mouseBuy)) {
        // Letting go of all the buying controls is what arms the next purchase.
        gBuyLatch = false;
        return;
    }
    if (gBuyLatch || Game::inputBlocked || !secretOut()) return;
    gBuyLatch = true;
    // When a key and the mouse are pressed together the key wins, and the mouse is put to rest so
    // that hover() does not take the cursor back.
    const bool byMouse = !(enter || fire);
    if (!byMouse) Game::mouseActive = false;
    buyRow(gItem, byMouse);
}

// ---- leaving ----

void resetMarkRuns(Player& p) {
    // Starts the collecting of marks afresh, with -1 for both runs. Used after an unlock and after
    // six marks, whether or not these brought a new rank.
    p.rankMarks = 0;
    p.markRunUp = -1;
    p.markRunDown = -1;
}

void announceNewRank() {
    Hud::showMessage("******  NEW RANK IS NOW AVAILABLE  ******", 8, (uint32_t)Game::now + 5000);
    for (const char* word : {"new", "rank", "available"}) {
        const int id = Voices::sample(word);
        if (id >= 0) Voices::say(id, 40, 1);
    }
}

// Raises the profile's rank limit when the player has earned the next high rank: from rank 21 to
// 22, or from rank 20 to 21. It only lifts the limit and does not promote. Setting rankStepTaken
// makes promote(), called straight after, refuse.
void unlockRanks(Player& p, int slot) {
    const int profile = ProfileSlot::current;
    if (!profileGame()) return;
    const ProfileView v = readProfile();
    const int64_t m = Game::scoreMultiplier[slot];
    if (v.statsHidden == 0 && (v.medals & 0x3F) == 0x3F && p.level > 500 && p.rank == 21 &&
        p.secretsThisGame == 30 && v.rankLimit <= 21) {
        resetMarkRuns(p);
        Hits::addScore(slot, m * 1000000, 7);
        announceNewRank();
        setRankLimit(profile, 22);
        Level::rankStepTaken = 1;
    }
    if (p.rank == 20 && p.level > 100 && p.perfectStreak >= 24 &&
        (v.statsHidden != 0 || v.rankLimit <= 20)) {
        resetMarkRuns(p);
        announceNewRank();
        setRankLimit(profile, 21);
        Level::rankStepTaken = 1;
    }
}

// Six marks: a new rank below the limit; true when the promotion starts.
bool promote(Player& p, int slot) {
    // 63 is all six mark bits set.
    if ((int)p.rankMarks != 63 || Level::rankStepTaken != 0) return false;
    Hud::refreshMoney();
    const int profile = ProfileSlot::current;
    const ProfileView v = readProfile();
    const bool ownLimit = profile != -1 && v.statsHidden == 0;
    // Without a profile, or with its statistics hidden, the limit is 20: rank 19 may become 20,
    // but six marks at rank 20 bring only the score bonus.
    const int limit = ownLimit ? v.rankLimit : 20;
    const int64_t m = Game::scoreMultiplier[slot];
    // Done before the limit is tested, so the marks are spent even when no rank follows.
    resetMarkRuns(p);
    if (p.rank >= limit) {
        Hits::addScore(slot, m * 1000000, 11);
        return false;
    }
    Hits::addScore(slot, m * 1000000, 8);
    const int old = p.rank;
    p.rank += 1;
    p.highestRank = std::max(p.highestRank, p.rank);
    if (old >= 20) {
        if (p.rank == 21) {
            p.medals[24] = 1;
            // The medal index counts from 0 and this number from 1, so 24 and 25 name the same
            // secret.
            ProfileStats::secret(profile, 25);
        }
        if (p.rank == 22 && (!ownLimit || v.planetStage == 0) && !Profiles::isEasy(profile)) {
            nextPlanetStage(profile);
            Hits::addScore(slot, m * 50000000, 9);
        }
        if (p.rank >= 23) Hits::addScore(slot, m * 50000000, 10);
        p.shopMarkDone = 1;
        p.badMarkPossible = 0;
    }
    Promotion::start(player);
    // exitSequence() stops on true, so neither the next level nor the second player's visit starts
    // under the promotion.
    return true;
}

// Runs once the panel has left the screen. Unlocks come first, then a promotion, then the second
// player's visit, then the next level; a step that takes over the screen returns early.
void exitSequence() {
    gLeaving = false;
    Game::blockInput(500);
    Hud::refreshMoney();
    if (together()) {
        // Both flags are cleared on the first player's exit, because the second visit is started
        // from here and does not depend on the flag.
        Game::players[0].shopPending = 0;
        Game::players[1].shopPending = 0;
    } else {
        served().shopPending = 0;
    }
    Player& p = served();
    const int slot = servedSlot();
    unlockRanks(p, slot);
    if (promote(p, slot)) return;
    const Player& second = Game::players[1];
    // Only after the first player's visit, or the second player would be served again and again.
    // The second also needs 50 in money and a life left.
    if (together() && slot == 0 && second.money >= 50 && second.lives > 0) {
        player = 1;
        gItem = 0;
        // Already in its column, so the panel only drops in from above.
        gX = 0;
        gXSpeed = 0;
        gY = -600;
        gYSpeed = 40;
        gHintY = -30;
        // Follows the change of `player`, since setUp() reads the served player's level.
        setUp();
        playShopMusic();
        return;
    }
    Game::mouseActive = false;
    Game::phase = Game::Phase::Playing;
    Gameplay::nextLevel();
}

void slidePanel() {
    if (gX >= 799 && !gLeaving) slideSound();
    if (gX > 0 && gXSpeed > 0) {
        gX = std::max(0.0f, gX - gXSpeed);
        // The floor of 1 is needed: 40 shrinking by 5% a frame adds up to just 800, so without it
        // the panel would close in on its place and not arrive.
        gXSpeed = std::max(1.0f, gXSpeed * 0.95f);
    }
    if (gY <= -600 && !gLeaving) slideSound();
    if (gY < 0 && gYSpeed > 0 && !gLeaving) {
        gY += gYSpeed;
        if (gY >= 0) {
            // Set to exactly 0, as the hint strip below waits for that value. The drop from -600
            // takes 28 frames.
            gY = 0;
            gYSpeed = 0;
        } else {
            gYSpeed = std::max(1.0f, gYSpeed * 0.95f);
        }
    }
    if (gLeaving && gY > -600) {
        gY = std::max(-600.0f, gY - gYSpeed);
        gYSpeed *= 1.05f;
    }
    // Only after the panel has landed; 30 pixels at 0.4 a frame take about 75 frames.
    if (gY == 0 && gHintY < 0 && gHintOn) gHintY = std::min(0.0f, gHintY + 0.4f);
}

void chooseItemCode() {
    if (ProfileSlot::current != -1) {
        const ProfileView v = readProfile();
        gHitPercent = v.statsHidden ? 0 : v.bestHitPercent;
    }
    // The best hit percentage opens more of the table: 70 gives code 84 and 19 rows, 80 gives 20,
    // 90 gives 21, and gAllItems gives all 22. Below 70 the code stays as it was, and a time trial
    // is left alone.
    if (Game::mode != Game::Mode::TimeTrial) {
        if (gAllItems)
            Game::shopItemCode = 87;
        else if (gHitPercent >= 90)
            Game::shopItemCode = 86;
        else if (gHitPercent >= 80)
            Game::shopItemCode = 85;
        else if (gHitPercent >= 70)
            Game::shopItemCode = 84;
    }
    if (Game::demo && Game::shopItemCode < 86) Game::shopItemCode = 86;
}

// Testers and the end-to-end runs follow a game's visits in the log.
void logVisit(const char* how) {
    const Player& p = served();
    SDL_Log("shop: %s for player %d at level %d, score %lld, lives %d, money %d", how, player + 1,
            p.level, (long long)p.score, p.lives, p.money);
}

}  // namespace

// Turns the item code into a number of rows: 66 gives 1, 84 gives 19, 87 gives 22. The exit row is
// kept even for lower codes.
int rowsOffered(int code) { return std::clamp(code - 65, 1, kRows); }

// Prepares the next visit's panel only. The secrets last shown, the bonus flag and the latches
// stay; resetAll() clears those.
void reset() {
    // A glint keeps the picture it was drawn with: none outlives its visit.
    for (Glint& g : gGlints) g = Glint{};
    gItem = 0;
    gX = 0;
    gXSpeed = 0;
    gY = -600;
    gYSpeed = 40;
    gHintY = -30;
}

void enter(int slot) {
    int present = 0;
    for (const char* name : kShopVoices)
        if (Voices::sample(name) >= 0) ++present;
    // The draw goes past the number of voices found, so some visits open without a word. An index
    // whose voice is not there is silent too.
    const int index = RandomInt(0, present + 2);
    if (index <= 4) {
        const int id = Voices::sample(kShopVoices[index]);
        if (id >= 0) Voices::say(id, 0, 0);
    }
    // -1 stands for the player whose turn it is. This must come before setUp() and served(), which
    // both read it.
    player = slot == -1 ? Game::current : slot;
    setUp();
    playShopMusic();
    Player& p = served();
    // An ordinary autofire unit is lost on entering unless it is marked as kept; super autofire
    // turns it back on.
    if (!p.autofireKept) p.autofire = p.superAutofire;
    openPanel();
    Game::phase = Game::Phase::Shop;
    Game::mouseActive = false;
    logVisit("opens");
}

// Opens the shop again for a loaded game, for the first player. Besides the steps of enter() it
// sets what follows from the loaded player: the autofire interval, timers that start from now, and
// the bullet speed weight from level 101 on.
void enterSaved() {
    player = 0;
    gBonusGiven = false;
    setUp();
    playShopMusic();
    Player& p = Game::players[0];
    if (p.superAutofire) p.autofireInterval = 25;
    if (!p.autofireKept) p.autofire = p.superAutofire;
    p.nextAutofireAt = Game::now;
    p.fireSoundAt = Game::now;
    if (p.level >= 101) Level::bulletSpeedDropWeight = 60;
    openPanel();
    Game::phase = Game::Phase::Shop;
    Game::mouseActive = false;
    DiscardLayers(true);
    logVisit("opens again");
}

// One frame of the shop. The item code comes first, as it sets the row count for the drawing, the
// mouse and the keys. Input comes after the drawing, and the exit is tested last.
void screen() {
    for (int slot = 0; slot < 2; ++slot) {
        Game::players[slot].scoopUntil = 0;
        Game::players[slot].shieldUntil = 0;
    }
    StopGameLoops();
    chooseItemCode();
    const int n = rows();
    // The cursor may stand on a row that is not offered now, through setCursor() or a changed item
    // code.
    gItem = std::clamp(gItem, 0, n - 1);

    Hud::refreshMoney();
    Gameplay::drawShopBackground();
    DrawFlares();
    FlushAllLayers();
    Render::clipLeft = 0;
    Render::clipRight = 800;

    slidePanel();
    const int x0 = (int)gX, y0 = (int)gY;
    const bool profile = ProfileSlot::current != -1;
    if (profile) drawHintStrip(x0);
    BlitClipped(x0, y0, Gfx::butikk3, 0, 0, 800 - x0, 522);
    drawList(x0, y0, n);
    if (gItem != 0 && affordable(gItem) && gItemImage)
        BlitClipped(x0 + 75, y0 + 33, gItemImage.get(), 0, 0, 264, 198);
    if (!gSecretOpen && (int)gSecretX == 500) addGlints();
    drawStats(x0, y0);
    if (profile && gHintY >= 0 && gHintShown) drawHintText(x0);
    if (gSaveFailed && !passed(gSaveFailedUntil))
        DrawTextMedium("THE GAME COULD NOT BE SAVED", Text::kCentre, y0 + 560, 2);
    hover(x0, n);
    flushLayers();
    drawSecretScreen();
    if (Game::phase == Game::Phase::Paused) Gameplay::drawScreenPause();

    if (!gLeaving && Game::phase != Game::Phase::Paused) input(n);
    // The phase is tested again because input() may just have gone back to the title.
    if (Game::phase == Game::Phase::Shop && gLeaving && gY <= -600) exitSequence();
}

void releasePictures() {
    gItemImage.reset();
    gSecretScreen.reset();
    gSecretImage.reset();
    gDimFont.reset();
    // Lets dimFont() load the font again after a release.
    gDimFontTried = false;
}

// Back to the state at program start. The panel begins beyond the right edge here and slides in
// from the side as well as from above, unlike after reset().
void resetAll() {
    releasePictures();
    gItem = gHovered = 0;
    gX = 800;
    gXSpeed = 40;
    gY = -600;
    gYSpeed = 40;
    gHintY = -30;
    gLeaving = gSecretOpen = false;
    gSecretX = 500;
    gSecretStep = 1;
    gSecret = 0;
    gSecretLast = gSecretBefore = -1;
    gHintOn = gHintShown = gHintF1 = false;
    gHintWait = gHintAt = 0;
    gSavesLeft = 0;
    gBonusGiven = gAllItems = false;
    gHitPercent = 0;
    gDemoSkip = 0;
    gSparkle = 0;
    gF1Latch = gF2Latch = gUpLatch = gDownLatch = gBuyLatch = false;
    for (Glint& g : gGlints) g = Glint{};
    gSaveFailed = false;
    gSaveFailedUntil = 0;
}

// Builds a row's text on first use and keeps it, so the pointer stays valid. A row out of range
// gives the exit row's text.
const char* rowText(int row) {
    if (row <= 0 || row >= kRows) return kItems[0];
    char* const text = gRowTexts[row];
    if (!text[0]) {
        // The price fills what the name leaves of 21 characters: LASER BEAM has 10, so the price
        // is right-aligned in the other 11.
        const int width = kRowWidth - (int)std::strlen(kItems[row]);
        std::snprintf(text, kRowWidth + 1, "%s%*d", kItems[row], width, kPrices[row]);
    }
    return text;
}

int cursor() { return gItem; }
// Held to the whole table here; screen() narrows it to the rows on offer.
void setCursor(int row) { gItem = std::clamp(row, 0, kRows - 1); }
bool leaving() { return gLeaving; }
bool secretOpen() { return gSecretOpen; }
float secretX() { return gSecretX; }
int secretShown() { return gSecret; }
bool bonusGiven() { return gBonusGiven; }
int savesLeft() { return gSavesLeft; }
bool saveFailed() { return gSaveFailed; }
uint32_t demoSkip() { return gDemoSkip; }

}  // namespace Shop
