// Things to catch and things to wear: the pickup icons, rank marks, gems,
// the meteor meter, the memory cards, medals, rank insignia, planets and the score
// popup digits.
#include <cmath>
#include <string>

#include "picture_art.h"

namespace Art {

using namespace Paint;

namespace {

// bonuses.tga rows by source y / 20.
const BonusIcon kBonusRows[37] = {
    {"", 0xA06030, BonusIcon::Rock},    {"?", 0xC040FF, BonusIcon::Orb},
    {"S", 0x3090FF, BonusIcon::Orb},    {"E", 0xFFC020, BonusIcon::Letter},
    {"X", 0xFFC020, BonusIcon::Letter}, {"T", 0xFFC020, BonusIcon::Letter},
    {"R", 0xFFC020, BonusIcon::Letter}, {"A", 0xFFC020, BonusIcon::Letter},
    {"x2", 0x30C0FF, BonusIcon::Orb},   {"x5", 0xFF4080, BonusIcon::Orb},
    {"1UP", 0x40E040, BonusIcon::Orb},  {"$$", 0x20C060, BonusIcon::Orb},
    {"W", 0xA0A0FF, BonusIcon::Orb},    {"AF", 0xFF8020, BonusIcon::Orb},
    {"B+", 0xFFE040, BonusIcon::Orb},   {"SP", 0x40FFD0, BonusIcon::Orb},
    {"2", 0xFF6030, BonusIcon::Orb},    {"1", 0xFFA030, BonusIcon::Orb},
    {"3", 0xFF3030, BonusIcon::Orb},    {"SC", 0x80FF40, BonusIcon::Orb},
    {"4", 0xE02060, BonusIcon::Orb},    {"", 0x40A0FF, BonusIcon::Bomb},
    {"$", 0x30D060, BonusIcon::Bomb},   {"M", 0x8060FF, BonusIcon::Orb},
    {"T+", 0xE0E0E0, BonusIcon::Orb},   {"AR", 0x8090A0, BonusIcon::Orb},
    {"SU", 0x802020, BonusIcon::Orb},   {"SU", 0x902060, BonusIcon::Orb},
    {"SU", 0x604020, BonusIcon::Orb},   {"50", 0xFFC830, BonusIcon::Coin},
    {"10", 0xD08840, BonusIcon::Coin},  {"100", 0xE0E0F0, BonusIcon::Coin},
    {"200", 0xFFE070, BonusIcon::Coin}, {"MI", 0xC0C0FF, BonusIcon::Orb},
    {"F", 0xA0E8FF, BonusIcon::Orb},    {"D", 0x90E030, BonusIcon::Orb},
    {"BS", 0xFF60FF, BonusIcon::Orb},
};

// Paints one frame into a 20 x 20 cell in cell-local coordinates, for bonusesOf to copy into the
// sheet. Orbs keep a fixed outline and move their light, coins and letters narrow through
// spinWidth, and bombs and rocks animate by a flickering spark and by scrolling noise.
void paintBonus(Canvas& cell, const BonusIcon& b, int f) {
    const Rgba col = hex(b.colour);
    const float k = spinWidth(f);
    switch (b.look) {
        case BonusIcon::Orb: {
            // A glass orb with its light turning round.
            const float lx = std::cos(f / 10.f * 2 * kPi) * 0.45f;
            // lx swings by a full cosine over ten frames, from 0.45 at frame 0 to -0.45 at frame 5
            // and back, so frame 9 leads into frame 0 without a jump.
            shade(cell, 0, 0, 20, 20, [&](float x, float y) {
                const float nx = (x - 10) / 9.2f, ny = (y - 10) / 9.2f;
                Rgba s = sphere(nx, ny, col);
                // Leaves early outside the ball, so the highlight below cannot tint pixels that
                // the sphere does not cover.
                if (s.a <= 0) return s;
                // The highlight falls off as a Gaussian around (lx, -0.45): half white at its
                // centre, and about 0.17 white at a distance of 0.3.
                s = mix(
                    s, rgb(1, 1, 1),
                    0.5f * std::exp(-((nx - lx) * (nx - lx) + (ny + 0.45f) * (ny + 0.45f)) * 12));
                return s;
            });
            ring(cell, 10, 10, 8.8f, 0.9f, scaled(col, 0.45f), 0.8f);
            // Labels of three characters, such as "1UP", need the smaller cap height to fit the
            // same 15 pixel box.
            const float cap = std::string(b.label).size() > 2 ? 5.5f : 8;
            // The dark copy, one pixel right and down, must come before the white one, or the
            // shadow would cover the letters.
            textBox(cell, bold(), b.label, 3, 5, 15, 11, cap, flat(hex(0x101018)), 1.2f);
            textBox(cell, bold(), b.label, 2, 4, 15, 11, cap, flat(hex(0xFFFFFF)), 1.2f);
            break;
        }
        case BonusIcon::Coin:
        case BonusIcon::Letter: {
            const Rgba rim = scaled(col, 0.55f);
            // Only the horizontal radius shrinks with k, which makes the disc seem to turn about
            // its upright axis.
            ellipse(cell, 10, 10, 9.2f * k, 9.2f, rim, 0.8f);
            shade(cell, 0, 0, 20, 20, [&](float x, float y) {
                // Dividing by k is sound because spinWidth never goes below 0.25; a painter with a
                // width that reached zero would break here.
                const float nx = (x - 10) / (7.8f * k), ny = (y - 10) / 7.8f;
                if (nx * nx + ny * ny > 1) return Rgba{};
                // Light falls from the upper left: the factor is about 1.30 at that edge of the
                // face, 1.05 in the middle and 0.80 at the lower right.
                return withAlpha(scaled(col, 1.05f - 0.35f * (nx + ny) * 0.5f), 1);
            });
            // Of the ten frames only frame 5, with k = 0.25, is too narrow for text; frames 4 and
            // 6 are at about 0.48 and still get a squeezed label.
            if (k > 0.45f) {
                const Rgba ink = b.look == BonusIcon::Letter ? hex(0xC01818) : hex(0x604010);
                const float cap = std::string(b.label).size() > 2 ? 5 : 8;
                textBox(cell, bold(), b.label, 10 - 8 * k, 4, 16 * k, 12, cap, flat(ink), 1.2f);
            }
            break;
        }
        case BonusIcon::Bomb:
            ellipse(cell, 10, 11.5f, 7.5f, 7.5f, hex(0x202028), 0.8f);
            shade(cell, 0, 0, 20, 20, [&](float x, float y) {
                Rgba s = sphere((x - 10) / 7.5f, (y - 11.5f) / 7.5f, hex(0x383848));
                return s;
            });
            line(cell, 13, 5, 16, 2, 1.5f, hex(0xA08060));
            // The spark is the only part of the bomb that depends on the frame; its size steps
            // through 3, 4 and 5.
            glow(cell, 16.5f, 2, 3 + (f % 3), withAlpha(hex(0xFFC040), 0.9f));
            // A row with an empty label shows a star instead, so a bomb is never left without a
            // sign in its row colour.
            textBox(cell, bold(), *b.label ? b.label : "*", 4, 6, 12, 11, 7, flat(col), 1.2f);
            break;
        case BonusIcon::Rock: {
            // A meteor with its fiery tail.
            glowLine(cell, 15, 4, 8, 12, 5, withAlpha(hex(0xFF8020), 0.8f));
            // The rock is painted over the lower end of the tail. Adding f * 0.3 to the noise's y
            // coordinate slides the surface pattern along from frame to frame while the outline
            // stays put.
            shade(cell, 0, 0, 20, 20, [&](float x, float y) {
                const float n = fbm(x * 0.4f, y * 0.4f + f * 0.3f, 19, 3);
                return sphere((x - 8) / 6.5f, (y - 12) / 6.5f, col, n);
            });
            break;
        }
    }
}

}  // namespace

// Relative width of a flat thing in spin frame f. Ten frames cover half a turn, which is enough
// because the absolute cosine repeats after it: f = 0 gives 1, f = 5 gives 0.25, and f = 10 would
// give 1 again. The floor of 0.25 keeps the edge-on view visible and allows callers to divide by
// the result.
float spinWidth(int f) { return 0.25f + 0.75f * std::fabs(std::cos(f / 10.f * kPi)); }

// The int argument is ignored; the sheet is the shared row table drawn with paintBonus.
Canvas bonuses(int) { return bonusesOf(paintBonus); }

// Lays out the sheet for whichever painter is given: ten frames of 20 pixels across and 37 rows
// down, hence 200 x 740. The row count stands in the table size, the height and the loop, and all
// three must change together.
Canvas bonusesOf(BonusPainter paint) {
    Canvas c(200, 740);
    for (int row = 0; row < 37; ++row)
        for (int f = 0; f < 10; ++f) {
            // A fresh cell per frame keeps paint that reaches past the edge, such as the bomb's
            // spark near the right border, out of the neighbouring frame.
            Canvas cell(20, 20);
            paint(cell, kBonusRows[row], f);
            blit(c, cell, f * 20, row * 20);
        }
    return c;
}

// Same grid as the bonus sheet, ten spin frames across, but with seven rows of stars. The row
// index picks both the colour and the label, so the two arrays must keep the same order.
Canvas marks(int) {
    // Rows 0..5 hold the marks of value 32, 16, 8, 4, 2, 1; row 6 the bad mark.
    const uint32_t colours[7] = {0xE060FF, 0x40A0FF, 0x40E060, 0xFFD030,
                                 0xD0D8E8, 0xD08040, 0x404040};
    const char* labels[7] = {"32", "16", "8", "4", "2", "1", "X"};
    Canvas c(200, 140);
    for (int row = 0; row < 7; ++row)
        for (int f = 0; f < 10; ++f) {
            Canvas cell(20, 20);
            const float k = spinWidth(f);
            const Rgba col = hex(colours[row]);
            std::vector<Pt> starPts;
            // Ten corners, 36 degrees apart and starting straight up, alternate between radius 9.5
            // and 4.2 to make a five-pointed star. Only x is scaled by k, so the star narrows
            // without losing height.
            for (int i = 0; i < 10; ++i) {
                const float a = -kPi / 2 + i * kPi / 5;
                const float r = i % 2 ? 4.2f : 9.5f;
                starPts.push_back({10 + std::cos(a) * r * k, 10.5f + std::sin(a) * r});
            }
            polygonShaded(cell, starPts, [&](float x, float y) {
                return scaled(col, 1.1f - 0.05f * (y - 4) - 0.02f * (x - 10));
            });
            if (row == 6) {
                // The cross is made of lines scaled by k, so unlike the text labels it can stay on
                // in the narrowest frame, where it is 1.5 pixels wide.
                line(cell, 10 - 3 * k, 7.5f, 10 + 3 * k, 13.5f, 1.5f, hex(0xFF2020));
                line(cell, 10 + 3 * k, 7.5f, 10 - 3 * k, 13.5f, 1.5f, hex(0xFF2020));
            } else if (k > 0.5f) {
                // The limit of 0.5 leaves frames 4 to 6 blank, one more on each side than for the
                // coins, since k is about 0.48 in frames 4 and 6.
                textBox(cell, bold(), labels[row], 10 - 6 * k, 6, 12 * k, 10, 5.5f,
                        flat(hex(0x101010)), 1.3f);
            }
            blit(c, cell, f * 20, row * 20);
        }
    return c;
}

namespace {

// A cut gem turning about its vertical axis; phase 0..1.
void gem(Canvas& c, float cx, float cy, float w, float h, Rgba col, float phase) {
    // The width and the facet shift both repeat when phase grows by 1. Callers pass f / 11 for
    // eleven frames, so the frame after the last would equal the first and the loop closes.
    const float k = 0.35f + 0.65f * std::fabs(std::cos(phase * kPi));
    const float hw = w / 2 * k, top = cy - h / 2, mid = cy - h * 0.18f, bottom = cy + h / 2;
    // The dark outline goes down first: a flat top, the widest point a little above the centre and
    // a tip below. The lighter facets stop short of its sides, and the strips left uncovered read
    // as side facets.
    polygon(c,
            {{cx - hw * 0.55f, top},
             {cx + hw * 0.55f, top},
             {cx + hw, mid},
             {cx, bottom},
             {cx - hw, mid}},
            scaled(col, 0.6f));
    // Facets: the light moves across as it turns.
    const float shift = std::sin(phase * 2 * kPi) * hw * 0.4f;
    // The edges at mid height move by 0.3 of the shift and the ridge between the lower facets by
    // all of it. As the shift stays within 0.4 hw, the edges reach at most 0.72 hw and the ridge
    // stays between them; larger factors could fold the facets over or push them out of the
    // outline.
    polygon(c,
            {{cx - hw * 0.55f, top},
             {cx + hw * 0.55f, top},
             {cx + hw * 0.6f + shift * 0.3f, mid},
             {cx - hw * 0.6f + shift * 0.3f, mid}},
            mix(col, rgb(1, 1, 1), 0.35f));
    polygon(c, {{cx - hw * 0.6f + shift * 0.3f, mid}, {cx + shift, mid}, {cx, bottom}},
            mix(col, rgb(1, 1, 1), 0.15f));
    polygon(c, {{cx + shift, mid}, {cx + hw * 0.6f + shift * 0.3f, mid}, {cx, bottom}},
            scaled(col, 0.8f));
    // The glint has a least radius of 0.6, as it would nearly vanish on narrow frames: a 14 pixel
    // gem at phase 5/11 has hw of about 3.1, which would give only 0.5.
    ellipse(c, cx - hw * 0.25f + shift * 0.5f, top + h * 0.12f, std::max(0.6f, hw * 0.16f),
            h * 0.06f, rgb(1, 1, 1, 0.9f), 0.8f);
}

}  // namespace

// Four colours across in 16 pixel columns and eleven turning frames down in 13 pixel rows. A gem
// of 14 x 11.5 fits inside its slot, so it is drawn straight onto the sheet.
Canvas diamonds(int) {
    const uint32_t colours[4] = {0xFF3040, 0x30E060, 0x3080FF, 0xFFD020};
    Canvas c(64, 143);
    for (int col = 0; col < 4; ++col)
        for (int f = 0; f < 11; ++f)
            gem(c, col * 16 + 8.f, f * 13 + 6.5f, 14, 11.5f, hex(colours[col]), f / 11.f);
    return c;
}

Canvas diamondsBig(int) {
    const uint32_t colours[3] = {0x30E070, 0x3090FF, 0xFF3050};
    Canvas c(240, 561);
    for (int col = 0; col < 3; ++col)
        for (int f = 0; f < 11; ++f) {
            // The separate cell is needed here because a glow of size 30 around y 25 reaches
            // beyond the 51 pixel height and would spill into the frames above and below.
            Canvas cell(80, 51);
            glow(cell, 40, 25, 30, withAlpha(hex(colours[col]), 0.35f));
            gem(cell, 40, 26, 60, 44, hex(colours[col]), f / 11.f);
            blit(c, cell, col * 80, f * 51);
        }
    return c;
}

Canvas meteorMeter(int) {
    Canvas c(64, 637);
    // The gauge: a glass tube with distance ticks, brighter towards the goal.
    shade(c, 22, 4, 42, 596, [](float x, float y) {
        // t runs from 0 at the top to 1 at the bottom, so the tube goes from green above to orange
        // below. Across the tube the brightness factor falls from 0.85 on the axis at x 32 to 0.35
        // at the walls, which makes it look round.
        const float t = y / 600;
        const float across = std::fabs(x - 32) / 10;
        Rgba col = mix(hex(0xFF6020), hex(0x30FF80), 1 - t);
        return withAlpha(scaled(col, 0.35f + 0.5f * (1 - across * across)), 0.85f);
    });
    // 21 ticks run from y 8 to y 592, and each fifth one, starting with the first, is long. Left
    // ticks end at x 24 whatever their length (16 + 8 or 10 + 14) and right ones start at x 40, so
    // both sides mirror about x 32.
    for (int i = 0; i <= 20; ++i) {
        const float y = 8 + i * 29.2f;
        fillRect(c, i % 5 ? 16.f : 10.f, y, i % 5 ? 8.f : 14.f, 1.5f, hex(0xE0E8F0));
        fillRect(c, 40, y, i % 5 ? 8.f : 14.f, 1.5f, hex(0xE0E8F0));
    }
    fillRect(c, 18, 0, 28, 4, hex(0xC0C8D0));
    fillRect(c, 18, 596, 28, 4, hex(0xC0C8D0));
    // Markers: pointing right at y 600, pointing left at y 619.
    polygonShaded(c, {{2, 601}, {36, 601}, {47, 609}, {36, 617}, {2, 617}},
                  [](float, float y) { return mix(hex(0xFFF080), hex(0xE09000), (y - 601) / 16); });
    // This is the first marker mirrored in x and moved 19 pixels down. Its gradient and its text
    // box carry the same offset, so moving a marker means changing all three.
    polygonShaded(c, {{46, 620}, {12, 620}, {1, 628}, {12, 636}, {46, 636}},
                  [](float, float y) { return mix(hex(0x90E0FF), hex(0x2070E0), (y - 620) / 16); });
    textBox(c, bold(), "YOU", 4, 603, 32, 12, 7, flat(hex(0x402000)), 1.2f);
    textBox(c, bold(), "YOU", 12, 622, 32, 12, 7, flat(hex(0x002040)), 1.2f);
    return c;
}

namespace {

struct CardFace {
    const char* label;
    uint32_t colour;
    const char* small;  // second line
};

// Card types 0..38 (0 is the back; 20..22 hold the cursor frames).
const CardFace kCards[39] = {
    {"", 0, ""},
    {"OOPS", 0xD02020, "-15 SEC"},
    {"X2", 0x2080E0, "SCORE"},
    {"X5", 0xE02080, "SCORE"},
    {"100", 0x606878, "POINTS"},
    {"1000", 0x707888, "POINTS"},
    {"10000", 0x8088A0, "POINTS"},
    {"$X2", 0x20A050, "MONEY"},
    {"$50", 0x30A040, "MONEY"},
    {"$100", 0x30A040, "MONEY"},
    {"$200", 0x30A040, "MONEY"},
    {"+10", 0x2060C0, "SECONDS"},
    {"LIFE", 0xC04020, "OR ARMOUR"},
    {"32", 0x9040C0, "RANK"},
    {"16", 0x3070D0, "RANK"},
    {"8", 0x30A050, "RANK"},
    {"4", 0xC0A020, "RANK"},
    {"2", 0x909098, "RANK"},
    {"1", 0xA06030, "RANK"},
    {"+1", 0xC09020, "BULLET"},
    {"", 0, ""},
    {"", 0, ""},
    {"", 0, ""},
    {"ZERO", 0x404048, "NOTHING"},
    {"GEM", 0xD02030, "+2"},
    {"GEM", 0x20C040, "+2"},
    {"GEM", 0x2060E0, "+2"},
    {"GEM", 0xE0C020, "+2"},
    {"GEM", 0xA020D0, "+2"},
    {"GEM", 0x20C0C0, "+2"},
    {"GEM", 0xE07020, "+2"},
    {"E", 0xC08010, "LETTER"},
    {"X", 0xC08010, "LETTER"},
    {"T", 0xC08010, "LETTER"},
    {"R", 0xC08010, "LETTER"},
    {"A", 0xC08010, "LETTER"},
    {"SPEED", 0x20A0A0, "+1"},
    {"TIME", 0x6050C0, "+5 SEC"},
    {"LUCK", 0x109030, "CARD"},
};

// Paints the tile in two layers, a light-to-dark rim and then the face three pixels further in, so
// the rim left showing looks like a raised edge. Whatever belongs on the card has to be drawn
// afterwards.
void cardFrame(Canvas& cell, Rgba face) {
    // A bevelled tile with rounded corners.
    auto rounded = [&](float inset, float radius, const Shader& fn) {
        shade(cell, 0, 0, 64, 64, [&](float x, float y) {
            // qx and qy measure how far the pixel lies beyond an inner box, and d is then the
            // distance to the rounded edge, negative inside. The alpha passes from 1 to 0 within
            // one pixel around the edge. With inset 1 and radius 7 the inner box reaches 24 from
            // the centre, so at x = 63, y = 32 we get qx = 7, d = 0 and alpha 0.5.
            const float qx = std::max(std::fabs(x - 32) - (32 - inset - radius), 0.f);
            const float qy = std::max(std::fabs(y - 32) - (32 - inset - radius), 0.f);
            const float d = std::hypot(qx, qy) - radius;
            Rgba c = fn(x, y);
            c.a *= clamp01(0.5f - d);
            return c;
        });
    };
    rounded(1, 7, [&](float x, float y) {
        return mix(hex(0xF0F4FF), hex(0x404858), clamp01((x + y - 30) / 70));
    });
    rounded(4, 5,
            [&](float, float y) { return mix(scaled(face, 1.25f), scaled(face, 0.7f), y / 64); });
}

}  // namespace

Canvas memoryBlocks(int) {
    Canvas c(256, 640);
    // The type number is both the index into kCards and the place on the sheet, four to a row:
    // type 23 lands at x 192, y 320. The blank entries for the back and the cursor frames keep the
    // later indices in step.
    for (int type = 0; type < 39; ++type) {
        Canvas cell(64, 64);
        const int x = 64 * (type % 4), y = 64 * (type / 4);
        if (type == 0) {
            cardFrame(cell, hex(0x203070));
            shade(cell, 6, 6, 58, 58, [](float px, float py) {
                const float v = 0.5f + 0.5f * std::sin(px * 0.6f) * std::sin(py * 0.6f);
                return rgb(0.5f, 0.6f, 1, 0.18f * v);
            });
            textBox(cell, bold(), "K", 12, 12, 40, 40, 26, flat(hex(0xD0D8FF, 0.9f)));
        } else if (type >= 20 && type <= 22) {
            // Cursor frames: a glowing frame, brighter from frame to frame.
            const float k = 0.55f + 0.22f * (type - 20);
            // Four nested outlines fade inwards, from the full k down to 0.34 k. k itself is 0.55,
            // 0.77 and 0.99 for types 20, 21 and 22. The far strips start at 62.5 - inset, so with
            // their 1.5 pixels they end at 64 - inset, matching the near ones.
            for (int i = 0; i < 4; ++i) {
                const float inset = 1.5f + i * 1.5f;
                const float a = k * (1 - i * 0.22f);
                fillRect(cell, inset, inset, 64 - 2 * inset, 1.5f, rgb(1, 1, 0.6f, a));
                fillRect(cell, inset, 62.5f - inset - 1.5f + 1.5f, 64 - 2 * inset, 1.5f,
                         rgb(1, 1, 0.6f, a));
                fillRect(cell, inset, inset, 1.5f, 64 - 2 * inset, rgb(1, 1, 0.6f, a));
                fillRect(cell, 62.5f - inset, inset, 1.5f, 64 - 2 * inset, rgb(1, 1, 0.6f, a));
            }
        } else {
            const CardFace& face = kCards[type];
            cardFrame(cell, hex(face.colour));
            if (type >= 24 && type <= 30) {
                // These types show a gem in place of their label. Mixing in some white lifts it
                // off a face of the same colour, and the fixed phase of 0.1 turns it slightly so
                // that the facets are not symmetrical.
                gem(cell, 32, 27, 30, 24, mix(hex(face.colour), rgb(1, 1, 1), 0.2f), 0.1f);
            } else {
                const float cap = std::string(face.label).size() > 3 ? 11 : 18;
                textBox(cell, bold(), face.label, 7, 13, 52, 26, cap, flat(rgb(0, 0, 0, 0.5f)),
                        1.1f);
                textBox(cell, bold(), face.label, 6, 12, 52, 26, cap, flat(hex(0xFFFFFF)), 1.1f);
            }
            textBox(cell, bold(), face.small, 6, 41, 52, 14, 6.5f, flat(hex(0xF0F0F0)), 1.1f);
        }
        blit(c, cell, x, y);
    }
    return c;
}

namespace {

// Insignia plate: n bars, an optional star and wings, in a w x h box.
void insignia(Canvas& c, float x, float y, float w, float h, int bars, bool star, bool wings,
              Rgba metal, Rgba gemCol) {
    // A gemCol with zero alpha means no stone. Otherwise it colours the star if there is one, and
    // without a star it becomes a round stone in the middle. All sizes derive from w and h, so
    // both rank sheets share this code.
    const float cx = x + w / 2, cy = y + h / 2;
    fillRect(c, x + 1, y + 1, w - 2, h - 2, hex(0x101828, 0.9f));
    fillRect(c, x + 1, y + 1, w - 2, 1, scaled(metal, 0.8f));
    fillRect(c, x + 1, y + h - 2, w - 2, 1, scaled(metal, 0.5f));
    if (wings)
        for (int side = -1; side <= 1; side += 2)
            polygon(c,
                    {{cx + side * 5.f, cy - h * 0.35f},
                     {cx + side * (w * 0.48f), cy - h * 0.15f},
                     {cx + side * 6.f, cy + h * 0.35f}},
                    scaled(metal, 0.85f));
    const float barW = std::max(1.5f, h * 0.22f), gap = barW + 1.5f;
    // startX is the centre of the first bar. With a star, the bars move right by 0.18 w and the
    // star left by as much: for two bars on a 64 x 13 plate the bars begin at about 41.3 and the
    // star sits at about 20.5. A star without bars stays centred.
    const float startX = cx - (bars - 1) * gap / 2 + (star ? w * 0.18f : 0);
    for (int i = 0; i < bars; ++i)
        fillRect(c, startX + i * gap - barW / 2, y + h * 0.22f, barW, h * 0.56f, metal);
    if (star) {
        std::vector<Pt> pts;
        const float sx = bars ? cx - w * 0.18f : cx, r = h * 0.42f;
        for (int k = 0; k < 10; ++k) {
            const float a = -kPi / 2 + k * kPi / 5;
            pts.push_back({sx + std::cos(a) * (k % 2 ? r * 0.45f : r),
                           cy + std::sin(a) * (k % 2 ? r * 0.45f : r)});
        }
        polygon(c, pts, gemCol.a > 0 ? gemCol : metal);
    } else if (gemCol.a > 0) {
        ellipse(c, cx, cy, h * 0.32f, h * 0.32f, gemCol, 0.8f);
    }
}

// A gemColour of 0 stands for no stone, and the callers turn it into an empty Rgba before calling
// insignia. Pure black is therefore not available as a stone colour.
struct RankLook {
    int bars;
    bool star, wings;
    uint32_t metal, gemColour;
};

// ranks2 rows 0..21: ensign .. captain, admiral, knight, lord, overlord,
// grandmaster, champion, god, then the god ranks pluto .. sol.
const RankLook kRankRows[22] = {
    {1, false, false, 0xC08040, 0},       {2, false, false, 0xC08040, 0},
    {3, false, false, 0xD0D4E0, 0},       {4, false, false, 0xD0D4E0, 0},
    {2, true, false, 0xF0C030, 0},        {1, true, true, 0xD0D4E0, 0},
    {2, true, true, 0xD0D4E0, 0},         {3, true, true, 0xF0C030, 0},
    {0, true, true, 0xF0C030, 0xFF4040},  {0, true, true, 0xFFE070, 0x40FFFF},
    {0, false, true, 0xFFFFFF, 0xFF40FF}, {0, false, true, 0xFFE070, 0xB0A898},
    {0, false, true, 0xFFE070, 0x4060FF}, {0, false, true, 0xFFE070, 0x60E0E0},
    {0, false, true, 0xFFE070, 0xE0C080}, {0, false, true, 0xFFE070, 0xE09050},
    {0, false, true, 0xFFE070, 0xE04020}, {0, false, true, 0xFFE070, 0x3090FF},
    {0, false, true, 0xFFE070, 0xF0D090}, {0, false, true, 0xFFE070, 0xA0A0A0},
    {0, false, true, 0xFFE070, 0xFFA020}, {0, true, true, 0xFFFFFF, 0xFFE000},
};

}  // namespace

Canvas ranksBig(int) {
    Canvas c(64, 273);
    // 21 rows of 13 pixels fill the height of 273, so the loop bound and the canvas height belong
    // together.
    for (int row = 0; row < 21; ++row) {
        const RankLook& r = kRankRows[row];
        insignia(c, 0, row * 13.f, 64, 13, r.bars, r.star, r.wings, hex(r.metal),
                 r.gemColour ? hex(r.gemColour) : Rgba{});
    }
    return c;
}

Canvas ranksSmall(int) {
    // Rows: ensign, lieutenant, commander, captain, admiral, knight, lord, overlord, grandmaster.
    // The HUD draws a cell 25 px left of its column's centre, so the plate
    // fills the left 50 px of the 64 and sits centred on the column.
    Canvas c(64, 90);
    // Uses the first nine rows of the same table as ranksBig, so reordering kRankRows changes both
    // sheets.
    for (int row = 0; row < 9; ++row) {
        const RankLook& r = kRankRows[row];
        insignia(c, 0, row * 10.f, 50, 10, r.bars, r.star, r.wings, hex(r.metal),
                 r.gemColour ? hex(r.gemColour) : Rgba{});
    }
    return c;
}

namespace {

// When bands is above 0 the surface is striped and detail is not used. When glowing is set, planet
// uses only the two colours.
struct PlanetLook {
    uint32_t light, dark;
    float bands;   // latitude bands (gas giants)
    float detail;  // noise scale
    bool rings;
    bool glowing;  // the sun
};

// Rows 0..10 of the planet sheet: sol, mercury, venus, tellus, mars,
// jupiter, saturn, uranus, neptune, pluto, and the dark world of the gods.
const PlanetLook kPlanets[11] = {
    {0xFFF0A0, 0xFF8010, 0, 3, false, true},     {0xB0A898, 0x605850, 0, 5, false, false},
    {0xF0D8A0, 0xC09050, 1.5f, 2, false, false}, {0x4090FF, 0x20A040, 0, 3, false, false},
    {0xE08050, 0x903018, 0, 4, false, false},    {0xF0D0A0, 0xB07040, 9, 2, false, false},
    {0xF0E0B0, 0xC0A060, 7, 2, true, false},     {0xA0F0F0, 0x60C0D0, 3, 1.5f, false, false},
    {0x6090FF, 0x2040C0, 4, 2, false, false},    {0xD8C8B8, 0x807068, 0, 4, false, false},
    {0x8040C0, 0x200830, 0, 3, false, false},
};

// r is the half-size of the space used, not the radius of the body, which is 0.8 r for a glowing
// one, 0.55 r with rings and 0.94 r otherwise. The seed picks the noise pattern, so the same seed
// gives the same surface.
void planet(Canvas& c, float cx, float cy, float r, const PlanetLook& p, uint32_t seed) {
    const Rgba light = hex(p.light), dark = hex(p.dark);
    if (p.glowing) {
        glow(c, cx, cy, r * 1.0f, withAlpha(hex(0xFFB040), 0.7f), 1.5f);
        shade(c, int(cx - r), int(cy - r), int(cx + r) + 1, int(cy + r) + 1, [&](float x, float y) {
            const float nx = (x - cx) / (r * 0.8f), ny = (y - cy) / (r * 0.8f);
            const float d = std::hypot(nx, ny);
            if (d > 1) return Rgba{};
            const float n = fbm(x * 0.08f, y * 0.08f, seed, 4);
            Rgba col = mix(light, dark, clamp01(d * d * 0.8f + (n - 0.5f) * 0.8f));
            // (1 - d) * r * 0.8 is the distance to the rim in pixels, so the edge softens over the
            // last pixel only.
            return withAlpha(col, clamp01((1 - d) * r * 0.8f));
        });
        return;
    }
    const float ringTilt = 0.32f;
    // Draws half of the ring: the part below the centre line when front is true, the rest when it
    // is false. The two calls share no pixel and leave no gap, and the body has to be drawn
    // between them to hide the far half.
    auto ringBand = [&](bool front) {
        shade(c, int(cx - r), int(cy - r), int(cx + r) + 1, int(cy + r) + 1, [&](float x, float y) {
            // Dividing y by the tilt as well flattens the circle into an ellipse. For r = 62 the
            // ring spans about 45 to 61 pixels sideways but at most about 19 up and down, less
            // than the body radius of 34, so it crosses the disc.
            const float dx = (x - cx) / r, dy = (y - cy) / (r * ringTilt);
            const float d = std::hypot(dx, dy);
            if (d < 0.72f || d > 0.98f || (front != (y > cy))) return Rgba{};
            const float stripes = 0.6f + 0.4f * std::sin(d * 60);
            return withAlpha(mix(light, dark, 0.3f), 0.8f * stripes);
        });
    };
    const float body = p.rings ? r * 0.55f : r * 0.94f;
    if (p.rings) ringBand(false);
    shade(c, int(cx - r), int(cy - r), int(cx + r) + 1, int(cy + r) + 1, [&](float x, float y) {
        const float nx = (x - cx) / body, ny = (y - cy) / body;
        if (nx * nx + ny * ny > 1) return Rgba{};
        float t;
        if (p.bands > 0) {
            // The sine over height makes the stripes, and the noise added to its angle bends them
            // so that they do not look ruled.
            t = 0.5f + 0.5f * std::sin(ny * p.bands * 3 + 2 * fbm(nx * 2, ny * 6, seed, 3));
        } else {
            // The offset of 10 keeps the noise coordinates positive: with detail 5 they run from 5
            // to 15. The smooth step that follows turns soft noise into clear patches with narrow
            // borders.
            t = fbm(nx * p.detail + 10, ny * p.detail + 10, seed, 5);
            t = smooth(0.4f, 0.6f, t);
        }
        Rgba s = sphere(nx, ny, mix(light, dark, t), 0.6f);
        return s;
    });
    // A thin atmosphere on the lit side.
    ring(c, cx, cy, body, 1.2f, withAlpha(mix(light, rgb(1, 1, 1), 0.5f), 0.35f), 1.5f);
    if (p.rings) ringBand(true);
}

}  // namespace

Canvas planets(int) {
    Canvas c(1204, 1408);
    // The large pictures fill the first 128 pixel column, one row each, and the row number sets
    // the seed.
    for (int row = 0; row < 11; ++row)
        planet(c, 64, row * 128 + 64.f, 62, kPlanets[row], uint32_t(100 + row));
    // Small copies for rows 1 to 9 lie along the top, the last one ending at x 1201 of 1204. They
    // show the same surface as the large ones, because the seed matches and the noise is taken in
    // body-relative coordinates.
    for (int k = 1; k <= 9; ++k) planet(c, k * 128 + 26.f, 26, 23, kPlanets[k], uint32_t(100 + k));
    return c;
}

Canvas numbers(int) {
    // Four colour sets (values of 30000 and more, below 5000, below 10000,
    // below 30000); each holds the first digit's glyphs and, 80 pixels on,
    // the following digits and the dot. Rows fade out from top to bottom.
    const uint32_t tops[4] = {0xFFFFFF, 0xFFF0A0, 0xA0FFA0, 0xA0E0FF};
    const uint32_t bottoms[4] = {0xFF60FF, 0xFFA020, 0x20C040, 0x2080FF};
    Canvas c(672, 63);
    for (int set = 0; set < 4; ++set)
        for (int row = 0; row < 7; ++row) {
            // The opacity drops from 1 in the top row to 0.16 in the seventh, so the last row is
            // still faintly visible.
            const float fade = 1 - row * 0.14f;
            const float y0 = row * 9.f;
            // Subtracting y0 restarts the colour gradient in each row. The lambda captures the
            // loop's locals by reference, so it must not be kept beyond this pass.
            const Shader col = [&](float, float y) {
                return withAlpha(mix(hex(tops[set]), hex(bottoms[set]), clamp01((y - y0) / 9)),
                                 fade);
            };
            for (int d = 0; d < 10; ++d)
                textBox(c, bold(), std::string(1, char('0' + d)), set * 168 + d * 8.f, y0, 8, 9, 8,
                        col, 1.4f);
            // Ten glyphs of 8 pixels fill the first 80, and these eleven take 88 more, which gives
            // the 168 pixels per set. They are drawn at size 7 instead of 8, so the leading digit
            // stands out.
            for (int d = 0; d < 11; ++d)
                textBox(c, bold(), d == 10 ? "." : std::string(1, char('0' + d)),
                        set * 168 + 80 + d * 8.f, y0, 8, 9, 7, col, 1.4f);
        }
    return c;
}

}  // namespace Art
