// The manual viewer: the layout of the text as a pure function, the scroll
// limits and the thumb, the back keys and the file in the install folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "frontend/config_input.h"
#include "frontend/manual.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/file_bytes.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace {

using Manual::Line;

// Writes a layout as one string, so that a whole page compares in a single EXPECT_EQ. The letter
// in front is picked by using the line's kind as an index, so kKinds must keep the order of the
// kinds. An indent of zero is left out and a gap has no text: a body line indented by four reads
// "B4:TEXT|", a gap "G|".
std::string describe(const std::vector<Line>& lines) {
    std::string out;
    static const char* kKinds[] = {"B", "T", "H", "G"};
    for (const Line& l : lines) {
        out += kKinds[l.kind];
        if (l.indent) out += std::to_string(l.indent);
        out += l.kind == Manual::Gap ? "" : ":" + l.text;
        out += "|";
    }
    return out;
}

TEST(ManualLayout, EdgeCases) {
    // No blank to break at, so only the hard cut applies: 92 characters and then the remaining 28.
    const std::string word120(120, 'W');
    std::string long150 = "    ";
    for (int i = 0; i < 15; ++i) long150 += "ABCDEFGHI ";  // 150 characters after the indent
    // The last blank goes, so the text ends on a word and the two wrapped pieces can be joined and
    // compared exactly.
    long150.pop_back();
    const struct {
        const char* name;
        std::string text;
        // The expected page in the shorthand of describe().
        std::string lines;
    } kCases[] = {
        {"title underlined by equals, no gap at the top", "Controls\n=====\nFire shoots.",
         "T:CONTROLS|B:FIRE SHOOTS.|"},
        {"title after text gets a gap", "Intro\nHow to\n*****\n", "B:INTRO|G|T:HOW TO|G|"},
        {"heading underlined by dashes", "Weapons\n-----\nLaser", "H:WEAPONS|B:LASER|"},
        {"two equals stay text", "Bonus\n==\n", "B:BONUS|B:==|G|"},
        {"the skipped section and its text",
         "Known issues:\n=====\nIt crashes.\nStill here?\n"
         "Shop\n=====\nBuy things.",
         "T:SHOP|B:BUY THINGS.|"},
        {"empty lines give one gap", "A\n\n\nB", "B:A|G|B:B|"},
        {"a row of stars gives a gap", "A\n*****\n", "T:A|G|"},
        {"a row of stars between lines", "A\n\n*****\nB", "B:A|G|B:B|"},
        {"starred heading", "** TIPS **", "H:TIPS|"},
        {"only stars and blanks after a start", "** **", ""},
        {"font conversion", "Q&A (1/2)", "B:QANDA -1-2-|"},
        {"accents vanish, tabs become four blanks", "caf\xc3\xa9\tbar;[x]{y}@home",
         "B:CAF    BAR,<X><Y> AT HOME|"},
        {"web addresses are dropped", "Visit https://korvanth.example now\nNext", "B:NEXT|"},
        {"the old site is dropped", "See www.Korvanth-Arcade.example for more", ""},
        {"carriage returns go", "Line one\r\nLine two\r\n",
         "B:LINE ONE|B:LINE TWO|G|"},  // the empty last line
        {"a word of 120 is cut at 92", word120,
         "B:" + std::string(92, 'W') + "|B:" + std::string(28, 'W') + "|"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(Manual::layout(c.text)), c.lines);
    }
    // The indented body line wraps at the last blank within 88 characters
    // and keeps its indent on every piece.
    std::vector<Line> wrapped = Manual::layout(long150);
    // Fatal on a mismatch, because the checks below index both pieces.
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_EQ(wrapped[0].indent, 4);
    EXPECT_EQ(wrapped[1].indent, 4);
    // Eight words of nine letters with seven blanks between them make 79; a ninth word would make
    // 89, one past the limit.
    EXPECT_EQ(wrapped[0].text.size(), 79u);  // eight words end before position 88
    // The blank at the break is dropped, so putting one back must give the whole text: 79 + 1 + 69
    // = 149 characters. The words are capitals already, which leaves the font conversion nothing
    // to change.
    EXPECT_EQ(wrapped[0].text + " " + wrapped[1].text, long150.substr(4));
}

// A single leading blank counts as none, two to eight are kept as they are, and more are held at
// eight. The blanks themselves never stay in the text.
TEST(ManualLayout, IndentSteps) {
    const struct {
        int blanks, indent;
    } kCases[] = {{0, 0}, {1, 0}, {2, 2}, {7, 7}, {8, 8}, {12, 8}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.blanks);
        std::vector<Line> l = Manual::layout(std::string(c.blanks, ' ') + "Text");
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].indent, c.indent);
        EXPECT_EQ(l[0].text, "TEXT");
    }
}

TEST(ManualLayout, VersionHistoryGetsTheNotesOfThisVersion) {
    std::vector<Line> l = Manual::layout("Version history:\n=================\nv1.34 fixes");
    // The smallest page that can pass: the title, the gap, the version line, eight notes and the
    // line from the file, 1 + 1 + 1 + 8 + 1 = 12. It also guards the fixed indices below.
    ASSERT_GE(l.size(), 12u);
    EXPECT_EQ(l[0].kind, Manual::Title);
    EXPECT_EQ(l[0].text, "VERSION HISTORY:");
    EXPECT_EQ(l[1].kind, Manual::Gap);
    // This line is not in the input: layout() puts the notes between the title and the section's
    // own text.
    EXPECT_EQ(l[2].text, "V1.35 IN DEVELOPMENT");
    int notes = 0;
    // Starts after the version line and stops before the last line, which comes from the input.
    // Gaps among the notes are allowed but not counted, and a note wrapped in two counts twice.
    for (size_t i = 3; i + 1 < l.size(); ++i) notes += l[i].kind == Manual::Body;
    EXPECT_GE(notes, 8);
    EXPECT_EQ(l.back().text, "V1.34 FIXES");
}

// The band is 488 pixels high, from 60 to 548. A page scrolls by what exceeds it, 1000 - 488 =
// 512, and the thumb is to the band as the band is to the page: 488 * 488 / 1000 = 238, rounded
// down.
TEST(ManualScroll, LimitsAndThumb) {
    const struct {
        int height;
        int maxScroll, thumb;
    } kCases[] = {{300, 0, 793}, {488, 0, 488}, {1000, 512, 238}, {4880, 4392, 48}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(Manual::maxScroll(c.height), c.maxScroll);
        // The request lies beyond the end of every page in the table, so the limit itself must
        // come back. The limits are whole numbers, which a float holds exactly.
        EXPECT_EQ(Manual::clampScroll(100000.0f, c.height), (float)c.maxScroll);
        EXPECT_EQ(Manual::clampScroll(-20.0f, c.height), 0.0f);
        // A page that fits the band has nothing to scroll, so the thumb is compared for taller
        // pages only.
        if (c.height > 488) {
            EXPECT_EQ(Manual::thumbHeight(c.height), c.thumb);
        }
    }
    // At the end of a 1000-pixel page the thumb touches the band's bottom.
    EXPECT_EQ(Manual::thumbTop(512.0f, 1000) + Manual::thumbHeight(1000), 60 + 238 + 250);
    // Unscrolled, the thumb starts at the band's top edge, y 60.
    EXPECT_EQ(Manual::thumbTop(0.0f, 1000), 60);
}

// The viewer on a page of known height, with keys and wheel of the test's.
struct ManualViewer : ::testing::Test {
    // Static, since fakeKey has no fixture object to reach through. The set therefore outlives a
    // test, and SetUp has to empty it.
    static std::set<int>& held() {
        static std::set<int> gHeld;
        return gHeld;
    }
    static float& wheel() {
        static float gWheel = 0;
        return gWheel;
    }
    static bool fakeKey(int key) { return held().count(key) != 0; }
    // Reading takes the turn away, so one movement of the wheel scrolls once however many frames
    // follow.
    static float fakeWheel() {
        float w = wheel();
        wheel() = 0;
        return w;
    }

    TestSupport::TempDir install;
    std::string oldInstall;
    int oldPhase = 0;
    Game::Screen oldScreen = nullptr;

    // The old values are saved before anything is changed. forget() has to come before a test's
    // first open(), or a manual read earlier would be shown instead of the one in this test's
    // folder.
    void SetUp() override {
        oldInstall = Game::installDir;
        oldPhase = Game::phase;
        oldScreen = Game::screen;
        held().clear();
        wheel() = 0;
        Manual::keyDown = fakeKey;
        Manual::takeWheel = fakeWheel;
        Manual::forget();
        Game::installDir = install.path();
        Game::now = 1000;
        Game::mouseRightDown = false;
        Game::inputBlocked = false;
    }
    // The hooks go back to the platform's functions, and forget() drops the page read from the
    // temporary folder so that no later test sees it. The clock and the input block are set to
    // their resting values, not to saved ones.
    void TearDown() override {
        Manual::keyDown = Platform::isKeyDown;
        Manual::takeWheel = Platform::takeWheel;
        Manual::forget();
        Game::installDir = oldInstall;
        Game::phase = oldPhase;
        Game::screen = oldScreen;
        Game::inputBlocked = false;
        Game::inputBlockedUntil = 0;
        Game::now = 0;
    }

    // A manual of n body lines, 11 pixels each.
    void writeManual(const char* name, int n) {
        // n must be at least 1, because the last newline is taken off again. Left in place it
        // would end the text with an empty line, which lays out as a gap and adds to the page's
        // height.
        std::string text;
        for (int i = 0; i < n; ++i) text += "Line " + std::to_string(i) + "\n";
        text.pop_back();
        ASSERT_TRUE(TestSupport::writeText(install.file(name), text));
    }
    // The set replaces the one before, so a key not named here counts as released in this frame.
    void frame(std::set<int> keys) {
        held() = std::move(keys);
        Manual::update();
    }
};

TEST_F(ManualViewer, FindsTheManualWhateverItsCaseAndReadsItOnce) {
    writeManual("KorVanth_Manual_v2_ENG.TXT", 3);
    // A decoy with a matching name but another extension; were it picked, the page would hold one
    // line and not three.
    TestSupport::writeText(install.file("korvanth_manual.pdf"), "not this");
    Manual::open();
    EXPECT_EQ(Game::phase, Game::Phase::Manual);
    EXPECT_TRUE(Manual::isOpen());
    ASSERT_EQ(Manual::lines().size(), 3u);
    EXPECT_EQ(Manual::lines()[2].text, "LINE 2");
    EXPECT_EQ(Manual::pageHeight(), 33);
    writeManual("KorVanth_Manual_v2_ENG.TXT", 5);
    // The file has five lines by now, but the page read first is kept until forget().
    Manual::open();
    EXPECT_EQ(Manual::lines().size(), 3u);
}

// The install folder stays empty here. The viewer must still open with a page to draw, so the
// notice takes the place of the text.
TEST_F(ManualViewer, MissingFileGivesOneLine) {
    Manual::open();
    ASSERT_EQ(Manual::lines().size(), 1u);
    EXPECT_EQ(Manual::lines()[0].text, Manual::kMissingLine);
    EXPECT_EQ(Manual::lines()[0].kind, Manual::Body);
}

// Each step starts where the one before left the page. An arrow moves 4 pixels in every frame it
// is held, a page key 466 once per press, and the wheel 33 per unit. The ends clamp: 470 + 466 =
// 936 stops at 612, from there two units of wheel give 612 - 66 = 546, and page up from the end
// gives 612 - 466 = 146.
TEST_F(ManualViewer, KeysAndWheelScrollWithinThePage) {
    writeManual("korvanth_manual.txt", 100);  // 1100 pixels: 612 to scroll
    Manual::open();
    const struct {
        const char* name;
        std::set<int> keys;
        float wheel;
        float expected;
    } kSteps[] = {
        {"down held", {LegacyKey::Down}, 0, 4},
        {"down again", {LegacyKey::Down}, 0, 8},
        {"up", {LegacyKey::Up}, 0, 4},
        {"page down", {LegacyKey::PageDown}, 0, 470},
        {"page down held acts once", {LegacyKey::PageDown}, 0, 470},
        {"released", {}, 0, 470},
        {"page down again stops at the end", {LegacyKey::PageDown}, 0, 612},
        {"wheel towards the user", {}, -1, 612},
        {"wheel away", {}, 2, 546},
        {"home", {LegacyKey::Home}, 0, 0},
        {"up at the top", {LegacyKey::Up}, 0, 0},
        {"end", {LegacyKey::End}, 0, 612},
        {"page up", {LegacyKey::PageUp}, 0, 146},
        {"wheel far away", {}, 30, 0},
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(s.name);
        // Set anew for each step, so a step with 0 has no turn left over from the one before.
        wheel() = s.wheel;
        frame(s.keys);
        EXPECT_EQ(Manual::scroll(), s.expected);
    }
    EXPECT_EQ(Game::phase, Game::Phase::Manual);
}

TEST_F(ManualViewer, EscapeHeldAtOpeningMustBeReleasedAndPressedAgain) {
    writeManual("korvanth_manual.txt", 3);
    // Down before open(), as when the same key press is still held from the screen before.
    held() = {LegacyKey::Escape};
    Manual::open();
    for (int i = 0; i < 5; ++i) frame({LegacyKey::Escape});
    // This release ends a press that began before the viewer opened, so it must not lead back.
    frame({});
    EXPECT_EQ(Game::phase, Game::Phase::Manual);
    frame({LegacyKey::Escape});
    EXPECT_EQ(Game::phase, Game::Phase::Manual);  // goes back on the release
    // Moved on before the release, so the end of the input block shows which time it counts from:
    // 2000 + 500 = 2500, where the time of the opening would give 1500.
    Game::now = 2000;
    frame({});
    EXPECT_EQ(Game::phase, Game::Phase::Title);
    EXPECT_TRUE(Game::inputBlocked);
    EXPECT_EQ(Game::inputBlockedUntil, 2500);
}

// Pass 0 uses Backspace, pass 1 the right button, which is read from Game::mouseRightDown and not
// through the key hook. Like Escape, both act on the release: the phase must still be Manual after
// the frame with the press.
TEST_F(ManualViewer, BackspaceAndTheRightButtonGoBackToo) {
    writeManual("korvanth_manual.txt", 3);
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        Manual::open();
        // A frame with nothing held comes first, so that what follows is a fresh press and not one
        // carried over from the opening.
        frame({});
        if (way == 0) frame({LegacyKey::Backspace});
        Game::mouseRightDown = way == 1;
        if (way == 1) frame({});
        Game::mouseRightDown = false;
        EXPECT_EQ(Game::phase, Game::Phase::Manual);
        frame({});
        EXPECT_EQ(Game::phase, Game::Phase::Title);
    }
}

// The request alone must do: no key or button is down at any time, and one update() carries it
// out.
TEST_F(ManualViewer, CloseReturnsOnTheNextFrameWithoutABackKey) {
    writeManual("korvanth_manual.txt", 3);
    Manual::open();
    Manual::close();
    frame({});
    EXPECT_EQ(Game::phase, Game::Phase::Title);
}

}  // namespace

namespace {

// The manual the development install carries lays out into a real page.
TEST(ManualOfTheInstall, LaysOutIntoSectionsWithoutTheSkippedOnesOrAddresses) {
    const std::string path = Manual::findFile(KORVANTH_GAMEDATA);
    ASSERT_FALSE(path.empty());
    std::string text;
    ASSERT_TRUE(FileBytes::readText(path, text));
    const std::vector<Line> lines = Manual::layout(text);
    int titles = 0, headings = 0, body = 0;
    std::string all;
    for (const Line& l : lines) {
        titles += l.kind == Manual::Title;
        headings += l.kind == Manual::Heading;
        body += l.kind == Manual::Body;
        // The line ends let a search ask for a whole line: "\nTIPS\n" does not match a longer line
        // that merely contains the word.
        all += l.text + "\n";
    }
    // Lower bounds, so the manual can gain sections without a change here, while a layout that
    // loses the underlined titles or starred headings fails.
    EXPECT_GE(titles, 8);
    EXPECT_GE(headings, 6);
    EXPECT_GE(body, 60);
    // Searched in capitals because layout() converts the text; "http" in small letters would be
    // absent whatever the page showed.
    for (const char* absent : {"INSTALLING THE GAME", "KNOWN ISSUES", "HTTP", "KORVANTH-ARCADE"}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(all.find(absent), std::string::npos);
    }
    for (const char* present :
         {"V1.35 IN DEVELOPMENT", "\nTIPS\n", "QANDA -1-2-", "BONUSES AND WEAPONS"}) {
        SCOPED_TRACE(present);
        EXPECT_NE(all.find(present), std::string::npos);
    }
}

// Gives an empty page both when no file is found and when it can't be read, so callers check for
// that before they look for a line.
std::vector<Line> installedManual() {
    const std::string path = Manual::findFile(KORVANTH_GAMEDATA);
    std::string text;
    if (path.empty() || !FileBytes::readText(path, text)) return {};
    return Manual::layout(text);
}

// What the manual tells a new player to press is what the game binds out of
// the box: the settings' own defaults, named as the input screen names them.
TEST(ManualOfTheInstall, NamesTheKeysTheGameBindsByDefault) {
    const std::vector<Line> lines = installedManual();
    ASSERT_FALSE(lines.empty());
    // Without this the names would come from whatever bindings an earlier test left in the
    // settings.
    Settings::setDefaults();
    // The two players' bindings lie side by side as 4-byte values, so player 1 is read at field +
    // 4. Blanks at the end of a name are trimmed, since they would spoil the searches for a whole
    // word and for the end of a line.
    auto name = [](uint32_t field, int player) {
        std::string n = InputBindingName(0, Settings::getInt(field + 4 * uint32_t(player)));
        while (!n.empty() && n.back() == ' ') n.pop_back();
        return n;
    };
    // Returns the first line that starts with the label, as a pointer into lines, or null when
    // there is none. A line shorter than the label simply doesn't match.
    auto lineWith = [&](const std::string& start) -> const Line* {
        for (const Line& l : lines)
            if (l.text.compare(0, start.size(), start) == 0) return &l;
        return nullptr;
    };
    const struct {
        const char* label;
        uint32_t field;
    } kRows[] = {
        {"MOVE LEFT ", Settings::keyLeft},   {"MOVE RIGHT ", Settings::keyRight},
        {"MOVE UP ", Settings::keyUp},       {"MOVE DOWN ", Settings::keyDown},
        {"FIRE WEAPON ", Settings::keyFire}, {"FIRE ROCKET ", Settings::keyRocket},
        {"PAUSE GAME ", Settings::keyPause}, {"PROFILE INFO ", Settings::keyProfile},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.label);
        const Line* l = lineWith(row.label);
        ASSERT_NE(l, nullptr);
        // The blanks on both sides make it a whole word: a key named by one letter must not be
        // found inside another word of the row.
        const size_t one = l->text.find(" " + name(row.field, 0) + " ");
        ASSERT_NE(one, std::string::npos) << l->text;
        // Player two's key is the last column, so the row has to end with its name.
        EXPECT_EQ(l->text.substr(l->text.size() - name(row.field, 1).size()), name(row.field, 1))
            << l->text;
    }
    // The ship's keys in the text around the table.
    for (const std::string& said :
         {"FIRE -" + name(Settings::keyFire, 0) + "- SHOOTS",
          "ROCKET -" + name(Settings::keyRocket, 0) + "- LAUNCHES",
          name(Settings::keyLeft, 0) + " AND " + name(Settings::keyRight, 0) + " STEER",
          name(Settings::keyPause, 0) + " PAUSES THE GAME"}) {
        // Round brackets become dashes in the layout, hence "-" around the key names. Each phrase
        // must fit on one line of the page, because the search doesn't run across a wrap.
        SCOPED_TRACE(said);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
            return l.text.find(said) != std::string::npos;
        }));
    }
}

// The create-a-profile question sends players to the manual for the
// profiles; the contact section keeps lines the viewer shows.
TEST(ManualOfTheInstall, HasTheProfilesTheSavedGamesAndAContactToRead) {
    const std::vector<Line> lines = installedManual();
    ASSERT_FALSE(lines.empty());
    // Compares the kind as well as the full text, so a title that lost its underline and became
    // body text is not accepted.
    auto has = [&](int kind, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const Line& l) { return l.kind == kind && l.text == text; });
    };
    for (const char* title : {"PLAYER PROFILES", "SAVING AND RESUMING A GAME", "CONTACT"}) {
        SCOPED_TRACE(title);
        EXPECT_TRUE(has(Manual::Title, title));
    }
    for (const char* heading : {"CREATING A PROFILE", "PASSWORD", "EASY PROFILE", "DEFAULT PROFILE",
                                "BACKUP AND RESTORE"}) {
        SCOPED_TRACE(heading);
        EXPECT_TRUE(has(Manual::Heading, heading));
    }
    int contactLines = 0;
    bool inContact = false;
    for (const Line& l : lines) {
        // Every title switches the flag: on at CONTACT, off at the next one, so only that
        // section's body lines count. The farewell line is left out, as it tells nobody how to get
        // in touch.
        if (l.kind == Manual::Title)
            inContact = l.text == "CONTACT";
        else if (inContact && l.kind == Manual::Body &&
                 l.text.find("HAVE FUN") == std::string::npos)
            ++contactLines;
    }
    EXPECT_GE(contactLines, 2);
}

}  // namespace
