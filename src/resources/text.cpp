/*
 * Draws text by copying glyph cells out of font sheets, and keeps the layout state that links
 * calls together. The fixed-width drawers share drawFixed, which also turns '@' markup into
 * clickable rectangles in Text::links; the proportional, end-sequence and big-digit drawers have
 * loops of their own. These drawers leave their end position in Text::cursor, from which a later
 * call can carry on. EuroSign::addToFonts adds a euro cell to the two fixed-width sheets and
 * records its index for byte 0x80; it needs those sheets to exist already.
 */
#include "resources/text.h"
#include "resources/image_decode.h"

#include <SDL3/SDL.h>

#include <cstring>

#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/hooks.h"

namespace Text {
// Where the last drawn text went: [0] its starting x, [1] the x after its last character, [2] the
// y of its last line, [3] the y for a following text, which kContinue picks up.
int cursor[4] = {};
// Only entries below linkCount are complete. The entry at linkCount is the one being filled
// between its start and end marks. The list carries over from call to call until a text containing
// "@@" empties it.
Link links[kMaxLinks] = {};
int linkCount = 0;

namespace {
DrawWatch gDrawWatch = nullptr;
}  // namespace

void setDrawWatch(DrawWatch watch) { gDrawWatch = watch; }

// Must run before the text is drawn, because drawing moves cursor[3] and kContinue would then
// resolve to the wrong line. Only y is resolved: x is passed on as given, so a watch can receive
// kCentre.
void notifyDraw(Font font, const char* text, int x, int y, int colour) {
    if (gDrawWatch) gDrawWatch(font, text, x, y == kContinue ? cursor[3] : y, colour);
}
}  // namespace Text

namespace {

// Cell index of the euro sign in each sheet. While it is 0, byte 0x80 draws the sheet's first
// cell, as an unknown character does.
int gEuroMedium = 0;
int gEuroSmall = 0;

using Blit = void (*)(int x, int y, Graphic* g, int sx, int sy, int w, int h);

// What drawFixed needs to know about one font in one colour. It is built afresh for each draw, so
// it takes the sheet pointer as it is at that moment; a null sheet still lays the text out but
// draws nothing.
struct FixedFont {
    Graphic* sheet;
    int cellW, cellH;
    int lineStep;  // a line feed inside the text
    int nextStep;  // the cursor's next y, and the bottom of a link
    int rowY;      // source y of the colour row; -1 draws nothing
    int (*cell)(unsigned char c);
    Blit blit;
};

// Maps a character to its column in the medium sheet, digits before letters. There are no
// lower-case cells, so 'a' falls to the default, cell 0, and appears as '0'.
int mediumCell(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
    switch (c) {
        case '.':
            return 36;
        case ',':
            return 37;
        case '$':
            return 38;
        case '-':
            return 39;
        case '?':
            return 39;
        case '=':
            return 40;
        case ':':
            return 41;
        case '!':
            return 42;
        case '*':
            return 43;
        case '+':
            return 44;
        case '/':
            return 45;
        case '#':
            return 46;
        case '_':
            return 47;
        case '~':
            return 48;
        case '<':
            return 50;
        case '>':
            return 51;
        case 0x80:
            return gEuroMedium;
        default:
            return 0;
    }
}

// The small sheet puts letters before digits, so its indexes cannot be swapped with the medium
// ones: 'A' is 0 here and 10 there.
int smallCell(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    switch (c) {
        case '.':
            return 36;
        case ',':
            return 37;
        case ':':
            return 38;
        case '?':
            return 39;
        case '!':
            return 40;
        case '*':
            return 41;
        case '=':
            return 42;
        case '$':
            return 43;
        case '-':
            return 45;
        case '+':
            return 47;
        case '<':
            return 48;
        case '>':
            return 49;
        case '_':
            return 50;
        case '#':
            return 51;
        case '%':
            return 52;
        case 0x80:
            return gEuroSmall;
        default:
            return 0;
    }
}

// Characters a fixed-width line takes: link markup counts nothing, a lone
// '@' hides itself but not the character after it. Stops at a line feed
// when asked to, and never reads past the end of the text.
int countChars(const char* text, bool toLineEnd) {
    int n = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        if (toLineEnd && *p == '\n') break;
        if (*p == '@') {
            if (p[1] == 'S') {
                p += 2;
                // Skips the three id digits, stopping at the terminator if the text is cut short.
                for (int i = 0; i < 3 && *p; ++i) ++p;
                continue;
            }
            if (p[1] == 'E' || p[1] == '@') {
                p += 2;
                continue;
            }
            ++p;
            continue;
        }
        ++n;
        ++p;
    }
    return n;
}

// The screen is 800 wide, so 400 is its middle. "START" in the medium font takes 5 * 12 = 60
// pixels and begins at 400 - 30 = 370.
int centredX(const char* line, int advance) { return 400 - (advance * countChars(line, true)) / 2; }

// Walks the text once, moving x by one cell per visible character and handling markup on the way.
// Returns the y for a following text: medium text at y 100 with one line feed has its last line at
// 113 and returns 125.
int drawFixed(const FixedFont& f, const char* text, int x, int y) {
    if (y == Text::kContinue) y = Text::cursor[3];
    const bool centred = x == Text::kCentre;
    // Each line of centred text is centred on its own.
    if (centred) x = centredX(text, f.cellW);
    const int lineStart = x;
    Text::cursor[0] = x;
    Text::cursor[1] = x;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char c = *p;
        if (c == '\n') {
            ++p;
            x = centred ? centredX(reinterpret_cast<const char*>(p), f.cellW) : lineStart;
            y += f.lineStep;
            continue;
        }
        if (c == '@') {
            if (p[1] == 'S') {
                // Web news reaches this drawer: a text cut short inside the
                // markup ends the text instead of reading past it.
                int id = 0;
                const int weight[3] = {100, 10, 1};
                p += 2;
                int digits = 0;
                // The id is always three digits: "@S042" gives 0 * 100 + 4 * 10 + 2 = 42.
                for (; digits < 3 && *p; ++digits, ++p) id += (*p - '0') * weight[digits];
                if (digits < 3) break;
                // The start mark records only the top left corner and the id. The count goes up at
                // the end mark, so a link that is never closed is overwritten by the next one.
                // Links beyond kMaxLinks are dropped, though their text is still drawn.
                if (Text::linkCount < Text::kMaxLinks) {
                    Text::Link& l = Text::links[Text::linkCount];
                    l.x1 = x;
                    l.y1 = y;
                    l.id = id;
                }
                continue;
            }
            if (p[1] == 'E') {
                if (Text::linkCount < Text::kMaxLinks) {
                    Text::Link& l = Text::links[Text::linkCount];
                    l.x2 = x;
                    // Uses the current y, so a link that runs over a line feed reaches down to the
                    // bottom of its last line.
                    l.y2 = y + f.nextStep;
                    ++Text::linkCount;
                }
                p += 2;
                continue;
            }
            if (p[1] == '@') {
                Text::linkCount = 0;
                p += 2;
                continue;
            }
            ++p;
            continue;
        }
        // A space, a colour without a row or a missing sheet skips only the blit; x still
        // advances, so links and the cursor come out the same.
        if (c != ' ' && f.rowY >= 0 && f.sheet)
            f.blit(x, y, f.sheet, f.cell(c) * f.cellW, f.rowY, f.cellW, f.cellH);
        x += f.cellW;
        Text::cursor[1] = x;
        ++p;
    }
    Text::cursor[2] = y;
    Text::cursor[3] = y + f.nextStep;
    return Text::cursor[3];
}

FixedFont smallFont(int rowY, Blit blit) {
    return {Gfx::abcd2, 8, 8, 11, 8, rowY, smallCell, blit};
}

}  // namespace

// Colour rows are 9 pixels high and start at the top of the sheet, so colour 3 reads from y 27. A
// negative colour gives a negative row, which draws nothing.
int DrawTextMedium(const char* text, int x, int y, int colour) {
    Text::notifyDraw(Text::Font::Medium, text, x, y, colour);
    return drawFixed({Gfx::abcd3, 12, 9, 13, 12, 9 * colour, mediumCell, BlitClipped}, text, x, y);
}

int DrawTextSmall(const char* text, int x, int y, int colour) {
    Text::notifyDraw(Text::Font::Small, text, x, y, colour);
    // Colours 1 to 4 lie at y 13, 21, 29 and 37. Any other colour becomes -1: the text is measured
    // and the cursor moves, but nothing is drawn.
    const int row = (colour >= 1 && colour <= 4) ? 8 * colour + 5 : -1;
    return drawFixed(smallFont(row, BlitClipped), text, x, y);
}

int DrawTextSmallTop(const char* text, int x, int y, int colour) {
    Text::notifyDraw(Text::Font::SmallTop, text, x, y, colour);
    const int row = (colour >= 1 && colour <= 4) ? 8 * colour + 5 : -1;
    return drawFixed(smallFont(row, BlitClippedTop), text, x, y);
}

int DrawTextSmallB(const char* text, int x, int y, int colour) {
    Text::notifyDraw(Text::Font::SmallB, text, x, y, colour);
    // This second block of colours continues the numbering lower on the same sheet: colour 5 is at
    // y 94 and colour 12 at y 150.
    const int row = (colour >= 5 && colour <= 12) ? 8 * colour + 54 : -1;
    return drawFixed(smallFont(row, BlitClipped), text, x, y);
}

// ---- Small proportional font ----

namespace {

// Glyph widths in pixels, indexed by altCell. Cells sit 8 pixels apart in the sheet whatever their
// width, and the drawer adds one pixel of gap.
const uint8_t kWidths[74] = {
    4, 4, 4, 4, 4, 4, 4, 4, 2, 4, 4, 4, 5, 5, 4, 4, 4, 4, 4, 5, 4, 5, 5, 5, 5, 5,  // A..Z
    4, 3, 3, 3, 3, 3, 3, 3, 2, 2, 3, 1, 5, 3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 3, 3, 3,  // a..z
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3,                                                  // 0..9
    1, 2, 2, 4, 1, 2, 5, 4, 2, 2, 2, 4,  // . , ! ? : ; * - ' ( ) %
};

int altCell(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return 26 + (c - 'a');
    if (c >= '0' && c <= '9') return 52 + (c - '0');
    static const char kPunct[] = ".,!?:;*-'()%";
    // strchr also finds the terminator, so without the test for 0 a zero byte would give 62 + 12 =
    // 74, one past the end of kWidths.
    const char* at = c ? std::strchr(kPunct, c) : nullptr;
    return at ? 62 + int(at - kPunct) : 0;
}

}  // namespace

// Both a line feed and '|' start a new line here, and '@' has no special meaning. "Ai" advances x
// by (4 + 1) + (2 + 1) = 8. The draw watch is not told about this text.
int DrawTextSmallAlt(const char* text, int x, int y, int colour) {
    if (y == Text::kContinue) y = Text::cursor[3];
    const int rowY = colour == 1 ? 86 : 78;
    const int start = x;
    Text::cursor[0] = x;
    Text::cursor[1] = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n' || *p == '|') {
            // Continuation lines begin one pixel right of the first.
            y += 8;
            x = start + 1;
        } else if (*p == ' ') {
            x += 4;
        } else {
            const int cell = altCell(*p);
            if (Gfx::abcd2) BlitClipped(x, y, Gfx::abcd2, cell * 8, rowY, kWidths[cell], 8);
            x += kWidths[cell] + 1;
        }
        Text::cursor[1] = x;
    }
    Text::cursor[2] = y;
    Text::cursor[3] = y + 8;
    return Text::cursor[3];
}

// ---- End-sequence font ----

namespace {

// Source x, size and drop below the line's y for one glyph. The pen moves by w + kerning, so 'Q',
// 32 wide with kerning -13, advances 19 and its tail runs under the next letter, while '!'
// advances 2 + 2 = 4.
struct EndGlyph {
    int16_t sx;
    int8_t w, yOffset, h, kerning;
};

// Glyph order: A..Z, 0..9, ! ? . , -, a..z, ; : ( )
const EndGlyph kEndGlyphs[71] = {
    {0, 12, 2, 17, 0},     {16, 13, 2, 17, 0},  {32, 16, 2, 18, 0},  {48, 16, 2, 18, 0},
    {64, 9, 2, 18, 0},     {80, 9, 2, 17, 0},   {96, 18, 2, 18, 0},  {128, 12, 2, 17, 0},
    {144, 5, 2, 17, 0},    {160, 11, 2, 18, 0}, {176, 12, 2, 17, 0}, {192, 8, 2, 18, 0},
    {208, 14, 2, 17, 0},   {224, 12, 2, 18, 0}, {240, 19, 2, 18, 0}, {272, 15, 2, 17, 0},
    {288, 32, 2, 22, -13}, {320, 16, 2, 18, 0}, {336, 13, 2, 18, 0}, {352, 11, 2, 17, 0},
    {368, 11, 2, 18, 0},   {384, 13, 2, 18, 0}, {400, 20, 2, 18, 0}, {432, 15, 2, 17, 0},
    {448, 13, 2, 17, 0},   {464, 9, 2, 18, 0},  {480, 15, 2, 18, 0}, {496, 7, 2, 17, 0},
    {512, 9, 2, 17, 0},    {528, 11, 2, 18, 0}, {544, 11, 2, 17, 0}, {560, 10, 2, 18, 0},
    {576, 11, 2, 18, 0},   {592, 10, 2, 18, 0}, {608, 11, 2, 18, 0}, {624, 11, 2, 18, 0},
    {640, 2, 2, 18, 2},    {656, 9, 2, 18, 2},  {672, 3, 2, 18, 2},  {688, 2, 2, 19, 2},
    {704, 7, 2, 11, 2},    {0, 10, 0, 19, 0},   {16, 12, 0, 19, 0},  {32, 11, 0, 19, 0},
    {48, 13, 0, 19, 0},    {64, 12, 0, 19, 0},  {80, 8, 0, 19, 0},   {96, 11, 0, 26, 0},
    {112, 10, 0, 19, 0},   {128, 4, 0, 19, 0},  {144, 7, 0, 26, 0},  {160, 10, 0, 19, 0},
    {176, 5, 0, 19, 0},    {192, 13, 0, 19, 0}, {208, 10, 0, 19, 0}, {224, 12, 0, 19, 0},
    {240, 12, 0, 26, 0},   {256, 13, 0, 26, 0}, {272, 8, 0, 19, 0},  {288, 10, 0, 19, 0},
    {304, 8, 0, 19, 0},    {320, 11, 0, 19, 0}, {336, 10, 0, 19, 0}, {352, 14, 0, 19, 0},
    {368, 13, 0, 19, 0},   {384, 12, 0, 26, 0}, {400, 9, 0, 20, 0},  {720, 5, 2, 20, 0},
    {736, 5, 2, 19, 0},    {416, 10, 2, 22, 0}, {432, 10, 2, 22, 0},
};

int endGlyph(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    if (c >= 'a' && c <= 'z') return 41 + (c - 'a');
    switch (c) {
        case '!':
            return 36;
        case '?':
            return 37;
        case '.':
            return 38;
        case ',':
            return 39;
        case '-':
            return 40;
        case ';':
            return 67;
        case ':':
            return 68;
        case '(':
            return 69;
        case ')':
            return 70;
        default:
            return 0;
    }
}

// The sheet has two rows, and glyphs in different rows share source x values: 'A' and 'a' are both
// at 0. Lower-case letters and parentheses are in the row at y 22.
int endRowY(int glyph) {
    return ((glyph >= 41 && glyph <= 66) || glyph == 69 || glyph == 70) ? 22 : 0;
}

bool isEndMarkup(unsigned char c) { return c == '<' || c == '>' || c == '|'; }

// Width of the rest of the line; the alignment markup takes no room.
int endLineWidth(const unsigned char* p) {
    int w = 0;
    for (; *p && *p != '\n'; ++p) {
        if (*p == ' ') {
            w += 8;
        } else if (!isEndMarkup(*p)) {
            const EndGlyph& g = kEndGlyphs[endGlyph(*p)];
            w += g.w + g.kerning;
        }
    }
    return w;
}

}  // namespace

// Draws text whose alignment is switched by '<' (left), '|' (centre) and '>' (right). A mark stays
// in force over line feeds until another replaces it, and can change the alignment within a line:
// "<A>B" puts A at 0 and B at 800 - 13 = 787. An x of -1 starts out centred; any other x is used
// as given until a mark appears.
int DrawTextEnd(int x, int y, const char* text) {
    if (y == Text::kContinue) y = Text::cursor[3];
    bool centre = x == -1, right = false, left = false;
    bool lineCentred = false, lineRight = false, placed = false;
    Text::cursor[0] = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text);; ++p) {
        const unsigned char c = *p;
        if (c == 0) break;
        if (c == '<') {
            left = true;
            centre = right = false;
            placed = false;
            continue;
        }
        if (c == '>') {
            right = true;
            centre = left = false;
            lineRight = false;
            continue;
        }
        if (c == '|') {
            centre = true;
            right = left = false;
            lineCentred = false;
            continue;
        }
        // x is worked out once per line, at the first character after the mark, since endLineWidth
        // measures from there to the line feed. "Hi" is 12 + 4 = 16 wide and starts at 392.
        // Repeating this for later characters would move each of them.
        if (centre && !lineCentred) {
            x = (800 - endLineWidth(p)) / 2;
            lineCentred = true;
        } else if (right && !lineRight) {
            x = 800 - endLineWidth(p);
            lineRight = true;
        } else if (left && !placed) {
            x = 0;
        }
        if (c == '\n') {
            Text::cursor[2] = y;
            Text::cursor[3] = y + 25;
            // Back to the caller's x. It is the final position only when no alignment is in force;
            // otherwise the cleared flags make the next character work x out again.
            x = Text::cursor[0];
            lineCentred = lineRight = placed = false;
            y += 25;
            continue;
        }
        placed = true;
        if (c == ' ') {
            x += 8;
            continue;
        }
        const int glyph = endGlyph(c);
        const EndGlyph& g = kEndGlyphs[glyph];
        if (Gfx::endfont)
            BlitClipped(x, y + g.yOffset, Gfx::endfont, g.sx, endRowY(glyph), g.w, g.h);
        x += g.w + g.kerning;
        Text::cursor[1] = x;
    }
    Text::cursor[2] = y;
    Text::cursor[3] = y + 25;
    return Text::cursor[3];
}

// ---- Big digits and the input backdrop ----

int DrawTextBigDigits(const char* text, int x, int y) {
    // Each character takes 32 pixels, so "12:34" is 160 wide and starts at 400 - 80 = 320.
    if (x == Text::kCentre) x = 400 - int((32u * unsigned(std::strlen(text))) / 2u);
    Text::cursor[0] = x;
    Text::cursor[1] = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p != ' ') {
            const int cell = (*p >= '0' && *p <= '9') ? *p - '0' : (*p == ':' ? 10 : 0);
            if (Gfx::abcd4) BlitClipped(x, y, Gfx::abcd4, cell * 32, 0, 32, 24);
        }
        x += 32;
        Text::cursor[1] = x;
    }
    Text::cursor[2] = y;
    Text::cursor[3] = y + 24;
    return Text::cursor[3];
}

// Draws only the backdrop, not the characters: a left cap, one 8-pixel piece per character and a
// right cap. Three characters at x 100 put the caps at 92 and 124. It reads cursor[3] for
// kContinue but leaves the cursor unchanged, so text can still be placed from the same position.
int DrawDivDigits(const char* text, int x, int y) {
    if (y == Text::kContinue) y = Text::cursor[3];
    const int n = countChars(text, false);
    if (Gfx::div) {
        BlitClipped(x - 8, y - 2, Gfx::div, 0, 175, 8, 11);
        for (int i = 0; i < n; ++i) BlitClipped(x + 8 * i, y - 2, Gfx::div, 8, 175, 8, 11);
        BlitClipped(x + 8 * n, y - 2, Gfx::div, 16, 175, 8, 11);
    }
    return y + 8;
}

// ---- Euro glyph ----

namespace {

// How to build the euro cell for one font. cColumn and eColumn are pixel columns inside the
// sheet's 'C' and 'E' cells, and shift is how far right the curve is moved to leave room for the
// bars. sheet points to the global pointer, which is read only when the euro is added.
struct EuroFont {
    const char* file;
    Graphic** sheet;
    int cellW, cellH;
    int cColumn, shift, eColumn;
    const int* rows;
    int rowCount;
    const char* const* pattern;
    int* cell;
};

const int kMediumRows[] = {0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90};
// The source rows of every colour the small drawers accept: the first four are colours 1 to 4, the
// other eight are colours 5 to 12.
const int kSmallRows[] = {13, 21, 29, 37, 94, 102, 110, 118, 126, 134, 142, 150};

// '#' marks the curve, '=' a bar, and a space stays transparent. Each string must be cellW
// characters long and there must be cellH of them, as paintEuro indexes them without a check.
const char* const kMediumEuro[9] = {
    "   ######## ", "  ######### ", "  ##        ", "=======     ", "  ##        ",
    "=======     ", "  ##        ", "  ######### ", "   ######## ",
};
const char* const kSmallEuro[8] = {
    "   #### ", "  ##    ", "=====   ", "  ##    ", "=====   ", "  ##    ", "   #### ", "        ",
};

const EuroFont kEuroFonts[2] = {
    {"abcd_3.tga", &Gfx::abcd3, 12, 9, 144, 2, 168, kMediumRows, 11, kMediumEuro, &gEuroMedium},
    {"abcd_2.tga", &Gfx::abcd2, 8, 8, 16, 1, 33, kSmallRows, 12, kSmallEuro, &gEuroSmall},
};

// Paints the pattern into the new cell; each colour row takes its colours
// from its own 'C' glyph (the curve) and 'E' glyph (the bars).
void paintEuro(const EuroFont& f, const uint8_t* src, int w, int h, std::vector<uint8_t>& out,
               int outW, int e) {
    auto pixel = [&](int x, int y) -> const uint8_t* {
        return (x >= 0 && x < w && y >= 0 && y < h) ? src + (size_t(y) * w + x) * 4 : nullptr;
    };
    for (int r0 = 0; r0 < f.rowCount; ++r0) {
        for (int r = 0; r < f.cellH; ++r) {
            for (int j = 0; j < f.cellW; ++j) {
                const char mark = f.pattern[r][j];
                if (mark == ' ') continue;
                for (int dy = 0; dy < e; ++dy) {
                    const int y = e * (f.rows[r0] + r) + dy;
                    // A sheet may be too short for the last colour rows; those are left out.
                    if (y >= h) continue;
                    for (int dx = 0; dx < e; ++dx) {
                        // Undoes the shift to find the matching pixel of the 'C': medium column 3
                        // reads 144 + 3 - 2 = 145.
                        const uint8_t* from = pixel(e * (f.cColumn + j - f.shift) + dx, y);
                        // A bar keeps the curve's pixel where the two cross. Left of the curve, or
                        // where the 'C' is transparent, it takes the colour of the 'E' column
                        // instead.
                        if (mark == '=' && (j < f.shift || !from || from[3] == 0))
                            from = pixel(e * f.eColumn + dx, y);
                        if (!from) continue;
                        std::memcpy(&out[(size_t(y) * outW + w + e * j + dx) * 4], from, 4);
                    }
                }
            }
        }
    }
}

bool decode(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& rgba, int& w, int& h) {
    return ImageDecode::rgba(bytes.data(), bytes.size(), rgba, w, h);
}

// Returns a copy of the sheet with one more cell on its right edge, e times the normal size for an
// HD sheet. Rows are copied one by one because the new rows are longer. Unusable input gives an
// empty vector.
std::vector<uint8_t> widen(const EuroFont& f, const uint8_t* rgba, int w, int h, int e) {
    if (!rgba || w <= 0 || h <= 0 || e < 1) return {};
    const int outW = w + e * f.cellW;
    std::vector<uint8_t> out(size_t(outW) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[size_t(y) * outW * 4], rgba + size_t(y) * w * 4, size_t(w) * 4);
    paintEuro(f, rgba, w, h, out, outW, e);
    return out;
}

// Starts from the picture in the pack rather than the sheet in memory, so running it again does
// not add a second cell. A failure before the cell index is set leaves the font as it was indexed
// before.
void addEuro(const Pac& pac, const EuroFont& f) {
    Graphic* sheet = *f.sheet;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!sheet || !decode(pac.read(f.file), rgba, w, h)) return;
    std::vector<uint8_t> image = widen(f, rgba.data(), w, h, 1);
    // The index is set only once the wider picture has loaded. The new cell begins at x = w, so w
    // / cellW finds it when w is a whole number of cells.
    if (!sheet->loadPixels(image.data(), w + f.cellW, h)) return;
    *f.cell = w / f.cellW;
    int hw = 0, hh = 0;
    std::vector<uint8_t> hd;
    if (ResourcesHooks::hdPixels) hd = ResourcesHooks::hdPixels(f.file, hw, hh);
    // The HD picture must be the same whole multiple, at least 2, of the normal one in both
    // directions, because the euro is painted in blocks of e by e pixels. Otherwise only the
    // normal sheet gets the new cell.
    if (hd.empty() || hw % w != 0) return;
    const int e = hw / w;
    if (e < 2 || hh != e * h) return;
    std::vector<uint8_t> hdImage = widen(f, hd.data(), hw, hh, e);
    sheet->loadHdPixels(hdImage.data(), hw + e * f.cellW, hh);
}

}  // namespace

namespace EuroSign {

void addToFonts(const Pac& pac) {
    for (const EuroFont& f : kEuroFonts) addEuro(pac, f);
}

int mediumCell() { return gEuroMedium; }
int smallCell() { return gEuroSmall; }

// Widens pixels the caller supplies and touches neither the loaded sheets nor the recorded cell
// indexes. scale is the picture's size relative to the normal sheet, 1 for the normal one.
std::vector<uint8_t> widenSheet(const uint8_t* rgba, int w, int h, bool medium, int scale) {
    return widen(kEuroFonts[medium ? 0 : 1], rgba, w, h, scale);
}

}  // namespace EuroSign
