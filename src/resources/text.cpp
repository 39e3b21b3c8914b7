#include "resources/text.h"

namespace Text {
int cursor[4] = {};
Link links[kMaxLinks] = {};
int linkCount = 0;
}  // namespace Text

int DrawTextMedium(const char*, int, int y, int) { return y; }
int DrawTextSmall(const char*, int, int y, int) { return y; }
int DrawTextSmallTop(const char*, int, int y, int) { return y; }
int DrawTextSmallB(const char*, int, int y, int) { return y; }
int DrawTextSmallAlt(const char*, int, int y, int) { return y; }
int DrawTextEnd(int, int y, const char*) { return y; }
int DrawTextBigDigits(const char*, int, int y) { return y; }
int DrawDivDigits(const char*, int, int y) { return y; }

namespace EuroSign {
void addToFonts(const Pac&) { }
int mediumCell() { return 0; }
int smallCell() { return 0; }
std::vector<uint8_t> widenSheet(const uint8_t*, int, int, bool, int) { return {}; }
}  // namespace EuroSign
