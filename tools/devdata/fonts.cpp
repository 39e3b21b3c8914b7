// The bitmap font sheets, rasterised from the DejaVu faces into the cell grids
// the text drawers read: the medium sheet (12x9 cells, eleven colour rows), the
// small sheet (8x8 cells in twelve colour rows, the proportional rows and the
// big popup digits), the big-digit sheet and the end-sequence sheet with its
// per-glyph boxes. The euro cell is not drawn: the game paints it at load time
// from the 'C' and 'E' glyphs of each colour row.
#include "devdata.h"
#include "paint.h"

#include <cmath>
#include <string>

namespace DevData {
namespace {

using namespace Paint;

const char* kBold = "DejaVuSans-Bold.ttf";

// One glyph into the box (x, y, w, h) of the sheet, centred across the box,
// squeezed when wider, baseline `base` pixels below the box top. Nothing
// spills outside the box.
void glyphInBox(Canvas& sheet, int ch, int x, int y, int w, int h, float base, float cap,
                const Shader& colour, float sharpen = 1, bool centred = true) {
    const Font& f = font(kBold);
    const float scale = capScale(f, cap);
    // Measure first by drawing into a scratch cell, then place.
    Canvas probe(w * 3 + 16, h);
    glyph(probe, f, ch, float(w + 8), base, scale, colour, float(w), sharpen);
    int minX = probe.w, maxX = -1;
    for (int j = 0; j < probe.h; ++j)
        for (int i = 0; i < probe.w; ++i)
            if (probe.at(i, j).a > 0.02f) {
                minX = std::min(minX, i);
                maxX = std::max(maxX, i);
            }
    if (maxX < 0) return;
    const int inkW = maxX - minX + 1;
    const int left = centred ? (w - inkW) / 2 : 0;
    const int shift = left - minX;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int pi = i - shift;
            if (pi < 0 || pi >= probe.w) continue;
            Rgba p = probe.at(pi, j);
            if (p.a <= 0) continue;
            // Re-colour in sheet coordinates so gradients follow the sheet rows.
            Rgba col = colour(float(x + i) + 0.5f, float(y + j) + 0.5f);
            over(sheet, x + i, y + j, col, p.a);
        }
}

// Hand-set pixels for the glyphs an outline rasteriser cannot make out at
// these sizes (a 'J' or 'Q' whose tell-tale part lies below the baseline,
// a comma no taller than a full stop). Rows from the box top, split by '/';
// '#' is full ink, '+' about half, '.' a trace, a space nothing.
// At a larger scale each hand-set pixel covers scale x scale pixels.
void pixelGlyph(Canvas& sheet, const char* rows, int x, int y, const Shader& colour,
                int scale = 1) {
    int i = 0, j = 0;
    for (const char* p = rows; *p; ++p) {
        if (*p == '/') {
            ++j;
            i = 0;
            continue;
        }
        const float cov = *p == '#' ? 1.f : *p == '+' ? 0.55f : *p == '.' ? 0.25f : 0.f;
        for (int v = 0; cov > 0 && v < scale; ++v)
            for (int u = 0; u < scale; ++u) {
                const int px = x + i * scale + u, py = y + j * scale + v;
                over(sheet, px, py, colour(float(px) + 0.5f, float(py) + 0.5f), cov);
            }
        ++i;
    }
}

struct PixelGlyph {
    char ch;
    const char* rows;
};

// 12 x 9 cells: the medium font fills its whole cell height. 'C' and 'E'
// start at the cell's left edge, as wide as their neighbours: the euro is
// copied from their first columns (the curve and stem of 'C', the stem of 'E').
const PixelGlyph kMediumPixels[] = {
    {'C',
     "  +#######  / +########  /+##+        /##+         /##+         /##+         /+##+        / "
     "+########  /  +#######  "},
    {'E',
     "#########   /#########   /##+         /##+         /########    /##+         /##+         "
     "/#########   /#########   "},
    {'J',
     "      ##+   /      ##+   /      ##+   /      ##+   /      ##+   /      ##+   / ##   ##+   / "
     "+######    /  +####+    "},
    {'Q',
     "   +####+   /  ########  / +##+  +##+ / ##      ## / ##      ## / ##  #+  ## / +##+ +###+ /  "
     "######### /   +####+ ##"},
    {',',
     "            /            /            /            /            /    ###     /    ###     /  "
     "   ##     /    ##      "},
};

// 8 x 8 cells, capitals on rows 0..6.
const PixelGlyph kSmallPixels[] = {
    {'J', "   #### /     ## /     ## /     ## / ##  ## / ##  ## /  ####  /        "},
    {'Q', "  ####  / ##  ## / ##  ## / ##  ## / ## +## / ##+### /  ##### /     +# "},
    {',', "        /        /        /        /        /   ##   /   ##   /  +#    "},
};

const char* pixelsFor(const PixelGlyph* table, int count, char ch) {
    for (int i = 0; i < count; ++i)
        if (table[i].ch == ch) return table[i].rows;
    return nullptr;
}

struct Band {
    uint32_t top, bottom;
};

Shader bandShader(Band b, float y0, float h) {
    return [=](float, float py) { return mix(hex(b.top), hex(b.bottom), clamp01((py - y0) / h)); };
}

// Medium font: '0'..'9', 'A'..'Z' and the signs in the cell order of the drawer.
const char* const kMediumCells = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.,$-=:!*+/#_~ <>";
// Small font: letters first.
const char* const kSmallCells = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:?!*=$ - +<>_#%";

const Band kMediumColours[11] = {
    {0xFF8A6A, 0xD0200A},  // 0 red
    {0xFFFFFF, 0xA8C0E0},  // 1 white
    {0xFFF2A0, 0xE09A10},  // 2 gold
    {0xC8FFC0, 0x40B040},  // 3 green
    {0xB0E8FF, 0x3A8AE0},  // 4 sky blue
    {0xFFD090, 0xE06A10},  // 5 orange
    {0xE0FF90, 0x70C020},  // 6 lime
    {0xF0B8FF, 0xA040D0},  // 7 violet
    {0xD8D8D8, 0x808890},  // 8 grey
    {0xFFFFE0, 0xFFE040},  // 9 bright yellow
    {0x98B0FF, 0x3040C0},  // 10 deep blue
};

const Band kSmallColours[13] = {
    {0, 0},                // 0 unused
    {0xFFFFFF, 0xB8C8E0},  // 1 white
    {0xFFF090, 0xE0A020},  // 2 gold
    {0xB0F0FF, 0x40A0E0},  // 3 cyan
    {0xD0FFC0, 0x58C058},  // 4 green
    {0xFFF0B0, 0xF0C040},  // 5 tooltip yellow
    {0xC8FFB8, 0x50C050},  // 6 green
    {0xFFB8A8, 0xE04830},  // 7 red
    {0xB8D8FF, 0x4878E0},  // 8 blue
    {0xFFFFFF, 0xD0D8E8},  // 9 white
    {0xFFFF90, 0xFFC000},  // 10 yellow
    {0x90FFB0, 0x10C060},  // 11 emerald
    {0xFFC890, 0xF07010},  // 12 orange
};

// `s` times the size: the HD pack's sheets keep the cell grid, each cell
// s times as wide and high, with the outline glyphs rasterised at that size.
Canvas mediumSheet(int s = 1) {
    const int cells = 52;
    Canvas c(cells * 12 * s, 11 * 9 * s);
    for (int row = 0; row <= 10; ++row) {
        const int y = row * 9 * s;
        const Shader col = bandShader(kMediumColours[row], float(y), float(9 * s));
        for (int cell = 0; cell < cells; ++cell) {
            const char ch = kMediumCells[cell];
            const int x = cell * 12 * s;
            if (ch == ' ') continue;
            if (ch == '_') {
                shade(c, x, y + 7 * s, x + 10 * s, y + 9 * s, col);
                continue;
            }
            if (const char* rows = pixelsFor(kMediumPixels, 5, ch)) {
                pixelGlyph(c, rows, x, y, col, s);
                continue;
            }
            glyphInBox(c, ch, x, y, 12 * s, 9 * s, float(9 * s), float(9 * s), col,
                       s > 1 ? 1.1f : 1.4f);
        }
    }
    return c;
}

// The small sheet's input cursor ('#') is a solid block.
void smallCursor(Canvas& c, int x, int y, const Shader& col, int s = 1) {
    shade(c, x + s, y, x + 7 * s, y + 7 * s, col);
}

// The proportional glyphs, cells 0..73, set by hand: at three or four
// pixels wide an outline font is a blur. Capitals and digits fill rows 0..5,
// descenders reach rows 6 and 7; rows are split by '/'.
const char* const kAltPixels[74] = {
    " ## /#  #/#  #/####/#  #/#  #",        // A
    "### /#  #/### /#  #/#  #/### ",        // B
    " ###/#   /#   /#   /#   / ###",        // C
    "### /#  #/#  #/#  #/#  #/### ",        // D
    "####/#   /### /#   /#   /####",        // E
    "####/#   /### /#   /#   /#   ",        // F
    " ###/#   /#   /# ##/#  #/ ###",        // G
    "#  #/#  #/####/#  #/#  #/#  #",        // H
    "# /# /# /# /# /# ",                    // I
    "   #/   #/   #/   #/#  #/ ## ",        // J
    "#  #/# # /##  /# # /#  #/#  #",        // K
    "#   /#   /#   /#   /#   /####",        // L
    "#   #/## ##/# # #/#   #/#   #/#   #",  // M
    "#   #/##  #/# # #/#  ##/#   #/#   #",  // N
    " ## /#  #/#  #/#  #/#  #/ ## ",        // O
    "### /#  #/#  #/### /#   /#   ",        // P
    " ## /#  #/#  #/#  #/# # / # #",        // Q
    "### /#  #/#  #/### /# # /#  #",        // R
    " ###/#   / ## /   #/   #/### ",        // S
    "#####/  #  /  #  /  #  /  #  /  #  ",  // T
    "#  #/#  #/#  #/#  #/#  #/ ## ",        // U
    "#   #/#   #/#   #/ # # / # # /  #  ",  // V
    "#   #/#   #/#   #/# # #/## ##/#   #",  // W
    "#   #/ # # /  #  /  #  / # # /#   #",  // X
    "#   #/ # # /  #  /  #  /  #  /  #  ",  // Y
    "#####/   # /  #  / #   /#    /#####",  // Z
    "    /    / ###/#  #/#  #/ ###",        // a
    "#  /#  /## /# #/# #/## ",              // b
    "   /   / ##/#  /#  / ##",              // c
    "  #/  #/ ##/# #/# #/ ##",              // d
    "   /   / # /###/#  / ##",              // e
    " ##/#  /###/#  /#  /#  ",              // f
    "   /   / ##/# #/# #/ ##/  #/ # ",      // g
    "#  /#  /## /# #/# #/# #",              // h
    "# /  /# /# /# /# ",                    // i
    " #/  / #/ #/ #/ #/ #/# ",              // j
    "#  /#  /# #/## /# #/# #",              // k
    "#/#/#/#/#/#",                          // l
    "     /     /#### /# # #/# # #/# # #",  // m
    "   /   /## /# #/# #/# #",              // n
    "   /   / # /# #/# #/ # ",              // o
    "   /   /## /# #/# #/## /#  /#  ",      // p
    "   /   / ##/# #/# #/ ##/  #/  #",      // q
    "   /   /# #/## /#  /#  ",              // r
    "   /   / ##/#  /  #/## ",              // s
    "   / # /###/ # / # /  #",              // t
    "   /   /# #/# #/# #/ ##",              // u
    "     /     /#   #/#   #/ # # /  #  ",  // v
    "     /     /#   #/# # #/# # #/ # # ",  // w
    "   /   /# #/ # / # /# #",              // x
    "   /   /# #/# #/# #/ ##/  #/ # ",      // y
    "   /   /###/ ##/#  /###",              // z
    "###/# #/# #/# #/# #/###",              // 0
    " # /## / # / # / # /###",              // 1
    "## /  #/  #/ # /#  /###",              // 2
    "## /  #/ # /  #/  #/## ",              // 3
    "# #/# #/# #/###/  #/  #",              // 4
    "###/#  /## /  #/  #/## ",              // 5
    " ##/#  /## /# #/# #/ # ",              // 6
    "###/  #/  #/ # / # / # ",              // 7
    " # /# #/ # /# #/# #/ # ",              // 8
    " # /# #/# #/ ##/  #/## ",              // 9
    "/////#",                               // .
    " /  /  /  /  / #/# ",                  // ,
    "# /# /# /# /  /# ",                    // !
    " ## /#  #/  # / #  /    / #  ",        // ?
    "/#/ / / /#",                           // :
    "  / #/  /  /  / #/# ",                 // ;
    "     /  #  /# # #/ ### /# # #/  #  ",  // *
    "    /    /    /####",                  // -
    " #/ #",                                // '
    " #/# /# /# /# / #",                    // (
    "# / #/ #/ #/ #/# ",                    // )
    "#  #/   #/  # / #  /#   /#  #",        // %
};

// Big popup digits of the score popups: boxes at row 45, 33 high.
const int kBigX[11] = {326, 35, 54, 88, 121, 157, 191, 224, 258, 291, 361};
const int kBigW[11] = {33, 16, 33, 32, 35, 33, 32, 33, 32, 33, 7};

Canvas smallSheet(int s = 1) {
    Canvas c(74 * 8 * s, 158 * s);
    auto fixedRow = [&](int colour, int row) {
        const int y = row * s;
        const Shader col = bandShader(kSmallColours[colour], float(y), float(8 * s));
        for (int cell = 0; cell <= 52; ++cell) {
            const char ch = kSmallCells[cell];
            const int x = cell * 8 * s;
            if (ch == ' ') continue;
            if (ch == '#') {
                smallCursor(c, x, y, col, s);
                continue;
            }
            if (ch == '_') {
                shade(c, x, y + 6 * s, x + 7 * s, y + 8 * s, col);
                continue;
            }
            if (const char* rows = pixelsFor(kSmallPixels, 3, ch)) {
                pixelGlyph(c, rows, x, y, col, s);
                continue;
            }
            // Centred, the stems of 'C' and 'E' fall on the columns the euro
            // is copied from.
            glyphInBox(c, ch, x, y, 8 * s, 8 * s, float(7 * s), float(7 * s), col,
                       s > 1 ? 1.2f : 1.6f);
        }
    };
    for (int colour = 1; colour <= 4; ++colour) fixedRow(colour, 8 * colour + 5);
    for (int colour = 5; colour <= 12; ++colour) fixedRow(colour, 8 * colour + 54);

    // Proportional rows: any other colour at 78, colour 1 at 86.
    auto altRow = [&](int row, Band band) {
        const int y = row * s;
        const Shader col = bandShader(band, float(y), float(6 * s));
        for (int cell = 0; cell < 74; ++cell)
            pixelGlyph(c, kAltPixels[cell], cell * 8 * s, y, col, s);
    };
    altRow(78, {0xD0E0F0, 0x90A8C8});
    altRow(86, {0xFFFFFF, 0xFFE8A0});

    // Big popup digits with a dark rim so they read over explosions.
    Canvas big(c.w, 33 * s);
    const float k = float(s);
    const Shader gold = [k](float, float py) {
        return mix(hex(0xFFFFD0), hex(0xFF9A00), clamp01((py / k - 2) / 28));
    };
    for (int d = 0; d <= 10; ++d)
        glyphInBox(big, d == 10 ? '.' : '0' + d, (kBigX[d] + 1) * s, 0, (kBigW[d] - 2) * s, 33 * s,
                   31 * k, 29 * k, gold, 1.2f);
    for (int i = 0; i < s; ++i) outline(big, hex(0x301000), 0.35f);
    blit(c, big, 0, 45 * s);
    return c;
}

Canvas bigDigitSheet(int s = 1) {
    Canvas c(11 * 32 * s, 24 * s);
    const float k = float(s);
    const Shader col = [k](float, float py) {
        return mix(hex(0xFFFFFF), hex(0x50B0FF), clamp01((py / k - 1) / 22));
    };
    for (int cell = 0; cell <= 10; ++cell)
        glyphInBox(c, cell == 10 ? ':' : '0' + cell, (cell * 32 + 2) * s, 0, 28 * s, 24 * s, 23 * k,
                   22 * k, col);
    for (int i = 0; i < s; ++i) outline(c, hex(0x001030), 0.3f);
    return c;
}

struct EndGlyph {
    char ch;
    int sx, w, yOffset, h;
};

// The end-sequence glyph boxes of the drawer's table.
const EndGlyph kEndGlyphs[] = {
    {'A', 0, 12, 2, 17},   {'B', 16, 13, 2, 17},  {'C', 32, 16, 2, 18},  {'D', 48, 16, 2, 18},
    {'E', 64, 9, 2, 18},   {'F', 80, 9, 2, 17},   {'G', 96, 18, 2, 18},  {'H', 128, 12, 2, 17},
    {'I', 144, 5, 2, 17},  {'J', 160, 11, 2, 18}, {'K', 176, 12, 2, 17}, {'L', 192, 8, 2, 18},
    {'M', 208, 14, 2, 17}, {'N', 224, 12, 2, 18}, {'O', 240, 19, 2, 18}, {'P', 272, 15, 2, 17},
    {'Q', 288, 32, 2, 22}, {'R', 320, 16, 2, 18}, {'S', 336, 13, 2, 18}, {'T', 352, 11, 2, 17},
    {'U', 368, 11, 2, 18}, {'V', 384, 13, 2, 18}, {'W', 400, 20, 2, 18}, {'X', 432, 15, 2, 17},
    {'Y', 448, 13, 2, 17}, {'Z', 464, 9, 2, 18},  {'0', 480, 15, 2, 18}, {'1', 496, 7, 2, 17},
    {'2', 512, 9, 2, 17},  {'3', 528, 11, 2, 18}, {'4', 544, 11, 2, 17}, {'5', 560, 10, 2, 18},
    {'6', 576, 11, 2, 18}, {'7', 592, 10, 2, 18}, {'8', 608, 11, 2, 18}, {'9', 624, 11, 2, 18},
    {'!', 640, 2, 2, 18},  {'?', 656, 9, 2, 18},  {'.', 672, 3, 2, 18},  {',', 688, 2, 2, 19},
    {'-', 704, 7, 2, 11},  {'a', 0, 10, 0, 19},   {'b', 16, 12, 0, 19},  {'c', 32, 11, 0, 19},
    {'d', 48, 13, 0, 19},  {'e', 64, 12, 0, 19},  {'f', 80, 8, 0, 19},   {'g', 96, 11, 0, 26},
    {'h', 112, 10, 0, 19}, {'i', 128, 4, 0, 19},  {'j', 144, 7, 0, 26},  {'k', 160, 10, 0, 19},
    {'l', 176, 5, 0, 19},  {'m', 192, 13, 0, 19}, {'n', 208, 10, 0, 19}, {'o', 224, 12, 0, 19},
    {'p', 240, 12, 0, 26}, {'q', 256, 13, 0, 26}, {'r', 272, 8, 0, 19},  {'s', 288, 10, 0, 19},
    {'t', 304, 8, 0, 19},  {'u', 320, 11, 0, 19}, {'v', 336, 10, 0, 19}, {'w', 352, 14, 0, 19},
    {'x', 368, 13, 0, 19}, {'y', 384, 12, 0, 26}, {'z', 400, 9, 0, 20},  {';', 720, 5, 2, 20},
    {':', 736, 5, 2, 19},  {'(', 416, 10, 2, 22}, {')', 432, 10, 2, 22},
};

bool onLowerRow(char ch) { return (ch >= 'a' && ch <= 'z') || ch == '(' || ch == ')'; }

Canvas endFontSheet(int s = 1) {
    Canvas c(744 * s, 48 * s);
    const float k = float(s);
    for (const EndGlyph& g : kEndGlyphs) {
        const int rowY = onLowerRow(g.ch) ? 22 : 0;
        // Every glyph sits on the baseline 19 pixels below the line's y.
        const float base = float(19 - g.yOffset);
        const Shader col = [rowY, base, k](float, float py) {
            const float t = clamp01((py / k - float(rowY)) / (base + 1));
            return mix(hex(0xFFFFFF), hex(0x8CC8FF), t);
        };
        // 'Q' keeps its tail inside its wide box; the advance takes 13 back.
        const int w = g.ch == 'Q' ? 19 : g.w;
        glyphInBox(c, g.ch, g.sx * s, rowY * s, (w + (g.ch == 'Q' ? 6 : 0)) * s, g.h * s, base * k,
                   16.5f * k, col, s > 1 ? 1.05f : 1.15f, g.ch != 'Q');
    }
    return c;
}

void addSheet(PackEntries& pack, const char* name, const Canvas& c) {
    pack.push_back({name, encodeTga(c)});
}

}  // namespace

void addHdFonts(PackEntries& pack) {
    addSheet(pack, "abcd_3.tga", mediumSheet(2));
    addSheet(pack, "abcd_2.tga", smallSheet(2));
    addSheet(pack, "abcd_4.tga", bigDigitSheet(2));
    addSheet(pack, "endfont.tga", endFontSheet(2));
}

void addFonts(PackEntries& pack) {
    addSheet(pack, "abcd_3.tga", mediumSheet());
    addSheet(pack, "abcd_2.tga", smallSheet());
    addSheet(pack, "abcd_4.tga", bigDigitSheet());
    addSheet(pack, "endfont.tga", endFontSheet());
}

}  // namespace DevData
