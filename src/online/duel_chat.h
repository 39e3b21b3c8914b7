#pragma once
// The duel's chat panel: the conversation on the link's "chat" channel, six
// quick phrases, a text box with SEND, and the overlay that counts down while
// the other device does not answer. Shown over a paused duel; the platform
// hands it every event first and lets it draw right before a present.
//
// The log and the names are shared with the link's callback threads under
// NetLink::gLock; typing, the typed line and the play-on frames belong to
// the game thread.
#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace NetLink {

inline constexpr int kChatLogLines = 100;
inline constexpr int kChatLineBytes = 160;
inline constexpr int kChatNameBytes = 24;
inline constexpr int kDisplayWidth = 70;  // characters of one display line
inline constexpr int kDisplayLines = 8;   // display lines the panel shows
inline constexpr int kPlayOnFrames = 9;   // frames the pause key is held after Escape
inline constexpr int kQuickCount = 6;
extern const char* const kQuick[kQuickCount];

struct ChatLine {
    bool mine;
    std::string text;
};

// Game thread.
void chat(bool on);                      // shows or hides the panel; typing follows it
void chatName(const std::string& name);  // own name, sent to the other player
bool typing();
bool takePlayOn();                         // true for the frames after Escape
bool handleEvent(const SDL_Event& event);  // true: the panel took the event
void clicks();                             // the panel's mouse, once per drawn frame
void draw();                               // the panel and the waiting overlay

// The link calls chatOpened, chatMessage, chatClosed and setTyping (see
// net_link_state.h). Lines go out through sendChat unless a test puts its
// own sender in place (null restores sendChat).
using ChatSender = bool (*)(const std::string& text);
void setChatSender(ChatSender sender);

// The pieces, for tests and the panel itself.
std::string normaliseLine(const std::string& line);  // blanks folded, trimmed, cut to 160
std::string nameMessage(const std::string& name);    // {"t":"name","n":...}
std::string lineMessage(const std::string& line);    // {"t":"m","x":...}
std::vector<std::string> displayLines(const std::vector<ChatLine>& log,
                                      const std::string& theirName);
std::string textBoxText(const std::string& typed, bool typingNow, uint64_t ticks);

// What a click at (x, y) lands on.
struct ChatTarget {
    enum Kind { Panel, Phrase, Send, TextBox, Outside } kind;
    int phrase;  // 0..5 for Phrase, else -1
};
ChatTarget chatTarget(int x, int y);

// Reads for tests and the duel.
bool chatShown();
std::vector<ChatLine> chatLog();
std::string theirName();
std::string myName();
std::string typedLine();
int playOnFrames();
void resetChat();  // program-start values (tests)

}  // namespace NetLink
