// A press shorter than a frame (a touchpad's tap, an instant key, a fast
// click) reaches the duel as it reaches local play: the frames run as the
// main loop runs them, the events go through SDL's queue, and the device's
// held state never shows the press. Its one frame of press goes into the
// input this device sends, so both devices play it at the same frame, and
// the chat panel takes such a click too.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "game/game_state.h"
#include "online/duel_chat.h"
#include "online/duel_peer.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/byte_io.h"
#include "support/test_support.h"

namespace {

using namespace DuelPeer;
using NetDuel::Input;
namespace Kind = NetDuel::MessageKind;

class DuelPress : public DuelTest {
protected:
    static bool ready;
    static void SetUpTestSuite() { ready = Platform::init(); }
    static void TearDownTestSuite() {
        Platform::shutdown();
        ready = false;
    }
    void SetUp() override {
        ASSERT_TRUE(ready) << SDL_GetError();
        DuelTest::SetUp();
        InputScript::reloadFromEnvironment();
        Game::phase = Game::Phase::Playing;
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        Platform::processEvents();
    }
    void TearDown() override {
        NetLink::resetChat();
        DuelTest::TearDown();
    }

    // The end of one pass of the main loop as the duel sees it, from the
    // frame boundary on: the pump, then the next pass's input, which takes
    // a start the boundary left pending.
    static void frame() {
        Platform::flipBackBuffer();
        Platform::processEvents();
        NetDuel::startPending();
    }
    static void queueKey(SDL_EventType type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.scancode = code;
        e.key.key = SDL_GetKeyFromScancode(code, SDL_KMOD_NONE, false);
        e.key.down = type == SDL_EVENT_KEY_DOWN;
        e.key.windowID = SDL_GetWindowID(Platform::window());
        ASSERT_TRUE(SDL_PushEvent(&e));
    }
    static void queueButton(SDL_EventType type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.down = type == SDL_EVENT_MOUSE_BUTTON_DOWN;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(Platform::window());
        ASSERT_TRUE(SDL_PushEvent(&e));
    }
    // The frames whose FrameInput this device sent with the press in it.
    static std::vector<uint32_t> framesSentWith(bool guest, bool mouse) {
        std::vector<uint32_t> frames;
        for (const Bytes& m : sent(Kind::FrameInput)) {
            bool held;
            if (mouse)
                held = (m[guest ? 11 : 22] & 1) != 0;
            else if (guest)
                held = (ByteIO::loadU16(m.data() + 5) & NetDuel::GuestButton::Escape) != 0;
            else
                held = (m[5 + LegacyKey::Escape / 8] >> (LegacyKey::Escape % 8)) & 1;
            if (held) frames.push_back(ByteIO::loadU32(m.data() + 1));
        }
        return frames;
    }
};
bool DuelPress::ready = false;

TEST_F(DuelPress, AnInstantPressIsOneFrameOfTheDuelOnEitherDevice) {
    struct Case {
        const char* what;
        bool guest;
        bool mouse;
    } cases[] = {
        {"the host's Escape", false, false},
        {"the guest's Escape", true, false},
        {"the host's click", false, true},
        {"the guest's click", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer() = Peer{};
        peer().partner = [](uint32_t) { return Input{}; };
        if (c.guest)
            startGuest(4);
        else
            startHost();
        Game::phase = Game::Phase::Playing;  // a duel back at the title ends
        for (int i = 0; i < 8; ++i) frame();
        ASSERT_EQ(NetDuel::duelStage, NetDuel::Stage::Running);
        const uint32_t pressedAt = NetDuel::duelFrame;
        if (c.mouse) {
            queueButton(SDL_EVENT_MOUSE_BUTTON_DOWN, 100, 100);
            queueButton(SDL_EVENT_MOUSE_BUTTON_UP, 100, 100);
        } else {
            queueKey(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_ESCAPE);
            queueKey(SDL_EVENT_KEY_UP, SDL_SCANCODE_ESCAPE);
        }
        Platform::processEvents();  // the pump of the frame just played
        ASSERT_FALSE(SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_ESCAPE])
            << "the device never holds the key";
        ASSERT_EQ(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK, 0u) << "nor the button";
        // The duel plays the press at the frame it was sent for, and only then.
        std::vector<uint32_t> played;
        for (int i = 0; i < 12; ++i) {
            frame();
            const bool held = c.mouse ? (c.guest ? (NetDuel::guestMouseInput.mouseButtons & 1) != 0
                                                 : NetDuel::mouseLeftDown())
                                      : NetDuel::keyDown(LegacyKey::Escape);
            if (held) played.push_back(NetDuel::duelFrame);
        }
        const std::vector<uint32_t> expected{pressedAt + 1 + uint32_t(NetDuel::inputDelay)};
        EXPECT_EQ(framesSentWith(c.guest, c.mouse), expected);
        EXPECT_EQ(played, expected);
    }
}

TEST_F(DuelPress, AnInstantClickOnTheChatPanelSaysItsPhrase) {
    NetLink::chat(true);
    frame();
    ASSERT_TRUE(NetLink::chatShown());
    // READY, the third quick phrase.
    const NetLink::ChatTarget target = NetLink::chatTarget(350, 335);
    ASSERT_EQ(target.kind, NetLink::ChatTarget::Phrase);
    ASSERT_EQ(NetLink::kQuick[target.phrase], std::string("READY"));
    SDL_WarpMouseInWindow(Platform::window(), 350, 335);
    frame();
    queueButton(SDL_EVENT_MOUSE_BUTTON_DOWN, 350, 335);
    queueButton(SDL_EVENT_MOUSE_BUTTON_UP, 350, 335);
    Platform::processEvents();
    ASSERT_EQ(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK, 0u)
        << "the device never holds the button";
    for (int i = 0; i < 3; ++i) frame();
    const std::vector<NetLink::ChatLine> log = NetLink::chatLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].mine);
    EXPECT_EQ(log[0].text, "READY");
}

// The chat line types on this device alone: a letter still down when its
// typing ends (Return sends the line, Escape goes back to the duel) is sent
// as up on every frame until it is let go; pressed again it is sent.
TEST_F(DuelPress, ALetterHeldPastTheChatLinesReturnReachesNeitherDevice) {
    const int d = LegacyKey::D;
    NetDuel::reset();
    NetDuel::setLinkCalls(&kPeerLink);
    NetDuel::setClockCalls(&kPeerClock);
    peer() = Peer{};
    peer().partner = [](uint32_t) { return Input{}; };
    startHost();
    Game::phase = Game::Phase::Playing;
    for (int i = 0; i < 8; ++i) frame();
    ASSERT_EQ(NetDuel::duelStage, NetDuel::Stage::Running);
    auto sentD = [d](const Bytes& m) { return ((m[5 + d / 8] >> (d % 8)) & 1) != 0; };
    auto press = [](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_EVENT_KEY_DOWN;
        e.key.key = k;
        return NetLink::handleEvent(e);
    };
    NetLink::setChatSender([](const std::string&) { return true; });
    NetLink::chat(true);
    frame();
    // A click on the text box starts the typing.
    ASSERT_EQ(NetLink::chatTarget(300, 370).kind, NetLink::ChatTarget::TextBox);
    SDL_WarpMouseInWindow(Platform::window(), 300, 370);
    frame();
    queueButton(SDL_EVENT_MOUSE_BUTTON_DOWN, 300, 370);
    queueButton(SDL_EVENT_MOUSE_BUTTON_UP, 300, 370);
    Platform::processEvents();
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_TRUE(NetLink::typing());
    TestSupport::EnvGuard held("KORVANTH_KEYS", "0-1000000:28");
    InputScript::reloadFromEnvironment();
    SDL_Event letter{};
    letter.type = SDL_EVENT_TEXT_INPUT;
    letter.text.text = "GOOD";
    ASSERT_TRUE(NetLink::handleEvent(letter));
    ASSERT_TRUE(press(SDLK_RETURN));
    frame();
    ASSERT_EQ(NetLink::chatLog().size(), 1u);
    ASSERT_TRUE(press(SDLK_ESCAPE));
    ASSERT_FALSE(NetLink::typing());
    const size_t from = sent(Kind::FrameInput).size();
    for (int i = 0; i < 20; ++i) frame();
    const std::vector<Bytes> whileHeld = sent(Kind::FrameInput);
    ASSERT_GT(whileHeld.size(), from + 10);
    for (size_t i = from; i < whileHeld.size(); ++i)
        EXPECT_FALSE(sentD(whileHeld[i])) << "frame input " << i;
    setenv("KORVANTH_KEYS", "", 1);
    InputScript::reloadFromEnvironment();
    frame();
    setenv("KORVANTH_KEYS", "0-1000000:28", 1);
    InputScript::reloadFromEnvironment();
    frame();
    frame();
    EXPECT_TRUE(sentD(sent(Kind::FrameInput).back()));
    NetLink::setChatSender(nullptr);
}

}  // namespace
