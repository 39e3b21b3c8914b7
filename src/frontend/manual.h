#pragma once
// The in-game manual viewer: the manual text file of the install folder,
// converted to the bitmap fonts' characters, laid out once into titles,
// headings, gaps and wrapped body lines, shown as a scrolling page.
#include <cstdint>
#include <string>
#include <vector>

namespace Manual {

enum Kind : int32_t { Body = 0, Title = 1, Heading = 2, Gap = 3 };

struct Line {
    std::string text;  // font characters
    int32_t kind;
    int32_t indent;  // characters, 0..8; body lines only
};

inline constexpr int kTop = 60;  // the visible band, 488 pixels high
inline constexpr int kBottom = 548;
inline constexpr int kWindow = kBottom - kTop;
inline constexpr const char* kMissingLine =
    "THE FILE KORVANTH_MANUAL_V1.34_ENG.TXT WAS NOT FOUND NEXT TO THE DATA FOLDER.";

void open();    // reads the file on the first call, then enters the manual phase
bool update();  // the viewer's keys for one frame; always true
bool isOpen();  // drawPage is the current screen
void scrollBy(float dy);
void close();  // the next frame without a back key returns to the title
void drawPage();

// The pure steps, for the tests and the first open.
std::string toFont(const std::string& raw);
std::vector<Line> layout(const std::string& fileText);
int lineHeight(int kind);
int maxScroll(int pageHeight);  // 0 for a page that fits the band
float clampScroll(float scroll, int pageHeight);
int thumbHeight(int pageHeight);  // 488 x 488 / height
int thumbTop(float scroll, int pageHeight);
std::string findFile(const std::string& installDir);  // "" when none

// The page in force (after open) and the viewer's state.
const std::vector<Line>& lines();
int pageHeight();
float scroll();
void forget();  // tests: read the file again at the next open

// The keyboard and wheel the viewer reads; tests put their own in place.
extern bool (*keyDown)(int key);
extern float (*takeWheel)();

}  // namespace Manual
