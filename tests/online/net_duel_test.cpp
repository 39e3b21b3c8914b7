// The duel's lockstep against a scripted other device: the message forms,
// the handshake and the start on both devices, the input delay, the
// replicated queries, the wait for a late device and the ends of a duel.
#include "online/net_duel.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "content/wave_pack.h"
#include "flow/bonus_stage.h"
#include "flow/game_phases.h"
#include "online/duel_peer.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "game/game.h"
#include "platform/platform.h"
#include "play/attack_patterns.h"
#include "play/level_buffer.h"
#include "play/player.h"
#include "play/ship_draw.h"
#include "play/visitors.h"
#include "resources/random.h"
#include "support/log_capture.h"
#include "resources/hooks.h"

namespace {

using namespace DuelPeer;
using NetDuel::Input;
namespace Kind = NetDuel::MessageKind;
namespace Stage = NetDuel::Stage;

// The end texts as the dialogs show them. The tests tell the reasons for an end apart by these
// words alone, so a change of wording in the game has to be made here too.
constexpr const char* kLeft = "THE OTHER PLAYER LEFT THE DUEL";
constexpr const char* kNoStart = "THE DUEL COULD NOT START";
constexpr const char* kGone = "THE OTHER PLAYER DID NOT COME BACK - THE DUEL WAS STOPPED";
constexpr const char* kVersion =
    "THE OTHER DEVICE RUNS ANOTHER VERSION - UPDATE IT OR RELOAD THE PAGE";
constexpr const char* kOtherGame = "THE OTHER DEVICE PLAYS ANOTHER EDITION OR OTHER WAVES";

// The scripted input of this machine for the frames the tests run in (the
// frame counter stays 0).
void holdKeys(const std::vector<int>& keys) {
    std::string text;
    // Each key becomes an entry of its own at frame 0, joined by commas: the keys 5 and 7 give
    // "0:5,0:7".
    for (int k : keys) text += (text.empty() ? "0:" : ",0:") + std::to_string(k);
    setenv("KORVANTH_KEYS", text.c_str(), 1);
    // The environment is read again at this call, so a changed variable has no effect before it.
    // The new text replaces the old one whole: keys held by an earlier call are up unless they are
    // listed again.
    InputScript::reloadFromEnvironment();
}

void placeMouse(int x, int y, bool left = false) {
    // Position first, then the left button as an optional last part: 33, 44 with the button held
    // gives "0:33:44:1".
    const std::string text =
        "0:" + std::to_string(x) + ":" + std::to_string(y) + (left ? ":1" : "");
    setenv("KORVANTH_MOUSE", text.c_str(), 1);
    InputScript::reloadFromEnvironment();
}

class NetDuelTest : public DuelTest {
protected:
    // The environment outlives a test, so the keys and the mouse are put back to rest here.
    // Without that a test would sample whatever the one before it held.
    void SetUp() override {
        DuelTest::SetUp();
        Game::phase = Game::Phase::Playing;
        holdKeys({});
        placeMouse(0, 0);
    }
    TestSupport::LogCapture log;  // the voice loader's misses stay out of the output
};

// Every field depends on the seed so that two fields swapped on the way would show. Seed 3 gives
// key bytes 21 to 32, then 33 masked to 1, the mouse at 103,203, buttons 3 and wheel -3.
Input hostInput(int seed) {
    Input in{};
    for (int i = 0; i < 13; ++i) in.keys[i] = uint8_t(seed * 7 + i);
    in.keys[12] &= 0x0F;  // keys 96..99 only
    in.mouseX = int16_t(100 + seed);
    in.mouseY = int16_t(200 + seed);
    in.mouseButtons = uint8_t(seed & 3);
    in.wheel = int8_t(-seed);
    return in;
}

// The guest's counterpart: twelve button bits in place of the key bitmap. Seed 5 gives 5 * 37 =
// 185 for the buttons, the mouse at 305,405 and mouse buttons 2. The typing key is stored one
// higher than its number, which leaves 0 for no key.
Input guestInput(int seed) {
    Input in{};
    in.buttons = uint16_t(0x0FFF & (seed * 37));
    in.mouseX = int16_t(300 + seed);
    in.mouseY = int16_t(400 + seed);
    in.mouseButtons = uint8_t((seed + 1) & 3);
    in.typing = uint8_t(LegacyKey::C + 1);
    return in;
}

// Compared field by field because Input also has present, which marks a slot of the input ring as
// filled and has no place in the message; a memcmp of the whole struct would also read padding.
bool sameInput(const Input& a, const Input& b) {
    return a.buttons == b.buttons && std::memcmp(a.keys, b.keys, 13) == 0 && a.mouseX == b.mouseX &&
           a.mouseY == b.mouseY && a.mouseButtons == b.mouseButtons && a.wheel == b.wheel &&
           a.typing == b.typing;
}

// ---------------------------------------------------------------- codec ---

TEST_F(NetDuelTest, InputFormsKeepTheirLayoutAndComeBackWhole) {
    // The offsets count from the start of the message. The kind byte and a four byte frame number
    // come first, so the body starts at 5. A host's 13 key bytes put its mouse x at 18; a guest's
    // two button bytes put it at 7.
    struct Case {
        bool host;
        Input in;
        size_t length;
        int mouseXAt, mouseYAt, buttonsAt;
    };
    const Case cases[] = {
        {true, hostInput(3), NetDuel::kHostInputSize, 18, 20, 22},
        {false, guestInput(5), NetDuel::kGuestTypingInputSize, 7, 9, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host ? "host" : "guest");
        // Four different bytes in the frame number, so a wrong byte order or a lost byte cannot
        // pass.
        const Bytes m = inputMessage(0x01020304, c.in, c.host);
        ASSERT_EQ(m.size(), c.length);
        EXPECT_EQ(m[0], 'I');
        EXPECT_EQ(ByteIO::loadU32(m.data() + 1), 0x01020304u);
        EXPECT_EQ((int16_t)ByteIO::loadU16(m.data() + c.mouseXAt), c.in.mouseX);
        EXPECT_EQ((int16_t)ByteIO::loadU16(m.data() + c.mouseYAt), c.in.mouseY);
        EXPECT_EQ(m[c.buttonsAt], c.in.mouseButtons);
        if (c.host) {
            EXPECT_EQ(std::memcmp(m.data() + 5, c.in.keys, 13), 0);
            EXPECT_EQ((int8_t)m[23], c.in.wheel);
        } else {
            EXPECT_EQ(ByteIO::loadU16(m.data() + 5), c.in.buttons);
            EXPECT_EQ(m[12], c.in.typing);
        }
        // readInput takes the body alone; the kind and the frame number are skipped here.
        NetDuel::Reader in(m.data() + 5, m.size() - 5);
        Input back{};
        ASSERT_TRUE(NetDuel::readInput(in, c.host, back));
        EXPECT_TRUE(sameInput(back, c.in));
    }
    // A guest of an earlier version sends no typing key: its input counts whole.
    const Bytes old = inputMessage(7, guestInput(5), false);
    // Six less than the whole: five bytes of head and the typing byte at the end. The read has to
    // succeed without that byte and leave typing at 0.
    NetDuel::Reader in(old.data() + 5, old.size() - 6);
    Input back{};
    ASSERT_TRUE(NetDuel::readInput(in, false, back));
    EXPECT_EQ(back.buttons, guestInput(5).buttons);
    EXPECT_EQ(back.typing, 0);
}

// At a name entry each player types on his own device: player two's keys
// are the key the guest types with and its Escape, Space and Return, never
// the buttons its bindings send (they play as player two's keys, digits of
// the keypad by default), and player one's are the host's keyboard alone.
TEST_F(NetDuelTest, AtANameEntryEachPlayersKeysAreThoseOfHisOwnDevice) {
    Settings::setDefaults();
    // A binding has one entry of four bytes per player. The two players get different keys for
    // left, so the test can tell a key the guest pressed from the key its button plays as.
    Settings::setInt(Settings::keyLeft, LegacyKey::Left);
    Settings::setInt(Settings::keyLeft + 4, LegacyKey::Kp4);
    // Each case runs twice. A guest samples guestHolds, and what it sends is then fed to a host
    // that samples hostHolds.
    struct Case {
        const char* what;
        int phase;
        std::vector<int> guestHolds, hostHolds;
        int typing;                  // the typing key the guest sends, -1 none
        std::vector<int> playerTwo;  // keys down for player two on the host
        std::vector<int> playerOne;  // for player one
    };
    const int kNone = -1;
    const Case cases[] = {
        {"a letter with the left binding",
         Game::Phase::NameEntry,
         {LegacyKey::Left, LegacyKey::C},
         {},
         LegacyKey::C,
         {LegacyKey::C},
         {}},
        {"the left binding alone types nothing",
         Game::Phase::NameEntry,
         {LegacyKey::Left},
         {},
         LegacyKey::Left,
         {LegacyKey::Left},
         {}},
        {"backspace",
         Game::Phase::NameEntry,
         {LegacyKey::Backspace},
         {},
         LegacyKey::Backspace,
         {LegacyKey::Backspace},
         {}},
        {"return and escape",
         Game::Phase::NameEntry,
         {LegacyKey::Return, LegacyKey::Escape},
         {},
         kNone,
         {LegacyKey::Return, LegacyKey::Escape},
         {}},
        {"the host's keys",
         Game::Phase::NameEntry,
         {},
         {LegacyKey::A, LegacyKey::Return},
         kNone,
         {},
         {LegacyKey::A, LegacyKey::Return}},
        {"no typing key outside a name entry",
         Game::Phase::Playing,
         {LegacyKey::C},
         {},
         kNone,
         {},
         {}},
    };
    const int watched[] = {LegacyKey::A,        LegacyKey::C,      LegacyKey::Left,
                           LegacyKey::Kp4,      LegacyKey::Return, LegacyKey::Escape,
                           LegacyKey::Backspace};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The guest samples.
        holdKeys(c.guestHolds);
        NetDuel::reset();
        // The scripted link and clock go in after every reset and before anything is sent, so the
        // duel talks to the peer and not to a real connection.
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer() = Peer{};
        // The partner answers with inputs at rest. Without an answer playTo would stand in the
        // wait for a late device as soon as it passes the delay.
        peer().partner = [](uint32_t) { return Input{}; };
        startGuest(3);
        // Set after the start and before the frames, because what is sampled depends on the phase:
        // the same held C sends a typing byte at a name entry and none in play.
        Game::phase = c.phase;
        playTo(4);
        const std::vector<Bytes> inputs = sent(Kind::FrameInput);
        ASSERT_FALSE(inputs.empty());
        // In play the message keeps its 12 bytes; a held typing key adds one.
        const size_t size =
            c.typing == kNone ? NetDuel::kGuestInputSize : NetDuel::kGuestTypingInputSize;
        ASSERT_EQ(inputs.back().size(), size);
        // The typing key is the byte at offset 12, which the short form does not have, hence the
        // look at the size first.
        const uint8_t typing = size > 12 ? inputs.back()[12] : 0;
        EXPECT_EQ(typing, c.typing == kNone ? 0 : c.typing + 1);
        // The last message carries the buttons into the second half, so the host plays what the
        // guest really sent.
        const uint16_t buttons = ByteIO::loadU16(inputs.back().data() + 5);
        // The host plays both inputs.
        holdKeys(c.hostHolds);
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer() = Peer{};
        // Captured by value because the partner stays in the peer after these variables are gone.
        peer().partner = [buttons, typing](uint32_t) {
            Input in{};
            in.buttons = buttons;
            in.typing = typing;
            return in;
        };
        startHost();
        Game::phase = c.phase;
        // Four frames carry the play past the delay of 3, so frame 4 plays the input that was
        // sampled at frame 1.
        playTo(4);
        for (int k : watched) {
            // Every watched key is checked for both players, so a key that turns up for the wrong
            // player fails as well as one that is missing.
            const auto in = [k](const std::vector<int>& keys) {
                return std::find(keys.begin(), keys.end(), k) != keys.end();
            };
            EXPECT_EQ(NetDuel::playerKeyDown(1, k), in(c.playerTwo)) << "player two, key " << k;
            EXPECT_EQ(NetDuel::playerKeyDown(0, k), in(c.playerOne)) << "player one, key " << k;
        }
        // The binding still plays as player two's key.
        const bool left = std::find(c.guestHolds.begin(), c.guestHolds.end(), LegacyKey::Left) !=
                          c.guestHolds.end();
        EXPECT_EQ(NetDuel::keyDown(LegacyKey::Kp4), left);
    }
    holdKeys({});
}

TEST_F(NetDuelTest, TheHostsStartHoldsItsFieldsAtTheirOffsets) {
    // A setting changed from the fixture's own, so the block compared below is this device's
    // current one.
    Settings::setInt(Settings::difficulty, 2);
    startHost(100);
    const std::vector<Bytes> starts = sent(Kind::Start);
    ASSERT_EQ(starts.size(), 1u);
    const Bytes& m = starts[0];
    const Bytes hall = Hiscore::packed();
    // The fixed part adds up to 1626: kind 1, five seeds 20, clock base 4, delay 1, settings
    // length 4, settings 1592, hall length 4. The packed hall of fame follows and takes the rest.
    ASSERT_EQ(m.size(), 1626 + hall.size());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ByteIO::loadU32(m.data() + 1 + 4 * i), NetDuel::startRandom[i]);
    EXPECT_EQ(ByteIO::loadU32(m.data() + 21), NetDuel::clockBase);
    EXPECT_EQ(m[25], 6);  // a 100 ms round trip
    EXPECT_EQ(ByteIO::loadU32(m.data() + 26), 1592u);
    EXPECT_EQ(std::memcmp(m.data() + 30, Settings::raw(), 1592), 0);
    EXPECT_EQ(ByteIO::loadU32(m.data() + 1622), hall.size());
    EXPECT_EQ(std::memcmp(m.data() + 1626, hall.data(), hall.size()), 0);
    // The host keeps the message it sent, and takes its own delay from the same choice, so both
    // devices count with one number.
    EXPECT_EQ(NetDuel::sentStart, m);
    EXPECT_EQ(NetDuel::inputDelay, 6);
}

TEST_F(NetDuelTest, AStartCutAtAnyFieldIsRefusedAndTheGuestKeepsItsOwn) {
    Game::phase =
        Game::Phase::Title;  // a start is shaken on at the title, which finish leaves alone
    const uint32_t seeds[5] = {9, 8, 7, 6, 5};
    // The host's block is copied before this device's settings change. The two then differ in
    // difficulty and music volume, so a start that was installed in part would show in the
    // comparison with own.
    Bytes host(Settings::raw(), Settings::raw() + Settings::kSize);
    Settings::setInt(Settings::difficulty, 3);
    Settings::setInt(Settings::musicVolume, 17);
    const Bytes own(Settings::raw(), Settings::raw() + Settings::kSize);
    const Bytes full = startMessage(seeds, 1000, 5, host.data());
    // The cuts fall on the ends of the fields: after the kind, the seeds at 21, the clock base at
    // 25, the delay at 26, the settings length at 30, the settings at 1622 and the hall length at
    // 1626. The last one is a single byte short of the whole.
    const size_t cuts[] = {1, 21, 25, 26, 30, 1622, 1626, full.size() - 1};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer().fromUs.clear();
        NetDuel::isGuest = true;
        NetDuel::beginHandshake();
        sendToUs(Bytes(full.begin(), full.begin() + (std::ptrdiff_t)cut));
        NetDuel::poll();
        // A refused start leaves no trace: no Accept goes out, the settings are byte for byte the
        // device's own and nothing stays frozen.
        EXPECT_EQ(NetDuel::duelStage, Stage::Idle);
        EXPECT_TRUE(dialogShows(kNoStart));
        EXPECT_TRUE(sent(Kind::Accept).empty());
        EXPECT_EQ(std::memcmp(Settings::raw(), own.data(), own.size()), 0);
        EXPECT_FALSE(Settings::frozen);
        EXPECT_FALSE(Hiscore::frozen);
        // Closes the dialog of this case, which would otherwise satisfy dialogShows in the next
        // one.
        DialogResetAll();
    }
}

TEST_F(NetDuelTest, TheGuestInstallsAWholeStartAndAccepts) {
    Settings::setInt(Settings::musicVolume, 10);
    const Bytes own(Settings::raw(), Settings::raw() + Settings::kSize);
    Bytes host = own;
    // A setting is named by an address; less kBase it is the byte offset into the block. The
    // host's volume of 200 against the guest's 10 shows whose block is in force.
    ByteIO::storeU32(host.data() + (Settings::musicVolume - Settings::kBase), 200);
    const uint32_t seeds[5] = {11, 22, 33, 44, 55};
    NetDuel::isGuest = true;
    NetDuel::beginHandshake();
    sendToUs(startMessage(seeds, 7777, 9, host.data()));
    NetDuel::poll();
    ASSERT_EQ(NetDuel::duelStage, Stage::Running);
    EXPECT_EQ(sent(Kind::Accept).size(), 1u);
    EXPECT_EQ(Settings::getInt(Settings::musicVolume), 200);
    EXPECT_TRUE(Settings::frozen);
    EXPECT_TRUE(Hiscore::frozen);
    // The guest's own block is kept aside when the host's goes in, since the live settings no
    // longer hold it.
    EXPECT_EQ(NetDuel::ownSettings, own);
    EXPECT_EQ(NetDuel::inputDelay, 9);
    EXPECT_EQ(NetDuel::clockBase, 7777u);
    // Before the first frame no time has passed, so the duel clock reads exactly the base from the
    // start message.
    EXPECT_EQ(NetDuel::now(), 7777u);
    EXPECT_TRUE(NetDuel::active());
    EXPECT_TRUE(NetDuel::guest());
    EXPECT_EQ(peer().listens, std::vector<bool>{false});
    // The game starts from the host's seeds with the trace on, once, and
    // draws the same numbers whatever this device's generator held before.
    EXPECT_EQ(std::vector<uint32_t>(NetDuel::startRandom, NetDuel::startRandom + 5),
              std::vector<uint32_t>(seeds, seeds + 5));
    // The generator gets a state unlike the seeds, which the start has to replace.
    const uint32_t before[5] = {0xDEAD, 1, 2, 3, 4};
    RandomSetState(before);
    ASSERT_TRUE(NetDuel::startPending());
    EXPECT_EQ(ResourcesHooks::randomTrace, &NetDuel::traceRandom);
    // The first call used the queued start up; a second game start would reseed the generator in
    // the middle of the duel.
    EXPECT_FALSE(NetDuel::startPending());
    uint32_t first[5], second[5];
    RandomGetState(first);
    const uint32_t other[5] = {5, 6, 7, 8, 9};
    RandomSetState(other);
    // Queues the start once more by hand, now from a third generator state. Equal states after
    // both starts show that nothing held before flows into the duel.
    NetDuel::startQueued = true;
    ASSERT_TRUE(NetDuel::startPending());
    RandomGetState(second);
    EXPECT_EQ(std::vector<uint32_t>(first, first + 5), std::vector<uint32_t>(second, second + 5));
}

// A device whose title played its demo until after the host took the
// duel's base time (the demo starts while the guest's accept is under way),
// or whose own clock ran ahead of the host's in an earlier game, draws the
// duel's first frames with the same numbers as a device that played
// nothing: the flame stamped on a later time does not wait, nor does the
// bonus alien.
TEST_F(NetDuelTest, TheDuelsFirstFramesDrawTheSameNumbersWhateverTheDemoLeft) {
    Settings::setInt(Settings::flareEffects, 1);
    for (Player& p : Game::players) {
        p.x = 300;
        p.y = 550;
        p.lives = 3;
    }
    const uint32_t seeds[5] = {11, 22, 33, 44, 55};
    NetDuel::isGuest = true;
    NetDuel::beginHandshake();
    sendToUs(startMessage(seeds, 7777, 3));
    NetDuel::poll();
    ASSERT_EQ(NetDuel::duelStage, Stage::Running);
    // Starts the duel's game anew, draws both ships for ten frames of 17 ms, 7777 to 7930, and
    // returns the generator's state. One random draw more or less leaves another state, so
    // comparing states compares the whole run of draws.
    auto firstFrames = [] {
        NetDuel::startQueued = true;
        EXPECT_TRUE(NetDuel::startPending());
        for (int frame = 0; frame < 10; ++frame) {
            Game::now = int(7777 + 17 * frame);
            for (Game::current = 0; Game::current < 2; ++Game::current) DrawShip(false);
        }
        // The loops above leave current at 2, past the last player, so it is put back before other
        // code uses it.
        Game::current = 0;
        std::vector<uint32_t> state(5);
        RandomGetState(state.data());
        return state;
    };
    ShipDraw::reset();            // as a game starts
    Enemies::setBonusAlienAt(0);  // as the program starts
    const std::vector<uint32_t> fresh = firstFrames();
    // 8277 lies beyond the last of the ten frames at 7930, so a time stamped here would still be
    // ahead during the whole second run if the start did not clear it.
    Game::now = 7777 + 500;  // the demo's last frame, after the base
    for (Game::current = 0; Game::current < 2; ++Game::current) DrawShip(false);
    Game::current = 0;
    // A second leftover that lies ahead of the duel, two minutes after its base. The start has to
    // bring it back to 0.
    Enemies::setBonusAlienAt(7777 + 120000);  // a visitor of the last game
    EXPECT_EQ(firstFrames(), fresh);
    EXPECT_EQ(Enemies::bonusAlienAt(), 0u);
}

TEST_F(NetDuelTest, ShortAndForeignMessagesAreIgnoredWhereThePartSaysSo) {
    peer().partner = [](uint32_t) { return Input{}; };
    startGuest(4);
    playTo(5);
    // From here the peer answers nothing, so what arrives is what the test sends.
    peer().partner = nullptr;
    // A hundred frames ahead is inside the window in which inputs are stored, so it is the length
    // and not the frame number that keeps a cut message out.
    const uint32_t frame = NetDuel::duelFrame + 100;
    const Bytes input = inputMessage(frame, hostInput(1), true);
    uint32_t parts[8] = {};
    const Bytes check = checkMessage(frame, parts);
    // Every length from the kind byte alone to one byte short is tried. None may mark the slot as
    // filled, or the duel would later play a frame from half an input.
    for (size_t cut = 1; cut < input.size(); ++cut) {
        SCOPED_TRACE("input cut at " + std::to_string(cut));
        sendToUs(Bytes(input.begin(), input.begin() + (std::ptrdiff_t)cut));
        NetDuel::poll();
        EXPECT_FALSE(NetDuel::remoteInputs[frame & 255].present);
    }
    for (size_t cut = 1; cut < check.size(); ++cut) {
        SCOPED_TRACE("check cut at " + std::to_string(cut));
        sendToUs(Bytes(check.begin(), check.begin() + (std::ptrdiff_t)cut));
        NetDuel::poll();
        // A check cut short counts as no check; it must not be taken for one that disagrees.
        EXPECT_EQ(NetDuel::duelStage, Stage::Running);
    }
    // Unknown kinds, a Start to a running guest and an Accept to a guest.
    for (uint8_t kind : {uint8_t(0), uint8_t('Z'), uint8_t('h'), uint8_t(0xFF), Kind::Accept})
        sendKind(kind);
    const uint32_t seeds[5] = {};
    sendToUs(startMessage(seeds, 1, 4));
    sendToUs(input);
    // Taken after the sends and before the poll: an unchanged count means that none of these
    // messages drew an answer.
    const size_t before = peer().fromUs.size();
    NetDuel::poll();
    EXPECT_EQ(NetDuel::duelStage, Stage::Running);
    EXPECT_EQ(peer().fromUs.size(), before);
    EXPECT_TRUE(NetDuel::remoteInputs[frame & 255].present);  // the whole one after them counts
    EXPECT_FALSE(DialogIsOpen());
}

TEST_F(NetDuelTest, AHelloOfAnotherVersionOrCutShortEndsTheDuel) {
    // A Hello without a digest is the kind, the length of the version in two bytes and its six
    // characters: 1 + 2 + 6 = 9.
    const Bytes good = hello();
    ASSERT_EQ(good.size(), 9u);
    // Another last digit, one more blank at the end and no version at all: the version has to
    // match exactly. The cuts below add each shorter length.
    std::vector<Bytes> bad = {hello("1.35-2"), hello("1.35-1 "), hello("")};
    for (size_t cut = 1; cut < good.size(); ++cut)
        bad.emplace_back(good.begin(), good.begin() + (std::ptrdiff_t)cut);
    for (const Bytes& m : bad) {
        SCOPED_TRACE(std::string(m.begin(), m.end()));
        NetDuel::isGuest = false;
        NetDuel::beginHandshake();
        sendToUs(m);
        NetDuel::poll();
        EXPECT_EQ(NetDuel::duelStage, Stage::Idle);
        EXPECT_TRUE(dialogShows(kVersion));
        DialogResetAll();
    }
    // The right one makes the host ping; the guest only listens.
    for (bool guest : {false, true}) {
        // Cleared before the handshake begins, so the one Hello counted below is the one this
        // round sent.
        peer().fromUs.clear();
        NetDuel::isGuest = guest;
        NetDuel::beginHandshake();
        sendToUs(good);
        NetDuel::poll();
        EXPECT_EQ(NetDuel::duelStage, Stage::Handshake);
        EXPECT_EQ(sent(Kind::Ping).size(), guest ? 0u : 1u);
        EXPECT_EQ(sent(Kind::Hello).size(), 1u);
    }
}

// A game of this version that plays another edition or other waves runs
// apart from the first frames on: the digest after the version in the
// Hello refuses the duel on either device before any Ping or Start, and the
// other device is told. The same digest goes on as before, and so does a
// Hello of this version with nothing after the version.
TEST_F(NetDuelTest, AHelloOfAnotherEditionOrOtherWavesEndsTheDuelBeforeAnyPing) {
    uint8_t own[NetDuel::kGameDigestSize];
    NetDuel::gameDigest(own);
    uint8_t other[NetDuel::kGameDigestSize];
    std::memcpy(other, own, sizeof other);
    // One bit in the last byte is the smallest difference there can be, and a comparison that
    // stops early would miss it.
    other[NetDuel::kGameDigestSize - 1] ^= 1;
    const Bytes whole = hello(NetDuel::kVersion, own);
    // A message that agrees with itself: the size names one byte less than a digest and exactly
    // that many follow. It has to be refused for the size, not for a missing byte.
    Bytes wrongSize = hello();
    wrongSize.push_back(NetDuel::kGameDigestSize - 1);
    wrongSize.push_back(0);
    wrongSize.insert(wrongSize.end(), own, own + NetDuel::kGameDigestSize - 1);
    struct Case {
        const char* what;
        Bytes message;
        bool refused;
    } cases[] = {
        {"the same digest", whole, false},
        {"no digest", hello(), false},
        {"another digest", hello(NetDuel::kVersion, other), true},
        {"a digest of another size", wrongSize, true},
        {"a digest cut short", Bytes(whole.begin(), whole.end() - 1), true},
        {"a size without its digest", Bytes(whole.begin(), whole.begin() + 11), true},
        {"half a size", Bytes(whole.begin(), whole.begin() + 10), true},
    };
    // Cutting whole at 11 keeps the nine bytes up to the version and the two of the size; cutting
    // at 10 leaves half a size. Nothing after the version is accepted, but anything there has to
    // be a complete digest. Both roles run each case, as either device can be the one that
    // refuses.
    for (bool guest : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (guest ? ", guest" : ", host"));
            peer().fromUs.clear();
            NetDuel::isGuest = guest;
            NetDuel::duelStage = guest ? Stage::Joining : Stage::Hosting;
            NetDuel::beginHandshake();
            ASSERT_EQ(sent(Kind::Hello), std::vector<Bytes>{whole});
            sendToUs(c.message);
            NetDuel::poll();
            EXPECT_EQ(NetDuel::duelStage, c.refused ? Stage::Idle : Stage::Handshake);
            EXPECT_EQ(dialogShows(kOtherGame), c.refused);
            // The host is the one that pings, and a refusal comes before it does. The refused
            // cases send a Quit instead, so the other device does not wait.
            EXPECT_EQ(sent(Kind::Ping).size(), c.refused || guest ? 0u : 1u);
            EXPECT_EQ(sent(Kind::Quit).size(), c.refused ? 1u : 0u);
            // The accepted cases still stand in the handshake here; this ends them before the next
            // one begins.
            NetDuel::finish(nullptr, false);
            DialogResetAll();
        }
}

// What the digest covers: the wave pack in force, each level file with its
// slot and each attack pattern. A change to any of them changes it, and the
// game as it was has its digest back.
TEST(NetDuelDigest, TheWavePackEachLevelAndEachPatternChangeTheDigest) {
    // Both slots hold the same 64 bytes, so swapping their numbers changes nothing but which slot
    // holds which level. That case fails if the digest leaves out the slot.
    LevelBuffer::slots[0].number = 1;
    LevelBuffer::slots[0].image.assign(64, 7);
    LevelBuffer::slots[1].number = 2;
    LevelBuffer::slots[1].image.assign(64, 7);
    Enemies::attackPatterns[3].startVx = 256;
    uint8_t before[NetDuel::kGameDigestSize];
    NetDuel::gameDigest(before);
    // Each change comes with the step that takes it back, because the tables are global and every
    // case starts from the same state.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    } cases[] = {
        {"a wave pack", [] { WavePack::setActive("nebula"); }, [] { WavePack::setActive(""); }},
        {"a level byte", [] { LevelBuffer::slots[1].image[40] ^= 1; },
         [] { LevelBuffer::slots[1].image[40] ^= 1; }},
        {"a level cut", [] { LevelBuffer::slots[1].image.pop_back(); },
         [] { LevelBuffer::slots[1].image.push_back(7); }},
        {"a level in another slot",
         [] { std::swap(LevelBuffer::slots[0].number, LevelBuffer::slots[1].number); },
         [] { std::swap(LevelBuffer::slots[0].number, LevelBuffer::slots[1].number); }},
        {"a time trial for a campaign level",
         [] { LevelBuffer::slots[1].kind = LevelBuffer::TimeTrial; },
         [] { LevelBuffer::slots[1].kind = LevelBuffer::Campaign; }},
        {"a pattern's point", [] { Enemies::attackPatterns[49].points[149].duration = 1; },
         [] { Enemies::attackPatterns[49].points[149].duration = 0; }},
        {"the patterns loaded", [] { ++Enemies::attackPatternCount; },
         [] { --Enemies::attackPatternCount; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint8_t digest[NetDuel::kGameDigestSize];
        c.change();
        NetDuel::gameDigest(digest);
        EXPECT_NE(std::memcmp(digest, before, sizeof digest), 0);
        c.undo();
        // Taken again after the undo: the digest must depend on the tables alone and not on how
        // often or when it is computed.
        NetDuel::gameDigest(digest);
        EXPECT_EQ(std::memcmp(digest, before, sizeof digest), 0);
    }
    // Other tests of this program see the same tables, so the slots and the pattern go back to
    // empty.
    for (int i = 0; i < 2; ++i) LevelBuffer::slots[i] = LevelBuffer::Slot{};
    Enemies::attackPatterns[3].startVx = 0;
}

TEST_F(NetDuelTest, TheHostPingsFiveTimesThenStartsOnceAndStartsOnAccept) {
    NetDuel::isGuest = false;
    NetDuel::beginHandshake();
    sendToUs(hello());
    NetDuel::poll();
    // The best trip comes second, so neither the first, the last nor an average of the five would
    // give the 40 expected below.
    const uint32_t trips[5] = {90, 40, 70, 300, 55};
    for (int i = 0; i < 5; ++i) {
        // The Hello brought the first Ping and each Pong brings the next, so round i begins with i
        // + 1 sent. The fifth Pong brings the Start in place of a sixth Ping.
        EXPECT_EQ(sent(Kind::Ping).size(), size_t(i + 1));
        EXPECT_TRUE(sent(Kind::Start).empty());
        // The trip is measured on the peer's clock, so time has to pass before the Pong is sent.
        peer().ms += trips[i];
        sendKind(Kind::Pong);
        NetDuel::poll();
    }
    EXPECT_EQ(NetDuel::pingBest, 40u);
    EXPECT_EQ(sent(Kind::Ping).size(), 5u);
    ASSERT_EQ(sent(Kind::Start).size(), 1u);
    EXPECT_EQ(sent(Kind::Start)[0][25], 4);  // 40 ms: 3 + 1
    // A repeating peer starts nothing further.
    sendKind(Kind::Pong);
    NetDuel::poll();
    EXPECT_EQ(sent(Kind::Start).size(), 1u);
    EXPECT_EQ(sent(Kind::Ping).size(), 5u);
    // Having sent the Start, the host still stands in the handshake; the guest's Accept is what
    // sets the duel running.
    EXPECT_EQ(NetDuel::duelStage, Stage::Handshake);
    // Every Ping is answered, in any role.
    sendKind(Kind::Ping);
    NetDuel::poll();
    EXPECT_EQ(sent(Kind::Pong).size(), 1u);
    sendKind(Kind::Accept);
    NetDuel::poll();
    EXPECT_EQ(NetDuel::duelStage, Stage::Running);
    EXPECT_EQ(NetDuel::inputDelay, 4);
    EXPECT_EQ(NetDuel::pendingRecord().at(0), 'S');
}

TEST_F(NetDuelTest, AnAcceptBeforeAnyStartIsIgnored) {
    NetDuel::isGuest = false;
    NetDuel::beginHandshake();
    // No Hello and no Start have passed, so an Accept taken here would run a duel without seeds or
    // delay.
    sendKind(Kind::Accept);
    NetDuel::poll();
    EXPECT_EQ(NetDuel::duelStage, Stage::Handshake);
}

TEST(NetDuelDelay, TheDelayCountsTheOneWayTripInFrames) {
    struct Case {
        uint32_t trip;
        int delay;
    };
    // The values follow 3 frames plus half the trip in whole frames at 60 a second, at most 15. A
    // trip of 34 ms is 17 ms one way, just over one frame, and gives 4; 33 ms stays under it and
    // gives 3. 366 ms is 10.98 frames, cut to 10, and gives 13. 400 ms is 12 frames and reaches
    // the limit of 15. Without a measured trip the delay is 4.
    const Case cases[] = {{NetDuel::kNoPing, 4},
                          {0, 3},
                          {33, 3},
                          {34, 4},
                          {100, 6},
                          {366, 13},
                          {399, 14},
                          {400, 15},
                          {5000, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trip);
        EXPECT_EQ(NetDuel::delayFor(c.trip), c.delay);
    }
}

// ------------------------------------------------------------- mended ---

TEST_F(NetDuelTest, AHostBlockWithAnyFieldOutOfRangeIsRefusedBeforeItIsInstalled) {
    Game::phase =
        Game::Phase::Title;  // a start is shaken on at the title, which finish leaves alone
    // Each case puts a single bad or borderline value into an otherwise good block, so a refusal
    // can be traced to that field.
    struct Case {
        const char* name;
        uint32_t key;
        bool isFloat;
        double value;
        bool refused;
    };
    // Cases that are taken mark where the check ends. Key 99 is the last the bitmap holds and
    // passes, while 100 is refused. Entries 3 and 4 of a binding belong to neither player of a
    // duel, so 500 and -7 pass there. The star count takes its limit of 3000 itself, and a value
    // that is not a number is refused, which takes care because every ordered comparison with it
    // is false.
    const Case cases[] = {
        {"left of player one", Settings::keyLeft, false, 100, true},
        {"fire of player two", Settings::keyFire + 4, false, -1, true},
        {"pause of player two", Settings::keyPause + 4, false, 99, false},
        {"left, entry 3", Settings::keyLeft + 8, false, 500, false},
        {"profile, entry 4", Settings::keyProfile + 12, false, -7, false},
        {"difficulty", Settings::difficulty, false, 4, true},
        {"difficulty low", Settings::difficulty, false, -1, true},
        {"input device two", Settings::inputDevice + 4, false, 3, true},
        {"stars low", Settings::starCount, true, 49.5, true},
        {"stars high", Settings::starCount, true, 3000.5, true},
        {"stars not a number", Settings::starCount, true, NAN, true},
        {"stars at the top", Settings::starCount, true, 3000, false},
        {"sparks low", Settings::explosionSparks, true, 9.9, true},
        {"sparks high", Settings::explosionSparks, true, 151, true},
        {"music volume", Settings::musicVolume, false, 256, true},
        {"effect volume", Settings::effectVolume, false, -1, true},
        {"voice volume", Settings::voiceVolume, false, 300, true},
        {"alien buffers", Settings::alienBufferCount, false, 4, true},
        {"game speed", Settings::gameSpeed, false, 91, true},
        {"brightness", Settings::backgroundBrightness, false, 39, true},
        {"background", Settings::background, false, 2, true},
        {"colour depth", Settings::colourDepth, false, 24, true},
        {"collisions", Settings::collisionDetection, false, 1, true},
        {"mix frequency", Settings::mixFrequency, false, 30000, true},
    };
    Settings::setDefaults();
    const Bytes own(Settings::raw(), Settings::raw() + Settings::kSize);
    const uint32_t seeds[5] = {1, 2, 3, 4, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer().fromUs.clear();
        Bytes host = own;
        uint8_t* at = host.data() + (c.key - Settings::kBase);
        if (c.isFloat) {
            const float v = (float)c.value;
            std::memcpy(at, &v, 4);
        } else {
            // Through a signed integer first: a negative double converted straight to unsigned is
            // undefined, while this way -1 becomes the bytes of -1.
            ByteIO::storeU32(at, (uint32_t)(int32_t)c.value);
        }
        NetDuel::isGuest = true;
        NetDuel::beginHandshake();
        sendToUs(startMessage(seeds, 1, 4, host.data()));
        NetDuel::poll();
        EXPECT_EQ(NetDuel::duelStage, c.refused ? Stage::Idle : Stage::Running);
        EXPECT_EQ(dialogShows(kNoStart), c.refused);
        EXPECT_EQ(sent(Kind::Accept).size(), c.refused ? 0u : 1u);
        if (c.refused) {
            EXPECT_EQ(std::memcmp(Settings::raw(), own.data(), own.size()), 0);
        }
        // A case that was taken has installed the host's block and frozen the settings. The
        // device's own block goes back and the freeze is lifted, so the next case starts like the
        // first.
        std::memcpy(Settings::raw(), own.data(), own.size());
        Settings::frozen = false;
        Hiscore::frozen = false;
        DialogResetAll();
    }
}

TEST_F(NetDuelTest, AnInputDelayNoHostChoosesIsRefused) {
    const uint32_t seeds[5] = {1, 2, 3, 4, 5};
    // Both sides of each limit. 3 to 15 is the range delayFor gives, so a delay outside it cannot
    // come from a host that counts as this one does.
    for (int delay : {0, 2, 3, 15, 16, 255}) {
        SCOPED_TRACE(delay);
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        NetDuel::isGuest = true;
        NetDuel::beginHandshake();
        sendToUs(startMessage(seeds, 1, (uint8_t)delay));
        NetDuel::poll();
        const bool taken = delay >= 3 && delay <= 15;
        EXPECT_EQ(NetDuel::duelStage, taken ? Stage::Running : Stage::Idle);
        DialogResetAll();
    }
}

TEST_F(NetDuelTest, KeyNumbersOutsideTheBitmapReadNoBit) {
    // The stage and the input are set by hand; the lookup needs no link and no played frame.
    NetDuel::duelStage = Stage::Running;
    // The 13 bytes hold 104 bits for 100 keys. With all of them set, 100 and 103 would read true
    // without a check of the range, and -8 would read the byte in front of the array.
    std::memset(NetDuel::nowInput.keys, 0xFF, 13);
    // No button is down, so a key that reads true can come from the bitmap alone.
    NetDuel::nowInput.buttons = 0;
    EXPECT_TRUE(NetDuel::keyDown(0));
    EXPECT_TRUE(NetDuel::keyDown(99));
    EXPECT_FALSE(NetDuel::keyDown(-1));
    EXPECT_FALSE(NetDuel::keyDown(-8));
    EXPECT_FALSE(NetDuel::keyDown(100));
    EXPECT_FALSE(NetDuel::keyDown(103));
}

TEST_F(NetDuelTest, MousePositionsStayOnTheScreenSampledAndReceived) {
    struct Case {
        int x, y, wantX, wantY;
    };
    // The screen is 800 by 600, so the last position is 799,599. The values are limited one axis
    // at a time: 32767,-32768 becomes 799,0.
    const Case cases[] = {{-50, -1, 0, 0},         {0, 0, 0, 0},
                          {799, 599, 799, 599},    {800, 600, 799, 599},
                          {32767, -32768, 799, 0}, {400, 300, 400, 300}};
    startHost();
    playTo(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        placeMouse(c.x, c.y);
        peer().fromUs.clear();
        // The guest's position goes out for the frame after the next, as that one is not played
        // here and its slot can still be read afterwards.
        const uint32_t next = NetDuel::duelFrame + 1;
        Input guest{};
        guest.mouseX = (int16_t)c.x;
        guest.mouseY = (int16_t)c.y;
        sendToUs(inputMessage(next + 1, guest, false));
        // The next frame's slot is filled by hand with an input at rest. Without it the frame
        // could stand waiting for an input that nobody sends.
        NetDuel::remoteInputs[next & 255] = Input{};
        NetDuel::remoteInputs[next & 255].present = 1;
        NetDuel::frameBoundary();
        const std::vector<Bytes> inputs = sent(Kind::FrameInput);
        ASSERT_EQ(inputs.size(), 1u);
        // Two ways in are checked: here the position this device sampled and sent, and below the
        // one it received, which a peer could send with any value.
        EXPECT_EQ((int16_t)ByteIO::loadU16(inputs[0].data() + 18), c.wantX);
        EXPECT_EQ((int16_t)ByteIO::loadU16(inputs[0].data() + 20), c.wantY);
        NetDuel::poll();
        const Input& got = NetDuel::remoteInputs[(next + 1) & 255];
        EXPECT_EQ(got.mouseX, c.wantX);
        EXPECT_EQ(got.mouseY, c.wantY);
    }
}

// ----------------------------------------------------------- lockstep ---

TEST_F(NetDuelTest, InputSampledAtFrameELandsAtEPlusTheDelayOnBothDevices) {
    for (bool asGuest : {false, true}) {
        SCOPED_TRACE(asGuest ? "guest" : "host");
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer() = Peer{};
        // The other device's input for frame f carries f in its mouse x.
        peer().partner = [](uint32_t f) {
            Input in{};
            in.mouseX = (int16_t)f;
            in.mouseY = 1;
            return in;
        };
        if (asGuest)
            startGuest(5);
        else
            startHost(100);  // delay 6
        // Read from the duel, as the host derives its delay from the round trip while the guest
        // takes the number it is sent.
        const uint32_t delay = (uint32_t)NetDuel::inputDelay;
        std::vector<uint32_t> sentFor;
        for (uint32_t e = 0; e <= 20; ++e) {
            // The mouse x carries the frame it was sampled in, 200 + e, so an input played later
            // tells when it was taken.
            placeMouse(200 + (int)e, 2);
            NetDuel::frameBoundary();
            NetDuel::startPending();
            ASSERT_EQ(NetDuel::duelFrame, e);
            // On both devices nowInput holds the host's mouse and guestMouseInput the guest's, so
            // which of the two is this device's own depends on the role.
            const Input& mine = asGuest ? NetDuel::guestMouseInput : NetDuel::nowInput;
            const Input theirs = asGuest ? NetDuel::nowInput : NetDuel::guestMouseInput;
            // Nothing was sampled for the first frames, so both sides play them with inputs at
            // rest. From the delay on the shift is exact: with a delay of 6, frame 20 plays this
            // device's sample of frame 14, x 214, and the peer's input for frame 20.
            if (e < delay) {
                EXPECT_EQ(mine.mouseX, 0) << e;
                EXPECT_EQ(theirs.mouseX, 0) << e;
            } else {
                EXPECT_EQ(mine.mouseX, int(200 + e - delay)) << e;
                EXPECT_EQ(theirs.mouseX, int(e)) << e;
            }
        }
        for (const Bytes& m : sent(Kind::FrameInput))
            sentFor.push_back(ByteIO::loadU32(m.data() + 1));
        // One message for each boundary, frames 0 to 20, each naming the frame it will be played
        // in. With a delay of 6 they run from 6 to 26 without a gap.
        ASSERT_EQ(sentFor.size(), 21u);
        for (uint32_t e = 0; e <= 20; ++e) EXPECT_EQ(sentFor[e], e + delay);
    }
}

TEST_F(NetDuelTest, TheGuestsButtonsAreItsPlayerOneKeysReadAsPlayerTwosOnBothDevices) {
    Settings::setDefaults();
    // Bindings that show which entry is read: player one's and player two's differ.
    Settings::setInt(Settings::keyLeft, LegacyKey::A);
    Settings::setInt(Settings::keyLeft + 4, LegacyKey::B);
    Settings::setInt(Settings::keyPause, LegacyKey::Q);
    Settings::setInt(Settings::keyPause + 4, LegacyKey::R);
    // Fire on Escape and rocket on P make one key serve twice, so the cases can show that such a
    // key sends its own bit and that of the binding together.
    Settings::setInt(Settings::keyFire, LegacyKey::Escape);
    Settings::setInt(Settings::keyFire + 4, LegacyKey::F);
    Settings::setInt(Settings::keyRocket, LegacyKey::P);
    Settings::setInt(Settings::keyRocket + 4, LegacyKey::G);
    // What the guest holds, the bits this must send, and how the host has to read those bits. The
    // last case holds a key that is bound for player two alone: the guest plays with the bindings
    // of player one, so it sends nothing.
    struct Case {
        const char* name;
        std::vector<int> held;
        bool chatShown, playOn;
        uint16_t bits;
        std::vector<int> downOnHost;  // keyDown true
        std::vector<int> upOnHost;    // keyDown false
    };
    namespace B = NetDuel::GuestButton;
    const Case cases[] = {
        {"left", {LegacyKey::A}, false, false, B::Left, {LegacyKey::B}, {LegacyKey::A}},
        {"pause",
         {LegacyKey::Q},
         false,
         false,
         B::Pause,
         {LegacyKey::R},
         {LegacyKey::Q, LegacyKey::P}},
        {"P is P",
         {LegacyKey::P},
         false,
         false,
         uint16_t(B::PlayOn | B::Rocket),
         {LegacyKey::P, LegacyKey::G},
         {}},
        {"play on", {}, false, true, uint16_t(B::PlayOn | B::Rocket), {LegacyKey::P}, {}},
        {"escape",
         {LegacyKey::Escape},
         false,
         false,
         uint16_t(B::Escape | B::Fire),
         {LegacyKey::Escape, LegacyKey::F},
         {}},
        {"escape while chatting",
         {LegacyKey::Escape},
         true,
         false,
         0,
         {},
         {LegacyKey::Escape, LegacyKey::F}},
        {"space, return",
         {LegacyKey::Space, LegacyKey::Return},
         false,
         false,
         uint16_t(B::Space | B::Return),
         {LegacyKey::Space, LegacyKey::Return},
         {}},
        {"player two's own key", {LegacyKey::B}, false, false, 0, {}, {LegacyKey::B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        holdKeys(c.held);
        // The guest samples.
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer() = Peer{};
        peer().playOn = c.playOn;
        peer().partner = [](uint32_t) { return Input{}; };
        startGuest(3);
        if (c.chatShown) {
            // A pause long enough keeps the panel up.
            Game::phase = Game::Phase::Paused;
            NetDuel::pausedFrames = 100;
            NetDuel::chatPanelShown = true;
        }
        playTo(4);
        // The phase goes back before the keys are read and before the host's half begins.
        Game::phase = Game::Phase::Playing;
        const std::vector<Bytes> inputs = sent(Kind::FrameInput);
        ASSERT_FALSE(inputs.empty());
        const uint16_t bits = ByteIO::loadU16(inputs.back().data() + 5);
        EXPECT_EQ(bits, c.bits);
        // The guest's own game reads them as player two's.
        for (int k : c.downOnHost) EXPECT_TRUE(NetDuel::keyDown(k)) << "guest, key " << k;
        // The host's game reads them the same way.
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer() = Peer{};
        holdKeys({});
        // The host is fed the bits the case expects and not the message recorded above, so the two
        // halves can fail independently of each other.
        peer().partner = [&](uint32_t) {
            Input in{};
            in.buttons = c.bits;
            return in;
        };
        startHost();
        playTo(4);
        for (int k : c.downOnHost) EXPECT_TRUE(NetDuel::keyDown(k)) << "host, key " << k;
        for (int k : c.upOnHost) EXPECT_FALSE(NetDuel::keyDown(k)) << "host, key " << k;
    }
}

TEST_F(NetDuelTest, TheHostsWheelIsClampedAndReadOnce) {
    // The pushed event goes through SDL's queue, which needs its event subsystem.
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_EVENTS) || SDL_InitSubSystem(SDL_INIT_EVENTS));
    peer().partner = [](uint32_t) { return Input{}; };
    startHost();
    playTo(3);
    // Takes whatever wheel movement was left over, so the sample below holds this event alone.
    Platform::localTakeWheel();
    SDL_Event wheel{};
    wheel.type = SDL_EVENT_MOUSE_WHEEL;
    // Beyond the limit on purpose. The wheel travels as one signed byte, which cannot hold -250,
    // so it is cut to -100 before it is sent.
    wheel.wheel.y = -250.0f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
    Platform::processEvents();
    NetDuel::frameBoundary();  // sampled for frame 4 + 3
    const std::vector<Bytes> inputs = sent(Kind::FrameInput);
    EXPECT_EQ((int8_t)inputs.back()[23], -100);
    playTo(6);
    // Up to frame 6 the wheel reads 0: the movement belongs to frame 7 and must not show earlier
    // on the device that made it.
    EXPECT_EQ(NetDuel::takeWheel(), 0.0f);
    NetDuel::frameBoundary();
    EXPECT_EQ(NetDuel::duelFrame, 7u);
    // Reading takes the movement, so the second reading is 0. A wheel read twice in one frame
    // would scroll twice.
    EXPECT_EQ(NetDuel::takeWheel(), -100.0f);
    EXPECT_EQ(NetDuel::takeWheel(), 0.0f);
    EXPECT_EQ(Platform::takeWheel(), 0.0f);
}

TEST_F(NetDuelTest, AFrameInputCountsOnlyInsideTheWindowAheadOfThePlayedFrame) {
    struct Case {
        int64_t ahead;  // from duelFrame
        bool stored;
    };
    // The inputs lie in a ring of 256 slots, picked by the low eight bits of the frame. From frame
    // 10, 1 to 255 ahead each have a slot of their own; 256 ahead would fall on the slot of frame
    // 10 itself. The last case names frame 0xFFFFFFFF, which a signed comparison could take for
    // one just behind.
    const Case cases[] = {{-1, false}, {0, false},   {1, true},    {2, true},
                          {255, true}, {256, false}, {257, false}, {0xFFFFFFFFll - 10, false}};
    peer().partner = [](uint32_t) { return Input{}; };
    startGuest(4);
    playTo(10);
    peer().partner = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ahead);
        const uint32_t frame = NetDuel::duelFrame + (uint32_t)c.ahead;
        // The slot may still hold the input of a frame played before, so it is emptied first;
        // present then shows what this message did.
        NetDuel::remoteInputs[frame & 255] = Input{};
        sendToUs(inputMessage(frame, hostInput(2), true));
        NetDuel::poll();
        EXPECT_EQ(NetDuel::remoteInputs[frame & 255].present != 0, c.stored);
        if (c.stored) {
            const Input& got = NetDuel::remoteInputs[frame & 255];
            EXPECT_EQ(got.buttons, 0);  // the host's form holds no buttons
            EXPECT_EQ(std::memcmp(got.keys, hostInput(2).keys, 13), 0);
        }
        // Emptied again, so that a stored case does not mark the slot for a later one.
        NetDuel::remoteInputs[frame & 255] = Input{};
    }
    // Outside Running nothing is taken.
    NetDuel::duelStage = Stage::Handshake;
    sendToUs(inputMessage(NetDuel::duelFrame + 1, hostInput(2), true));
    NetDuel::poll();
    EXPECT_FALSE(NetDuel::remoteInputs[(NetDuel::duelFrame + 1) & 255].present);
}

TEST_F(NetDuelTest, AQuitEndsTheDuelWithTheTextItsByteAndStageCall) {
    struct Case {
        const char* name;
        int stage;
        Bytes quit;
        const char* message;  // null: no end dialog
    };
    // A byte of 1 ends the duel without a word, and any other byte or none counts as the other
    // player leaving. While this device is still hosting or joining there is no duel to leave, so
    // no dialog comes up either way.
    const Case cases[] = {
        {"normal, running", Stage::Running, {'Q', 1}, nullptr},
        {"not normal, running", Stage::Running, {'Q', 0}, kLeft},
        {"no byte, running", Stage::Running, {'Q'}, kLeft},
        {"another byte, running", Stage::Running, {'Q', 7}, kLeft},
        {"not normal, handshake", Stage::Handshake, {'Q', 0}, kLeft},
        {"normal, handshake", Stage::Handshake, {'Q', 1}, nullptr},
        {"not normal, joining", Stage::Joining, {'Q', 0}, nullptr},
        {"not normal, hosting", Stage::Hosting, {'Q'}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer() = Peer{};
        // A running duel needs a whole start; the other stages can be set by hand. The start plays
        // no frame, so the Quit sent back names frame 0 in every case.
        if (c.stage == Stage::Running)
            startGuest(4);
        else
            NetDuel::duelStage = c.stage;
        sendToUs(c.quit);
        NetDuel::poll();
        EXPECT_EQ(NetDuel::duelStage, Stage::Idle);
        EXPECT_EQ(DialogIsOpen(), c.message != nullptr);
        if (c.message) {
            EXPECT_TRUE(dialogShows(c.message));
        }
        // The other device hears a Quit that is not normal, naming the
        // last frame this one played (none outside Running).
        const std::vector<Bytes> quits = sent(Kind::Quit);
        ASSERT_EQ(quits.size(), 1u);
        EXPECT_EQ(quits[0], (Bytes{'Q', 0, 0, 0, 0, 0}));
        DialogResetAll();
    }
}

TEST_F(NetDuelTest, BackAtTheTitleBothDevicesEndNormally) {
    peer().partner = [](uint32_t) { return Input{}; };
    startHost();
    playTo(8);
    // The way a duel ends in play: the game reached the title by itself, and the next boundary
    // notices it.
    Game::phase = Game::Phase::Title;
    NetDuel::frameBoundary();
    EXPECT_EQ(NetDuel::duelStage, Stage::Idle);
    // The kind, 1 for a normal end, and the last frame played, 8, with its low byte first. The
    // frame number lets a device that is behind play up to the same point.
    EXPECT_EQ(sent(Kind::Quit).back(), (Bytes{'Q', 1, 8, 0, 0, 0}));
    EXPECT_FALSE(DialogIsOpen());
    ASSERT_GE(peer().record.size(), 2u);
    // The record closes with an end mark and the same byte for a normal end.
    EXPECT_EQ(peer().record[peer().record.size() - 2], 'E');
    EXPECT_EQ(peer().record.back(), 1);
}

// The device ahead reached the title after its last frame and quit; the one
// behind plays every frame up to the one the Quit names (the last may hold
// player two's name entry), then ends as the Quit says; a Quit that names
// no frame, or one this device has played, ends the duel at once.
TEST_F(NetDuelTest, ADeviceBehindPlaysUpToTheFrameTheQuitNamesThenEnds) {
    struct Case {
        const char* name;
        bool guest;
        Bytes quit;
        uint32_t lastPlayed;  // the last frame this device plays
        const char* message;  // null: no end dialog
    };
    // This device stands at frame 9. A Quit that names 12 lets it play 10, 11 and 12 first. The
    // bytes 0, 0, 1, 0 name frame 65536, for which no input will come, so waiting for it would
    // hold the duel open and it ends at once.
    const Case cases[] = {
        {"the guest ahead quits normally", false, {'Q', 1, 12, 0, 0, 0}, 12, nullptr},
        {"the host ahead quits normally", true, {'Q', 1, 12, 0, 0, 0}, 12, nullptr},
        {"the guest ahead leaves", false, {'Q', 0, 11, 0, 0, 0}, 11, kLeft},
        {"a frame already played", false, {'Q', 1, 9, 0, 0, 0}, 9, nullptr},
        {"no frame named", false, {'Q', 1}, 9, nullptr},
        {"a frame out of reach", false, {'Q', 1, 0, 0, 1, 0}, 9, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer() = Peer{};
        peer().partner = [](uint32_t) { return Input{}; };
        Game::phase = Game::Phase::Playing;  // the end of the case before went to the title
        if (c.guest)
            startGuest(4);
        else
            startHost();
        playTo(9);
        // The other device sent its inputs up to its last frame and more
        // (its delay ahead), then its Quit; it answers nothing after.
        peer().partner = nullptr;
        // Inputs for 10 to 16 are at hand, more than any case plays. The duel stops because of the
        // frame the Quit names and not because an input is missing.
        for (uint32_t f = 10; f <= 16; ++f) sendToUs(inputMessage(f, Input{}, !c.guest));
        sendToUs(c.quit);
        // Runs no round when the last frame is 9, so those cases go straight to the boundary that
        // ends the duel.
        for (uint32_t frame = 10; frame <= c.lastPlayed; ++frame) {
            NetDuel::frameBoundary();
            ASSERT_EQ(NetDuel::duelStage, Stage::Running) << frame;
            EXPECT_EQ(NetDuel::duelFrame, frame);
            EXPECT_TRUE(sent(Kind::Quit).empty());
        }
        NetDuel::frameBoundary();
        EXPECT_EQ(NetDuel::duelStage, Stage::Idle);
        // The boundary that ends the duel plays no frame of its own, so the counter stays at the
        // last one.
        EXPECT_EQ(NetDuel::duelFrame, c.lastPlayed);
        EXPECT_EQ(DialogIsOpen(), c.message != nullptr);
        if (c.message) {
            EXPECT_TRUE(dialogShows(c.message));
        }
        DialogResetAll();
    }
}

TEST_F(NetDuelTest, AMissingInputShowsTheSecondsLeftAndStopsTheDuelAt30Seconds) {
    startHost();
    playTo(2);                                    // frames below the delay need no input
    std::vector<std::pair<uint32_t, int>> shown;  // elapsed ms, seconds
    const uint32_t start = peer().ms;
    bool paused = false;
    // Runs on the peer's clock while the boundary below waits, as the test has no other way to
    // look inside the wait. It notes each new number of seconds together with the time at which it
    // was shown.
    peer().atTick = [&](uint32_t ms) {
        if (!peer().waits.empty() && (shown.empty() || shown.back().second != peer().waits.back()))
            shown.emplace_back(ms - start, peer().waits.back());
        // Latched, because waitShown is false again by the time the boundary returns.
        paused = paused || NetDuel::waitShown;
    };
    NetDuel::frameBoundary();  // frame 3 waits for an input that never comes
    EXPECT_EQ(NetDuel::duelStage, Stage::Idle);
    EXPECT_TRUE(dialogShows(kGone));
    EXPECT_TRUE(paused);
    EXPECT_FALSE(NetDuel::waitShown);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().second, 30);
    // A short delay on the network shows nothing: the overlay comes up after 300 ms, and begins at
    // 30. The 2 ms above that leave room for the steps of the clock.
    EXPECT_GE(shown.front().first, 300u);
    EXPECT_LE(shown.front().first, 302u);
    // 29.5 s into the wait the overlay shows one second.
    int at29500 = -2;
    // Keeps the last number shown up to that moment. Half a second is left, and as the seconds are
    // rounded up the overlay reads 1 and not 0.
    for (const auto& [ms, seconds] : shown)
        if (ms <= 29501) at29500 = seconds;
    EXPECT_EQ(at29500, 1);
    // -1 is the call that takes the overlay away.
    EXPECT_EQ(peer().waits.back(), -1);
    EXPECT_GE(peer().ms - start, 30000u);
    EXPECT_LE(peer().ms - start, 30002u);
    // Events and the overlay every 50 ms while it is up.
    EXPECT_NEAR(peer().pumps, (30000 - 300) / 50, 2);
}

TEST_F(NetDuelTest, AnInputThatComesLateHidesTheOverlayAndTheFramePlays) {
    startHost();
    playTo(2);
    const uint32_t begin = peer().ms;
    peer().atTick = [begin](uint32_t ms) {
        Input late{};
        late.buttons = 0x10;
        // The input arrives two seconds into the wait, after the overlay came up and long before
        // the limit. The exact comparison sends it a single time.
        if (ms - begin == 2000) sendToUs(inputMessage(3, late, false));
    };
    NetDuel::frameBoundary();
    peer().atTick = nullptr;
    EXPECT_EQ(NetDuel::duelStage, Stage::Running);
    EXPECT_EQ(NetDuel::duelFrame, 3u);
    // The frame that waited plays the input that came late; it is neither skipped nor filled with
    // an input at rest.
    EXPECT_EQ(NetDuel::nowInput.buttons, 0x10);
    EXPECT_FALSE(NetDuel::waitShown);
    ASSERT_GE(peer().waits.size(), 2u);
    EXPECT_EQ(peer().waits.front(), 30);
    EXPECT_EQ(peer().waits.back(), -1);
}

TEST_F(NetDuelTest, ALostLinkWhileWaitingEndsTheDuel) {
    // With a delay of 3, frame 3 is the first that needs the host's input, so the boundary below
    // has to wait and meets the lost link there.
    startGuest(3);
    playTo(2);
    peer().linkState = 4;  // Lost
    NetDuel::frameBoundary();
    EXPECT_EQ(NetDuel::duelStage, Stage::Idle);
    // The text is the one for a player who left, not the one for the full wait of 30 seconds: a
    // link known to be lost is not waited for.
    EXPECT_TRUE(dialogShows(kLeft));
}

// On the machine's ticks and on the frame clock alike, whichever lies far
// from the network waits' ticks of the link.
TEST_F(NetDuelTest, TheClockAfterADuelGoesOnFromTheDuelClock) {
    for (const int frameClock : {0, 1}) {
        SCOPED_TRACE(frameClock ? "frame clock" : "ticks");
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer() = Peer{};
        // Close to the top of 32 bits and far from both other clocks, so a time taken from the
        // link's ticks by mistake would be off by a great deal.
        peer().ms = 4000000000u;
        Platform::setFrameClock(frameClock);
        Game::phase = Game::Phase::Playing;  // the duel before went back to the title
        peer().partner = [](uint32_t) { return Input{}; };
        startGuest(4, 123456);
        playTo(10);
        // The clock counts frames and not the time that passed. The product is divided once at the
        // end, so the fractions of a millisecond do not add up to an error from frame to frame.
        EXPECT_EQ(NetDuel::now(), 123456u + (uint32_t)(9 * Platform::frameNs() / 1000000));
        // Ten minutes of frames later the host quits.
        NetDuel::clockNs = 600ull * 1000000000ull;
        const uint32_t duelClock = NetDuel::now();
        EXPECT_EQ(duelClock, 123456u + 600000u);
        // Read before the Quit, so the difference taken later covers all the time the ticks can
        // have moved on.
        const uint64_t before = SDL_GetTicks();
        sendToUs(Bytes{'Q', 1});
        NetDuel::poll();
        ASSERT_FALSE(NetDuel::active());
        const uint32_t after = uint32_t(Platform::getMilliseconds());
        // The ticks may move on while the test reads them; the frame clock
        // stands until a frame ends.
        EXPECT_LE(after - duelClock, uint32_t(SDL_GetTicks() - before)) << after;
        if (frameClock) {
            EXPECT_EQ(after, duelClock);
        }
    }
}

TEST_F(NetDuelTest, APollTakesAtMost64MessagesLostOnesCounted) {
    struct Case {
        int tooLong, pings, pongs;
    };
    // The limit counts messages taken from the link, whether they are of use or not. With 10 too
    // long, 54 of the 60 Pings fit into the 64; with 64 too long none of the Pings is reached in
    // this poll. A limit on answered messages alone would let a flood of useless ones hold up the
    // frame.
    const Case cases[] = {{0, 100, 64}, {0, 10, 10}, {10, 60, 54}, {64, 5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tooLong) + " too long, " + std::to_string(c.pings) +
                     " pings");
        peer() = Peer{};
        NetDuel::isGuest = true;
        NetDuel::beginHandshake();
        // Drops the Hello, so the list holds nothing but what the poll sent.
        peer().fromUs.clear();
        for (int i = 0; i < c.tooLong; ++i) sendToUs(Bytes(NetDuel::kMaxMessage + 1, 'P'));
        for (int i = 0; i < c.pings; ++i) sendKind(Kind::Ping);
        NetDuel::poll();
        EXPECT_EQ((int)sent(Kind::Pong).size(), c.pongs);
    }
}

TEST_F(NetDuelTest, TheGuestsMouseTakesAnOpenDialogWithItsFirstClick) {
    struct Step {
        bool dialog;
        uint8_t hostButtons, guestButtons;
        bool guestDrives;
    };
    // One entry for each frame from 4 on. Control passes with a press and not with a movement: it
    // stays with the guest after the button is up, goes back as soon as the host presses, and is
    // lost when the dialog closes.
    const Step steps[] = {
        {false, 0, 1, false},                      // no dialog: the host's mouse
        {true, 0, 0, false},  {true, 0, 1, true},  // the guest clicks into the dialog
        {true, 0, 0, true},                        // and keeps it
        {true, 2, 0, false},                       // until the host presses
        {true, 0, 0, false},  {true, 0, 2, true}, {false, 0, 0, false},  // or the dialog closes
    };
    int at = 0;
    peer().partner = [&](uint32_t f) {
        Input in{};
        in.mouseX = 700;
        in.mouseY = 500;
        // The partner is also asked for frames before the first step and, because of the delay,
        // after the last one; those get no buttons instead of a read outside the array.
        in.mouseButtons = f >= 4 && f - 4 < std::size(steps) ? steps[f - 4].guestButtons : 0;
        return in;
    };
    startHost();
    playTo(3);
    for (const Step& s : steps) {
        SCOPED_TRACE(at++);
        // A dialog that is already open is left alone, since the guest's hold on it has to last
        // from one frame to the next.
        if (s.dialog && !DialogIsOpen()) DialogCreate(100, 100, 200, 100, 2);
        if (!s.dialog) DialogResetAll();
        // The host's buttons of frame e were sampled delay frames ago: put them in place.
        NetDuel::localInputs[(NetDuel::duelFrame + 1) & 255].mouseButtons = s.hostButtons;
        NetDuel::localInputs[(NetDuel::duelFrame + 1) & 255].mouseX = 10;
        NetDuel::frameBoundary();
        EXPECT_EQ(NetDuel::guestClicks, s.guestDrives);
        int x = 0, y = 0;
        NetDuel::mousePosition(x, y);
        // The two mice are kept far apart, so the position alone tells whose is used.
        EXPECT_EQ(x, s.guestDrives ? 700 : 10);
    }
}

TEST_F(NetDuelTest, PlayerTwosMemoryStationIsPlayedWithTheGuestsMouse) {
    peer().partner = [](uint32_t) {
        Input in{};
        in.mouseX = 640;
        in.mouseY = 480;
        in.mouseButtons = 2;
        return in;
    };
    startHost();
    placeMouse(5, 6);
    // Past the delay, so that both the guest's answers and the host's position sampled from 5,6
    // have come into play.
    playTo(6);
    struct Case {
        int phase, mode, player;
        bool guestMouse;
    };
    // All three conditions are needed, and each of the other cases misses one of them: the other
    // player, the mode in turns, another phase. No frame is played in between, so the choice is
    // made at each question from the state of the game.
    const Case cases[] = {
        {Game::Phase::MemoryStation, Game::Mode::Together, 1, true},
        {Game::Phase::MemoryStation, Game::Mode::Together, 0, false},
        {Game::Phase::MemoryStation, Game::Mode::Turns, 1, false},
        {Game::Phase::Playing, Game::Mode::Together, 1, false},
    };
    for (const Case& c : cases) {
        Game::phase = c.phase;
        Game::mode = c.mode;
        Specials::memoryPlayer = c.player;
        int x = 0, y = 0;
        NetDuel::mousePosition(x, y);
        EXPECT_EQ(x, c.guestMouse ? 640 : 5);
        EXPECT_EQ(y, c.guestMouse ? 480 : 6);
        EXPECT_EQ(NetDuel::mouseRightDown(), c.guestMouse);
    }
}

TEST_F(NetDuelTest, TenPausedFramesShowTheChatWhichHidesMouseButtonsAndTyping) {
    peer().partner = [](uint32_t) { return Input{}; };
    startHost();
    playTo(4);
    Game::phase = Game::Phase::Paused;
    // Nine paused frames are one short of showing the chat. Frames are counted and not time, as
    // with the duel's clock.
    for (int i = 0; i < 9; ++i) NetDuel::frameBoundary();
    EXPECT_FALSE(NetDuel::chatOpen());
    NetDuel::frameBoundary();
    EXPECT_TRUE(NetDuel::chatOpen());
    // One call when the panel comes up, not one for every paused frame.
    EXPECT_EQ(peer().chats, std::vector<bool>{true});
    int x = -1, y = -1;
    // The cursor of the chat follows the local mouse at once, without the input delay, while the
    // same press is kept out of what is sent to the game.
    placeMouse(33, 44, true);
    EXPECT_TRUE(NetDuel::chatCursor(x, y));
    EXPECT_EQ(x, 33);
    NetDuel::frameBoundary();
    EXPECT_EQ(sent(Kind::FrameInput).back()[22], 0);  // buttons up while the chat shows
    // While the chat has the keyboard nothing is sampled.
    holdKeys({LegacyKey::Space});
    peer().typing = true;
    NetDuel::frameBoundary();
    const Bytes typed = sent(Kind::FrameInput).back();
    // Everything after the kind and the frame number is 0, the mouse position included. The
    // message itself still goes out, because the other device cannot play its frame without it.
    EXPECT_TRUE(std::all_of(typed.begin() + 5, typed.end(), [](uint8_t b) { return b == 0; }));
    Game::phase = Game::Phase::Playing;
    // A single frame out of the pause closes the panel; it does not need ten as opening does.
    NetDuel::frameBoundary();
    EXPECT_FALSE(NetDuel::chatOpen());
    EXPECT_EQ(peer().chats, (std::vector<bool>{true, false}));
}

}  // namespace
