// The pictures of the help pages' person cards: a crew portrait for each
// maker of the game named in the credits, 190 x 200, each in the colours of
// the maker's part of the work.
#include "devdata.h"
#include "paint.h"

#include <cmath>
#include <string>

namespace DevData {
namespace {

using namespace Paint;

// One row holds all that tells two portraits apart; the drawing code is shared. Colours are
// 0xRRGGBB and become opaque through hex.
struct Portrait {
    const char* file;
    uint32_t backdrop;  // the light behind the person
    uint32_t skin;
    uint32_t hair;
    uint32_t suit;
    bool helmet;  // a flight helmet with its visor up instead of hair
    bool longHair;
    // Shifts the backdrop's noise and the stars, so a row with the same seed gives the same
    // picture on each run.
    uint32_t seed;
};

// Names have to be unique, because paintPagePicture stops at the first match. The row order is
// also the order of the pack entries.
const Portrait kPortraits[] = {
    {"card_lindqvarn.jpg", 0x3060C0, 0xF0C8A8, 0xE8D070, 0x2A3A60, false, true, 11},
    {"card_morhelm.jpg", 0x208070, 0xC89070, 0x302018, 0x404850, true, false, 12},
    {"card_ostgard.jpg", 0x903060, 0xF4D0B8, 0xA03820, 0x503040, false, true, 13},
    {"card_kavlebro.jpg", 0xC07020, 0x8C5A3C, 0x181010, 0x303030, false, false, 14},
    {"card_solvik.jpg", 0x6040B0, 0xE8B898, 0x202020, 0x283850, true, false, 15},
    {"card_farehaug.jpg", 0x407030, 0xF0C0A0, 0x8A6A48, 0x4A4030, false, false, 16},
};

// Covers the whole canvas with opaque colour, so the layers above need no background of their own
// and encodeJpg has nothing to flatten.
void backdrop(Canvas& c, const Portrait& p) {
    const Rgba light = hex(p.backdrop);
    shade(c, 0, 0, c.w, c.h, [&](float x, float y) {
        // The distance is 0 at (95, 80), behind the head, and 1 at 120 pixels from it. The noise
        // shifts the blend by at most 0.15 either way, which makes the falloff cloudy.
        const float d = std::hypot((x - 95) / 120.0f, (y - 80) / 120.0f);
        const float n = fbm(x * 0.03f, y * 0.03f, p.seed, 3);
        return mix(light, rgb(0.02f, 0.02f, 0.06f), clamp01(d * 0.9f + (n - 0.5f) * 0.3f));
    });
    // A few stars of the ship's window behind the crew member.
    for (int i = 0; i < 40; ++i) {
        // Noise stands in for random numbers here. The factor 110 keeps the star centres in the
        // upper part, above the shoulders.
        const float x = noise(i * 7.1f, 3.3f, p.seed) * c.w,
                    y = noise(2.7f, i * 5.9f, p.seed) * 110;
        glow(c, x, y, 1.5f + 2 * noise(i * 1.3f, 9.1f, p.seed), withAlpha(rgb(1, 1, 1), 0.6f), 2);
    }
}

void shoulders(Canvas& c, const Portrait& p) {
    const Rgba suit = hex(p.suit);
    // The light peaks near x = 80 at the top edge and fades to 0 towards the lower right corner:
    // at (180, 200) it is 1.1 - 0.91 - 0.32, clamped to 0, which gives half the suit colour.
    polygonShaded(c, {{10, 200}, {30, 150}, {70, 136}, {120, 136}, {160, 150}, {180, 200}},
                  [&](float x, float y) {
                      const float lit = clamp01(1.1f - std::fabs(x - 80) / 110 - (y - 136) / 200);
                      return mix(scaled(suit, 0.5f), scaled(suit, 1.5f), lit);
                  });
    // Collar, a shoulder patch with the fleet's emblem, the rank bar.
    polygon(c, {{70, 136}, {95, 170}, {120, 136}, {110, 134}, {95, 152}, {80, 134}},
            scaled(suit, 0.6f));
    // The dark disc of radius 8 over the gold one of radius 11 leaves a rim 3 pixels wide.
    ellipse(c, 42, 168, 11, 11, hex(0xD0A030));
    ellipse(c, 42, 168, 8, 8, hex(0x182040));
    glow(c, 42, 168, 4, hex(0xFF4040), 2);
    fillRect(c, 130, 162, 28, 5, hex(0xE0C050));
    fillRect(c, 130, 170, 28, 5, hex(0xE0C050));
}

// Paints from back to front: long hair first, so that neck and face cover its middle, and the
// helmet or the hair cap last, over the forehead.
void head(Canvas& c, const Portrait& p) {
    const Rgba skin = hex(p.skin), hair = hex(p.hair);
    if (p.longHair) ellipse(c, 95, 92, 40, 52, scaled(hair, 0.8f));
    fillRect(c, 84, 118, 22, 22, scaled(skin, 0.8f));  // the neck
    // The box only has to enclose the oval, which spans 62..128 by 43..129; the clear colour
    // returned outside it leaves the pixel as it was. At the right rim (nx = 1, ny = 0) lit is
    // 0.5, so the skin is at 0.8 of its colour.
    shade(c, 55, 40, 136, 135, [&](float x, float y) {
        const float nx = (x - 95) / 33, ny = (y - 86) / 43;
        if (nx * nx + ny * ny > 1) return Rgba{};
        const float lit = clamp01(0.85f - 0.35f * nx - 0.25f * ny);
        return mix(scaled(skin, 0.6f), skin, lit);
    });
    // Eyes, brows, nose and mouth.
    for (int side = -1; side <= 1; side += 2) {
        ellipse(c, 95 + side * 12.f, 84, 5, 3, rgb(0.97f, 0.97f, 0.97f));
        ellipse(c, 95 + side * 12.f, 84, 2.2f, 2.2f, hex(0x305070));
        // Brows take the hair colour, so that field matters under a helmet too.
        line(c, 95 + side * 7.f, 76, 95 + side * 18.f, 75, 2.2f, scaled(hair, 0.7f));
    }
    line(c, 95, 88, 92, 100, 1.5f, scaled(skin, 0.6f));
    line(c, 86, 110, 104, 110, 2, hex(0x904040));
    if (p.helmet) {
        // The helmet shell and the raised visor.
        polygonShaded(c,
                      {{58, 86},
                       {60, 50},
                       {80, 34},
                       {110, 34},
                       {130, 50},
                       {132, 86},
                       {124, 86},
                       {120, 58},
                       {70, 58},
                       {66, 86}},
                      [&](float x, float) {
                          return mix(hex(0xE8E8F0), hex(0x707888), clamp01((x - 60) / 80));
                      });
        // Slightly see-through, so the shell and forehead below tint the visor.
        polygon(c, {{68, 60}, {122, 60}, {118, 70}, {72, 70}}, withAlpha(hex(0x40C0FF), 0.85f));
        line(c, 74, 63, 100, 63, 1.5f, withAlpha(rgb(1, 1, 1), 0.7f));
        fillRect(c, 86, 36, 18, 6, hex(0xC03030));
    } else {
        ellipse(c, 95, 54, 35, 18, hair);
        polygon(c, {{60, 60}, {64, 44}, {95, 38}, {128, 46}, {131, 62}, {112, 52}, {80, 52}},
                scaled(hair, 1.1f));
    }
}

// The canvas takes the resolution in force on the thread, while the coordinates stay 190 x 200.
// The order of the layers matters, and the frame goes last to stay unbroken over the shoulders.
Canvas portrait(const Portrait& p) {
    Canvas c(190, 200);
    backdrop(c, p);
    shoulders(c, p);
    head(c, p);
    // The card's thin frame.
    fillRect(c, 0, 0, 190, 2, hex(0xA0B0D0));
    fillRect(c, 0, 198, 190, 2, hex(0xA0B0D0));
    fillRect(c, 0, 0, 2, 200, hex(0xA0B0D0));
    fillRect(c, 188, 0, 2, 200, hex(0xA0B0D0));
    return c;
}

}  // namespace

// Paints the portrait afresh on each match; for an unknown name it returns false and leaves out
// untouched.
bool paintPagePicture(const std::string& file, Paint::Canvas& out) {
    for (const Portrait& p : kPortraits)
        if (file == p.file) {
            out = portrait(p);
            return true;
        }
    return false;
}

// Encodes as JPEG whatever the name says, so the names in the table need to end in .jpg.
void addPagePictures(PackEntries& pack) {
    for (const Portrait& p : kPortraits) pack.push_back({p.file, encodeJpg(portrait(p))});
}

}  // namespace DevData
