// The title driven as a new player would, in the real program on the
// generated install with a fresh data folder: the profile list, a new profile
// with a password, the login and its overview, and a game started from the
// title. A second start logs in with the same password, which only the hash
// on the disk can check by then.
#include "support/inflated.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

constexpr size_t kProfileSize = 16592;
constexpr int kEscape = 24, kReturn = 7, kSpace = 4, kTab = 23, kA = 25;

bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

// Scripted keys: each press held for four frames.
struct Keys {
    std::string text;
    void press(int frame, int key) {
        text += (text.empty() ? "" : ",") + std::to_string(frame) + "-" + std::to_string(frame + 3) + ":" +
                std::to_string(key);
    }
    // A word of capitals, a key every eight frames from the given frame.
    void type(int frame, const std::string& word) {
        for (char c : word) {
            press(frame, kA + (c - 'A'));
            frame += 8;
        }
    }
};

// A click: the pointer rests on the spot, presses and lets go there, then
// goes out of the way to the top edge.
struct Mouse {
    std::string text;
    int restUntil = 0;
    void click(int frame, int x, int y) {
        const std::string at = ":" + std::to_string(x) + ":" + std::to_string(y);
        add(restUntil, frame - 21, ":600:20");
        add(frame - 20, frame - 1, at);
        add(frame, frame + 5, at + ":1");
        add(frame + 6, frame + 20, at);
        restUntil = frame + 21;
    }
    void add(int first, int last, const std::string& where) {
        if (last < first) return;
        text += (text.empty() ? "" : ",") + std::to_string(first) + "-" + std::to_string(last) + where;
    }
    std::string done() {
        add(restUntil, 1000000, ":600:20");
        return text;
    }
};

std::vector<std::string> environment(const std::string& data, const std::string& keys, const std::string& mouse) {
    return {"SDL_VIDEO_DRIVER=offscreen", "SDL_RENDER_DRIVER=software", "SDL_AUDIO_DRIVER=dummy",
            "KORVANTH_BACKGROUND=1",      "KORVANTH_DATA=" + data,      "KORVANTH_DIR=/nonexistent-korvanth-dir",
            "KORVANTH_EDITION=",          "KORVANTH_WAVEPACK=",         "KORVANTH_DEBUG=0",
            "KORVANTH_LEVEL=",            "KORVANTH_PROFILE=",          "KORVANTH_SHOTS=",
            "KORVANTH_KEYS=" + keys,      "KORVANTH_MOUSE=" + mouse};
}

// Where the dialogs put their buttons once they have slid in: NEW of the
// profile list, NORMAL PROFILE of the new-profile dialog, USE PROFILE of the
// list's first row.
constexpr int kNewX = 222, kNewY = 397;
constexpr int kNormalX = 262, kNormalY = 327;
constexpr int kUseX = 497, kUseY = 213;

TEST(TitleRun, AProfileMadeOnTheTitleLogsInPlaysAndLogsInAgainInASecondStart) {
    TempDir work, data;
    // After the splash screens: Escape closes the presets offer of a fresh
    // data folder, A opens the profile list and NEW the new-profile dialog;
    // the name, Tab, the password, and NORMAL PROFILE make the profile and
    // bring the list back; USE PROFILE asks the password, and Return logs in
    // and opens the overview. Escape closes it, and Space starts a game.
    Keys keys;
    Mouse mouse;
    keys.press(280, kEscape);
    keys.press(360, kA);
    mouse.click(440, kNewX, kNewY);
    keys.type(520, "PILOT");
    keys.press(560, kTab);
    keys.type(570, "SECRET");
    mouse.click(640, kNormalX, kNormalY);
    mouse.click(740, kUseX, kUseY);
    keys.type(840, "SECRET");
    keys.press(900, kReturn);
    keys.press(980, kEscape);
    keys.press(1060, kSpace);
    RunResult first = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--prael"}, environment(data.path(), keys.text, mouse.done()),
        work.path(), 300000, [](const std::string& out) { return has(out, "game: mode 0 starts"); });
    ASSERT_FALSE(first.timedOut) << first.output;
    EXPECT_TRUE(has(first.output, "profiles: profile 0 created")) << first.output;
    EXPECT_TRUE(has(first.output, "profiles: profile 0 logged in")) << first.output;
    EXPECT_TRUE(has(first.output, "game: mode 0 starts at level 1")) << first.output;

    // The profile on the disk: its name, the password only as a hash.
    const std::vector<uint8_t> file = TestSupport::readFile(data.file("profiles/profile000.acc"));
    const std::vector<uint8_t> profile = TestSupport::inflated(file, kProfileSize);
    ASSERT_EQ(profile.size(), kProfileSize);
    EXPECT_EQ(std::string(profile.begin() + 7, profile.begin() + 12), "PILOT");
    EXPECT_EQ(std::string(profile.begin() + 0x120, profile.begin() + 0x124), "KVP1");
    for (const std::vector<uint8_t>* bytes : {&file, &profile}) {
        const std::string clear = "SECRET";
        EXPECT_EQ(std::search(bytes->begin(), bytes->end(), clear.begin(), clear.end()), bytes->end());
    }
    // The login kept the settings.
    EXPECT_TRUE(TestSupport::fileExists(data.file("KorVanth.inf"))) << first.output;

    // A second start: the list shows the profile, USE PROFILE asks the
    // password, and the one typed before logs in.
    Keys again;
    Mouse pointer;
    again.press(360, kA);
    pointer.click(440, kUseX, kUseY);
    again.type(520, "SECRET");
    again.press(580, kReturn);
    RunResult second = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--prael"}, environment(data.path(), again.text, pointer.done()),
        work.path(), 300000, [](const std::string& out) { return has(out, "profiles: profile 0 logged in"); });
    ASSERT_FALSE(second.timedOut) << second.output;
    EXPECT_FALSE(has(second.output, "profiles: profile 1 created")) << second.output;
}

}  // namespace
