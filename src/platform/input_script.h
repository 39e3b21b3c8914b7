#pragma once
// Scripted input for automated runs: KORVANTH_KEYS holds keys down and
// KORVANTH_MOUSE places the pointer during given frames of the frame counter.
// The parsers are pure; the platform reads each variable once on first use.
//
// A script may wait for the game instead of guessing a frame: an item "~TEXT"
// (TEXT runs to the next comma) ends one section of the script and starts the
// next. The items of a section count their frames from the frame on which the
// game logged a line holding TEXT, and hold only until the next section
// starts; the items before the first mark form section 0, counted from frame
// 0. Sections start in order: a line starts at most one, and only lines the
// main thread logs count. An empty TEXT waits for any line.
#include <cstdint>

namespace InputScript {

inline constexpr int kMaxItems = 4096;  // items past this are dropped
inline constexpr int kMaxMarks = 64;    // marks past this are dropped, with the items after them
inline constexpr int kMarkSize = 96;    // a mark's text is cut to kMarkSize - 1 characters

// The marks of a script and the section in force.
struct Marks {
    int count = 0;  // section s (1..count) waits for text[s - 1]
    char text[kMaxMarks][kMarkSize] = {};
    int section = 0;  // the section in force
    int since = 0;    // the frame it started on (0 for section 0)
};

struct KeyItem {
    int first = 0, last = 0;  // frames, inclusive, from the start of the item's section
    int key = 0;              // LegacyKey
    int section = 0;
};

struct KeyScript {
    int count = 0;
    KeyItem items[kMaxItems];
    Marks marks;
};

struct MouseItem {
    int first = 0, last = 0;  // frames, inclusive, from the start of the item's section
    int x = 0, y = 0;         // logical pixels
    int button = 0;           // non-zero: left button held
    int section = 0;
};

struct MouseScript {
    int count = 0;
    MouseItem items[kMaxItems];
    Marks marks;
};

// "F:K" or "F-G:K", comma-separated, and "~TEXT" marks. An item without a
// ':' names no key and is skipped. A null or empty text gives an empty script.
void parseKeys(const char* text, KeyScript& out);

// "F:X:Y", "F-G:X:Y", each optionally followed by ":B"; missing fields read
// 0. "~TEXT" marks as for the keys.
void parseMouse(const char* text, MouseScript& out);

// A line the game logged on `frame`: starts the next section when the line
// holds its mark. True when it did.
bool noteLine(Marks& marks, const char* line, int frame);

bool keyHeld(const KeyScript& script, int frame, int key);
bool anyKeyHeld(const KeyScript& script, int frame);  // keys 0..99 only

// The first item that covers the frame, or null when the real mouse answers.
const MouseItem* mouseAt(const MouseScript& script, int frame);

// The scripts of this process, parsed from the environment on first use.
const KeyScript& keys();
const MouseScript& mouse();

// Reads both variables again (tests that set them after a first use).
void reloadFromEnvironment();

}  // namespace InputScript
