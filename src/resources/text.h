#pragma once
// Bitmap-font text. Glyphs are queued as clipped blits into the blit layers;
// colours are rows of the font sheets. x = -5000 centres a text on the
// screen and y = 10000 continues below the previous text.
#include <cstdint>
#include <vector>

class Pac;

namespace Text {

constexpr int kCentre = -5000;
constexpr int kContinue = 10000;
constexpr int kMaxLinks = 64;

// start x, x after the last character, y of the last line, y for a following line
extern int cursor[4];

struct Link {
    int x1, y1;  // where the link text starts
    int x2, y2;  // the pen where it ends, one line below
    int id;      // the three digits of the markup
};
extern Link links[kMaxLinks];
extern int linkCount;

// Tests watch what the fixed-width drawers are asked to draw: the text as
// given, x as given (kCentre stays), y resolved from the cursor.
enum class Font : int { Medium, Small, SmallTop, SmallB };
using DrawWatch = void (*)(Font font, const char* text, int x, int y, int colour);
void setDrawWatch(DrawWatch watch);

}  // namespace Text

int DrawTextMedium(const char* text, int x, int y, int colour);
int DrawTextSmall(const char* text, int x, int y, int colour);
int DrawTextSmallTop(const char* text, int x, int y, int colour);
int DrawTextSmallB(const char* text, int x, int y, int colour);
int DrawTextSmallAlt(const char* text, int x, int y, int colour);
int DrawTextEnd(int x, int y, const char* text);
int DrawTextBigDigits(const char* text, int x, int y);
int DrawDivDigits(const char* text, int x, int y);

namespace EuroSign {

// Paints the euro cell into both fixed-width sheets (and their HD pictures).
void addToFonts(const Pac& pac);
int mediumCell();
int smallCell();

// The sheet widened by one cell holding the euro at every colour row; the
// pattern is drawn at a whole scale (1 for base pictures). Empty when the
// arguments are no picture.
std::vector<uint8_t> widenSheet(const uint8_t* rgba, int w, int h, bool medium, int scale);

}  // namespace EuroSign
