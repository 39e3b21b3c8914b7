/*
 * Turns two environment strings into fixed arrays of timed items and answers, frame by frame,
 * which of them hold. The first query parses both strings into file-level state, and a log hook is
 * installed only if either script has marks. From then on each matching line moves that script's
 * section forward, and an item holds only while its own section is in force and the frame lies in
 * its range. Nothing here takes a lock: the hook ignores lines from threads other than the one
 * that installed it.
 */
#include "platform/input_script.h"

#include "platform/platform.h"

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
        // Clamping at INT_MAX + 1, not INT_MAX, lets a negative number still reach INT_MIN.
        // "9999999999" stops at 2147483648 and becomes 2147483647 below, while "-9999999999"
        // becomes -2147483648.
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
    // readInt returns no position, so the same blanks, sign and digits are walked again to find
    // where F ends. For "10-20:5", q stops on the '-', giving first 10 and last 20. In "10 -20:5"
    // it stops on the blank, so last stays 10.
    const char* q = p;
    while (q < end && (*q == ' ' || *q == '\t')) ++q;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    while (q < end && *q >= '0' && *q <= '9') ++q;
    last = first;
    if (q < end && *q == '-') last = readInt(q + 1, end);
    return q;
}

// An item "~TEXT" (blanks before the '~' allowed): adds the mark and gives
// the section the items after it belong to, -1 once the marks are full.
bool readMark(const char* p, const char* end, Marks& marks, int& section) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p >= end || *p != '~') return false;
    ++p;
    // A full table sets section to -1, and every later mark keeps it there. The parsers then drop
    // the items that follow instead of attaching them to an earlier section.
    if (section < 0 || marks.count >= kMaxMarks) {
        section = -1;
        return true;
    }
    char* text = marks.text[marks.count];
    size_t n = 0;
    while (p + n < end && n < size_t(kMarkSize - 1)) {
        text[n] = p[n];
        ++n;
    }
    text[n] = 0;
    // The count after the increment is the new section's number, so the first mark stores text[0]
    // and opens section 1.
    section = ++marks.count;
    return true;
}

// The old texts stay in place, as count bounds which of them are read.
void clearMarks(Marks& marks) {
    marks.count = 0;
    marks.section = 0;
    marks.since = 0;
}

// Frames are relative to the section's start: with since 500, an item 10-20 holds from frame 510
// to 520. The subtraction is done in long long so that it can't overflow. A range whose last is
// below its first never holds.
bool active(const Marks& marks, int section, int first, int last, int frame) {
    if (section != marks.section) return false;
    const long long at = (long long)frame - marks.since;
    return at >= first && at <= last;
}

KeyScript gKeys;
MouseScript gMouse;
bool gLoaded = false;
bool gWatching = false;
SDL_ThreadID gMainThread = 0;
SDL_LogOutputFunction gNextOutput = nullptr;
void* gNextOutputData = nullptr;

void watchLine(void* userdata, int category, SDL_LogPriority priority, const char* message) {
    (void)userdata;
    if (gNextOutput) gNextOutput(gNextOutputData, category, priority, message);
    if (!message || SDL_GetCurrentThreadID() != gMainThread) return;
    const int frame = (int)Platform::frameCounter();
    // The scripts advance independently, so one line may start a section in both.
    noteLine(gKeys.marks, message, frame);
    noteLine(gMouse.marks, message, frame);
}

// The log is watched only while a script waits on it; the output that was
// installed before still gets every line first, and gets its place back when
// the scripts no longer wait (unless another output was installed since).
void watchLog() {
    const bool wanted = gKeys.marks.count > 0 || gMouse.marks.count > 0;
    if (wanted == gWatching) return;
    if (wanted) {
        gWatching = true;
        gMainThread = SDL_GetCurrentThreadID();
        // The previous output must be saved before watchLine is installed, since watchLine passes
        // every line on to it.
        SDL_GetLogOutputFunction(&gNextOutput, &gNextOutputData);
        SDL_SetLogOutputFunction(watchLine, nullptr);
        return;
    }
    SDL_LogOutputFunction installed = nullptr;
    void* data = nullptr;
    SDL_GetLogOutputFunction(&installed, &data);
    // Restoring now would throw out the newer output. gWatching stays true, so a later call that
    // finds no marks tries again.
    if (installed != watchLine) return;
    SDL_SetLogOutputFunction(gNextOutput, gNextOutputData);
    gWatching = false;
}

void loadOnce() {
    if (gLoaded) return;
    gLoaded = true;
    parseKeys(std::getenv("KORVANTH_KEYS"), gKeys);
    parseMouse(std::getenv("KORVANTH_MOUSE"), gMouse);
    // Runs after both parses because it looks at the marks of both scripts.
    watchLog();
}

}  // namespace

// "10-12:4,~ready,0:7" holds key 4 on frames 10 to 12 of section 0. It then holds key 7 on the
// very frame whose log line contains "ready".
void parseKeys(const char* text, KeyScript& out) {
    out.count = 0;
    clearMarks(out.marks);
    if (!text) return;
    const char* p = text;
    const char* textEnd = p + SDL_strlen(p);
    int section = 0;
    while (p < textEnd) {
        const char* end = findIn(p, textEnd, ',');
        KeyItem item;
        item.section = section;
        const char* q = readFrames(p, end, item.first, item.last);
        const char* colon = findIn(q, end, ':');
        // This runs for every item, even once section is -1, and tests for the mark before the
        // colon so that a mark's text may contain ':'.
        if (readMark(p, end, out.marks, section)) {
            // a mark holds no key
        } else if (colon < end && section >= 0) {
            item.key = readInt(colon + 1, end);
            if (out.count < kMaxItems) out.items[out.count++] = item;
        }
        p = end < textEnd ? end + 1 : end;
    }
}

void parseMouse(const char* text, MouseScript& out) {
    out.count = 0;
    clearMarks(out.marks);
    if (!text) return;
    const char* p = text;
    const char* textEnd = p + SDL_strlen(p);
    int section = 0;
    while (p < textEnd) {
        const char* end = findIn(p, textEnd, ',');
        if (readMark(p, end, out.marks, section) || section < 0) {
            p = end < textEnd ? end + 1 : end;
            continue;
        }
        MouseItem item;
        item.section = section;
        const char* q = readFrames(p, end, item.first, item.last);
        // Fields fill in this order until a ':' is missing, so "5:100:200" leaves button at 0.
        // Unlike a key item, one with no ':' at all is kept.
        int* fields[3] = {&item.x, &item.y, &item.button};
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

bool noteLine(Marks& marks, const char* line, int frame) {
    // Section s waits for text[s - 1], so the text at the current section's index is the next one
    // due. Once section equals count no mark is left, and the last section stays in force.
    if (!line || marks.section < 0 || marks.section >= marks.count) return false;
    if (!SDL_strstr(line, marks.text[marks.section])) return false;
    marks.section += 1;
    marks.since = frame;
    return true;
}

bool keyHeld(const KeyScript& script, int frame, int key) {
    for (int i = 0; i < script.count; ++i) {
        const KeyItem& item = script.items[i];
        if (item.key == key && active(script.marks, item.section, item.first, item.last, frame))
            return true;
    }
    return false;
}

bool anyKeyHeld(const KeyScript& script, int frame) {
    for (int i = 0; i < script.count; ++i) {
        const KeyItem& item = script.items[i];
        if (item.key >= 0 && item.key <= 99 &&
            active(script.marks, item.section, item.first, item.last, frame))
            return true;
    }
    return false;
}

// Where ranges overlap, the item written first wins. The pointer leads into the script's own
// array, so parsing again changes what it shows.
const MouseItem* mouseAt(const MouseScript& script, int frame) {
    for (int i = 0; i < script.count; ++i) {
        const MouseItem& item = script.items[i];
        if (active(script.marks, item.section, item.first, item.last, frame)) return &item;
    }
    return nullptr;
}

// Asking for either script loads both.
const KeyScript& keys() {
    loadOnce();
    return gKeys;
}

const MouseScript& mouse() {
    loadOnce();
    return gMouse;
}

// Parsing resets the marks, so both scripts start again in section 0, and the log hook is added or
// removed to suit the new text.
void reloadFromEnvironment() {
    gLoaded = false;
    loadOnce();
}

}  // namespace InputScript
