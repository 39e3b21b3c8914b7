#include "platform/input_script.h"

#include <SDL3/SDL.h>

#include <climits>
#include <cstdlib>

namespace InputScript {

namespace {

// atoi's reading (leading blanks, one sign, digits) but saturating instead of
// overflowing, and never reading past `end`.
int readInt(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > (long long)INT_MAX + 1) value = (long long)INT_MAX + 1;
        ++p;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return (int)value;
}

const char* findIn(const char* p, const char* end, char c) {
    while (p < end && *p != c) ++p;
    return p;
}

// F, and G after a '-' that directly follows F's digits; returns where the
// frame range ends.
const char* readFrames(const char* p, const char* end, int& first, int& last) {
    first = readInt(p, end);
    const char* q = p;
    while (q < end && (*q == ' ' || *q == '\t')) ++q;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    while (q < end && *q >= '0' && *q <= '9') ++q;
    last = first;
    if (q < end && *q == '-') last = readInt(q + 1, end);
    return q;
}

KeyScript gKeys;
MouseScript gMouse;
bool gLoaded = false;

void loadOnce() {
    if (gLoaded) return;
    gLoaded = true;
    parseKeys(std::getenv("KORVANTH_KEYS"), gKeys);
    parseMouse(std::getenv("KORVANTH_MOUSE"), gMouse);
}

}  // namespace

void parseKeys(const char* text, KeyScript& out) {
    out.count = 0;
    if (!text) return;
    const char* p = text;
    const char* textEnd = p + SDL_strlen(p);
    while (p < textEnd) {
        const char* end = findIn(p, textEnd, ',');
        KeyItem item;
        const char* q = readFrames(p, end, item.first, item.last);
        const char* colon = findIn(q, end, ':');
        if (colon < end) {
            item.key = readInt(colon + 1, end);
            if (out.count < kMaxItems) out.items[out.count++] = item;
        }
        p = end < textEnd ? end + 1 : end;
    }
}

void parseMouse(const char* text, MouseScript& out) {
    out.count = 0;
    if (!text) return;
    const char* p = text;
    const char* textEnd = p + SDL_strlen(p);
    while (p < textEnd) {
        const char* end = findIn(p, textEnd, ',');
        MouseItem item;
        const char* q = readFrames(p, end, item.first, item.last);
        int* fields[3] = { &item.x, &item.y, &item.button };
        for (int* field : fields) {
            q = findIn(q, end, ':');
            if (q >= end) break;
            ++q;
            *field = readInt(q, end);
        }
        if (out.count < kMaxItems) out.items[out.count++] = item;
        p = end < textEnd ? end + 1 : end;
    }
}

bool keyHeld(const KeyScript& script, int frame, int key) {
    for (int i = 0; i < script.count; ++i) {
        const KeyItem& item = script.items[i];
        if (item.key == key && frame >= item.first && frame <= item.last) return true;
    }
    return false;
}

bool anyKeyHeld(const KeyScript& script, int frame) {
    for (int i = 0; i < script.count; ++i) {
        const KeyItem& item = script.items[i];
        if (item.key >= 0 && item.key <= 99 && frame >= item.first && frame <= item.last) return true;
    }
    return false;
}

const MouseItem* mouseAt(const MouseScript& script, int frame) {
    for (int i = 0; i < script.count; ++i) {
        const MouseItem& item = script.items[i];
        if (frame >= item.first && frame <= item.last) return &item;
    }
    return nullptr;
}

const KeyScript& keys() {
    loadOnce();
    return gKeys;
}

const MouseScript& mouse() {
    loadOnce();
    return gMouse;
}

void reloadFromEnvironment() {
    gLoaded = false;
    loadOnce();
}

}  // namespace InputScript
