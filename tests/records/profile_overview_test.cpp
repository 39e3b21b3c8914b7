// The profile overview built into dialog slots, and its buttons pressed
// through the real dialog system.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "profile_screens_fixture.h"
#include "records/profile_overview.h"
#include "records/profile_stats.h"

namespace {

using Profiles::Block;
using ProfileScreensFixture::ProfileScreens;

// Builds the overview for a profile in slot 0 and inspects the items it put into the dialog slot,
// or sends button ids and reads back what the stored profile became. show() is the usual way in:
// it fills the profile, makes it the current one, builds the dialog and returns its slot. Layout
// depends on globals such as showingOther and Game::resumePending, so they are set before show(),
// and loops clear the dialogs first. setRank() and setMedals() write to the profile being filled,
// so they are called from inside the fill callback.
struct Overview : ProfileScreens {
    // Slot 0 logged in with what `fill` sets, and its overview built.
    int show(const std::function<void()>& fill, bool fromKey = false) {
        addProfile(0, "PILOT", "", fill);
        ProfileSlot::current = 0;
        ShowProfileOverview(fromKey);
        return top();
    }
    // Finds markers by their height in the dialog and keeps them in the order they were added. The
    // pointers lead into the slot's own array, so use them before the dialogs are reset.
    static std::vector<const Dialogs::MilestoneItem*> row(int d, int y) {
        std::vector<const Dialogs::MilestoneItem*> out;
        const Dialogs::Dialog* s = Dialogs::slot(d);
        for (int i = 0; i < s->milestoneCount; ++i)
            if (s->milestones[i].y == y) out.push_back(&s->milestones[i]);
        return out;
    }
    // top() is -1 when no dialog is open. That gives an empty text, so a missing message fails the
    // comparison instead of indexing slot -1.
    static std::string firstText(int d) { return d >= 0 ? Dialogs::slot(d)->texts[0].text : ""; }
    // The limit goes up with the rank, because the tests use ranks up to 32 and a reset profile
    // has a limit of 20.
    static void setRank(int rank) {
        Profiles::intAt(Block::bestRank) = rank;
        Profiles::intAt(Block::rankLimit) = 32;
    }
    // The list of recent medals always holds two entries, even for a mask of 0. The height cases
    // thus show that the mask, not the list, makes room for the medal row. The list and its count
    // are 16-bit values and are copied as bytes.
    static void setMedals(int medals) {
        Profiles::intAt(Block::medals) = medals;
        const int16_t list[6] = {1, 2, 0, 0, 0, 0}, count = 2;
        std::memcpy(&Profiles::byteAt(Block::recentMedals), list, sizeof list);
        std::memcpy(&Profiles::byteAt(Block::recentMedalCount), &count, sizeof count);
    }
};

TEST_F(Overview, HeightByRankAndMedals) {
    struct Case {
        int rank, medals;
        bool other;
        int height;
    };
    // The base height is 366. Medals add 75 and ranks from 23 add 50, so both give 491. Rank 32
    // adds 200 in place of these, with or without medals, and another player's profile stays at
    // 366.
    const Case cases[] = {
        {0, 0, false, 366},  {0, 3, false, 441},  {22, 3, false, 441}, {23, 0, false, 416},
        {23, 3, false, 491}, {32, 0, false, 566}, {32, 3, false, 566}, {32, 3, true, 366},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rank " << c.rank << " medals " << c.medals << (c.other ? " other" : ""));
        DialogResetAll();
        // Must be set before show(), which settles the layout while it builds the dialog.
        showingOther = c.other;
        const int d = show([&c] {
            setRank(c.rank);
            setMedals(c.medals);
        });
        ASSERT_GE(d, 0);
        EXPECT_EQ(Dialogs::slot(d)->height, c.height);
        EXPECT_EQ(Dialogs::slot(d)->width, 550);
    }
}

TEST_F(Overview, StatisticsTableHasItsRows) {
    const int d = show([] { Profiles::byteAt(Block::easy) = 1; });
    const Dialogs::Dialog* s = Dialogs::slot(d);
    int labels = 0;
    // Labels are told from values by their left edge and colour. Each match adds 1.
    for (int i = 0; i < s->textCount; ++i) labels += s->texts[i].x == 30 && s->texts[i].colour == 8;
    EXPECT_EQ(labels, 21) << "the user line, the heading and 19 statistics";
    EXPECT_TRUE(hasText(d, "EASY PROFILE"));
    EXPECT_TRUE(hasText(d, "PILOT"));
    EXPECT_TRUE(hasText(d, "PRESS TAB TO CLOSE WINDOW"));
}

TEST_F(Overview, MilestoneRowLitAndTooltips) {
    for (bool other : {false, true}) {
        SCOPED_TRACE(other ? "another profile" : "own profile");
        DialogResetAll();
        showingOther = other;
        const int d = show([] { Profiles::int64At(Block::bestScore) = 12000000; });
        const auto markers = row(d, 47);
        ASSERT_EQ(markers.size(), 9u);
        // A score of 12,000,000 reaches the first three goals. The fourth has a tooltip as the
        // next one to reach, and the later ones have none. Another player's profile lights the
        // same markers but shows no tooltips.
        const bool lit[9] = {1, 1, 1, 0, 0, 0, 0, 0, 0};
        const bool tip[9] = {1, 1, 1, 1, 0, 0, 0, 0, 0};
        for (int i = 0; i < 9; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(markers[i]->lit != 0, lit[i]);
            EXPECT_EQ(markers[i]->hasTooltip != 0, tip[i] && !other);
        }
        EXPECT_EQ(markers[0]->x, 427);
        EXPECT_GT(markers[1]->x, markers[0]->x);
        // Marker 5 shows no tooltip here, yet its text is still filled in.
        EXPECT_NE(std::string(markers[5]->tooltip).find("START WITH "), std::string::npos);
        EXPECT_EQ(std::string(markers[5]->tooltip).find('%'), std::string::npos)
            << "the money sign is filled in";
    }
}

TEST_F(Overview, ShortRowsShowOnlyWhatIsReached) {
    const int d = show([] {
        // 85 passes the marks at 70 and 80 and no higher one. Unlike the row at 47, which always
        // has nine markers, this row leaves out what is not reached.
        Profiles::intAt(Block::bestHitPercent) = 85;
        Profiles::int64At(Block::level100Score) = 100;
    });
    EXPECT_EQ(row(d, 233).size(), 2u) << ">70% and >80%";
    EXPECT_TRUE(row(d, 77).empty());
    EXPECT_TRUE(row(d, 177).empty()) << "fewer than 16 secrets show no marker";
}

TEST_F(Overview, PlanetsByRank) {
    struct Case {
        int rank, planets, firstX;
    };
    // Planets start at rank 23, so their number is the rank minus 22. Each one more moves the
    // first 26 to the right while the next is drawn 52 to its left, which keeps the row centred:
    // three planets stand at 301, 249 and 197.
    const Case cases[] = {{22, 0, 0}, {23, 1, 249}, {25, 3, 301}, {31, 9, 457}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        DialogResetAll();
        const int d = show([&c] { setRank(c.rank); });
        const Dialogs::Dialog* s = Dialogs::slot(d);
        std::vector<const Dialogs::StretchItem*> planets;
        for (int i = 0; i < s->stretchCount; ++i)
            if (s->stretches[i].picture == Gfx::planeter) planets.push_back(&s->stretches[i]);
        ASSERT_EQ(int(planets.size()), c.planets);
        // Nothing was drawn, so there is no first planet to look at.
        if (c.planets == 0) continue;
        EXPECT_EQ(planets[0]->dstX, c.firstX);
        // Picture columns are 128 wide and are used from right to left: 1152 is column 9, and the
        // second planet takes column 8 at 1024.
        EXPECT_EQ(planets[0]->srcX, 1152) << "the first from the last column";
        if (c.planets > 1) {
            EXPECT_EQ(planets[1]->dstX, c.firstX - 52);
            EXPECT_EQ(planets[1]->srcX, 1152 - 128);
        }
        // Measured from the bottom edge, so the row moves down as the dialog grows.
        EXPECT_EQ(planets[0]->dstY, s->height - 55 - 60);
    }
}

TEST_F(Overview, MedalThirtyTwoOnceForExactMoney) {
    player().money = 1000006;
    show([] {}, true);
    // Medals are bits in one number, so the mask checks this medal without regard to the others.
    EXPECT_EQ(intOf(Block::medals) & 32, 32);
    // The money is still 1000006 at the second view, so comparing the whole stored image would
    // reveal a repeated award or any other write.
    const std::vector<uint8_t> before = Profiles::storedImage(0);
    DialogResetAll();
    ShowProfileOverview(true);
    EXPECT_EQ(Profiles::storedImage(0), before) << "a later view changes nothing";
    const int d = top();
    EXPECT_FALSE(hasButton(d, OverviewButton::Close)) << "the quick view has no buttons";
}

TEST_F(Overview, RankThirtyTwoDrawsTheCompletionPicture) {
    const int d = show([] {
        setRank(32);
        // Medals that would otherwise get a row, so that the count of 0 below means something.
        setMedals(3);
    });
    const Dialogs::Dialog* s = Dialogs::slot(d);
    EXPECT_EQ(s->medalCount, 0) << "the picture replaces the medal row";
    int sun = 0;
    // The picture is recognised by its place: 211 + 128 / 2 = 275, the middle of the 550 wide
    // dialog.
    for (int i = 0; i < s->stretchCount; ++i)
        sun += s->stretches[i].dstWidth == 128 && s->stretches[i].dstX == 211;
    EXPECT_EQ(sun, 1);
    EXPECT_EQ(intOf(Block::medals) & 16, 0) << "medal 16 is not awarded here";
}

TEST_F(Overview, ResetTable) {
    struct Case {
        int id;
        std::vector<uint32_t> zeroed;
        int medalsLeft;
        const char* message;
    };
    // Every case starts with all six medal bits, 0x3F. Each partial reset takes medal 16 away,
    // leaving 0x2F. The secrets also cost medal 8 (0x27) and the bonus rounds medal 4 (0x2B). The
    // full reset leaves none.
    const Case cases[] = {
        {2650, {Block::bestTrialScore}, 0x2F, "TIMETRIAL SCORES AND LOCKS RESET"},
        {2651, {Block::mostSecretsInGame, Block::secretFound}, 0x27, "SECRETS RESET"},
        {2652,
         {Block::shotsFired, Block::shotsHit, Block::bestHitPercent},
         0x2F,
         "PERCENTAGE RESET"},
        {2653, {Block::perfectBonusLevels, Block::bonusLevels}, 0x2B, "BONUS ROUNDS RESET"},
        {2654, {}, 0x2F, "FASTEST TIMES RESET"},
        {2655,
         {Block::level100Score, Block::bestScore, Block::bestStormScore},
         0x2F,
         "ALL SCORES IS RESET"},
        {2656,
         {Block::bestTrialScore, Block::bestRank, Block::highestLevel, Block::levelsPlayed,
          Block::medals, Block::bestScore, Block::planetStage, Block::recentMedalCount},
         0,
         "PROFILE IS RESET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DialogResetAll();
        // The round before has changed the profile in slot 0, so each reset starts from a new one.
        Profiles::reset();
        addProfile(0, "PILOT", "", [] {
            // Nonzero values everywhere, so a zero afterwards can only come from the reset.
            for (uint32_t k :
                 {Block::bestTrialScore, Block::bestScore, Block::bestStormScore,
                  Block::level100Score, Block::fastestWaveTime, Block::fastestStormTime})
                Profiles::int64At(k) = 12345;
            for (uint32_t k : {Block::mostSecretsInGame, Block::shotsFired, Block::shotsHit,
                               Block::bestHitPercent, Block::perfectBonusLevels, Block::bonusLevels,
                               Block::bestRank, Block::highestLevel, Block::levelsPlayed,
                               Block::gamesPlayed, Block::planetStage})
                Profiles::intAt(k) = 7;
            Profiles::int64At(Block::playTime) = 777;
            Profiles::byteAt(Block::secretFound) = 1;
            Profiles::intAt(Block::medals) = 0x3F;
            const int16_t count = 3;
            std::memcpy(&Profiles::byteAt(Block::recentMedalCount), &count, sizeof count);
        });
        ProfileSlot::current = 0;
        EXPECT_TRUE(HandleOverviewButton(c.id));
        for (uint32_t k : c.zeroed) {
            SCOPED_TRACE(testing::Message() << std::hex << k);
            // These four scores take 64 bits and the other counters 32. Read at the wrong width, a
            // field would lose its upper half or take in its neighbour.
            const bool wide = k == Block::bestTrialScore || k == Block::bestScore ||
                              k == Block::bestStormScore || k == Block::level100Score;
            if (k == Block::secretFound) {
                // Single bytes are read from the block directly, so the profile has to be opened
                // first and closed again afterwards.
                Profiles::open(0);
                EXPECT_EQ(Profiles::byteAt(k), 0);
                Profiles::close();
            } else if (k == Block::recentMedalCount) {
                Profiles::open(0);
                // The count has two bytes. Joined with OR, they give 0 only if both are 0.
                EXPECT_EQ(Profiles::byteAt(k) | Profiles::byteAt(k + 1), 0);
                Profiles::close();
            } else {
                EXPECT_EQ(wide ? int64Of(k) : int64_t(intOf(k)), 0);
            }
        }
        EXPECT_EQ(intOf(Block::medals), c.medalsLeft);
        const bool times = c.id == 2654 || c.id == 2656;
        // A cleared time becomes kNoTime, not 0, which is why the times are missing from the lists
        // of zeroed fields.
        EXPECT_EQ(int64Of(Block::fastestWaveTime), times ? GameStats::kNoTime : 12345);
        EXPECT_EQ(intOf(Block::gamesPlayed), 7) << "games played are kept";
        EXPECT_EQ(int64Of(Block::playTime), 777) << "the play time is kept";
        EXPECT_STREQ(Profiles::nameOf(0), "PILOT");
        // The full reset gives these fields starting values other than zero, so they are checked
        // apart.
        if (c.id == 2656) {
            EXPECT_EQ(intOf(Block::rankLimit), 20);
            EXPECT_EQ(intOf(Block::secretsTotal), 30);
            EXPECT_EQ(intOf(Block::medalSequence), -1);
        }
        EXPECT_EQ(firstText(top()), c.message);
    }
}

TEST_F(Overview, ResetWithoutAProfileOnlyClosesTheDialogs) {
    ProfileSlot::current = -1;
    // Opens a dialog first, so there is something to close. The button still counts as handled
    // although no profile is logged in.
    ShowOverviewMessage("SOMETHING");
    EXPECT_TRUE(HandleOverviewButton(2656));
    EXPECT_EQ(top(), -1);
}

TEST_F(Overview, RenameTouchesOnlyThisProfilesEntries) {
    show([] {});
    const int64_t id = Profiles::idOf(0);
    Hiscore::Entry& mine = Hiscore::entry(1, 3);
    Hiscore::Entry& other = Hiscore::entry(5, 0);
    std::memcpy(mine.name, "PILOT", 6);
    mine.profileId = id;
    // Same name but another profile id: the rename must go by the id, or it would change a
    // namesake's score as well.
    std::memcpy(other.name, "PILOT", 6);
    other.profileId = id + 1;
    // Removes the overview, so the slot on top afterwards is the rename dialog.
    DialogResetAll();
    HandleOverviewButton(OverviewButton::Rename);
    int d = top();
    ASSERT_TRUE(hasText(d, "CHANGE USER NAME"));
    type(d, 0, "X");
    press(d, OverviewButton::RenameOk);
    EXPECT_EQ(top(), d) << "a one-character name is refused";
    EXPECT_STREQ(Profiles::nameOf(0), "PILOT");
    // The refused dialog is still open in the same slot, and the new text takes the place of the
    // "X".
    type(d, 0, "ACE OF SPADES");
    press(d, OverviewButton::RenameOk);
    EXPECT_STREQ(Profiles::nameOf(0), "ACE OF SPADES");
    char name[Hiscore::kNameLength + 1];
    Hiscore::nameText(mine, name);
    EXPECT_STREQ(name, "ACE OF SPADES");
    Hiscore::nameText(other, name);
    EXPECT_STREQ(name, "PILOT");
    EXPECT_EQ(firstText(top()), "USER NAME CHANGED");
}

TEST_F(Overview, PasswordChange) {
    addProfile(0, "PILOT", "old");
    ProfileSlot::current = 0;
    struct Case {
        const char* old;
        const char* fresh;
        const char* message;  // null: the dialog stays
        const char* works;    // the password afterwards
    };
    // The cases run in order on one profile. The first two must leave "old" working, since the
    // third needs it as the old password. An empty new password gets no message and the dialog
    // stays open.
    const Case cases[] = {
        {"wrong", "new", "INCORRECT PASSWORD !", "old"},
        {"old", "", nullptr, "old"},
        {"old", "new", "PASSWORD IS NOW CHANGED", "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old);
        DialogResetAll();
        HandleOverviewButton(OverviewButton::Password);
        const int d = top();
        type(d, 0, c.old);
        type(d, 1, c.fresh);
        press(d, OverviewButton::PasswordOk);
        if (c.message)
            EXPECT_EQ(firstText(top()), c.message);
        else
            EXPECT_EQ(top(), d);
        // Checked after refusals too, to show that a failed attempt did not change the password.
        EXPECT_TRUE(Profiles::checkPassword(0, c.works));
    }
}

TEST_F(Overview, CloseWithoutAWaitingSaveGivesFiveSaves) {
    show([] { Profiles::intAt(Block::savesLeft) = 2; });
    // Both flags start at the opposite of what closing must leave, so neither check passes by
    // accident.
    Game::overviewClosed = false;
    quickViewOpen = true;
    EXPECT_TRUE(press(top(), OverviewButton::Close));
    EXPECT_EQ(intOf(Block::savesLeft), 5);
    EXPECT_TRUE(Game::overviewClosed);
    EXPECT_FALSE(quickViewOpen);
    EXPECT_EQ(top(), -1);
}

TEST_F(Overview, WaitingSaveLeavesOnlyClose) {
    // Set before the overview is built, because the buttons are chosen at that moment.
    Game::resumePending = true;
    const int d = show([] {});
    EXPECT_TRUE(hasButton(d, OverviewButton::Close));
    EXPECT_FALSE(hasButton(d, OverviewButton::LogOut));
    EXPECT_FALSE(hasButton(d, OverviewButton::Backup));
}

TEST_F(Overview, DefaultToggleIsSavedAtOnce) {
    show([] {});
    // -1 means that no profile is the default. The first toggle stores the current slot, 0, and
    // the second goes back to -1.
    Settings::setInt(Settings::defaultProfile, -1);
    HandleOverviewButton(OverviewButton::DefaultToggle);
    const std::vector<uint8_t> file = TestSupport::readFile(Settings::dataDir() + "KorVanth.inf");
    // Stops the test on a missing or short file before bytes are copied out of it.
    ASSERT_EQ(file.size(), size_t(Settings::kSize));
    int32_t stored;
    // Setting keys count from kBase, while the file starts at 0, so the base is taken off to get
    // the offset.
    std::memcpy(&stored, file.data() + (Settings::defaultProfile - Settings::kBase), sizeof stored);
    EXPECT_EQ(stored, 0);
    HandleOverviewButton(OverviewButton::DefaultToggle);
    EXPECT_EQ(Settings::getInt(Settings::defaultProfile), -1);
}

TEST_F(Overview, LogOutKeepsTheSettingsInTheProfile) {
    show([] {});
    Settings::setInt(Settings::gameSpeed, 88);
    EXPECT_TRUE(HandleOverviewButton(OverviewButton::LogOut));
    EXPECT_EQ(ProfileSlot::current, -1);
    // Logging out has cleared the current slot, so the profile is opened by its number.
    Profiles::open(0);
    int32_t speed, marker;
    // The profile holds a copy of the settings laid out like the original, so a key finds its
    // place by the same offset from kBase.
    std::memcpy(&speed,
                &Profiles::byteAt(Block::settingsCopy + (Settings::gameSpeed - Settings::kBase)),
                4);
    std::memcpy(
        &marker,
        &Profiles::byteAt(Block::settingsCopy + (Settings::settingsMarker - Settings::kBase)), 4);
    Profiles::close();
    EXPECT_EQ(speed, 88);
    EXPECT_EQ(marker, 120);
}

TEST_F(Overview, BackupAndRestoreReport) {
    show([] {});
    // Has to come before the backup, as this is the one moment when none exists.
    HandleOverviewButton(OverviewButton::Restore);
    EXPECT_EQ(firstText(top()), "NO BACKUP FOUND!");
    HandleOverviewButton(OverviewButton::Backup);
    EXPECT_EQ(firstText(top()), "BACKUP OF PROFILE IS COMPLETE");
    HandleOverviewButton(OverviewButton::Restore);
    EXPECT_EQ(firstText(top()), "RESTORE OF PROFILE IS COMPLETE");
}

TEST_F(Overview, OtherIdsAreNotTheOverviews) {
    // 2649 and 2657 lie directly on either side of the reset buttons 2650 to 2656. A false return
    // tells the caller that the id was not handled here.
    for (int id : {-1, 0, 251, 253, 261, 270, 2649, 2657, 2671, 2681, 2691}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(HandleOverviewButton(id));
    }
}

}  // namespace
