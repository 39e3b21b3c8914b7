// A duel between the Windows game under wine (its link on pion) and the
// Linux game (its link on webrtcbin) through the local stand-in site on
// 127.0.0.1, without STUN: twenty seconds of lockstep frames with chat both ways
// and the host's quit ending both, once with each game as the host; and the
// Windows game refusing a peer whose fingerprint was changed on the way.
// tools/test_windows.sh runs this program with KORVANTH_WINDOWS_BUILD,
// KORVANTH_WINE and a WINEPREFIX whose wineserver it keeps running.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "online/duel_games.h"
#include "online/listed_code.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

namespace {

using DuelGames::contains;
using TestSupport::RunResult;
using TestSupport::StandInSite;
using TestSupport::TempDir;

// A minute at 60 frames a second, long enough for a drift between the two
// builds' simulations to show in the state checks.
constexpr int kPlayFrames = 3600;

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

class WindowsDuel : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string build = env("KORVANTH_WINDOWS_BUILD"), wine = env("KORVANTH_WINE");
        ASSERT_FALSE(build.empty() || wine.empty() || env("WINEPREFIX").empty())
            << "run by tools/test_windows.sh, which sets KORVANTH_WINDOWS_BUILD, KORVANTH_WINE and "
               "WINEPREFIX";
        windowsGame.program = {wine, build + "/korvanth.exe", build + "/gamedata"};
        windowsGame.backend = "webrtc";
        windowsGame.extraEnv = {"WINEDEBUG=-all"};
        linuxGame.program = {KORVANTH_BINARY, KORVANTH_GAMEDATA};
        linuxGame.backend = "webrtc";
    }

    DuelGames::Side windowsGame, linuxGame;
};

TEST_F(WindowsDuel, AWindowsAndALinuxGamePlayAMinuteInLockstepAndTalkWhicheverHosts) {
    for (bool windowsHosts : {true, false}) {
        SCOPED_TRACE(windowsHosts ? "the Windows game hosts" : "the Linux game hosts");
        StandInSite site;
        ASSERT_TRUE(site.started());
        const DuelGames::Run duel = DuelGames::runDuel(site, windowsHosts ? windowsGame : linuxGame,
                                                       windowsHosts ? linuxGame : windowsGame,
                                                       DuelGames::talkAndQuit(kPlayFrames), 400000);
        DuelGames::expectPlayedAndTalked(duel, kPlayFrames);
    }
}

// Whoever sits between the devices changes the fingerprint in the Linux
// game's description (the stand-in site does it here): pion must refuse the
// link once that game's certificate shows, before a duel message crosses,
// whichever game hosts. The Linux game, which got the true description,
// ends when it notices, or some seconds after the Windows game has ended.
TEST_F(WindowsDuel, TheWindowsGameRefusesAPeerWhoseFingerprintWasChangedOnTheWay) {
    for (bool windowsHosts : {true, false}) {
        SCOPED_TRACE(windowsHosts ? "the Windows game hosts" : "the Linux game hosts");
        StandInSite between({"--duel-tamper-fingerprint", windowsHosts ? "answer" : "offer"});
        ASSERT_TRUE(between.started());
        std::atomic<bool> windowsEnded{false};
        auto run = [&](const DuelGames::Side& side, const std::string& duel, bool isWindows) {
            TempDir work, data;
            const std::vector<std::string> gameEnv = [&] {
                std::vector<std::string> e =
                    DuelGames::gameEnv(data.path(), between.url(""), duel, "", "", side.backend);
                e.insert(e.end(), side.extraEnv.begin(), side.extraEnv.end());
                return e;
            }();
            std::vector<std::string> argv = side.program;
            argv.push_back(side.edition);
            auto done = [&, since = std::chrono::steady_clock::time_point{}](
                            const std::string& out) mutable {
                if (contains(out, "network duel: the duel ended")) return true;
                if (isWindows || !windowsEnded) return false;
                const auto now = std::chrono::steady_clock::now();
                if (since == std::chrono::steady_clock::time_point{}) since = now;
                return now - since > std::chrono::seconds(10);
            };
            RunResult r = TestSupport::runUntil(argv, gameEnv, work.path(), 300000, done);
            if (isWindows) windowsEnded = true;
            return r;
        };
        RunResult win, lin;
        const DuelGames::Side& host = windowsHosts ? windowsGame : linuxGame;
        const DuelGames::Side& guest = windowsHosts ? linuxGame : windowsGame;
        RunResult& hostRun = windowsHosts ? win : lin;
        RunResult& guestRun = windowsHosts ? lin : win;
        std::thread hosting([&] { hostRun = run(host, "host", windowsHosts); });
        const std::string code = listedCode(between);
        if (!code.empty()) guestRun = run(guest, "join:" + code, !windowsHosts);
        hosting.join();
        ASSERT_EQ(code.size(), 4u) << hostRun.output;
        EXPECT_FALSE(win.timedOut) << win.output;
        EXPECT_TRUE(contains(win.output,
                             "network duel: the other device was refused: its certificate does not "
                             "match its description"))
            << win.output;
        EXPECT_TRUE(
            contains(win.output,
                     "network duel: the duel ended after 0 frames: THE OTHER DEVICE COULD NOT "
                     "PROVE WHO IT IS - THE LINK WAS REFUSED"))
            << win.output;
        for (const RunResult* r : {&win, &lin}) {
            SCOPED_TRACE(r == &win ? "Windows" : "Linux");
            EXPECT_FALSE(contains(r->output, "network duel: connected as the")) << r->output;
        }
    }
}

}  // namespace
