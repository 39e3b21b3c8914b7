/*
 * Keeps the duel's conversation and puts it on screen, with the link's callbacks on one side and
 * the game thread on the other. The callbacks store incoming lines and names under linkLock, and
 * drop what belongs to an earlier link generation. On the game thread, events and clicks edit the
 * typed line or log a line, and draw copies the shared state under the lock and paints from the
 * copy. Outgoing messages are built under the lock but sent after it is released. An opened
 * channel merely marks the name as due, and the next draw sends it.
 */
#include "online/duel_chat.h"

#include "online/net_link_state.h"
#include "online/text_tools.h"
#include "platform/platform.h"
#include "resources/atomic_file.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/text.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace NetLink {

// The index of a phrase here is the one chatTarget returns and clicks sends, and the buttons stand
// in this order from left to right.
const char* const kQuick[kQuickCount] = {"GOOD GAME",      "WAIT A MOMENT", "READY",
                                         "ONE MORE GAME?", "YES",           "NO"};

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Under linkLock: the conversation and the names.
std::vector<ChatLine> gChatLog;
std::string gMyName;
std::string gTheirName;
bool gChatOn = false;
bool gNameDue = false;  // the channel opened: the game thread sends the name
// The game thread's.
bool gTyping = false;
// Kept when typing stops by Escape or a click outside, so a half-written line is still there when
// the box is clicked again.
std::string gTyped;
// Set by Escape and counted down by takePlayOn, one for each call.
int gPlayOnFrames = 0;
bool gWasDown = false;  // left button in the previous drawn frame
ChatSender gSender = sendChat;

// These bounds are inclusive for clicks, so right and bottom are one less than the edges drawPanel
// fills: 699 here, 700 there. drawPanel has its own numbers, so a moved button must be changed in
// both places.
constexpr int kPanelLeft = 100, kPanelTop = 195, kPanelRight = 699, kPanelBottom = 404;
constexpr int kPhraseTop = 327, kPhraseBottom = 346, kPhraseLeft = 114;
constexpr int kRowTop = 359, kRowBottom = 384;  // the text box and SEND
constexpr int kBoxLeft = 114, kBoxRight = 609;
constexpr int kSendLeft = 618, kSendRight = 685;
constexpr int kBoxShown = 58;  // characters of the typed line on screen
constexpr const char* kHint = "CLICK TO TYPE - ESC PLAYS ON";

// Eight pixels for each character and eight of margin on both sides: "YES" gives 40. With gaps of
// 8 the six buttons run from x 114 to 618, inside the panel's right edge at 700.
int phraseWidth(int i) { return 8 * int(std::strlen(kQuick[i])) + 16; }

// An empty message means there is nothing to send, which lets callers pass on addChatLine's result
// unchecked. The sender's own result is not used: a line that could not go out stays in the log.
void send(const std::string& message) {
    if (gSender && !message.empty()) gSender(message);
}

// Runs of whole game processes read the conversation from a file, since the
// log keeps none: KORVANTH_DUEL_CHAT_FILE names it, and it holds the panel's
// display lines, written again whenever a line joins. Unset, nothing is
// written. The caller holds linkLock.
void writeChatFile() {
    const char* path = std::getenv("KORVANTH_DUEL_CHAT_FILE");
    if (!path || !*path) return;
    std::string text;
    for (const std::string& line : displayLines(gChatLog, gTheirName)) text += line + "\n";
    AtomicFile::write(path, text.data(), text.size());
}

// Logs a line and gives what is to go out for it ("" when nothing is
// logged). The caller holds linkLock and sends after releasing it, so that no
// send to the link runs under the lock its callbacks take.
std::string addChatLine(bool mine, const std::string& text) {
    std::string line = normaliseLine(text);
    if (line.empty()) return "";
    gChatLog.push_back({mine, line});
    // The 101st line pushes out the oldest, so the log holds at most 100.
    if (int(gChatLog.size()) > kChatLogLines) gChatLog.erase(gChatLog.begin());
    writeChatFile();
    // A line from the other player is logged but gives "", so it is not sent back.
    return mine ? lineMessage(line) : "";
}

void sayOwnLine(const std::string& text) {
    std::string message;
    {
        Guard lock(linkLock);
        message = addChatLine(true, text);
    }
    send(message);
}

// The flag is cleared under the lock before the send, so a channel that opens during the send
// marks the name as due again and the mark is not lost.
void sendDueName() {
    std::string name;
    {
        Guard lock(linkLock);
        if (!gNameDue) return;
        gNameDue = false;
        name = gMyName;
    }
    send(nameMessage(name));
}

bool panelOn() {
    Guard lock(linkLock);
    return gChatOn;
}

void fill(int x1, int y1, int x2, int y2, float r, float g, float b, float a) {
    Platform::drawRect(float(x1), float(y1), float(x2), float(y2), r, g, b, a);
}

// The lighter outer rectangle shows as a two-pixel border around the darker one.
void greenButton(int x1, int y1, int x2, int y2) {
    fill(x1, y1, x2, y2, 0.5f, 0.82f, 0.54f, 1.0f);
    fill(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 0.04f, 0.42f, 0.11f, 1.0f);
}

void drawPanel(const std::vector<std::string>& lines) {
    fill(97, 192, 703, 408, 0.78f, 0.8f, 0.83f, 1.0f);
    fill(100, 195, 700, 405, 0.02f, 0.03f, 0.24f, 0.95f);
    DrawTextSmallTop("CHAT", Text::kCentre, 205, 1);
    // The newest eight display lines are shown: with 11 lines the first drawn is index 3. Twelve
    // pixels apart from 225, the eighth stands at 309, above the phrase buttons at 327.
    const size_t first = lines.size() > size_t(kDisplayLines) ? lines.size() - kDisplayLines : 0;
    for (size_t i = first; i < lines.size(); ++i)
        DrawTextSmallTop(lines[i].c_str(), 114, 225 + 12 * int(i - first), 4);
    int x = kPhraseLeft;
    // x advances just as `left` does in chatTarget; a different step here would put the clicks
    // beside the buttons.
    for (int i = 0; i < kQuickCount; ++i) {
        greenButton(x, 327, x + phraseWidth(i), 347);
        DrawTextSmallTop(kQuick[i], x + 8, 333, 1);
        x += phraseWidth(i) + 8;
    }
    if (gTyping)
        fill(114, 359, 610, 385, 0.4f, 0.8f, 0.4f, 1.0f);
    else
        fill(114, 359, 610, 385, 0.33f, 0.33f, 0.4f, 1.0f);
    fill(116, 361, 608, 383, 0.0f, 0.0f, 0.0f, 1.0f);
    // The same test by which textBoxText chooses the hint, so the hint's style goes with the
    // hint's text.
    const bool hint = !gTyping && gTyped.empty();
    const std::string shown = textBoxText(gTyped, gTyping, (uint32_t)Platform::getMilliseconds());
    DrawTextSmallTop(shown.c_str(), 122, 368, hint ? 2 : 4);
    greenButton(618, 359, 686, 385);
    DrawTextSmallTop("SEND", 626, 368, 1);
}

void drawOverlay(int seconds) {
    fill(217, 247, 583, 353, 0.78f, 0.8f, 0.83f, 1.0f);
    fill(220, 250, 580, 350, 0.02f, 0.03f, 0.24f, 0.95f);
    DrawTextSmallTop("CONNECTION LOST", Text::kCentre, 264, 4);
    DrawTextSmallTop("WAITING FOR THE OTHER PLAYER", Text::kCentre, 282, 4);
    DrawTextMedium(std::to_string(seconds).c_str(), Text::kCentre, 312, 0);
}

}  // namespace

// --- the pieces ----------------------------------------------------------------

std::string normaliseLine(const std::string& line) {
    std::string out;
    for (char c : line) {
        // Tabs and line breaks become blanks first, so the next test folds them too: " A \t B\n"
        // ends up as "A B".
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // The limit counts bytes and is applied after folding, so dropped blanks do not use it up.
    if (out.size() > size_t(kChatLineBytes)) out.resize(kChatLineBytes);
    return out;
}

// jsonQuote has to bring the quotation marks as well as the escapes, since none are written around
// the value here.
std::string nameMessage(const std::string& name) {
    return "{\"t\":\"name\",\"n\":" + TextTools::jsonQuote(name) + "}";
}

std::string lineMessage(const std::string& line) {
    return "{\"t\":\"m\",\"x\":" + TextTools::jsonQuote(line) + "}";
}

std::vector<std::string> displayLines(const std::vector<ChatLine>& log,
                                      const std::string& theirName) {
    std::vector<std::string> out;
    if (log.empty()) {
        // The panel's placeholder; it also goes into the chat file if that is written with an
        // empty log.
        out.push_back("NO MESSAGES YET");
        return out;
    }
    for (const ChatLine& line : log) {
        // Lines can arrive before the other player's name does. The name is looked up at display
        // time, so older lines take it on once it is known.
        const std::string who = line.mine           ? "YOU"
                                : theirName.empty() ? "THE OTHER PLAYER"
                                                    : theirName;
        std::string rest = who + ": " + TextTools::upper(line.text, kChatLineBytes);
        // Continuation lines start with two blanks and so carry 68 new characters. A text of 150
        // gives 70, then 82 with the blanks, of which 70 are shown, then 14: three display lines.
        // What is left shrinks by 68 a round, so the loop ends.
        for (;;) {
            out.push_back(rest.substr(0, kDisplayWidth));
            if (rest.size() <= size_t(kDisplayWidth)) break;
            rest = "  " + rest.substr(kDisplayWidth);
        }
    }
    return out;
}

std::string textBoxText(const std::string& typed, bool typingNow, uint64_t ticks) {
    if (!typingNow && typed.empty()) return kHint;
    std::string shown = TextTools::upper(typed, kChatLineBytes);
    // The end of the line is kept rather than its start, so what is being typed stays in view.
    if (shown.size() > size_t(kBoxShown)) shown = shown.substr(shown.size() - kBoxShown);
    // The cursor shows for the first half of each second: ticks 0 to 499 give it, 500 to 999 do
    // not. It is added after the cut, so the text may be one longer than kBoxShown.
    if (typingNow && (ticks / 500) % 2 == 0) shown += '_';
    return shown;
}

// Tests the controls before the panel around them; the other way round, a click on a button would
// count as Panel.
ChatTarget chatTarget(int x, int y) {
    if (y >= kPhraseTop && y <= kPhraseBottom) {
        int left = kPhraseLeft;
        for (int i = 0; i < kQuickCount; ++i) {
            if (x >= left && x < left + phraseWidth(i)) return {ChatTarget::Phrase, i};
            // The gap of 8 belongs to no button. The first covers x 114 to 201 and the second
            // starts at 210, so a click at (205, 330) falls through to Panel.
            left += phraseWidth(i) + 8;
        }
    }
    if (x >= kSendLeft && x <= kSendRight && y >= kRowTop && y <= kRowBottom)
        return {ChatTarget::Send, -1};
    if (x >= kBoxLeft && x <= kBoxRight && y >= kRowTop && y <= kRowBottom)
        return {ChatTarget::TextBox, -1};
    if (x < kPanelLeft || x > kPanelRight || y < kPanelTop || y > kPanelBottom)
        return {ChatTarget::Outside, -1};
    return {ChatTarget::Panel, -1};
}

// --- the game thread -------------------------------------------------------------

void setTyping(bool on) {
    // Repeated calls end here, so hiding a panel that was not being typed in does not mark the
    // keys as used.
    if (on == gTyping) return;
    // What the line was typed with is not the duel's until it is let go.
    if (!on) Platform::markLocalKeysUsed();
    gTyping = on;
    // The flag is already set by now, so typing still works as a state when there is no renderer
    // or window to start text input on.
    SDL_Window* window = Platform::renderer() ? SDL_GetRenderWindow(Platform::renderer()) : nullptr;
    if (!window) return;
    if (on)
        SDL_StartTextInput(window);
    else
        SDL_StopTextInput(window);
}

// The lock is let go before setTyping, so no window call runs under it.
void chat(bool on) {
    {
        Guard lock(linkLock);
        gChatOn = on;
    }
    setTyping(on);
}

void chatName(const std::string& name) {
    std::string message;
    {
        Guard lock(linkLock);
        // Cut before it is stored, so the message sent now and the one sent after a channel opens
        // carry the same name.
        gMyName = name.substr(0, kChatNameBytes);
        message = nameMessage(gMyName);
    }
    send(message);
}

bool typing() { return gTyping; }

// Uses up one frame for each call, so it is to be asked once a frame: after Escape it is true nine
// times, then false.
bool takePlayOn() {
    if (gPlayOnFrames <= 0) return false;
    --gPlayOnFrames;
    return true;
}

bool handleEvent(const SDL_Event& event) {
    if (!panelOn()) return false;
    if (event.type == SDL_EVENT_TEXT_INPUT) {
        if (!gTyping) return false;
        // The length is tested before the text is added, so one event of several characters can
        // carry the line past 160; normaliseLine cuts it when it is sent.
        if (gTyped.size() < size_t(kChatLineBytes) && event.text.text) gTyped += event.text.text;
        return true;
    }
    // Key releases are passed on even while typing.
    if (event.type != SDL_EVENT_KEY_DOWN) return false;
    const SDL_Keycode key = event.key.key;
    if (!gTyping) {
        // With the box inactive, Escape is the one key the panel takes. Its repeats are passed on,
        // so holding it does not start the play-on frames again.
        if (key != SDLK_ESCAPE || event.key.repeat) return false;
        gPlayOnFrames = kPlayOnFrames;
        return true;
    }
    if (key == SDLK_BACKSPACE) {
        if (!gTyped.empty()) gTyped.pop_back();
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        // A blank line logs and sends nothing, but the box is emptied all the same and typing goes
        // on.
        sayOwnLine(gTyped);
        gTyped.clear();
    } else if (key == SDLK_ESCAPE && !event.key.repeat) {
        setTyping(false);
        gPlayOnFrames = kPlayOnFrames;
    }
    // While typing, a key press counts as taken even when it did nothing here, so that letters of
    // the line do not also act elsewhere.
    return true;
}

void clicks() {
    const bool down = Platform::localMouseLeftDown();
    const bool press = down && !gWasDown;
    // Updated even while the panel is hidden, so a button already held when the panel appears is
    // not taken as a press.
    gWasDown = down;
    if (!press || !panelOn()) return;
    int x = 0, y = 0;
    Platform::localMousePosition(x, y);
    const ChatTarget target = chatTarget(x, y);
    switch (target.kind) {
        case ChatTarget::Phrase:
            // The typed line is left alone, so a phrase can be sent in the middle of writing.
            sayOwnLine(kQuick[target.phrase]);
            break;
        case ChatTarget::Send:
            sayOwnLine(gTyped);
            gTyped.clear();
            break;
        case ChatTarget::TextBox:
            setTyping(true);
            break;
        case ChatTarget::Outside:
            setTyping(false);
            break;
        // A click on the bare panel leaves typing as it was; a click outside ends it.
        case ChatTarget::Panel:
            break;
    }
}

void draw() {
    // Runs before the test for anything to draw, so the name goes out while the panel is hidden
    // too.
    sendDueName();
    // Handled before the state is copied, so a phrase clicked now is among the lines drawn in this
    // frame.
    clicks();
    bool on = false;
    int seconds = -1;
    std::vector<std::string> lines;
    {
        Guard lock(linkLock);
        on = gChatOn;
        seconds = waitSeconds;
        if (on) lines = displayLines(gChatLog, gTheirName);
    }
    // A negative count means no wait; at 0 the overlay is still drawn. Returning here leaves the
    // clip bounds untouched.
    if (!on && seconds < 0) return;
    const int clip[4] = {Render::clipLeft, Render::clipTop, Render::clipRight, Render::clipBottom};
    // The clip left by the game's drawing could cut the panel, so it is opened wide and put back
    // at the end. A return added between the two would leave it open.
    Render::clipLeft = Render::clipTop = -100000;
    Render::clipRight = Render::clipBottom = 100000;
    if (on) drawPanel(lines);
    // The panel is flushed before the overlay is drawn, so the overlay lies on top when both are
    // shown.
    FlushBlitTopLayer();
    FlushAllLayers();
    if (seconds >= 0) {
        drawOverlay(seconds);
        FlushAllLayers();
    }
    // Drawn last so that the pointer lies above the panel and the overlay.
    if (on && !Platform::cursorHidden() && Gfx::div) {
        int x = 0, y = 0;
        Platform::localMousePosition(x, y);
        BlitClipped(x, y, Gfx::div, 0, 22, 40, 42);
        FlushBlitLayer();
    }
    Render::clipLeft = clip[0];
    Render::clipTop = clip[1];
    Render::clipRight = clip[2];
    Render::clipBottom = clip[3];
}

// --- the link's side -------------------------------------------------------------

void chatOpened(int generation) {
    Guard lock(linkLock);
    // Compared under the lock, so a late callback of an earlier link cannot mark a name as due for
    // the present one.
    if (linkGeneration.load() != generation) return;
    if (!gMyName.empty()) gNameDue = true;
}

void chatMessage(int generation, const std::string& text) {
    Guard lock(linkLock);
    if (linkGeneration.load() != generation) return;
    const std::string kind = TextTools::jsonValue(text, "t", 0, text.size());
    if (kind == "name") {
        gTheirName =
            TextTools::upper(TextTools::jsonValue(text, "n", 0, text.size()), kChatNameBytes);
        return;
    }
    // Messages of other kinds are ignored without an error.
    if (kind != "m") return;
    const std::string line = normaliseLine(TextTools::jsonValue(text, "x", 0, text.size()));
    if (line.empty()) return;
    // The lock is already held, as addChatLine requires, and its result is always "" for a line
    // that is not our own.
    addChatLine(false, line);
}

// gMyName is kept, so the next channel to open can send it again without another chatName.
void chatClosed() {
    Guard lock(linkLock);
    gChatLog.clear();
    gTheirName.clear();
    gTyped.clear();
    gChatOn = false;
    gNameDue = false;
}

void setChatSender(ChatSender sender) { gSender = sender ? sender : sendChat; }

// --- reads -------------------------------------------------------------------------

bool chatShown() { return panelOn(); }

// Gives a copy made under the lock, so the caller can go through it while callbacks add lines.
std::vector<ChatLine> chatLog() {
    Guard lock(linkLock);
    return gChatLog;
}

std::string theirName() {
    Guard lock(linkLock);
    return gTheirName;
}

std::string myName() {
    Guard lock(linkLock);
    return gMyName;
}

std::string typedLine() { return gTyped; }
int playOnFrames() { return gPlayOnFrames; }

void resetChat() {
    {
        Guard lock(linkLock);
        gChatLog.clear();
        gMyName.clear();
        gTheirName.clear();
        gChatOn = false;
        gNameDue = false;
    }
    // Called after the lock is released, as in chat. If typing was on, this also stops text input
    // and marks the keys as used.
    setTyping(false);
    gTyped.clear();
    gPlayOnFrames = 0;
    gWasDown = false;
}

}  // namespace NetLink
