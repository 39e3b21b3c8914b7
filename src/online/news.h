#pragma once
// The news feed: up to four numbered items and a link fetched from the game's
// web site, scrolled one after another along a line near the bottom of the
// title. The player opts in through a question; each item scrolls in at most
// eight checks and goes for good once the line is clicked (which opens the
// link). Game thread only, but for the request: it runs on a worker while
// the game thread keeps the wait screen up and the window answering.
#include <cstdint>
#include <string>

#include "frontend/hooks.h"
#include "resources/news_setting.h"

namespace News {

inline constexpr int kSlots = 4;             // NEWS1..NEWS4
inline constexpr int32_t kSkip = -1;         // an item number the history passes over
inline constexpr int32_t kNeverAgain = 100;  // a shown count that keeps an item off the line
inline constexpr const char* kDownText =
    "NEWS IS NOT AVAILABLE AT THIS TIME - NEWS SERVER MAY BE DOWN";

void check();           // asks the site, updates the slots and the item history
void drawWaitScreen();  // one presented frame, drawn before each check and kept
                        // up while the check waits
void drawLine();        // one frame of the scrolling line
void menuInput(int pressedButton, int clickedButton);  // hover and click on the line
void askToEnable();                                    // the question dialog (YES 79998, NO 79999)
void enable();                                         // the question's YES: feed on, check at once
void checkAtLogin();  // after a profile login, while no reply came in this run
void askAtTitle();    // the title's intro asks while the setting is unasked

// The endpoint: KORVANTH_NEWS_URL whenever it is set (even empty), else the
// built-in site address + "/api/news.php".
std::string address();

// The reply's reading, apart from the request.
struct Value {
    bool found = false;
    std::string text;
};
// The value after the first occurrence of key: every byte up to the next
// line feed, NUL or 0xA4, or the end of the body.
Value valueOf(const std::string& body, const char* key);

struct Item {
    bool found = false;  // the body holds the slot's key
    int32_t number = 0;  // the first three characters' codes minus '0' as hundreds, tens and ones;
                         // 0 when shorter
    std::string text;    // from the value's fifth byte on
};
struct Reply {
    Item items[kSlots];
    Value link;  // LINK1
};
Reply read(const std::string& body);

// Whether a click may open this link: "https://" and then printable ASCII
// without blanks.
bool linkOpens(const std::string& link);

// The component's state (file-local; shown to tests and the fuzz target).
struct Line {
    std::string text[kSlots];                  // the item texts of the last reply that held them
    std::string link;                          // LINK1 of the last reply read
    int32_t number[kSlots] = {};               // item numbers of the last check
    int32_t shown[kSlots] = {-1, -1, -1, -1};  // shown count found at the last check
    int32_t scrolls[kSlots] = {};              // scrolls since the last check
    bool down = false;                         // the last check with the feed on got status 200
    bool fetched = false;                      // a check got a reply in this run
    int32_t item = 0;                          // the slot being scrolled
    float x = 850.0f;                          // left edge of the scrolling text
    float speed = 1.1f;                        // pixels per frame
    int32_t colour = 7;                        // colour row; 12 flickers
};
Line& line();
void reset();  // the program-start state

// The history step of a check: each slot's number is met against the last
// four numbers in seen/shown (newest first), raising their counts or
// entering in front; foundShown gets each slot's count.
void meetItems(const int32_t number[kSlots], int32_t seen[kSlots], int32_t shown[kSlots],
               int32_t foundShown[kSlots]);

}  // namespace News
