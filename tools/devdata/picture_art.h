#pragma once
// The painters of the development pictures, one per picture or family of
// pictures. Each returns the finished canvas; `variant` picks the member of a
// family (player, flare number, difficulty, ...).
#include <cstdint>

#include "paint.h"

namespace Art {

using Paint::Canvas;

// picture_ships.cpp
Canvas fighter(int player);      // 440x27, 11 bank steps of 40x27
Canvas fighterFire(int);         // 160x25, 10 flame frames
Canvas weapons(int);             // 672x100, the shot pictures
Canvas rocket(int);              // 768x72, 32 headings x 3 frames
Canvas beam(int);                // 64x70
Canvas mothership(int);          // 288x512, 24 frames of 96x57
Canvas moneyship(int);           // 128x1280, 10 frames of 128x128
Canvas moneysucker(int);         // 128x561, 11 frames 51 apart
Canvas guard(int);               // 128x640, 10 frames of 64
Canvas logoFighter(int shadow);  // title emblem fighter and its shadow
// The fighter sheet in other colours and wing spans.
Canvas fighterSheet(Paint::Rgba hull, Paint::Rgba accent, float wide);

// The shot sheet's cells: every rectangle the shot table reads, with the
// look of its shot; weaponsOf paints each cell with `paint` in the layout of
// weapons_big.
enum class Shot {
    Pellet,
    Bolt,
    Slant,
    Orb,
    Plasma,
    BigPlasma,
    Laser,
    Fireball,
    Needle,
    Twin,
    Arrow
};
struct ShotCell {
    int x, y, w, h;
    Shot style;
    uint32_t colour;
    int frame;  // frame within its chain, or the lean of a slanted shot (-1 left, 1 right)
};
using ShotPainter = void (*)(Canvas& cell, const ShotCell& shot);
Canvas weaponsOf(ShotPainter paint);

// picture_effects.cpp
Canvas flare(int number);     // flare1..flare34
Canvas namedFlare(int kind);  // flareplanet, flare_2, flare_atmos, ... (see kNamedFlares)
Canvas star(int kind);        // star_1..star_3
Canvas sparks(int);
Canvas explosion(int);       // 630x450, 10 kinds x 14 frames of 45x45
Canvas explosionSmall(int);  // 160x96, 13 frames of 32x32
Canvas shield(int);
Canvas pauseWord(int);
Canvas gameOverWord(int);
Canvas skull(int);
Canvas logoGlow(int);   // newlogo3_glow_dranvik
Canvas birdFlare(int);  // korvanth_logo_bird_flare
Canvas swordGlow(int);  // korvanth_logo_sword_glow

// picture_items.cpp
Canvas bonuses(int);       // 200x740
Canvas marks(int);         // 200x140
Canvas diamonds(int);      // 64x143
Canvas diamondsBig(int);   // 240x561
Canvas meteorMeter(int);   // 64x637
Canvas memoryBlocks(int);  // 256x640
Canvas ranksBig(int);      // ranks2, 64x273
Canvas ranksSmall(int);    // ranks3, 64x90
Canvas planets(int);       // 1204x1408
Canvas numbers(int);       // 672x63

// The pickup sheet's icons: bonusesOf paints each of the 37 rows' ten spin
// frames (20 x 20) with `paint` in the layout of bonuses.tga.
struct BonusIcon {
    const char* label;
    uint32_t colour;
    enum Look { Orb, Coin, Letter, Bomb, Rock } look;
};
using BonusPainter = void (*)(Canvas& cell, const BonusIcon& icon, int frame);
Canvas bonusesOf(BonusPainter paint);
// A spinning disc: frame f of 10 squeezes it horizontally by this.
float spinWidth(int f);

// dialog_pictures.cpp
Canvas windowSkin(int);      // newscreen, 700x600
Canvas interfaceSheet(int);  // div, 256x336
Canvas medals(int);          // medaljer, 448x140

// storm_pictures.cpp
Canvas stormRocks(int);    // meteors, 624x717
Canvas stormBonuses(int);  // meteorbonuses, 384x370

// picture_screens.cpp
Canvas border(int difficulty);  // 128x480, 0 easy .. 3 ace
void hudStrip(Canvas& c, Paint::Rgba smoke,
              float seeThrough);  // the quiet strip under the HUD on a side panel
Canvas starfield(int n);          // stars1..stars5, 800x600
Canvas wordmark(int);             // newlogo3, 693x110
Canvas logoBird(int);             // korvanth_logo_bird
Canvas logoSword(int);            // korvanth_logo_sword
Canvas promotionBird(int);        // bird.tga
Canvas promotionSword(int);       // sverd.tga
Canvas shopPanel(int);            // butikk3, 800x564
Canvas makerSplash(int);          // divodorozev.jpg
Canvas titleSplash(int);          // splashscreen.jpg

// A clipped cell: painters draw into their own canvas, then it is copied in.
template <class F>
void inCell(Canvas& sheet, int x, int y, int w, int h, F&& paint) {
    Canvas cell(w, h);
    paint(cell);
    Paint::blit(sheet, cell, x, y);
}

// Shared drawing of the emblem pieces (picture_screens.cpp).
void drawBirdShape(Canvas& c, float cx, float cy, float size, const Paint::Shader& fill);
void drawSwordShape(Canvas& c, float cx, float cy, float size, float angle, bool glowOnly);

}  // namespace Art
