/*
 * Loads the game's pictures and hit masks from a pack and publishes them through global pointers.
 * LoadGraphics walks the kGraphics table, sets each row's global and keeps the owning pointer in
 * gOwned; once every row is in, it builds the flare table and the masks, which both depend on the
 * loaded pictures. UnloadGraphics releases the pictures but keeps the objects in gRetired, so old
 * pointers do not dangle. To change packs, unload first and then load, which points the globals at
 * the new pictures.
 */
#include "resources/gfx.h"

#include <SDL3/SDL.h>

#include <memory>

#include "platform/platform.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/text.h"

namespace Gfx {

// These globals own nothing: the objects belong to gOwned or gRetired. They are null until
// LoadGraphics reaches their row, and UnloadGraphics does not reset them, so between an unload and
// the next load they point to released pictures.
Graphic* abcd3 = nullptr;
Graphic* fighter1 = nullptr;
Graphic* fighter2 = nullptr;
Graphic* abcd2 = nullptr;
Graphic* abcd4 = nullptr;
Graphic* endfont = nullptr;
Graphic* sparks = nullptr;
Graphic* div = nullptr;
Graphic* flareplanet = nullptr;
Graphic* star1 = nullptr;
Graphic* star2 = nullptr;
Graphic* star3 = nullptr;
Graphic* borderEasy = nullptr;
Graphic* border = nullptr;
Graphic* borderHard = nullptr;
Graphic* borderAce = nullptr;
Graphic* weaponsBig = nullptr;
Graphic* bonuses = nullptr;
Graphic* diamant = nullptr;
Graphic* diamantbig = nullptr;
Graphic* marks = nullptr;
Graphic* newlogo3 = nullptr;
Graphic* newlogo3GlowDranvik = nullptr;
Graphic* korvanthLogoBird = nullptr;
Graphic* korvanthLogoBirdFlare = nullptr;
Graphic* stars1 = nullptr;
Graphic* stars2 = nullptr;
Graphic* stars3 = nullptr;
Graphic* stars4 = nullptr;
Graphic* stars5 = nullptr;
Graphic* pause4 = nullptr;
Graphic* gameover = nullptr;
Graphic* skalle = nullptr;
Graphic* ranks2 = nullptr;
Graphic* ranks3 = nullptr;
Graphic* mothership2 = nullptr;
// The Mask pictures are ordinary Graphics loaded from image files, unlike the HitMask data further
// down, which comes from .hma files.
Graphic* mothership2Mask = nullptr;
Graphic* beam = nullptr;
Graphic* bird = nullptr;
Graphic* sverd = nullptr;
Graphic* planeter = nullptr;
Graphic* butikk3 = nullptr;
Graphic* explo = nullptr;
Graphic* explSmall = nullptr;
// This is flare_2.tga, a different file from flare2.tga, which fills flare[2]; the added Alt keeps
// the two apart.
Graphic* flare2Alt = nullptr;
Graphic* flareAtmos = nullptr;
Graphic* flareLine = nullptr;
Graphic* flareScoop = nullptr;
Graphic* flareStreak = nullptr;
Graphic* flareStreakBig = nullptr;
Graphic* flareStreakGuard = nullptr;
Graphic* flareLaser = nullptr;
Graphic* flarebomb = nullptr;
Graphic* flarebomb2 = nullptr;
Graphic* flarebomb3 = nullptr;
Graphic* korvanthLogoFighter = nullptr;
Graphic* korvanthLogoFightershadow = nullptr;
Graphic* memoryblocks = nullptr;
Graphic* guard = nullptr;
Graphic* guardmask = nullptr;
Graphic* medaljer = nullptr;
Graphic* meteors = nullptr;
Graphic* meteorbonuses = nullptr;
Graphic* meteormeter2 = nullptr;
Graphic* moneyship = nullptr;
Graphic* moneyshipMask = nullptr;
Graphic* moneysucker2 = nullptr;
Graphic* moneysucker2Mask = nullptr;
Graphic* numbers = nullptr;
Graphic* rocket = nullptr;
Graphic* shieldNew = nullptr;
Graphic* korvanthLogoSword = nullptr;
Graphic* korvanthLogoSwordGlow = nullptr;
Graphic* figterfire2 = nullptr;
Graphic* newscreen = nullptr;
// Indexed by the number in the file name. No row fills 0, 22 or 35, so those entries stay null.
Graphic* flare[36] = {};
// A second, gap-free numbering of the flares, copied from the pointers above by buildFlareTable;
// it goes stale if a flare is reloaded without rebuilding it.
Graphic* flareTable[kFlareTableSize] = {};

// Each one points into gMasks once its file has been read with some content, and is null before
// that.
HitMask* weaponsHitmask = nullptr;
HitMask* fighter1Hitmask = nullptr;
HitMask* fighter2Hitmask = nullptr;
HitMask* bonusesHitmask = nullptr;
HitMask* diamantHitmask = nullptr;
HitMask* marksHitmask = nullptr;
HitMask* rocketHitmask = nullptr;
HitMask* moneyshipHitmask = nullptr;
HitMask* moneysucker2Hitmask = nullptr;
HitMask* guardHitmask = nullptr;
HitMask* meteorsHitmask = nullptr;
HitMask* diamantbigHitmask = nullptr;

}  // namespace Gfx

// The target of a row is the file name without extension, each underscore
// dropped and the next letter upper-cased; flareN fills flare[N].
const GraphicRow kGraphics[kGraphicCount] = {
    {&Gfx::abcd3, "abcd_3.tga", 0},
    {&Gfx::fighter1, "fighter1.tga", 0},
    {&Gfx::fighter2, "fighter2.tga", 0},
    {&Gfx::abcd2, "abcd_2.tga", 0},
    {&Gfx::abcd4, "abcd_4.tga", 0},
    {&Gfx::endfont, "endfont.tga", 0},
    {&Gfx::sparks, "sparks.tga", 0},
    {&Gfx::div, "div.tga", 0},
    {&Gfx::flare[1], "flare1.tga", 1},
    {&Gfx::flare[2], "flare2.tga", 1},
    {&Gfx::flare[3], "flare3.tga", 1},
    {&Gfx::flare[4], "flare4.tga", 1},
    {&Gfx::flare[5], "flare5.tga", 1},
    {&Gfx::flare[6], "flare6.tga", 1},
    {&Gfx::flare[7], "flare7.tga", 1},
    {&Gfx::flare[8], "flare8.tga", 1},
    {&Gfx::flare[9], "flare9.tga", 1},
    {&Gfx::flare[10], "flare10.tga", 1},
    {&Gfx::flare[11], "flare11.tga", 1},
    {&Gfx::flare[12], "flare12.tga", 1},
    {&Gfx::flare[13], "flare13.tga", 1},
    {&Gfx::flare[14], "flare14.tga", 1},
    {&Gfx::flare[15], "flare15.tga", 1},
    {&Gfx::flare[16], "flare16.tga", 1},
    {&Gfx::flare[17], "flare17.tga", 1},
    {&Gfx::flare[18], "flare18.tga", 1},
    {&Gfx::flare[19], "flare19.tga", 1},
    {&Gfx::flare[20], "flare20.tga", 1},
    {&Gfx::flare[21], "flare21.tga", 1},
    {&Gfx::flare[23], "flare23.tga", 1},
    {&Gfx::flare[24], "flare24.tga", 1},
    {&Gfx::flare[25], "flare25.tga", 1},
    {&Gfx::flare[26], "flare26.tga", 1},
    {&Gfx::flare[27], "flare27.tga", 1},
    {&Gfx::flare[28], "flare28.tga", 1},
    {&Gfx::flare[29], "flare29.tga", 1},
    {&Gfx::flare[30], "flare30.tga", 1},
    {&Gfx::flare[31], "flare31.tga", 1},
    {&Gfx::flare[32], "flare32.tga", 1},
    {&Gfx::flare[33], "flare33.tga", 1},
    {&Gfx::flare[34], "flare34.tga", 1},
    {&Gfx::flareplanet, "flareplanet.tga", 0},
    {&Gfx::star1, "star_1.tga", 1},
    {&Gfx::star2, "star_2.tga", 1},
    {&Gfx::star3, "star_3.tga", 1},
    {&Gfx::borderEasy, "border_easy.jpg", 0},
    {&Gfx::border, "border.jpg", 0},
    {&Gfx::borderHard, "border_hard.jpg", 0},
    {&Gfx::borderAce, "border_ace.jpg", 0},
    {&Gfx::weaponsBig, "weapons_big.tga", 0},
    {&Gfx::bonuses, "bonuses.tga", 0},
    {&Gfx::diamant, "diamant.tga", 0},
    {&Gfx::diamantbig, "diamantbig.tga", 0},
    {&Gfx::marks, "marks.tga", 0},
    {&Gfx::newlogo3, "newlogo3.tga", 0},
    {&Gfx::newlogo3GlowDranvik, "newlogo3_glow_dranvik.tga", 1},
    {&Gfx::korvanthLogoBird, "korvanth_logo_bird.tga", 0},
    {&Gfx::korvanthLogoBirdFlare, "korvanth_logo_bird_flare.tga", 1},
    {&Gfx::stars1, "stars1.jpg", 0},
    {&Gfx::stars2, "stars2.jpg", 0},
    {&Gfx::stars3, "stars3.jpg", 0},
    {&Gfx::stars4, "stars4.jpg", 0},
    {&Gfx::stars5, "stars5.jpg", 0},
    {&Gfx::pause4, "pause4.tga", 1},
    {&Gfx::gameover, "gameover.tga", 0},
    {&Gfx::skalle, "skalle.tga", 1},
    {&Gfx::ranks2, "ranks2.tga", 0},
    {&Gfx::ranks3, "ranks3.tga", 0},
    {&Gfx::mothership2, "mothership2.png", 0},
    {&Gfx::mothership2Mask, "mothership2_mask.png", 0},
    {&Gfx::beam, "beam.tga", 0},
    {&Gfx::bird, "bird.tga", 0},
    {&Gfx::sverd, "sverd.tga", 0},
    {&Gfx::planeter, "planeter.tga", 0},
    {&Gfx::butikk3, "butikk3.png", 0},
    {&Gfx::explo, "explo.tga", 1},
    {&Gfx::explSmall, "expl_small.tga", 1},
    {&Gfx::flare2Alt, "flare_2.tga", 1},
    {&Gfx::flareAtmos, "flare_atmos.tga", 1},
    {&Gfx::flareLine, "flare_line.tga", 1},
    {&Gfx::flareScoop, "flare_scoop.tga", 1},
    {&Gfx::flareStreak, "flare_streak.tga", 1},
    {&Gfx::flareStreakBig, "flare_streak_big.tga", 1},
    {&Gfx::flareStreakGuard, "flare_streak_guard.tga", 1},
    {&Gfx::flareLaser, "flare_laser.tga", 1},
    {&Gfx::flarebomb, "flarebomb.tga", 1},
    {&Gfx::flarebomb2, "flarebomb2.tga", 1},
    {&Gfx::flarebomb3, "flarebomb3.tga", 1},
    {&Gfx::korvanthLogoFighter, "korvanth_logo_fighter.tga", 0},
    {&Gfx::korvanthLogoFightershadow, "korvanth_logo_fightershadow.tga", 0},
    {&Gfx::memoryblocks, "memoryblocks.tga", 0},
    {&Gfx::guard, "guard.tga", 0},
    {&Gfx::guardmask, "guardmask.tga", 0},
    {&Gfx::medaljer, "medaljer.tga", 0},
    {&Gfx::meteors, "meteors.png", 0},
    {&Gfx::meteorbonuses, "meteorbonuses.tga", 0},
    {&Gfx::meteormeter2, "meteormeter2.tga", 0},
    {&Gfx::moneyship, "moneyship.tga", 0},
    {&Gfx::moneyshipMask, "moneyship_mask.tga", 0},
    {&Gfx::moneysucker2, "moneysucker2.tga", 0},
    {&Gfx::moneysucker2Mask, "moneysucker2_mask.tga", 0},
    {&Gfx::numbers, "numbers.tga", 0},
    {&Gfx::rocket, "rocket.tga", 0},
    {&Gfx::shieldNew, "shield_new.tga", 1},
    {&Gfx::korvanthLogoSword, "korvanth_logo_sword.tga", 0},
    {&Gfx::korvanthLogoSwordGlow, "korvanth_logo_sword_glow.tga", 0},
    {&Gfx::figterfire2, "figterfire2.tga", 0},
    {&Gfx::newscreen, "newscreen.png", 0},
};

namespace {

using GraphicList = std::vector<std::unique_ptr<Graphic>>;
GraphicList gOwned;    // the current edition's pictures, in load order
// Moving the owning pointer here leaves the Graphic at the same address, so a pointer taken before
// an unload still refers to a live object. The list grows with each unload and is not emptied
// here.
GraphicList gRetired;  // earlier editions' pictures, textures freed

// Ties a mask file to its picture and its global. The picture is held as the address of the global
// pointer, because the pointer itself is still null when the table is set up and changes with each
// load.
struct MaskRow {
    const char* file;
    Graphic** picture;
    HitMask** global;
};

// Each mask's storage lives for the whole run so that its global never moves.
HitMask gMasks[12];

// Row i uses gMasks[i], so a new row needs both array sizes and the loop bound in loadMasks raised
// together. Its picture must also have a row in kGraphics, since loadMasks reads that picture's
// size.
const MaskRow kMasks[12] = {
    {"weapons_big.hma", &Gfx::weaponsBig, &Gfx::weaponsHitmask},
    {"fighter1.hma", &Gfx::fighter1, &Gfx::fighter1Hitmask},
    {"fighter2.hma", &Gfx::fighter2, &Gfx::fighter2Hitmask},
    {"bonuses.hma", &Gfx::bonuses, &Gfx::bonusesHitmask},
    {"diamant.hma", &Gfx::diamant, &Gfx::diamantHitmask},
    {"marks.hma", &Gfx::marks, &Gfx::marksHitmask},
    {"rocket.hma", &Gfx::rocket, &Gfx::rocketHitmask},
    {"moneyship.hma", &Gfx::moneyship, &Gfx::moneyshipHitmask},
    {"moneysucker2.hma", &Gfx::moneysucker2, &Gfx::moneysucker2Hitmask},
    {"guard.hma", &Gfx::guard, &Gfx::guardHitmask},
    {"meteors.hma", &Gfx::meteors, &Gfx::meteorsHitmask},
    {"diamantbig.hma", &Gfx::diamantbig, &Gfx::diamantbigHitmask},
};

// Slots 0 to 20 take flare[1] to flare[21], so slot 4 is flare5.tga. flareplanet sits in slot 21,
// where the missing flare22 would fall, which lets slots 22 to 33 go on with the same shift of
// one: flare[23] to flare[34]. Slot 34 is deliberately set to null, so code that indexes the table
// has to allow for an empty entry.
void buildFlareTable() {
    for (int i = 0; i < 21; ++i) Gfx::flareTable[i] = Gfx::flare[i + 1];
    Gfx::flareTable[21] = Gfx::flareplanet;
    for (int i = 22; i < 34; ++i) Gfx::flareTable[i] = Gfx::flare[i + 1];
    Gfx::flareTable[34] = nullptr;
}

// Must run after the pictures are loaded, because each mask is fitted to the width and height of
// its picture. A mask that cannot be used does not fail the load.
void loadMasks(const Pac& pac) {
    for (int i = 0; i < 12; ++i) {
        HitMask& mask = gMasks[i];
        // The new bytes replace the old ones inside the same gMasks entry, so a global set by an
        // earlier load needs no new address.
        mask = pac.read(kMasks[i].file);
        if (mask.empty()) {
            // Missing is normal for a pack that has no mask; present but
            // unreadable is worth a line, since collisions then fall back.
            if (pac.contains(kMasks[i].file))
                SDL_Log("hit mask %s is empty or damaged; its picture gets no mask",
                        kMasks[i].file);
            continue;
        }
        // Not null here: LoadGraphics returns before this step if a picture fails. For a 64 x 32
        // picture the mask must hold 2048 bytes, so a file of 2000 gains 48 zeros and one of 2100
        // loses its last 52 bytes.
        const Graphic* picture = *kMasks[i].picture;
        // A file that does not match its picture is padded with empty
        // pixels or cut, so users can index width x height bytes.
        mask.resize(size_t(picture->width) * size_t(picture->height), 0);
        *kMasks[i].global = &mask;
    }
}

}  // namespace

// Draws one complete frame and shows it at once, since the loading that follows blocks and nothing
// in that loop draws again. The layers have to be flushed before the flip for the text to be part
// of the frame.
void ShowLoadingScreen() {
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    DrawTextMedium("KORVANTH VERSION 1.35", Text::kCentre, 270, 2);
    DrawTextMedium("L O A D I N G   D A T A", Text::kCentre, 310, 2);
    FlushAllLayers();
    Platform::flipBackBuffer();
}

// False at the first picture that fails. The pictures loaded before it stay in gOwned with their
// globals set, and UnloadGraphics can still release them; the flare table and the masks are then
// left as they were. Calling this twice without an unload between keeps both sets of pictures in
// gOwned.
bool LoadGraphics(const Pac& pac, bool loadingScreen) {
    for (int row = 0; row < kGraphicCount; ++row) {
        const GraphicRow& r = kGraphics[row];
        // A new object for each row, never a reused one, so that pictures retired by an earlier
        // unload are not touched.
        auto picture = std::make_unique<Graphic>();
        if (!picture->load(pac, r.file)) {
            *r.target = nullptr;
            // The failed picture is destroyed on this return, which is why its global was set to
            // null first.
            return false;
        }
        picture->setTextureQuality(true);
        // Rows marked 1 are drawn with additive blending; the others keep the mode a Graphic
        // starts with.
        if (r.additive == 1) picture->setAlphaMode(Graphic::AlphaMode::Additive);
        *r.target = picture.get();
        // The global had to take the raw pointer before this move, which leaves the local one
        // empty.
        gOwned.push_back(std::move(picture));
        // Shown after the first row instead of before the loop, so abcd_3.tga is already loaded
        // when the text is drawn. Keep that row first in the table.
        if (row == 0 && loadingScreen) ShowLoadingScreen();
    }
    EuroSign::addToFonts(pac);
    // Copies the flare pointers, so it has to wait until the loop has set them all.
    buildFlareTable();
    loadMasks(pac);
    return true;
}

// Call this before loading another pack. It frees the textures but keeps the objects, and leaves
// the globals, the flare table and the masks unchanged. With nothing loaded it does nothing.
void UnloadGraphics() {
    for (auto& picture : gOwned) {
        picture->release();
        gRetired.push_back(std::move(picture));
    }
    // The moves left null pointers behind; without this the next unload would call release()
    // through them.
    gOwned.clear();
}
