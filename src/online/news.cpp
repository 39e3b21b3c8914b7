#include "online/news.h"

#include <SDL3/SDL_log.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "game/game.h"
#include "dialog/dialogs.h"
#include "platform/site_address.h"
#include "platform/http.h"
#include "platform/platform.h"
#include "platform/worker.h"
#include "play/effects.h"
#include "records/profiles.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/text.h"
#include "frontend/hooks.h"

namespace News {

namespace {

Line gLine;

constexpr const char* kKeys[kSlots] = {"NEWS1:", "NEWS2:", "NEWS3:", "NEWS4:"};
constexpr int kLineY = 570;
constexpr int kHoverTop = 571, kHoverBottom = 577;
constexpr float kStartX = 850.0f, kEntryX = 800.0f;
constexpr float kSpeed = 1.1f, kFastSpeed = 3.1f;
constexpr int kFlicker = 12, kHoverColour = 9;
constexpr int kMaxShown = 7, kMaxScrolls = 4;

FieldRef<int32_t> seen(int j) { return *Settings::intAt(Settings::newsSeen + 4 * uint32_t(j)); }
FieldRef<int32_t> shownCount(int j) {
    return *Settings::intAt(Settings::newsShown + 4 * uint32_t(j));
}

int numberSum() {
    int32_t sum = 0;
    for (int32_t n : gLine.number) sum += n;
    return sum;
}

bool feedOn() { return *NewsSetting::setting() == NewsSetting::On; }

void storeAndSave() {
    Profiles::storeSettings(ProfileSlot::current);
    Settings::save();
}

// One news request under way. A site that takes the connection and never
// answers holds it for the client's whole time-out, twice: the worker waits
// for it while the game thread keeps the window answering. Whichever of the
// two lets go last frees it; when the window is closed during the wait the
// program ends with the worker still waiting, so it is never destroyed then.
struct Fetch {
    std::string url;
    Http::Response response;
    bool done = false;
    std::mutex lock;
    std::condition_variable finished;
    std::atomic<int> holders{2};
};

void letGo(Fetch* f) {
    if (f->holders.fetch_sub(1) == 1) delete f;
}

// One GET; a request that got no answer at all is sent once more.
int runFetch(void* data) {
    Fetch* f = static_cast<Fetch*>(data);
    Http::Response r = Http::request("GET", f->url, "", "");
    if (r.status == 0) r = Http::request("GET", f->url, "", "");
    {
        std::lock_guard<std::mutex> hold(f->lock);
        f->response = std::move(r);
        f->done = true;
    }
    f->finished.notify_one();
    letGo(f);
    return 0;
}

// The generator's state when the wait screen was last drawn, so that the
// frames of the wait show the same picture.
uint32_t gWaitState[5];
bool gWaitStateKept = false;

void drawWaitFrame() {
    Effects::drawGameBackground();
    const int count = RandomInt(40, 50);
    for (int band = 0; band < 2; ++band) {
        const int top = band == 0 ? 0 : 350, bottom = band == 0 ? 250 : 600;
        for (int n = 0; n < count; ++n) {
            const int y = RandomInt(top, bottom);
            const int x = RandomInt(0, 800);
            DrawTextSmallB("N E W S", x, y, 8);
        }
    }
    DrawTextMedium("CHECKING FOR NEWSFEED!  PLEASE WAIT...", Text::kCentre, 300, 0);
    FlushAllLayers();
    Platform::flipBackBuffer();
}

// The wait screen once more, its marks where they were: the game's generator
// goes on as though the screen had been drawn once.
void redrawWaitScreen() {
    uint32_t after[5];
    RandomGetState(after);
    if (!gWaitStateKept) {
        RandomGetState(gWaitState);
        gWaitStateKept = true;
    }
    RandomSetState(gWaitState);
    drawWaitFrame();
    RandomSetState(after);
}

// The request on a worker; until its answer is in, each frame pumps the
// window's events (a closed window ends the game there) and shows the wait
// screen again. The client's time-outs bound the wait.
Http::Response fetch() {
    Fetch* f = new Fetch;
    f->url = address();
    Worker::start("newscheck", runFetch, f);
    // The frame's flip waits for its time; on the frame clock it waits for
    // nothing, so the wait for the answer takes that frame's time instead.
    const std::chrono::nanoseconds slice(Platform::frameClock() ? Platform::frameNs() : 0);
    Http::Response r;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(f->lock);
            if (f->finished.wait_for(hold, slice, [f] { return f->done; })) {
                r = std::move(f->response);
                break;
            }
        }
        Platform::processEvents();
        redrawWaitScreen();
    }
    letGo(f);
    gWaitStateKept = false;
    return r;
}

void enterFront(int32_t number, int32_t seenList[kSlots], int32_t shownList[kSlots]) {
    for (int j = kSlots - 1; j > 0; --j) {
        seenList[j] = seenList[j - 1];
        shownList[j] = shownList[j - 1];
    }
    seenList[0] = number;
    shownList[0] = 0;
}

// The history lives in the settings block; the step works on plain arrays.
void meetInSettings(const int32_t number[kSlots], int32_t foundShown[kSlots]) {
    int32_t seenList[kSlots], shownList[kSlots];
    for (int j = 0; j < kSlots; ++j) {
        seenList[j] = seen(j);
        shownList[j] = shownCount(j);
    }
    meetItems(number, seenList, shownList, foundShown);
    for (int j = 0; j < kSlots; ++j) {
        seen(j) = seenList[j];
        shownCount(j) = shownList[j];
    }
}

bool slotShown(int i) {
    return gLine.shown[i] <= kMaxShown && gLine.scrolls[i] <= kMaxScrolls && !gLine.text[i].empty();
}

// The scroll moves on to the next slot, which enters at the right edge.
// False after the last slot: this frame draws no more.
bool moveOn(int& i) {
    gLine.x = kEntryX;
    if (i >= kSlots - 1) {
        gLine.item = 0;
        return false;
    }
    gLine.item = ++i;
    return true;
}

void addDialogText(int d, int y, const char* text, int colour) {
    DialogAddText(Dialogs::kCentred, y, d, text, colour);
}

}  // namespace

Line& line() { return gLine; }

void reset() { gLine = Line{}; }

std::string address() {
    if (const char* env = std::getenv("KORVANTH_NEWS_URL")) return env;
    return std::string(SiteAddress::kBuiltIn) + "/api/news.php";
}

Value valueOf(const std::string& body, const char* key) {
    Value v;
    const size_t at = body.find(key);
    if (at == std::string::npos) return v;
    v.found = true;
    // A line feed or NUL right after the key ends the value as 0xA4 does.
    // The older reader took that byte into the value and read on to the
    // next line's end, so a key left empty swallowed the line after it (a
    // number from the line feed and the next item's text); an empty value
    // is what such a reply means, and the next line keeps its own item.
    const size_t from = at + std::strlen(key);
    size_t end = from;
    while (end < body.size() && body[end] != '\n' && body[end] != '\0' &&
           uint8_t(body[end]) != 0xA4)
        ++end;
    v.text = body.substr(from, end - from);
    return v;
}

Reply read(const std::string& body) {
    Reply r;
    for (int i = 0; i < kSlots; ++i) {
        const Value v = valueOf(body, kKeys[i]);
        Item& item = r.items[i];
        item.found = v.found;
        if (!v.found) continue;
        const std::string& t = v.text;
        // Each of the three characters counts by its code minus '0', digit
        // or not, as the site's items have always been read: "ABC HELLO"
        // still shows HELLO, and "00/" is the number -1 that the history
        // passes over.
        if (t.size() >= 3) item.number = (t[0] - '0') * 100 + (t[1] - '0') * 10 + (t[2] - '0');
        if (t.size() >= 5) item.text = t.substr(4);
    }
    r.link = valueOf(body, "LINK1:");
    return r;
}

bool linkOpens(const std::string& link) {
    if (link.compare(0, 8, "https://") != 0) return false;
    for (char c : link)
        if (uint8_t(c) < 0x21 || uint8_t(c) > 0x7E) return false;
    return true;
}

void meetItems(const int32_t number[kSlots], int32_t seenList[kSlots], int32_t shownList[kSlots],
               int32_t foundShown[kSlots]) {
    for (int i = kSlots - 1; i >= 0; --i) {
        if (number[i] == kSkip) continue;
        bool met = false;
        for (int j = 0; j < kSlots; ++j) {
            if (seenList[j] != number[i]) continue;
            // A count read from a damaged settings file may be the largest.
            if (shownList[j] < INT32_MAX) ++shownList[j];
            foundShown[i] = shownList[j];
            met = true;
        }
        if (met) continue;
        enterFront(number[i], seenList, shownList);
        foundShown[i] = 0;
    }
}

void check() {
    for (int i = 0; i < kSlots; ++i) {
        gLine.number[i] = 0;
        gLine.shown[i] = -1;
        gLine.scrolls[i] = 0;
    }
    if (!feedOn()) return;
    const Http::Response r = fetch();
    gLine.down = r.status == 200;
    if (!gLine.down) {
        gLine.item = 0;
        gLine.text[0] = kDownText;
        // The failure text shows alone; nothing is remembered or saved.
        gLine.number[0] = 1;
        gLine.shown[0] = 0;
        return;
    }
    SDL_Log("Checking for news!");
    const Reply reply = read(r.body);
    for (int i = 0; i < kSlots; ++i) {
        const Item& item = reply.items[i];
        if (!item.found) continue;
        gLine.number[i] = item.number;
        gLine.text[i] = item.text;
    }
    gLine.link = reply.link.text;
    meetInSettings(gLine.number, gLine.shown);
    if (numberSum() > 0) storeAndSave();
    gLine.fetched = true;
}

void drawWaitScreen() {
    RandomGetState(gWaitState);
    gWaitStateKept = true;
    drawWaitFrame();
}

void drawLine() {
    if (numberSum() < 1) return;
    int colour = gLine.colour;
    if (colour == kFlicker) colour = (RandomNext() & 0x40) ? kFlicker : 8;
    int i = gLine.item;
    for (;;) {
        if (slotShown(i)) {
            const std::string& text = gLine.text[i];
            DrawTextSmallB(text.c_str(), int(gLine.x), kLineY, colour);
            gLine.x -= gLine.speed;
            if (int64_t(gLine.x) >= -8 * int64_t(text.size())) return;
            ++gLine.scrolls[i];
        }
        if (!moveOn(i)) return;
    }
}

void menuInput(int pressedButton, int clickedButton) {
    gLine.colour = kFlicker;
    gLine.speed = kSpeed;
    if (Game::mouseY < kHoverTop || Game::mouseY > kHoverBottom) return;
    if (pressedButton != -1 || clickedButton != -1) return;
    if (!feedOn() || !gLine.down || numberSum() < 1) return;
    gLine.colour = kHoverColour;
    if (Game::mouseDown && !Game::clickTaken) {
        for (int j = 0; j < kSlots; ++j) shownCount(j) = kNeverAgain;
        for (int32_t& n : gLine.number) n = 0;
        storeAndSave();
        DialogCloseAll();
        Game::mouseDown = false;
        Game::blockInput(500);
        // The link comes from outside: anything but a plain https address
        // opens the site's own page instead.
        const std::string url =
            linkOpens(gLine.link) ? gLine.link : std::string(SiteAddress::kBuiltIn) + "/blog.php";
        Platform::openUrl(url.c_str());
    }
    if (Game::mouseRightDown) gLine.speed = kFastSpeed;
}

void askToEnable() {
    const bool on = feedOn();
    const int d = DialogCreate(Dialogs::kCentred, 220, 550, 170, Dialogs::Style::Sliding);
    if (d < 0) return;
    addDialogText(d, 20, "KORVANTH NEWS FEED", 4);
    addDialogText(d, 50, "DO YOU WANT TO ENABLE THE CHECKING OF ONLINE KORVANTH NEWS?", 4);
    addDialogText(d, 72, "THIS WILL BE NEWS ABOUT NEW VERSIONS OF THE GAME, NEW TOOLS,", 4);
    addDialogText(d, 85, "NEW LEVEL PACKS AND OTHER IMPORTANT NEWS ABOUT KORVANTH", 4);
    addDialogText(d, 105, "DO NOT USE THIS OPTION ON DIAL UP CONNECTIONS!", 2);
    addDialogText(d, 115, "SOME FIREWALL SOFTWARE MUST BE CONFIGURED BEFORE THIS WILL WORK!", 2);
    DialogAddButton(20, 140, d, FrontendHooks::kNewsDialogYes,
                    on ? " KEEP NEWS FEED ON " : " YES! TURN NEWS FEED ON ",
                    Dialogs::ButtonStyle::Green);
    DialogAddButton(on ? 350 : 470, 140, d, FrontendHooks::kNewsDialogNo,
                    on ? " TURN OFF NEWS FEED " : " NO ", Dialogs::ButtonStyle::Orange);
    DialogSetDefaultButton(d, FrontendHooks::kNewsDialogNo);
}

void enable() {
    *NewsSetting::setting() = NewsSetting::On;
    for (int j = 0; j < kSlots; ++j) shownCount(j) = 0;
    PlayDialogClose();
    DialogCloseAll();
    storeAndSave();
    drawWaitScreen();
    check();
    gLine.x = kStartX;
    gLine.speed = kSpeed;
}

void checkAtLogin() {
    if (feedOn() && Settings::getInt(Settings::gamesPlayed) >= 11 && !gLine.fetched) {
        drawWaitScreen();
        check();
    }
    if (feedOn() && !gLine.fetched) {
        drawWaitScreen();
        check();
    }
}

void askAtTitle() {
    if (*NewsSetting::setting() >= 3) *NewsSetting::setting() = NewsSetting::NotAsked;
    if (*NewsSetting::setting() == NewsSetting::NotAsked &&
        Settings::getInt(Settings::gamesPlayed) >= 11)
        askToEnable();
}

}  // namespace News
