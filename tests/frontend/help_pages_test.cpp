// The help pages and the hall-of-fame page, read through the texts and
// sprites they ask to draw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "flow/game_over.h"
#include "game/game_state.h"
#include "frontend/config_input.h"
#include "dialog/dialogs.h"
#include "frontend/help_pages.h"
#include "frontend/help_pages_fixture.h"
#include "frontend/menu_buttons.h"
#include "resources/news_setting.h"
#include "play/stars.h"
#include "frontend/title.h"
#include "platform/legacy_key.h"
#include "records/hiscore.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/port_settings.h"
#include "resources/settings.h"
#include "resources/text.h"
#include "support/queued_draws.h"

namespace {

using HelpPagesFixture::Drawn;
using HelpPagesFixture::HelpPage;
using HelpPagesFixture::texts;

// ---- Controls page ----

TEST_F(HelpPage, ControlsRowsFollowTheSettings) {
    // Each case changes one setting and gives the full row expected for it. Values have six places
    // after the colon, and a longer one brings as many blanks at the front as it has letters too
    // many: PLAYLIST is two over and gets two, FULLSCREEN four over and gets four. Since the rows
    // are centred, this keeps their columns in line.
    const struct {
        const char* name;
        void (*set)();
        const char* row;
    } kCases[] = {
        {"difficulty", [] { Settings::setInt(Settings::difficulty, 3); },
         "1 2 3 4      SELECT DIFFICULTY      :ACE   "},
        {"music mode", [] { *Settings::byteAt(Settings::musicMode) = 2; },
         "  M            MUSIC MODE             :PLAYLIST"},
        {"music volume in per cent", [] { Settings::setInt(Settings::musicVolume, 255); },
         "+ -          MUSIC VOLUME           :100   "},
        {"effect volume truncated", [] { Settings::setInt(Settings::effectVolume, 128); },
         "PGUP PGDN    EFFECT VOLUME          :50    "},
        {"voice messages off", [] { Settings::setInt(Settings::voiceMessages, 0); },
         "U            USE VOICE MESSAGES     :NO    "},
        {"voice pack", [] { Settings::setInt(Settings::voicePack, 3); },
         "V            SELECT NEXT VOICE      :3     "},
        {"background on", [] { Settings::setInt(Settings::background, 1); },
         "ALT + B      BACKGROUND             :ON    "},
        {"brightness step", [] { Settings::setInt(Settings::backgroundBrightness, 85); },
         "SHIFT + B    BACKGROUND BRIGHTNESS  :4     "},
        {"stars truncated", [] { Settings::setFloat(Settings::starCount, 250.7f); },
         "N            NUMBER OF STARS        :250   "},
        {"collision normal", [] { Settings::setInt(Settings::collisionDetection, 3); },
         "C            COLLISION DETECTION    :NORMAL"},
        {"flare bullets", [] { *Settings::byteAt(Settings::bulletIntensity) = 2; },
         "  I            BULLET INTENSITY       :FLARE FX"},
        {"flare stars", [] { Settings::setInt(Settings::starStyle, 0); },
         "Z            BACKGROUND STARS       :FLARES"},
        {"alien buffer", [] { Settings::setInt(Settings::alienBufferCount, 12); },
         "ALIEN GRAPHICS TO BUFFER IN MEMORY  :12    "},
        {"news on", [] { *NewsSetting::setting() = 2; },
         "F11          CHECK FOR NEWS ITEMS   :ON    "},
        {"songs in sequence", [] { *Settings::byteAt(Settings::songRandom) = 0; },
         "  ALT + M      SONG PLAY MODE         :SEQUENCE"},
        {"joystick", [] { Settings::setInt(Settings::inputDevice, 1); },
         "  T            TOGGLE INPUT DEVICE    :JOYSTICK"},
        {"full screen", [] { *Settings::byteAt(Settings::windowed) = 0; },
         "    W            TOGGLE SCREEN MODE     :FULLSCREEN"},
        {"hardware mixer", [] { Settings::setInt(Settings::soundMixer, 32); },
         "  S            TOGGLE SOUNDMIXER      :HARDWARE"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the defaults, so the setting of the case before cannot carry over.
        // It must come before set().
        Settings::setDefaults();
        c.set();
        show(HelpGameControls);
        // The exact text is looked for, so a wrong value, a wrong rounding or a lost blank all end
        // in null here. Volumes are shown as a share of 255 with the fraction cut: 128 * 100 / 255
        // is 50.2 and shows as 50.
        const Drawn* row = find(c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->colour, 3);
        EXPECT_EQ(row->x, Text::kCentre);
    }
}

// A value for which the page has no word drops its whole row, rather than showing a wrong or empty
// one. Difficulty has words for 0 to 3, for example, so 4 leaves the row out.
TEST_F(HelpPage, ControlsRowsWithoutAValueAreLeftOut) {
    const struct {
        const char* name;
        void (*set)();
        const char* head;
    } kCases[] = {
        {"difficulty 4", [] { Settings::setInt(Settings::difficulty, 4); }, "1 2 3 4 "},
        {"music mode 3", [] { *Settings::byteAt(Settings::musicMode) = 3; }, "  M  "},
        {"border 3", [] { *Settings::byteAt(Settings::borderMode) = 3; }, "B            SCROLLING"},
        {"background 2", [] { Settings::setInt(Settings::background, 2); }, "ALT + B  "},
        {"brightness 50", [] { Settings::setInt(Settings::backgroundBrightness, 50); },
         "SHIFT + B"},
        {"collision 1", [] { Settings::setInt(Settings::collisionDetection, 1); },
         "C            COLLISION"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Settings::setDefaults();
        c.set();
        show(HelpGameControls);
        EXPECT_EQ(startingWith(c.head, Text::Font::Small), nullptr);
        // Shows that the page did draw and only the one row is missing; an empty page would pass
        // the check above.
        EXPECT_NE(find("P            PAUSE GAME                    "), nullptr);
    }
}

TEST_F(HelpPage, ControlsRowsLineUpWithThePanelAndCarryTheirDots) {
    // Difficulty 1 is the NORMAL that the row looked for below ends in.
    Settings::setInt(Settings::difficulty, 1);
    show(HelpGameControls);
    const Drawn* first = find("F1           START 1 PLAYER GAME           ");
    const Drawn* fifth = find("1 2 3 4      SELECT DIFFICULTY      :NORMAL");
    ASSERT_TRUE(first && fifth);
    EXPECT_EQ(first->y, 59);
    EXPECT_EQ(fifth->y, 129);
    // Rows and their dotted leaders are separate texts in the same font, told apart by colour: 3
    // for a row, 2 for a leader.
    int leaders = 0, rows = 0;
    for (const Drawn& d : texts()) {
        if (d.font != Text::Font::Small) continue;
        rows += d.colour == 3;
        leaders += d.colour == 2;
    }
    // Every row but the alien buffer's and the last has its leader (the
    // presets row's is a single blank).
    EXPECT_EQ(rows, 38);
    // One fewer than the rows, for the alien buffer's row, which has no dots. The last line is in
    // colour 4 and so is in neither count.
    EXPECT_EQ(leaders, 37);
    const Drawn* last =
        find("AUTO PLAY AND DEBUG MODE : SCORES AND PROFILE STATISTICS ARE NOT SAVED");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->colour, 4);
}

// Drawing the controls page also sets the tint of the four border pictures: black for border mode
// 2, none for modes 0 and 1.
TEST_F(HelpPage, BorderRowTintsTheBorders) {
    const struct {
        int mode;
        float shade;
    } kCases[] = {{0, 1.0f}, {1, 1.0f}, {2, 0.0f}};
    for (const auto& c : kCases) {
        // All four pictures are first given a grey tint, so modes 0 and 1 pass only if the page
        // really takes a tint away.
        SCOPED_TRACE(c.mode);
        for (Graphic* g : {&border, &borderEasy, &borderHard, &borderAce})
            g->setBlitColor(0.5f, 0.5f, 0.5f, 1);
        *Settings::byteAt(Settings::borderMode) = (uint8_t)c.mode;
        show(HelpGameControls);
        for (Graphic* g : {&border, &borderEasy, &borderHard, &borderAce}) {
            // The comparison is exact because shade is one of the literals in the table, not a
            // computed value.
            EXPECT_EQ(g->tinted, c.shade == 0.0f);
            if (g->tinted) {
                EXPECT_EQ(g->tintR, 0.0f);
            }
        }
    }
}

// The summary takes the padding off key names and puts three blanks between its parts. A player on
// a joystick has the X axis for moving, whatever the keys say, and button masks for both fire
// functions.
TEST_F(HelpPage, InputSummaryKeepsEveryName) {
    Settings::setInt(Settings::inputDevice, 0);
    Settings::setInt(Settings::keyLeft, LegacyKey::Left);
    Settings::setInt(Settings::keyRight, LegacyKey::Right);
    Settings::setInt(Settings::keyFire, LegacyKey::LCtrl);
    Settings::setInt(Settings::keyRocket, LegacyKey::A);
    // Adding 4 to an address reaches player two's value of the setting.
    Settings::setInt(Settings::inputDevice + 4, 2);
    Settings::setInt(Settings::buttonFire + 4, 1 << 3);
    // 3 has two bits set, so it has no button name and the summary must still say UNDEFINED.
    Settings::setInt(Settings::buttonRocket + 4, 3);
    char line[kInputSummarySize];
    InputSummary(0, line);
    EXPECT_STREQ(line,
                 "PL1: MOVE LEFT:CURSOR LEFT   MOVE RIGHT:CURSOR RIGHT   FIRE:LEFT CTRL   FIRE2:A");
    InputSummary(1, line);
    EXPECT_STREQ(
        line,
        "PL2: MOVE LEFT:X AXIS LEFT   MOVE RIGHT:X AXIS RIGHT   FIRE:BUTTON 4   FIRE2:UNDEFINED");

    // The controls page shows both while the summary's time lasts.
    Game::now = 5000;
    // The two lines of the summary and the memory line have separate end times, set alike here so
    // one frame shows them all.
    inputSummaryUntil = 6000;
    memoryHintUntil = 6000;
    Settings::setInt(Settings::alienBufferCount, 10);
    show(HelpGameControls);
    const Drawn* one = startingWith("PL1:", Text::Font::SmallB);
    const Drawn* two = startingWith("PL2:", Text::Font::SmallB);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->colour, 11);
    EXPECT_EQ(two->colour, 7);
    EXPECT_EQ(two->y, one->y + 9);
    const Drawn* memory =
        find("APPROXIMATELY MEMORY NEEDED   MIN:29.859.840 BYTES   MAX:84.439.040 BYTES");
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->colour, 11);
    // The end time itself is already too late: at 5000 the texts are there, at 6000 they are gone.
    Game::now = 6000;
    show(HelpGameControls);
    EXPECT_EQ(startingWith("PL1:", Text::Font::SmallB), nullptr);
    EXPECT_EQ(startingWith("APPROXIMATELY", Text::Font::SmallB), nullptr);
}

// ---- About page ----

TEST_F(HelpPage, PlayTimeLines) {
    // Play time is counted in units of 100 nanoseconds, so a second is 10,000,000. The sums need
    // long long, as 400 days come to about 3.5e14.
    const long long s = 10000000LL, m = 60 * s, h = 60 * m, d = 24 * h;
    // The line starts at the largest unit that is not zero and then shows every smaller one, even
    // at zero. Hours are padded to two places with a blank, minutes and seconds with a nought, and
    // days not at all, so exactly one hour reads " 1 HOURS. 00 MINUTES. 00 SECONDS".
    const struct {
        long long ticks;
        const char* line;
    } kCases[] = {
        {0, "NO GAME TIME RECORDED"},
        {-5, "NO GAME TIME RECORDED"},
        {5 * s, "TOTAL GAME TIME : 05 SECONDS"},
        {2 * m + 7 * s, "TOTAL GAME TIME : 02 MINUTES. 07 SECONDS"},
        {h, "TOTAL GAME TIME :  1 HOURS. 00 MINUTES. 00 SECONDS"},
        {13 * h + 3 * s, "TOTAL GAME TIME : 13 HOURS. 00 MINUTES. 03 SECONDS"},
        {d, "TOTAL GAME TIME : 1 DAYS.  0 HOURS. 00 MINUTES. 00 SECONDS"},
        {d + 2 * h + 3 * m + 4 * s, "TOTAL GAME TIME : 1 DAYS.  2 HOURS. 03 MINUTES. 04 SECONDS"},
        {40 * d + 5 * m, "TOTAL GAME TIME : 40 DAYS.  0 HOURS. 05 MINUTES. 00 SECONDS"},
        {400 * d, "TOTAL GAME TIME : 400 DAYS.  0 HOURS. 00 MINUTES. 00 SECONDS"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        *Settings::int64At(Settings::totalPlayTime) = c.ticks;
        show(HelpAboutTheGame);
        const Drawn* line = find(c.line);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->colour, 6);
        EXPECT_EQ(line->font, Text::Font::Medium);
        EXPECT_GE(*Settings::int64At(Settings::totalPlayTime), 0);  // a negative total is reset
    }
    Settings::setInt(Settings::gamesPlayed, 42);
    show(HelpAboutTheGame);
    EXPECT_NE(find("TOTAL GAMES PLAYED: 42  "), nullptr);
    EXPECT_NE(find("KORVANTH VERSION 1.35"), nullptr);
}

// The first registered link of the frame, after one frame of the page.
Text::Link firstLink() { return Text::links[0]; }

// A link acts on the release of the button, so a click takes a frame with it down and another with
// it up. Links are registered while the page draws, which is why one frame has to run before any
// can be read.
TEST_F(HelpPage, CreditLinkOpensAPersonCardButNotOverADialog) {
    show(HelpAboutTheGame);
    ASSERT_GT(Text::linkCount, 0);
    // Taken as a copy, because every further frame of the page registers its links anew.
    const Text::Link l = firstLink();
    EXPECT_EQ(l.id, 1);
    // The middle of the link's rectangle, so the pointer is clearly inside it.
    Game::mouseX = (l.x1 + l.x2) / 2;
    Game::mouseY = (l.y1 + l.y2) / 2;
    Game::mouseDown = true;
    Game::mouseUp = false;
    show(HelpAboutTheGame);
    // The press alone must not open the card.
    EXPECT_FALSE(DialogIsOpen());
    Game::mouseDown = false;
    Game::mouseUp = true;
    show(HelpAboutTheGame);
    ASSERT_TRUE(DialogIsOpen());
    const Dialogs::Dialog* card = Dialogs::slot(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->width, 300);
    EXPECT_STREQ(card->texts[0].text, "TOVE LINDQVARN");
    EXPECT_EQ(card->buttonCount, 1);
    EXPECT_EQ(card->buttons[0].id, Dialogs::kCloseButton);
    EXPECT_EQ(card->linkCount, 2);

    // With the card open, another press and release opens nothing more.
    Game::mouseDown = true;
    Game::mouseUp = false;
    show(HelpAboutTheGame);
    Game::mouseDown = false;
    Game::mouseUp = true;
    show(HelpAboutTheGame);
    // The first card is in slot 0; another would have opened in slot 1.
    EXPECT_EQ(Dialogs::slot(1)->open, 0);
}

// ---- Hall-of-fame page ----

using HelpPagesFixture::HallOfFame;

// Compares whole rows, since name, score and level are one text in fixed columns.
TEST_F(HallOfFame, RowsShowNameScoreAndLevel) {
    Hiscore::Entry& full = Hiscore::entry(1, 0);
    std::memset(full.name, 'N', sizeof full.name);  // no terminator at 30 characters
    // The name fills its 30 characters with no end mark. X and Y are put in the bytes after it, so
    // reading on past the name would show in the row.
    full.unused1e[0] = 'X';
    full.unused1e[1] = 'Y';
    Hiscore::entry(1, 2).isNew = 1;
    show(ScreenHallOfFame);
    EXPECT_NE(find("NORMAL GAME MODE"), nullptr);
    const Drawn* top = startingWith(std::string(30, 'N'), Text::Font::Medium);
    ASSERT_NE(top, nullptr);
    const std::string tail = "      2.000.000    40        ";
    // The name takes exactly 30 places and the score begins six blanks later.
    EXPECT_EQ(top->text, std::string(30, 'N') + tail);
    EXPECT_EQ(top->y, rowY(0));
    EXPECT_EQ(top->colour, 1);
    const Drawn* fresh = startingWith("PILOT 2 ", Text::Font::Medium);
    ASSERT_NE(fresh, nullptr);
    // An entry marked as new is drawn in colour 2 instead of 1.
    EXPECT_EQ(fresh->colour, 2);
    EXPECT_EQ(fresh->y, rowY(2));

    Game::hiscoreTable = 5;
    show(ScreenHallOfFame);
    const Drawn* trial = startingWith("PILOT 1 ", Text::Font::Medium);
    ASSERT_NE(trial, nullptr);
    // PILOT 1 has 7 letters, so 23 blanks fill the name to 30 and six more lead to the score, the
    // same column as in the other table. Table 5 has no level after the score, and no insignia.
    EXPECT_EQ(trial->text, "PILOT 1" + std::string(23 + 2 + 4, ' ') + "1.950.000");
    EXPECT_TRUE(blitsOf(&ranks2).empty());
}

// Stars go with ranks 5 to 13 and 18 to 20 in groups of three: the place in the group gives the
// number of stars and the group gives the kind. Rank 10 is the third of the group 8 to 10, so it
// has three stars of kind 1.
TEST_F(HallOfFame, RankGivesInsigniaAndStars) {
    const struct {
        int rank;
        int kind, count;
        int insignia;  // the rank whose row of the sheet is shown
    } kCases[] = {
        {0, 0, 0, 0},   {4, 0, 0, 4},   {5, 0, 1, 5},   {7, 0, 3, 7},   {8, 1, 1, 8},
        {10, 1, 3, 10}, {13, 2, 3, 13}, {14, 0, 0, 14}, {17, 0, 0, 17}, {18, 2, 1, 18},
        {19, 2, 2, 19}, {20, 2, 3, 20}, {21, 0, 0, 21}, {33, 0, 0, 0},  {-1, 0, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rank);
        // Every row gets the rank, so row 0, the one examined, has it whatever else the table
        // holds.
        for (int i = 0; i < Hiscore::kEntries; ++i) Hiscore::entry(1, i).rank = c.rank;
        show(ScreenHallOfFame);
        // Both sheets are used for other rows too, so blits are picked by their height on the
        // screen. Stars must also come from the strip at 160 of their sheet.
        std::vector<Layers::Queued> stars, insignia;
        for (const Layers::Queued& q : blitsOf(&div))
            if (q.sy1 == 160 && q.y1 == rowY(0) - 2) stars.push_back(q);
        for (const Layers::Queued& q : blitsOf(&ranks2))
            if (q.y1 == rowY(0) - 1) insignia.push_back(q);
        ASSERT_EQ((int)stars.size(), c.count);
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(stars[i].sx1, 16 * c.kind);
            // Stars stand side by side, 19 apart, so the third is at 737 + 38 = 775.
            EXPECT_EQ(stars[i].x1, 737 + 19 * i);
        }
        // There is an insignia for every rank, even one out of range: 33 and -1 show that of rank
        // 0.
        ASSERT_EQ(insignia.size(), 1u);
        EXPECT_EQ(insignia[0].x1, 670);
        EXPECT_EQ(insignia[0].sy1, Hiscore::kRankSpriteY[c.insignia]);
    }
}

// The heights fit rows of 17 counted from 87: 104 is the start of row 1, 140 is in row 3, 155 in
// row 4 and 426 in row 19, the last. 87 itself and 427 are outside and show nothing.
TEST_F(HallOfFame, PressShowsTheDetailsOfTheRowUnderThePointer) {
    Hiscore::Entry& zeroShots = Hiscore::entry(1, 3);
    // With no shots there is nothing to divide by. The page shows 100% for this row.
    zeroShots.shotsFired = 0;
    zeroShots.shotsHit = 5;
    // A year of 0 marks an entry without a date, and such a row has no details at all.
    Hiscore::entry(1, 4).recordedAt[0] = 0;
    Hiscore::Entry& long25 = Hiscore::entry(1, 1);
    // 90184 seconds in units of 100 nanoseconds, chosen to be more than a day.
    long25.duration = (25 * 3600 + 3 * 60 + 4) * 10000000LL;
    long25.rank = 9;
    const struct {
        const char* name;
        int table, y;
        const char* date;  // null: no details
        const char* hits;
    } kCases[] = {
        {"top of row 0", 1, 88, "DATE OF RECORDING: 14 7 2001",
         "NUMBER OF BULLETS FIRED: 1000    NUMBER OF HITS: 0   HIT RATE: 0%"},
        {"row 1", 1, 104, "DATE OF RECORDING: 14 7 2002",
         "NUMBER OF BULLETS FIRED: 1000    NUMBER OF HITS: 10   HIT RATE: 1%"},
        {"zero shots", 1, 140, "DATE OF RECORDING: 14 7 2004",
         "NUMBER OF BULLETS FIRED: 0    NUMBER OF HITS: 5   HIT RATE: 100%"},
        {"no date", 1, 155, nullptr, nullptr},
        {"last row", 1, 426, "DATE OF RECORDING: 14 7 2020",
         "NUMBER OF BULLETS FIRED: 1000    NUMBER OF HITS: 190   HIT RATE: 19%"},
        {"above the rows", 1, 87, nullptr, nullptr},
        {"below the rows", 1, 427, nullptr, nullptr},
        {"meteor storm", 4, 100, nullptr, nullptr},
        {"time trial", 5, 104, "DATE OF RECORDING: 14 7 2002",
         "NUMBER OF BULLETS FIRED: 1000    NUMBER OF HITS: 10   HIT RATE: 1%"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Game::hiscoreTable = c.table;
        Game::mouseX = 400;
        Game::mouseY = c.y;
        Game::mouseDown = true;
        Game::mouseUp = false;
        show(ScreenHallOfFame);
        const Drawn* date = startingWith("DATE OF RECORDING", Text::Font::Small);
        if (!c.date) {
            // Without a date line the remaining checks do not apply, and date is null, so the case
            // ends here.
            EXPECT_EQ(date, nullptr);
            continue;
        }
        ASSERT_NE(date, nullptr);
        EXPECT_EQ(date->text, c.date);
        EXPECT_EQ(date->y, 440);
        EXPECT_NE(find(c.hits), nullptr);
        // In table 5 the details leave out how long the game lasted.
        EXPECT_EQ(startingWith("GAME LASTED", Text::Font::Small) != nullptr, c.table != 5);
    }
    // A game of 25 hours shows 25 hours, not the hour of a day.
    Game::hiscoreTable = 1;
    // This height is in row 1, the entry given 25 hours and rank 9. The button is still down from
    // the last case of the loop.
    Game::mouseY = 110;
    show(ScreenHallOfFame);
    EXPECT_NE(find("GAME LASTED: 25 HOURS, 3 MINUTES, 4 SECONDS"), nullptr);
    EXPECT_NE(find("RANK : " + std::string(Hiscore::kRankNames[9])), nullptr);
    // Nothing while a dialog is open or the button is up.
    Game::mouseUp = true;
    Game::mouseDown = false;
    show(ScreenHallOfFame);
    EXPECT_EQ(startingWith("DATE OF RECORDING", Text::Font::Small), nullptr);
}

// A table number just past either end must draw no pilots, while the rest of the page stays.
TEST_F(HallOfFame, TablesOutsideTheSixShowNoRowsAndTheModeComesBack) {
    for (int table : {6, -1}) {
        SCOPED_TRACE(table);
        Game::hiscoreTable = table;
        show(ScreenHallOfFame);
        EXPECT_EQ(startingWith("PILOT", Text::Font::Medium), nullptr);
        EXPECT_NE(find("PRESS UP OR DOWN TO CHANGE HALL OF FAME"), nullptr);
    }
    // Drawing the page puts a saved mode back into Game::mode and then sets savedMode to -1, so it
    // is put back only once.
    Game::savedMode = Game::Mode::Turns;
    Game::mode = 0;
    show(ScreenHallOfFame);
    EXPECT_EQ(Game::mode, Game::Mode::Turns);
    EXPECT_EQ(Game::savedMode, -1);
}

// ---- Bonuses page ----

TEST_F(HelpPage, BonusIconsStepEveryNinetyMilliseconds) {
    // Finds the icon at x 210 whose pictures lie in the strip at 280 of the sheet, and turns its
    // source x into a picture number, 20 pixels to a picture. It gives -1 when the icon was not
    // drawn.
    auto iconFrame = [&] {
        for (const Layers::Queued& q : blitsOf(&bonuses))
            if (q.x1 == 210 && q.sy1 == 280) return (int)q.sx1 / 20;
        return -1;
    };
    Game::now = 1000;
    show(HelpBonusesAndWeapons);
    // Read rather than taken to be 0, because the page keeps its picture number from one call to
    // the next and other tests may have moved it on.
    const int first = iconFrame();
    ASSERT_GE(first, 0);
    // Exactly 90 ms is not yet enough; the step comes at 91.
    Game::now = 1090;
    show(HelpBonusesAndWeapons);
    EXPECT_EQ(iconFrame(), first);
    Game::now = 1091;
    show(HelpBonusesAndWeapons);
    // There are ten pictures, so after number 9 comes 0 again.
    EXPECT_EQ(iconFrame(), (first + 1) % 10);
    EXPECT_EQ(blitsOf(&marks).size(), 6u);
    EXPECT_EQ(blitsOf(&ranks2).size(), 5u);
    const Drawn* life = find("EXTRA LIFE");
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->x, 390);
    EXPECT_EQ(life->y, 64);
    // The sign for money comes from the settings, so the text is put together here and not written
    // out.
    EXPECT_NE(find(std::string(PortSettings::money()) + "200"), nullptr);
}

}  // namespace
