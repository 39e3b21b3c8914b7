#pragma once
// Scripted input for automated runs: KORVANTH_KEYS holds keys down and
// KORVANTH_MOUSE places the pointer during given frames of the frame counter.
// The parsers are pure; the platform reads each variable once on first use.
#include <cstdint>

namespace InputScript {

inline constexpr int kMaxItems = 4096;   // items past this are dropped

struct KeyItem {
    int first = 0, last = 0;   // frames, inclusive
    int key = 0;               // LegacyKey
};

struct KeyScript {
    int count = 0;
    KeyItem items[kMaxItems];
};

struct MouseItem {
    int first = 0, last = 0;   // frames, inclusive
    int x = 0, y = 0;          // logical pixels
    int button = 0;            // non-zero: left button held
};

struct MouseScript {
    int count = 0;
    MouseItem items[kMaxItems];
};

// "F:K" or "F-G:K", comma-separated. An item without a ':' names no key and
// is skipped. A null or empty text gives an empty script.
void parseKeys(const char* text, KeyScript& out);

// "F:X:Y", "F-G:X:Y", each optionally followed by ":B"; missing fields read 0.
void parseMouse(const char* text, MouseScript& out);

bool keyHeld(const KeyScript& script, int frame, int key);
bool anyKeyHeld(const KeyScript& script, int frame);   // keys 0..99 only

// The first item that covers the frame, or null when the real mouse answers.
const MouseItem* mouseAt(const MouseScript& script, int frame);

// The scripts of this process, parsed from the environment on first use.
const KeyScript& keys();
const MouseScript& mouse();

// Reads both variables again (tests that set them after a first use).
void reloadFromEnvironment();

}  // namespace InputScript
