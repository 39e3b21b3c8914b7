/*
 * Turns the manual's text file into typed lines and shows them as a page that scrolls inside a
 * clipped band. Opening the page loads the file if that is not done yet: it is found by name,
 * converted to font characters, sorted into titles, headings, gaps and body lines, and measured.
 * After that each update moves gScroll from keys and wheel and clamps it, and drawPage, set as the
 * game's screen, draws the lines that touch the band. gLines, gY and gHeight belong together, so a
 * change to the lines needs a new measure before the next draw.
 */
#include "frontend/manual.h"

#include <SDL3/SDL.h>

#include <cstring>

#include "game/game.h"
#include "game/game_state.h"
#include "play/stars.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "platform/ascii.h"
#include "resources/file_bytes.h"
#include "resources/layers.h"
#include "resources/text.h"

namespace Manual {

bool (*keyDown)(int key) = Platform::isKeyDown;
float (*takeWheel)() = Platform::takeWheel;

namespace {

std::vector<Line> gLines;
// The top of each line in pixels from the start of the page, one entry for each of gLines.
std::vector<int> gY;
int gHeight = 0;
bool gLoaded = false;
float gScroll = 0.0f;
// Set while a back key held since the page opened has not been let go; such a press does not
// count.
bool gEscapeHeld = false;
// A back press that counts is waiting for its release, which is what leaves the page.
bool gBackPressed = false;
bool gPageLatch = false;
bool gHintBlink = true;
int gHintBlinkAt = 0;

// The old site's name in the manual's address lines; those lines point
// nowhere now and are left out with the web addresses.
constexpr const char* kOldSite = "korvanth-arcade.example";

// Compared with titles already converted by toFont and trimmed, so entries must be in capitals,
// match in full and use font characters only.
constexpr const char* kSkippedSections[] = {
    "SELFPLAY MODE",
    "KNOWN ISSUES:",
    "YOUR FIRST CHOICE:",
    "STARTING THE GAME:",
    "REQUIREMENTS FOR PLAYING THIS GAME:",
    "THE JUKEBOX SYSTEM:",
    "INSTALLING THE GAME:",
};

constexpr const char* kReleaseNotes[8] = {
    "Native version by Tove Lindqvarn, Aski Morhelm and the Korvanth port crew.",
    "The game runs natively on Windows, Linux and macOS in a window or full screen.",
    "R changes the display size; the picture keeps its shape at every size.",
    "X turns mouse steering on and off; the ship follows the pointer.",
    "Y switches the money symbol between dollar and euro.",
    "Gamepads work at once, with the sticks and the face buttons.",
    "The performance presets set the stars, sparks and flares to suit the computer.",
    "Your old settings, profiles and hall of fame are taken over on the first start.",
};

// Indexed by Kind: body, title, heading, gap.
const int kHeights[4] = {11, 24, 15, 7};

bool isSpace(char c) { return c == ' '; }

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a])) ++a;
    while (b > a && isSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

bool hasLetterOrDigit(const std::string& s) {
    for (char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return false;
}

// At least three characters, all of them from the set.
bool ruleOf(const std::string& s, const char* set) {
    if (s.size() < 3) return false;
    for (char c : s)
        if (!std::strchr(set, c) || c == 0) return false;
    return true;
}

bool isSkipped(const std::string& title) {
    for (const char* s : kSkippedSections)
        if (title == s) return true;
    return false;
}

bool isAddressLine(const std::string& raw) {
    // Lines of 200 characters or more are kept even with an address in them, so a whole paragraph
    // is not lost for one link.
    if (raw.size() >= 200) return false;
    const std::string low = Ascii::lower(raw);
    return low.find("http") != std::string::npos || low.find(kOldSite) != std::string::npos;
}

void add(std::vector<Line>& out, const std::string& text, int kind, int indent = 0) {
    // Gaps never open the page and never follow one another, so callers can add one freely.
    if (kind == Gap && (out.empty() || out.back().kind == Gap)) return;
    out.push_back({kind == Gap ? std::string() : text, kind, indent});
}

// Up to one leading blank counts as no indent, 2 to 7 are kept and more become 8. The indent comes
// off the width: a line with 4 blanks wraps at 88 characters, and its continuation lines keep the
// same indent.
void addWrapped(std::vector<Line>& out, const std::string& s) {
    int k = 0;
    while (k < (int)s.size() && s[k] == ' ') ++k;
    const int indent = k <= 1 ? 0 : (k <= 7 ? k : 8);
    const size_t width = 92 - indent;
    std::string rest = trim(s);
    while (rest.size() > width) {
        size_t cut = width;
        // Looks back from the limit for a blank; one exactly at width still gives a full line. A
        // word longer than the width is cut at the limit. As rest is trimmed it never starts with
        // a blank, so every pass takes something off and the loop ends.
        for (size_t i = width; i >= 1; --i)
            if (rest[i] == ' ') {
                cut = i;
                break;
            }
        add(out, trim(rest.substr(0, cut)), Body, indent);
        rest = trim(rest.substr(cut));
    }
    if (!rest.empty()) add(out, rest, Body, indent);
}

// The text between the leading and the trailing run of stars and blanks.
std::string starred(const std::string& t) {
    size_t a = 0, b = t.size();
    while (a < b && (t[a] == '*' || t[a] == ' ')) ++a;
    while (b > a && (t[b - 1] == '*' || t[b - 1] == ' ')) --b;
    return t.substr(a, b - a);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> raw(1);
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n')
            raw.emplace_back();
        else
            raw.back() += c;
    }
    return raw;
}

// Adds up the heights: a title, a gap and a body line start at 0, 24 and 31 and make a page 42
// high.
void measure() {
    gY.assign(gLines.size(), 0);
    gHeight = 0;
    for (size_t i = 0; i < gLines.size(); ++i) {
        gY[i] = gHeight;
        gHeight += lineHeight(gLines[i].kind);
    }
}

void load() {
    // Set before reading, so a missing file is not looked for again at each opening; the page then
    // holds the one line kMissingLine until forget.
    gLoaded = true;
    gLines.clear();
    std::string text;
    const std::string path = findFile(Game::installDir);
    if (path.empty() || !FileBytes::readText(path, text))
        gLines.push_back({kMissingLine, Body, 0});
    else
        gLines = layout(text);
    measure();
}

SDL_EnumerationResult SDLCALL pickManual(void* userdata, const char*, const char* name) {
    const std::string low = Ascii::lower(name);
    const std::string head = "korvanth_manual", tail = ".txt";
    // The length test keeps head and tail from sharing characters: the shortest name accepted is
    // korvanth_manual.txt. Letter case is ignored for the match, but the name is stored as found,
    // as a case-sensitive file system needs it.
    if (low.size() >= head.size() + tail.size() && low.compare(0, head.size(), head) == 0 &&
        low.compare(low.size() - tail.size(), tail.size(), tail) == 0) {
        *static_cast<std::string*>(userdata) = name;
        // Ends the enumeration, so with several manuals the first one the directory reports is
        // taken.
        return SDL_ENUM_SUCCESS;
    }
    return SDL_ENUM_CONTINUE;
}

bool backKeyDown() {
    return keyDown(LegacyKey::Escape) || keyDown(LegacyKey::Backspace) || Game::mouseRightDown;
}

void backToTitle() {
    Game::phase = Game::Phase::Title;
    Game::blockInput(500);
    Platform::markHeldKeysUsed();
}

void pageKeys() {
    const bool down = keyDown(LegacyKey::PageDown);
    const bool up = keyDown(LegacyKey::PageUp);
    // A step is 22 pixels short of the band's 488, which keeps two body lines in view. The latch
    // allows one step per press, and with both keys down page down wins.
    if ((down || up) && !gPageLatch) gScroll += down ? 466.0f : -466.0f;
    gPageLatch = down || up;
    if (keyDown(LegacyKey::Home)) gScroll = 0.0f;
    if (keyDown(LegacyKey::End)) gScroll = (float)maxScroll(gHeight);
}

void drawLine(const Line& l, int y) {
    switch (l.kind) {
        case Title:
            DrawTextMedium(l.text.c_str(), Text::kCentre, y + 6, 0);
            break;
        case Heading:
            DrawTextSmall(l.text.c_str(), 32, y + 3, 3);
            break;
        case Body:
            DrawTextSmall(l.text.c_str(), 32 + 8 * l.indent, y, 4);
            break;
        default:
            break;
    }
    FlushBlitLayer();
}

void drawScrollBar() {
    if (gHeight <= kWindow) return;
    Platform::drawRect(782, kTop, 786, kBottom, 0.1f, 0.1f, 0.25f, 1.0f);
    const int h = thumbHeight(gHeight);
    const int top = thumbTop(gScroll, gHeight);
    Platform::drawRect(782, (float)top, 786, (float)(top + h), 0.3f, 0.5f, 1.0f, 1.0f);
}

void drawHint() {
    if (Platform::touchInput()) {
        DrawTextSmall("SWIPE TO SCROLL", Text::kCentre, 570, 3);
        return;
    }
    // If the clock falls behind gHintBlinkAt, the unsigned difference is huge, so the hint
    // switches at once and takes up the new time.
    if ((uint32_t)(Game::now - gHintBlinkAt) > 450) {
        gHintBlink = !gHintBlink;
        gHintBlinkAt = Game::now;
    }
    if (gHintBlink)
        DrawTextSmall("UP, DOWN, PAGE UP, PAGE DOWN OR THE WHEEL TO SCROLL.  ESC TO GO BACK",
                      Text::kCentre, 570, 3);
}

}  // namespace

// The result can be longer or shorter than the input: a tab becomes four blanks, which then count
// towards the indent, while bytes from 128 up and characters without a match vanish. "Save & quit
// (F10)" becomes "SAVE AND QUIT -F10-".
std::string toFont(const std::string& raw) {
    std::string out;
    out.reserve(raw.size());
    for (unsigned char c : raw) {
        if (c == '\t')
            out += "    ";
        else if (c >= 128)
            continue;
        else if (c >= 'a' && c <= 'z')
            out += char(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += char(c);
        else if (c != 0 && std::strchr(" .,:?!*=$-+<>_#%", c))
            out += char(c);
        else if (c == '&')
            out += "AND";
        else if (c == '@')
            out += " AT ";
        else if (c != 0 && std::strchr("()/\\|", c))
            out += '-';
        else if (c == ';')
            out += ',';
        else if (c == '[' || c == '{')
            out += '<';
        else if (c == ']' || c == '}')
            out += '>';
    }
    return out;
}

// A line with a letter or digit is a title when the next line is a rule of = or *, and a heading
// when it is a rule of -. The rule is consumed with it. The title test comes before the skip test,
// because only the next title can end a skipped section.
std::vector<Line> layout(const std::string& fileText) {
    const std::vector<std::string> raw = splitLines(fileText);
    std::vector<Line> out;
    bool skip = false;
    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string u = toFont(raw[i]);
        const std::string next = i + 1 < raw.size() ? trim(raw[i + 1]) : std::string();
        if (hasLetterOrDigit(u) && ruleOf(next, "=*")) {
            ++i;
            const std::string t = trim(u);
            skip = isSkipped(t);
            if (skip) continue;
            add(out, "", Gap);
            add(out, t, Title);
            // The notes go in directly under this title, ahead of the file's own entries.
            if (t == "VERSION HISTORY:") {
                add(out, "", Gap);
                add(out, "V1.35 IN DEVELOPMENT", Title);
                for (const char* note : kReleaseNotes) addWrapped(out, toFont(note));
            }
            continue;
        }
        if (skip || isAddressLine(raw[i])) continue;
        if (hasLetterOrDigit(u) && ruleOf(next, "-")) {
            ++i;
            add(out, trim(u), Heading);
            continue;
        }
        const std::string t = trim(u);
        if (t.empty() || ruleOf(t, "*=-~_"))
            add(out, "", Gap);
        else if (t.compare(0, 2, "**") == 0) {
            // A line of two stars and blanks alone leaves nothing here and is dropped.
            const std::string h = starred(t);
            if (!h.empty()) add(out, h, Heading);
        } else
            addWrapped(out, u);
    }
    return out;
}

int lineHeight(int kind) { return (kind >= 0 && kind <= 3) ? kHeights[kind] : 0; }

int maxScroll(int height) { return height > kWindow ? height - kWindow : 0; }

float clampScroll(float s, int height) {
    // Written as a negation so that a NaN becomes 0 too.
    if (!(s >= 0.0f)) s = 0.0f;
    const float top = (float)maxScroll(height);
    return s > top ? top : s;
}

int thumbHeight(int height) { return height > 0 ? kWindow * kWindow / height : kWindow; }

// For a page 976 high the thumb is 244 high. At the full scroll of 488 it starts at 60 + 244 * 488
// / 488 = 304 and so ends at 548, the band's bottom. A page that fits returns early, which also
// avoids dividing by zero.
int thumbTop(float s, int height) {
    const int range = height - kWindow;
    if (range <= 0) return kTop;
    return kTop + (int)((kWindow - thumbHeight(height)) * s / range);
}

std::string findFile(const std::string& installDir) {
    std::string name;
    SDL_EnumerateDirectory(installDir.c_str(), pickManual, &name);
    return name.empty() ? std::string() : installDir + "/" + name;
}

void open() {
    if (!gLoaded) load();
    gScroll = 0.0f;
    // Assumes a back key is down, so one still held from before has to be released before it can
    // close the page.
    gEscapeHeld = true;
    gBackPressed = false;
    Platform::markHeldKeysUsed();
    Game::phase = Game::Phase::Manual;
    Game::screen = drawPage;
    // The value is dropped, so wheel movement handed over here does not scroll the fresh page.
    takeWheel();
}

bool update() {
    Game::screen = drawPage;
    if (backKeyDown()) {
        // Leaving waits for the release: a press is noted here, and the first frame with no back
        // key down goes to the title. close uses the same path by setting gBackPressed itself.
        if (!gEscapeHeld) gBackPressed = true;
    } else {
        gEscapeHeld = false;
        if (gBackPressed) {
            gBackPressed = false;
            backToTitle();
            return true;
        }
    }
    if (keyDown(LegacyKey::Down)) gScroll += 4.0f;
    if (keyDown(LegacyKey::Up)) gScroll -= 4.0f;
    pageKeys();
    // A wheel value of 1 moves three body lines of 11 pixels towards the start.
    gScroll += takeWheel() * -33.0f;
    if (gScroll < 0.0f) gScroll = 0.0f;
    // The steps above may overshoot either end; this brings the sum back before anything is drawn.
    gScroll = clampScroll(gScroll, gHeight);
    return true;
}

bool isOpen() { return Game::screen == drawPage; }

void scrollBy(float dy) { gScroll = clampScroll(gScroll + dy, gHeight); }

void close() {
    gEscapeHeld = false;
    gBackPressed = true;
}

void drawPage() {
    // The frame driver clears every frame to black after presenting it, so
    // the page's own black fill would only paint the same black again.
    DrawTitleBackground();
    DrawStars();
    DrawTextMedium("USER MANUAL", Text::kCentre, 22, 2);
    const int oldTop = Render::clipTop, oldBottom = Render::clipBottom;
    Render::clipTop = kTop;
    Render::clipBottom = kBottom;
    const int scrolled = (int)gScroll;
    for (size_t i = 0; i < gLines.size(); ++i) {
        const int y = kTop + gY[i] - scrolled;
        // The tallest line is 24 high, so one starting above 60 - 24 = 36 lies wholly above the
        // band. Tops only grow along gLines, so the first line below the band ends the loop.
        if (y < 36) continue;
        if (y > kBottom) break;
        drawLine(gLines[i], y);
    }
    // Restored before the hint is drawn, since its row at 570 lies below the band's clip at 548.
    Render::clipTop = oldTop;
    Render::clipBottom = oldBottom;
    drawScrollBar();
    drawHint();
}

const std::vector<Line>& lines() { return gLines; }
int pageHeight() { return gHeight; }
float scroll() { return gScroll; }

void forget() {
    gLoaded = false;
    gLines.clear();
    gY.clear();
    gHeight = 0;
    gScroll = 0.0f;
    gEscapeHeld = false;
    gBackPressed = false;
    gPageLatch = false;
}

}  // namespace Manual
