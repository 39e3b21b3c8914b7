// The game's WebRTC link against an independent peer: Debian's aiortc,
// driven by tests/online/aiortc_peer.py, plays a duel's handshake, frames
// and chat with one game process through the local stand-in site, once as
// the guest of a hosting game and once as the host of a joining one. Both
// sides use no STUN server and offer only 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "online/text_tools.h"
#include "platform/http.h"
#include "records/hiscore.h"
#include "resources/settings.h"
#include "online/listed_code.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

namespace {

using TestSupport::RunResult;
using TestSupport::StandInSite;
using TestSupport::TempDir;

const std::string kPeer = std::string(KORVANTH_SOURCE_DIR) + "/tests/online/aiortc_peer.py";
constexpr int kSafetyMs = 150000;
constexpr const char* kPeerLine = "HELLO FROM AIORTC";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool aiortcImports() {
    TempDir work;
    const RunResult r = TestSupport::run({TestSupport::python(), "-c", "import aiortc, aioice"}, {},
                                         work.path(), 60000);
    return r.exitCode == 0;
}

// The game clicks the chat's quick phrase NO (the panel's last button, at
// the right, clear of the connecting dialog's centred button) every 20
// frames: a click counts only once the peer has paused the duel and the
// panel shows.
std::string phraseClicks() {
    std::string mouse;
    for (int f = 400; f < 20000; f += 20) {
        const std::string at = ":600:336";
        mouse += (mouse.empty() ? "" : ",") + std::to_string(f) + at + ":0," +
                 std::to_string(f + 1) + "-" + std::to_string(f + 4) + at + ":1";
    }
    return mouse;
}

std::vector<std::string> gameEnv(const std::string& data, const std::string& site,
                                 const std::string& duel) {
    return {
        "SDL_VIDEO_DRIVER=offscreen",
        "SDL_RENDER_DRIVER=software",
        "SDL_AUDIO_DRIVER=dummy",
        "KORVANTH_BACKGROUND=1",
        "KORVANTH_MUTE=1",
        "KORVANTH_DATA=" + data,
        "KORVANTH_DIR=/nonexistent-korvanth-dir",
        "KORVANTH_EDITION=",
        "KORVANTH_WAVEPACK=",
        "KORVANTH_DEBUG=0",
        "KORVANTH_LEVEL=",
        "KORVANTH_SHOTS=",
        "KORVANTH_KEYS=",
        "KORVANTH_MOUSE=" + phraseClicks(),
        "KORVANTH_SITE_URL=" + site,
        "KORVANTH_DUEL_TEST=" + duel,
        "KORVANTH_DUEL_BACKEND=webrtc",
        "KORVANTH_DUEL_NO_STUN=1",
        "KORVANTH_DUEL_ADDRESSES=127.0.0.1",
        "NO_PROXY=127.0.0.1",
        "no_proxy=127.0.0.1",
    };
}

// The game's run ends on the duel's end line, or some seconds after the
// peer has ended (a peer that gave up leaves nothing to wait for). chat
// gets the chat panel's lines as the game kept them for the test.
RunResult runGame(const std::string& data, const std::string& site, const std::string& duel,
                  const std::atomic<bool>& peerEnded, std::string& chat) {
    TempDir work;
    std::vector<std::string> env = gameEnv(data, site, duel);
    env.push_back("KORVANTH_DUEL_CHAT_FILE=" + work.file("chat.txt"));
    auto done = [&peerEnded,
                 since = std::chrono::steady_clock::time_point{}](const std::string& out) mutable {
        if (contains(out, "network duel: the duel ended")) return true;
        if (!peerEnded) return false;
        const auto now = std::chrono::steady_clock::now();
        if (since == std::chrono::steady_clock::time_point{}) since = now;
        return now - since > std::chrono::seconds(10);
    };
    RunResult r = TestSupport::runUntil({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--prael"}, env,
                                        work.path(), kSafetyMs, done);
    const std::vector<uint8_t> bytes = TestSupport::readFile(work.file("chat.txt"));
    chat.assign(bytes.begin(), bytes.end());
    return r;
}

RunResult runPeer(const std::vector<std::string>& extra) {
    TempDir work;
    std::vector<std::string> argv = {
        TestSupport::python(), kPeer, "--duel", "--timeout", "90", "--line", kPeerLine};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return TestSupport::run(argv, {"NO_PROXY=127.0.0.1", "no_proxy=127.0.0.1"}, work.path(),
                            kSafetyMs);
}

class DuelAiortc : public ::testing::Test {
protected:
    void SetUp() override {
        if (!aiortcImports())
            GTEST_SKIP() << "python3-aiortc cannot be imported: the interop runs are skipped";
        ASSERT_TRUE(site.started());
    }

    void expectDuelPlayed(const RunResult& game, const std::string& chat, const RunResult& peer,
                          const char* role) {
        EXPECT_FALSE(peer.timedOut) << peer.output;
        EXPECT_EQ(peer.exitCode, 0) << peer.output << "\n--- game ---\n" << game.output;
        EXPECT_TRUE(contains(peer.output, "interop: done")) << peer.output;
        EXPECT_TRUE(contains(peer.output, "the other player says: 'NO'")) << peer.output;
        EXPECT_FALSE(game.timedOut) << game.output;
        EXPECT_TRUE(contains(game.output, std::string("network duel: connected as the ") + role))
            << game.output;
        // The peer's line reached the chat panel, and the log holds none of it.
        EXPECT_TRUE(contains(chat, std::string(": ") + kPeerLine + "\n")) << chat;
        EXPECT_FALSE(contains(game.output, kPeerLine)) << game.output;
        EXPECT_TRUE(contains(game.output, "network duel: the duel ended normally after "))
            << game.output;
        EXPECT_FALSE(contains(game.output, "the games differ")) << game.output;
        // In the sanitizer build the game's own report comes on its way out.
        EXPECT_FALSE(contains(game.output, "Sanitizer")) << game.output;
    }

    StandInSite site;
    TempDir data;
};

TEST_F(DuelAiortc, AnAiortcGuestPlaysTheHandshakeFramesAndChatWithAHostingGame) {
    RunResult game;
    std::string chat;
    std::atomic<bool> peerEnded{false};
    std::thread host([&] { game = runGame(data.path(), site.url(""), "host", peerEnded, chat); });
    // The peer joins the first room the site lists: the game's.
    const RunResult peer = runPeer({"--site", site.url(""), "--role", "guest"});
    peerEnded = true;
    host.join();
    expectDuelPlayed(game, chat, peer, "host");
    EXPECT_TRUE(contains(peer.output, "the Start has the layout")) << peer.output;
}

TEST_F(DuelAiortc,
       AnAiortcHostStartsAJoiningGameInManyChunksWithASettingsBlockAndHallOfFameTheGameWrote) {
    // What a fresh game would save: its default settings block and an empty
    // hall of fame, each through the game's own writer.
    Settings::setDefaults();
    const std::string settings = data.file("host-settings.inf");
    ASSERT_TRUE(TestSupport::writeFile(
        settings, std::vector<uint8_t>(Settings::raw(), Settings::raw() + 1592)));
    Hiscore::makeEmpty();
    const std::string hallOfFame = data.file("host-hall-of-fame.his");
    ASSERT_TRUE(TestSupport::writeFile(hallOfFame, Hiscore::packed()));

    RunResult peer;
    std::atomic<bool> peerEnded{false};
    std::thread host([&] {
        // The hall of fame goes stored, so the Start crosses in dozens of chunks.
        peer = runPeer({"--site", site.url(""), "--role", "host", "--settings", settings,
                        "--hall-of-fame", hallOfFame, "--stored"});
        peerEnded = true;
    });
    const std::string code = listedCode(site);
    RunResult game;
    std::string chat;
    if (!code.empty()) game = runGame(data.path(), site.url(""), "join:" + code, peerEnded, chat);
    host.join();
    ASSERT_EQ(code.size(), 4u) << peer.output;
    expectDuelPlayed(game, chat, peer, "guest");
    EXPECT_TRUE(contains(peer.output, "interop: Start sent in 42 chunks")) << peer.output;
    EXPECT_TRUE(contains(peer.output, "interop: Accept came")) << peer.output;
}

// Whoever sits between the devices changes the fingerprint in the peer's
// description (the stand-in site does it here): the game must refuse the
// link once the peer's certificate shows, before it takes or sends a duel
// message, in either role.
TEST_F(DuelAiortc, APeerWhoseFingerprintWasChangedOnTheWayIsRefusedInEitherRole) {
    Settings::setDefaults();
    const std::string settings = data.file("host-settings.inf");
    ASSERT_TRUE(TestSupport::writeFile(
        settings, std::vector<uint8_t>(Settings::raw(), Settings::raw() + 1592)));
    Hiscore::makeEmpty();
    const std::string hallOfFame = data.file("host-hall-of-fame.his");
    ASSERT_TRUE(TestSupport::writeFile(hallOfFame, Hiscore::packed()));
    for (bool gameHosts : {true, false}) {
        SCOPED_TRACE(gameHosts ? "the game hosts" : "aiortc hosts");
        StandInSite between({"--duel-tamper-fingerprint", gameHosts ? "answer" : "offer"});
        ASSERT_TRUE(between.started());
        RunResult game, peer;
        std::string chat;  // nothing is said on a refused link
        std::atomic<bool> peerEnded{false};
        if (gameHosts) {
            std::thread host(
                [&] { game = runGame(data.path(), between.url(""), "host", peerEnded, chat); });
            peer = runPeer({"--site", between.url(""), "--role", "guest"});
            peerEnded = true;
            host.join();
        } else {
            std::thread host([&] {
                peer = runPeer({"--site", between.url(""), "--role", "host", "--settings", settings,
                                "--hall-of-fame", hallOfFame});
                peerEnded = true;
            });
            const std::string code = listedCode(between);
            if (!code.empty())
                game = runGame(data.path(), between.url(""), "join:" + code, peerEnded, chat);
            host.join();
            ASSERT_EQ(code.size(), 4u) << peer.output;
        }
        EXPECT_FALSE(game.timedOut) << game.output;
        EXPECT_TRUE(contains(game.output,
                             "network duel: the other device was refused: its certificate does not "
                             "match its description"))
            << game.output;
        EXPECT_TRUE(
            contains(game.output,
                     "network duel: the duel ended after 0 frames: THE OTHER DEVICE COULD NOT "
                     "PROVE WHO IT IS - THE LINK WAS REFUSED"))
            << game.output;
        EXPECT_FALSE(contains(game.output, "network duel: connected as the")) << game.output;
        EXPECT_FALSE(contains(game.output, "Sanitizer")) << game.output;
        EXPECT_FALSE(contains(chat, kPeerLine)) << chat;
        // The peer got nothing of the duel: no Hello, no Start, no Accept.
        EXPECT_NE(peer.exitCode, 0) << peer.output;
        EXPECT_FALSE(contains(peer.output, "Hello came with version")) << peer.output;
        EXPECT_FALSE(contains(peer.output, "the Start has the layout")) << peer.output;
        EXPECT_FALSE(contains(peer.output, "Accept came")) << peer.output;
        EXPECT_FALSE(contains(peer.output, "interop: done")) << peer.output;
    }
}

}  // namespace
