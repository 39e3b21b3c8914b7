#pragma once
// Two game processes in a duel on this machine, through the local stand-in
// site: one hosts from the duel menu, the other joins with the code the site
// lists. Each side is a command line (the Linux game, or the Windows game
// under wine) and the link backend it uses. The scripted duel plays for a
// given number of frames, talks in the chat with the quick phrases, and the
// host's quit brings both back to the title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "online/listed_code.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

namespace DuelGames {

inline bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

inline std::vector<std::string> gameEnv(const std::string& data, const std::string& site,
                                        const std::string& duel, const std::string& keys,
                                        const std::string& mouse, const std::string& backend) {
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
        // Each game on its frame clock, so that a script's frame is the same
        // moment of the game however busy the machine; the lockstep waits
        // for the other device on the machine's ticks either way. A run
        // whose subject is real time switches it off in its extra settings.
        "KORVANTH_FRAME_CLOCK=1",
        "KORVANTH_SITE_URL=" + site,
        "KORVANTH_DUEL_BACKEND=" + backend,
        "KORVANTH_DUEL_NO_STUN=1",
        "KORVANTH_DUEL_ADDRESSES=127.0.0.1",
        "KORVANTH_DUEL_TEST=" + duel,
        "KORVANTH_KEYS=" + keys,
        "KORVANTH_MOUSE=" + mouse,
        "NO_PROXY=127.0.0.1",
        "no_proxy=127.0.0.1",
    };
}

// Fire tapped and the ship steered left and right in turns from `from` on,
// so that a player keeps scoring and dodging (fire: left Ctrl, steering: the
// arrows of the default bindings).
inline std::string playKeys(int from, int to) {
    std::string keys;
    auto add = [&keys](int first, int last, int key) {
        keys += (keys.empty() ? "" : ",") + std::to_string(first) + "-" + std::to_string(last) +
                ":" + std::to_string(key);
    };
    for (int f = from; f < to; f += 10) add(f, f + 4, 9);
    for (int f = from; f < to; f += 400) add(f, f + 90, (f / 400) % 2 ? 0 : 3);
    return keys;
}

// A press of the left button at (x, y) during frames first..first+3 after a
// frame up.
inline std::string click(int first, int x, int y) {
    const std::string at = ":" + std::to_string(x) + ":" + std::to_string(y);
    return std::to_string(first) + at + ":0," + std::to_string(first + 1) + "-" +
           std::to_string(first + 4) + at + ":1";
}

// The frames a duel played, from its end line; -1 when it never ended normally.
inline int framesPlayed(const std::string& output) {
    const std::string mark = "network duel: the duel ended normally after ";
    const size_t at = output.find(mark);
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + mark.size());
}

inline std::string textOf(const std::string& path) {
    const std::vector<uint8_t> bytes = TestSupport::readFile(path);
    return {bytes.begin(), bytes.end()};
}

// One game of the duel: its command line up to the edition, and its link backend.
struct Side {
    std::vector<std::string> program;  // e.g. {KORVANTH_BINARY, KORVANTH_GAMEDATA}
    std::string edition = "--prael";
    std::string backend = "tcp";
    std::vector<std::string> extraEnv;
};

// The scripted input of both games.
struct Script {
    std::string hostKeys, hostMouse, guestKeys, guestMouse;
    std::string after;  // a line both games log after their duel ended; "" for none
};

// The scripts of both games wait for the duel's start and count their
// frames from it, so that a frame of one script is the same duel frame as
// that frame of the other, however long the link took to come up.
inline constexpr const char* kDuelStarts = "~network duel: the duel starts";
inline constexpr int kPauseAt = 1500;  // in the first wave
inline constexpr int kResumeAt = 2100;
inline constexpr int kPlayFrom = kResumeAt + 20;

// The host plays, pauses (after ten paused frames the chat shows on both
// devices), says GOOD GAME, clicks outside the panel to give the keys back
// to the game, plays on, and after `frames` frames quits through the quit
// dialog's default button. The guest plays and says READY while the game is
// paused.
inline Script talkAndQuit(int frames) {
    const int quitAt = kPauseAt + frames + 600;
    const std::string start = std::string(kDuelStarts) + ",";
    Script s;
    s.hostKeys = start + playKeys(kPlayFrom, quitAt - 60);
    s.hostKeys += "," + std::to_string(kPauseAt) + "-" + std::to_string(kPauseAt + 4) + ":40";
    s.hostKeys += "," + std::to_string(kResumeAt) + "-" + std::to_string(kResumeAt + 4) + ":40";
    s.hostKeys += "," + std::to_string(quitAt) + "-" + std::to_string(quitAt + 4) + ":24";
    s.hostKeys += "," + std::to_string(quitAt + 30) + "-" + std::to_string(quitAt + 34) + ":7";
    s.hostMouse = start + click(kPauseAt + 100, 150, 335) + "," + click(kResumeAt - 100, 50, 50);
    s.guestKeys = start + playKeys(kPlayFrom, quitAt - 60);
    s.guestMouse = start + click(kPauseAt + 100, 360, 335);
    // Should both players lose their last ships near or before the quit,
    // the game waits at a name entry that only the asked player's own device
    // can leave: after the quit each device presses Escape every 100 frames
    // for half a minute, which leaves its own player's entry whenever it
    // shows. In play the host's quit has ended the duel before the first.
    for (int k = 1; k <= 20; ++k) {
        const int hostAt = quitAt + 100 * k, guestAt = quitAt + 40 + 100 * k;
        s.hostKeys += "," + std::to_string(hostAt) + "-" + std::to_string(hostAt + 4) + ":24";
        s.guestKeys += "," + std::to_string(guestAt) + "-" + std::to_string(guestAt + 4) + ":24";
    }
    return s;
}

struct Run {
    TestSupport::RunResult host, guest;
    std::string hostChat, guestChat;  // the chat panels' lines, as each game kept them for the test
    std::string code;
    std::vector<uint8_t> hostHall, guestHall;  // each game's hall-of-fame file, empty when none
};

// The first hall-of-fame file under a data folder.
inline std::vector<uint8_t> hallFileIn(const std::string& folder) {
    std::error_code error;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder, error))
        if (item.path().extension() == ".his") return TestSupport::readFile(item.path().string());
    return {};
}

// Starts the host, waits for its room, starts the guest with the listed
// code, and runs both until each has ended its duel (or the net catches
// them).
inline Run runDuel(TestSupport::StandInSite& site, const Side& hostSide, const Side& guestSide,
                   const Script& script, int safetyMs) {
    TestSupport::TempDir hostWork, hostData, guestWork, guestData;
    Run duel;
    const std::string base = site.url("");
    std::vector<std::string> hostEnv = gameEnv(hostData.path(), base, "host-public",
                                               script.hostKeys, script.hostMouse, hostSide.backend);
    hostEnv.push_back("KORVANTH_DUEL_CHAT_FILE=" + hostWork.file("chat.txt"));
    hostEnv.insert(hostEnv.end(), hostSide.extraEnv.begin(), hostSide.extraEnv.end());
    // A device's end line, and its last request: the close notice, which
    // carries the record's tail to the site.
    auto ended = [&script](const std::string& out) {
        return contains(out, "network duel: the duel ended") &&
               contains(out, "network duel: the close notice went to the site") &&
               (script.after.empty() ||
                contains(out.substr(out.find("network duel: the duel ended")), script.after));
    };
    auto argv = [](const Side& side) {
        std::vector<std::string> out = side.program;
        out.push_back(side.edition);
        return out;
    };
    std::thread host([&] {
        duel.host =
            TestSupport::runUntil(argv(hostSide), hostEnv, hostWork.path(), safetyMs, ended);
    });
    duel.code = listedCode(site);
    std::vector<std::string> guestEnv =
        gameEnv(guestData.path(), base, duel.code.empty() ? "" : "join:" + duel.code,
                script.guestKeys, script.guestMouse, guestSide.backend);
    guestEnv.push_back("KORVANTH_DUEL_CHAT_FILE=" + guestWork.file("chat.txt"));
    guestEnv.insert(guestEnv.end(), guestSide.extraEnv.begin(), guestSide.extraEnv.end());
    std::thread guest([&] {
        duel.guest =
            TestSupport::runUntil(argv(guestSide), guestEnv, guestWork.path(), safetyMs, ended);
    });
    host.join();
    guest.join();
    duel.hostChat = textOf(hostWork.file("chat.txt"));
    duel.guestChat = textOf(guestWork.file("chat.txt"));
    duel.hostHall = hallFileIn(hostData.path());
    duel.guestHall = hallFileIn(guestData.path());
    return duel;
}

// What a duel of talkAndQuit(frames) shows on both devices: connected, in
// step for the frames played, each phrase in the other's panel and in
// neither log.
inline void expectPlayedAndTalked(const Run& duel, int frames) {
    ASSERT_EQ(duel.code.size(), 4u);
    for (const TestSupport::RunResult* r : {&duel.host, &duel.guest}) {
        SCOPED_TRACE(r == &duel.host ? "host" : "guest");
        EXPECT_FALSE(r->timedOut) << r->output;
        EXPECT_TRUE(contains(r->output, "network duel: connected as the")) << r->output;
        EXPECT_FALSE(contains(r->output, "the games differ")) << r->output;
        EXPECT_GE(framesPlayed(r->output), frames) << r->output;
    }
    EXPECT_TRUE(contains(duel.hostChat, ": READY\n")) << duel.hostChat;
    EXPECT_TRUE(contains(duel.guestChat, ": GOOD GAME\n")) << duel.guestChat;
    EXPECT_FALSE(contains(duel.host.output, "the other player says")) << duel.host.output;
    EXPECT_FALSE(contains(duel.guest.output, "the other player says")) << duel.guest.output;
}

}  // namespace DuelGames
