// The title driven as a new player would, in the real program on the
// generated install with a fresh data folder: the profile list, a new profile
// with a password, the login and its overview, a game started from the title
// and left through the game's own quit question. And a game saved at the
// shop with F1, resumed in a later start that logs in with the password
// (which only the hash on the disk can check by then), played on and quit.
#include "records/profiles.h"
#include "resources/settings.h"
#include "support/inflated.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

constexpr size_t kProfileSize = 16592;
constexpr size_t kSettingsSize = 1592;
constexpr size_t kHallOfFameSize = 660824;
constexpr int kEscape = 24, kReturn = 7, kSpace = 4, kTab = 23, kA = 25, kF1 = 10, kFire = 9;

// Profile and settings fields the runs look at (offsets in the files).
constexpr size_t kSavesLeftAt = 0x100, kLoadedSaveIdsAt = 0x3C08, kPendingSaveIdAt = 0x40B8;
constexpr size_t kSettingsCopyAt = 0x1510, kMarkerInCopy = 0x148;
constexpr size_t kGamesPlayedAt = 0x24, kDefaultProfileAt = 0x10C;

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

int64_t int64At(const std::vector<uint8_t>& bytes, size_t at) {
    int64_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

int32_t int32At(const std::vector<uint8_t>& bytes, size_t at) {
    int32_t v = 0;
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

// Scripted keys: each press held for four frames. A mark starts a section
// whose frames count from the log line it names.
struct Keys {
    std::string text;
    void add(const std::string& item) { text += (text.empty() ? "" : ",") + item; }
    void press(int frame, int key) {
        add(std::to_string(frame) + "-" + std::to_string(frame + 3) + ":" + std::to_string(key));
    }
    // A word of capitals, a key every eight frames from the given frame.
    void type(int frame, const std::string& word) {
        for (char c : word) {
            press(frame, kA + (c - 'A'));
            frame += 8;
        }
    }
    void mark(const std::string& line) { add("~" + line); }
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
        text +=
            (text.empty() ? "" : ",") + std::to_string(first) + "-" + std::to_string(last) + where;
    }
    void mark(const std::string& line) {
        add(restUntil, 1000000, ":600:20");
        text += (text.empty() ? "~" : ",~") + line;
        restUntil = 0;
    }
    std::string done() {
        add(restUntil, 1000000, ":600:20");
        return text;
    }
};

std::vector<std::string> environment(const std::string& data, const std::string& keys,
                                     const std::string& mouse, const std::string& level = "") {
    return {"SDL_VIDEO_DRIVER=offscreen", "SDL_RENDER_DRIVER=software",
            "SDL_AUDIO_DRIVER=dummy",     "KORVANTH_BACKGROUND=1",
            "KORVANTH_DATA=" + data,      "KORVANTH_DIR=/nonexistent-korvanth-dir",
            "KORVANTH_EDITION=",          "KORVANTH_WAVEPACK=",
            "KORVANTH_DEBUG=0",           "KORVANTH_LEVEL=" + level,
            "KORVANTH_PROFILE=",          "KORVANTH_SHOTS=",
            "KORVANTH_KEYS=" + keys,      "KORVANTH_MOUSE=" + mouse};
}

// Where the dialogs put their buttons once they have slid in: NEW of the
// profile list, NORMAL PROFILE of the new-profile dialog, USE PROFILE of the
// list's first row.
constexpr int kNewX = 222, kNewY = 397;
constexpr int kNormalX = 262, kNormalY = 327;
constexpr int kUseX = 497, kUseY = 213;

// From `at` on the title: A opens the profile list, NEW the new-profile
// dialog; the name, Tab, the password and NORMAL PROFILE make the profile and
// bring the list back. Gives the frame after the last step.
int makeProfile(Keys& keys, Mouse& mouse, int at) {
    keys.press(at, kA);
    mouse.click(at + 80, kNewX, kNewY);
    keys.type(at + 160, "PILOT");
    keys.press(at + 200, kTab);
    keys.type(at + 210, "SECRET");
    mouse.click(at + 280, kNormalX, kNormalY);
    return at + 380;
}

// From `at` with the profile list open (or, with openList, on the title):
// USE PROFILE on the first row asks the password, and Return logs in and
// opens the overview. Gives the frame after the last step.
int logIn(Keys& keys, Mouse& mouse, int at, bool openList) {
    if (openList) {
        keys.press(at, kA);
        at += 80;
    }
    mouse.click(at, kUseX, kUseY);
    keys.type(at + 100, "SECRET");
    keys.press(at + 160, kReturn);
    return at + 240;
}

// Frames after a level starts before the quit question is asked: 40 frames
// are past the level's 500 ms input block.
constexpr int kQuitAfter = 40;

// In play, from `at`: Escape opens the game's quit question, and Return, once
// it has slid in, answers its default, QUIT CURRENT GAME. Back on the title,
// Escape asks whether to quit, and Return answers YES. (The defaults need no
// steps through the buttons, whose timing a slow build can miss.)
void quitThroughBothQuestions(Keys& keys, int at) {
    keys.press(at, kEscape);
    keys.press(at + 100, kReturn);
    keys.mark("OPENING SONG title");
    keys.press(120, kEscape);
    keys.press(200, kReturn);
}

std::vector<uint8_t> profileBlock(const TempDir& data) {
    return TestSupport::inflated(TestSupport::readFile(data.file("profiles/profile000.acc")),
                                 kProfileSize);
}

// The names of every hall-of-fame entry, none when the file is missing.
std::vector<std::string> hallOfFameNames(const TempDir& data) {
    std::vector<std::string> names;
    const std::string path = data.file("korvanth_132.his");
    if (!TestSupport::fileExists(path)) return names;
    const std::vector<uint8_t> block =
        TestSupport::inflated(TestSupport::readFile(path), kHallOfFameSize);
    EXPECT_EQ(block.size(), kHallOfFameSize);
    if (block.size() != kHallOfFameSize) return names;
    for (int table = 0; table < 6; ++table) {
        const size_t base = table < 5 ? 8 + size_t(table) * 20 * 104 : 10416;
        for (int entry = 0; entry < 20; ++entry) {
            const char* name =
                reinterpret_cast<const char*>(block.data() + base + size_t(entry) * 104);
            names.emplace_back(name, strnlen(name, 30));
        }
    }
    return names;
}

std::vector<uint8_t> settingsFile(const TempDir& data) {
    return TestSupport::readFile(data.file("KorVanth.inf"));
}

// The numbers of a shop line ("... at level L, score S, lives N, money M").
struct Visit {
    int level = -1, lives = -1, money = -1;
    long long score = -1;
};

Visit visitIn(const std::string& out, const std::string& opening) {
    Visit v;
    const size_t at = out.find(opening);
    if (at != std::string::npos)
        std::sscanf(out.c_str() + at + opening.size(),
                    " for player 1 at level %d, score %lld, lives %d, money %d", &v.level, &v.score,
                    &v.lives, &v.money);
    return v;
}

// A veteran's profile, made by the game's own records code as the new-profile
// dialog makes one: the name, the password, five saves left, and a best score
// of a hundred million, which the game rewards with starting credits, so that
// the first shop is certain. (A test-mode game does not count as a new game
// for the profile and leaves its saves as they are.)
void makeVeteran(const TempDir& data) {
    TestSupport::EnvGuard folder("KORVANTH_DATA", data.path().c_str());
    Settings::forgetBaseDataDir();
    Settings::setDefaults();
    Profiles::reset();
    const int slot = Profiles::newSlot() - 1;
    ASSERT_EQ(slot, 0);
    Profiles::setDefaults();
    std::memcpy(&Profiles::byteAt(Profiles::Block::name), "PILOT", 5);
    Profiles::setPassword("SECRET");
    Profiles::int64At(Profiles::Block::bestScore) = 100000000;
    Profiles::intAt(Profiles::Block::savesLeft) = 5;  // as its overview, closed, leaves it
    Profiles::store(slot);
    ASSERT_TRUE(Profiles::save(slot));
    Profiles::reset();
    Settings::forgetBaseDataDir();
}

TEST(TitleRun, AProfileMadeOnTheTitleLogsInStartsAGameAndQuitsThroughTheGamesQuestion) {
    TempDir work, data;
    // After the splash screens: Escape closes the presets offer of a fresh
    // data folder; the profile is made and logged into, which opens the
    // overview. Escape closes it and Space starts a game. In play, the quit
    // questions end the game and the program.
    Keys keys;
    Mouse mouse;
    keys.press(280, kEscape);
    const int made = makeProfile(keys, mouse, 360);
    const int loggedIn = logIn(keys, mouse, made, false);
    keys.press(loggedIn, kEscape);
    keys.press(loggedIn + 80, kSpace);
    keys.mark("game: mode 0 starts at level 1");
    quitThroughBothQuestions(keys, kQuitAfter);
    RunResult r =
        TestSupport::run({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--prael"},
                         environment(data.path(), keys.text, mouse.done()), work.path(), 280000);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r.output, "profiles: profile 0 created")) << r.output;
    EXPECT_TRUE(has(r.output, "profiles: profile 0 logged in")) << r.output;
    EXPECT_TRUE(has(r.output, "game: mode 0 starts at level 1")) << r.output;
    EXPECT_FALSE(has(r.output, "game: on to level")) << r.output;
    EXPECT_FALSE(has(r.output, "game over")) << r.output;

    // The profile on the disk: its name, the password only as a hash.
    const std::vector<uint8_t> file = TestSupport::readFile(data.file("profiles/profile000.acc"));
    const std::vector<uint8_t> profile = TestSupport::inflated(file, kProfileSize);
    ASSERT_EQ(profile.size(), kProfileSize);
    EXPECT_EQ(std::string(profile.begin() + 7, profile.begin() + 12), "PILOT");
    EXPECT_EQ(std::string(profile.begin() + 0x120, profile.begin() + 0x124), "KVP1");
    for (const std::vector<uint8_t>* bytes : {&file, &profile}) {
        const std::string clear = "SECRET";
        EXPECT_EQ(std::search(bytes->begin(), bytes->end(), clear.begin(), clear.end()),
                  bytes->end());
    }
    // The quit question kept the settings with the game counted; a game
    // left unfinished enters no hall of fame.
    const std::vector<uint8_t> settings = settingsFile(data);
    ASSERT_EQ(settings.size(), kSettingsSize) << r.output;
    EXPECT_EQ(int32At(settings, kGamesPlayedAt), 1);
    EXPECT_EQ(int32At(settings, kDefaultProfileAt), -1);
    for (const std::string& name : hallOfFameNames(data)) EXPECT_NE(name, "PILOT");
}

// A veteran's test-mode game played until F1 in the first shop saves it and
// ends the program, in the given fresh data folder.
RunResult playUntilSavedInTheShop(const TempDir& work, const TempDir& data) {
    // In test mode the veteran's game starts at once at level 10, a bonus
    // stage. The credits buy nothing: the player only fires at the aliens
    // flying by, and F1 in the shop after the stage saves and ends the
    // program.
    Keys play;
    for (int frame = 200; frame < 1000; frame += 8) play.press(frame, kFire);
    play.mark("shop: opens for");
    play.press(120, kF1);
    makeVeteran(data);
    std::vector<std::string> env = environment(data.path(), play.text, "", "10");
    env.push_back("KORVANTH_PROFILE=0");
    return TestSupport::runUntil({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--prael", "--test"}, env,
                                 work.path(), 200000,
                                 [](const std::string& out) { return has(out, "game over"); });
}

// Fire held through the level's end, as players hold it through a wave's
// last seconds, is no press of the shop that follows: the shop stays open
// with the credits unspent, and F1, pressed there with fire still down,
// saves the game and ends the program.
TEST(TitleRun, FireHeldThroughTheLevelsEndLeavesTheShopOpenWithItsMoney) {
    TempDir work;
    TempDir data;
    Keys play;
    const std::string fire = ":" + std::to_string(kFire);
    play.add("200-1000000" + fire);
    play.mark("shop: opens for");
    play.add("0-1000" + fire);  // the same hold, on through the shop
    play.press(120, kF1);
    makeVeteran(data);
    std::vector<std::string> env = environment(data.path(), play.text, "", "10");
    env.push_back("KORVANTH_PROFILE=0");
    RunResult r =
        TestSupport::runUntil({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--prael", "--test"}, env,
                              work.path(), 200000, [](const std::string& out) {
                                  return has(out, "game: on to level 11") || has(out, "game over");
                              });
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const Visit visit = visitIn(r.output, "shop: opens");
    EXPECT_EQ(visit.level, 10) << r.output;
    EXPECT_GE(visit.money, 500) << r.output;
    EXPECT_FALSE(has(r.output, "game: on to level 11")) << r.output;
    EXPECT_TRUE(TestSupport::fileExists(data.file("profiles/profile000.svg"))) << r.output;
}

TEST(TitleRun, AGameSavedAtTheShopResumesInItsShopInALaterStartAndPlaysOn) {
    TempDir work;
    TempDir data;
    RunResult second = playUntilSavedInTheShop(work, data);
    ASSERT_FALSE(second.timedOut) << second.output;
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(has(second.output, "profiles: test mode logs in profile 0")) << second.output;
    const Visit saved = visitIn(second.output, "shop: opens");
    EXPECT_EQ(saved.level, 10) << second.output;
    EXPECT_EQ(saved.lives, 3) << second.output;
    EXPECT_GE(saved.money, 500) << second.output;
    EXPECT_GT(saved.score, 0) << second.output;
    EXPECT_FALSE(has(second.output, "game: on to level 11")) << second.output;

    // The save waits in the profile's slot, and the profile names it; the
    // save cost one of the five a new game gives, and the settings went
    // into the profile. A game left unfinished enters no hall of fame.
    ASSERT_TRUE(TestSupport::fileExists(data.file("profiles/profile000.svg"))) << second.output;
    std::vector<uint8_t> block = profileBlock(data);
    ASSERT_EQ(block.size(), kProfileSize);
    const int64_t saveId = int64At(block, kPendingSaveIdAt);
    EXPECT_NE(saveId, 0);
    EXPECT_EQ(int32At(block, kSavesLeftAt), 4);
    EXPECT_EQ(int32At(block, kSettingsCopyAt + kMarkerInCopy), 120);
    std::vector<uint8_t> settings = settingsFile(data);
    ASSERT_EQ(settings.size(), kSettingsSize);
    EXPECT_EQ(int32At(settings, kDefaultProfileAt), -1);
    for (const std::string& name : hallOfFameNames(data)) EXPECT_NE(name, "PILOT");

    // A later start logs in on the title with the password; the overview
    // offers only to resume, and Escape resumes the game in its shop as it
    // was saved. Escape leaves the shop and the next level begins; the quit
    // questions end the game and the program.
    Keys resume;
    Mouse hand;
    const int overview = logIn(resume, hand, 360, true);
    resume.press(overview, kEscape);
    resume.mark("shop: opens again");
    resume.press(120, kEscape);
    resume.mark("game: on to level 11");
    quitThroughBothQuestions(resume, kQuitAfter);
    RunResult third =
        TestSupport::run({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--prael"},
                         environment(data.path(), resume.text, hand.done()), work.path(), 280000);
    ASSERT_FALSE(third.timedOut) << third.output;
    EXPECT_EQ(third.exitCode, 0) << third.output;
    EXPECT_TRUE(has(third.output, "profiles: profile 0 logged in")) << third.output;
    EXPECT_TRUE(has(third.output, "game: resumed at level 10")) << third.output;
    const Visit resumed = visitIn(third.output, "shop: opens again");
    EXPECT_EQ(resumed.level, saved.level) << third.output;
    EXPECT_EQ(resumed.score, saved.score) << third.output;
    EXPECT_EQ(resumed.lives, saved.lives) << third.output;
    EXPECT_EQ(resumed.money, saved.money) << third.output;
    EXPECT_TRUE(has(third.output, "game: on to level 11")) << third.output;
    EXPECT_FALSE(has(third.output, "game over")) << third.output;

    // A save resumes once: the file is gone, the profile lists it among the
    // loaded ones and waits for none. Still no hall-of-fame entry.
    EXPECT_FALSE(TestSupport::fileExists(data.file("profiles/profile000.svg")));
    block = profileBlock(data);
    ASSERT_EQ(block.size(), kProfileSize);
    EXPECT_EQ(int64At(block, kPendingSaveIdAt), 0);
    EXPECT_EQ(int64At(block, kLoadedSaveIdsAt + 49 * 8), saveId);
    EXPECT_EQ(int32At(block, kSavesLeftAt), 4);
    settings = settingsFile(data);
    ASSERT_EQ(settings.size(), kSettingsSize);
    EXPECT_EQ(int32At(settings, kDefaultProfileAt), -1);
    for (const std::string& name : hallOfFameNames(data)) EXPECT_NE(name, "PILOT");
}

}  // namespace
