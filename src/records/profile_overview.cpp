// The profile overview and the dialogs behind its buttons.
#include "records/profile_overview.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "game/game.h"
#include "audio/music.h"
#include "game/flow_state.h"
#include "dialog/dialogs.h"
#include "flow/game_phases.h"
#include "play/player.h"
#include "records/hiscore.h"
#include "records/profile_stats.h"
#include "records/profiles.h"
#include "records/rewards.h"
#include "resources/gfx.h"
#include "resources/port_settings.h"
#include "resources/settings.h"
#include "records/hooks.h"

bool quickViewOpen = false;
uint32_t overviewReopenAt = 0;
bool overviewTabLatch = false;
bool showingOther = false;

namespace {

int gOverviewSlot = -1;  // the dialog the last overview was made in

}  // namespace

namespace {

using Profiles::Block;

// The player's money must equal this exactly, not merely reach it, for ShowProfileOverview() to
// call planetRanks() with kMedalExactMoney.
constexpr int kExactMoney = 1000006;
// Bits of the profile's medals field, not numbers in a sequence: 16 and 32 are tested with & and
// handed to planetRanks().
constexpr int kMedalMilestones = 16;
constexpr int kMedalExactMoney = 32;
constexpr int kTopRank = 32;

// Both ids go to -1, meaning that no click is pending. Any action that still needs the clicked
// dialog must have its number before this runs.
void resetIds() { Dialogs::clickedDialog = Dialogs::clickedButton = -1; }

void closeAll() {
    DialogCloseAll();
    resetIds();
    quickViewOpen = false;
}

// ---- statistics ----

using Formatter = void (*)(int);
// statistics() recognises the level 100 row by comparing its formatter with this wrapper, so the
// table and the comparison must both name the wrapper and not level100Score.
void level100Text(int slot) { ProfileStats::level100Score(slot); }

// One row of the statistics. With a null format it is a heading without a value; otherwise the
// formatter takes the profile slot and leaves its results in ProfileStats::text and
// ProfileStats::value, where the next formatter call replaces them.
struct Line {
    int y;
    const char* label;
    int valueX, valueY;  // valueY 0: the label's y
    Formatter format;
};
// The order matters in one place: the time trial row must come before the level 100 row, because
// the tooltip of the latter depends on whether the trial markers were complete.
constexpr Line kLines[] = {
    {40, "HIGHEST POINTS SCORED", 0, 0, nullptr},
    {50, "          IN THE GAME :", 220, 0, ProfileStats::bestScore},
    {60, "       IN METEORSTORM :", 220, 0, ProfileStats::meteorScore},
    {70, "        IN TIME TRIAL :", 220, 0, ProfileStats::trialScore},
    {80, "         AT LEVEL 100 :", 220, 0, level100Text},
    {96, "BONUS LEVELS PLAYED        :", 260, 0, ProfileStats::bonusLevels},
    {105, "PERFECT BONUS LEVELS       :", 260, 0, ProfileStats::perfectBonusLevels},
    {114, "PERFECT BONUS LEVELS RATIO :", 260, 0, ProfileStats::perfectRatio},
    {131, "          TOTAL GAME TIME :", 250, 130, ProfileStats::playTime},
    {141, "FASTEST CLEARING OF LEVEL :", 250, 140, ProfileStats::fastestLevel},
    {150, "      FASTEST METEORSTORM :", 250, 0, ProfileStats::fastestMeteorStorm},
    {170, "SECRETS FOUND IN ONE GAME :", 250, 0, ProfileStats::secretsInOneGame},
    {180, "            SECRETS FOUND :", 250, 0, ProfileStats::secretsFound},
    {200, "HIGHEST LEVEL REACHED :", 220, 0, ProfileStats::highestLevel},
    {210, "   TOTAL LEVEL PLAYED :", 220, 0, ProfileStats::levelsPlayed},
    {220, "   TOTAL GAMES PLAYED :", 220, 0, ProfileStats::gamesPlayed},
    {235, "HIGHEST HIT % ABOVE LEVEL 25:", 268, 0, ProfileStats::hitPercent},
    {245, "       TOTAL HIT PERCENTAGE :", 268, 0, ProfileStats::hitRatio},
    {265, " HIGHEST AMOUNT OF MONEY :", 240, 0, ProfileStats::mostMoney},
    {280, "    HIGHEST RANK REACHED :", 240, 0, ProfileStats::rank},
};

// ---- milestones ----

struct Milestone {
    int64_t threshold;
    // For rows drawn by milestoneRow() this is a printf format, where %s takes the currency text
    // and a literal percent sign would have to be doubled.
    const char* tooltip;
};
constexpr Milestone kScoreRow[] = {
    {5000000, "5.000.000 : START WITH 10 BULLETS"},
    {7500000, "7.500.000 : START WITH SPEED * 3"},
    {10000000, "10.000.000 : START WITH AUTOFIRE"},
    {20000000, "20.000.000 : START WITH DOUBLE SHOT"},
    {50000000, "50.000.000 : START WITH 1 ARMOUR"},
    {100000000, "100.000.000 : START WITH %s500"},
    {250000000, "250.000.000 : START WITH %s1000"},
    {500000000, "500.000.000 : START WITH 2 ARMOUR"},
    {1000000000, "1.000.000.000 : START WITH TRIPLE SHOT"},
};
constexpr Milestone kTrialRow[] = {
    {5000000, "5.000.000 : START WITH MULTIPLY 2"},
    {6000000, "6.000.000 : START WITH SCOOP"},
    {7000000, "7.000.000 : START WITH MULTIPLY 5"},
    {8000000, "8.000.000 : START WITH AUTOFIRE"},
    {9000000, "9.000.000 : START WITH SPEED * 3"},
    {10000000, "10.000.000 : START WITH SPEED * 5"},
    {15000000, "15.000.000 : START WITH SUPER AUTOFIRE"},
    {17000000, "17.000.000 : START WITH MAX SPEED"},
    {20000000, "20.000.000 : GET 1 MORE MINUTE TO PLAY WITH"},
};
constexpr Milestone kLevelsRow[] = {
    {1000, "1.000 : AUTOFIRE WILL LAST THROUGH SHOP"},
    {2500, "2.500 : START WITH MISSILE STEALTH"},
    {5000, "5.000 : START WITH GEM COUNTER ON"},
    {10000, "10.000 : START WITH SINGLE SHOT BONUS OFF"},
    {15000, "15.000 : START WITH DOUBLE SHOT BONUS OFF"},
    {20000, "20.000 : START WITH ONLY BLUE COINS ON"},
    {25000, "25.000 : START WITH TRIPLE SHOT BONUS OFF"},
    {35000, "35.000 : START WITH MULTIPLY IN METEORSTORM"},
    {50000, "50.000 : START WITH QUAD SHOT"},
    {75000, "75.000 : START WITH EXTRA BULLET SPEED"},
    {100000, "100.000 : START WITH GOOD SPEED, BULLETS, TIME AND 5000 CASH"},
};
// Descending because a smaller time is better. A best time of 1500 lights the first marker and
// leaves the second dark.
constexpr Milestone kFastestRow[] = {
    // at most, in milliseconds
    {2000, "<= 2 SECOND : MAX EXTRA TIME IS 60 SECONDS"},
    {1000, "<= 1 SECOND : MAX EXTRA TIME IS 90 SECONDS"},
};
// These texts hold bare percent signs, so they must not go through milestoneRow(), which would
// read them as conversions. statistics() draws this row itself and passes the texts on
// unformatted.
constexpr Milestone kHitRow[] = {
    {70, ">70% : ENABLE NEW ITEM IN SHOP"},
    {80, ">80% : ENABLE NEW ITEM IN SHOP"},
    {90, ">90% : ENABLE NEW ITEM IN SHOP"},
};
constexpr int kMilestoneX = 427;
constexpr int64_t kSecretCountScore = 200000000;

// Adds one row; a marker has its tooltip only while every marker before it
// is lit. Answers whether the last marker had its tooltip and the whole row is lit.
template <size_t N>
bool milestoneRow(int d, int y, int64_t value, const Milestone (&row)[N], bool atMost = false) {
    // Only the first marker has a fixed place; each later one starts where DialogNextMilestoneX()
    // says after the marker before it was added.
    int x = kMilestoneX;
    bool earlierLit = true, lastTip = false;
    for (const Milestone& m : row) {
        const bool lit = atMost ? value <= m.threshold : value >= m.threshold;
        // The next goal is explained but not those beyond it. In kScoreRow a value of 8000000
        // lights two markers; the third is dark yet has its tooltip, and from the fourth on there
        // is none. For another player's profile no marker gets one.
        const bool tip = !showingOther && earlierLit;
        char text[48];
        // The currency text is passed for every row; a format without %s simply ignores the
        // surplus argument.
        std::snprintf(text, sizeof text, m.tooltip, PortSettings::money());
        DialogAddMilestone(x, y, d, lit, text, tip);
        x = DialogNextMilestoneX();
        earlierLit = earlierLit && lit;
        lastTip = tip;
    }
    // For another player's profile lastTip stays false, so even a fully lit row answers false
    // here.
    return earlierLit && lastTip;
}

// Rows of the statistics in table order, each row of markers right after the
// formatter that left its value.
void statistics(int d, int e) {
    bool trialDone = false;
    for (const Line& line : kLines) {
        DialogAddText(30, line.y, d, line.label, 8);
        if (!line.format) continue;
        // The call is made for what it leaves in ProfileStats. Both text and value have to be
        // taken before the next row's formatter runs.
        line.format(e);
        DialogAddText(line.valueX, line.valueY ? line.valueY : line.y, d, ProfileStats::text, 12);
        const int64_t v = ProfileStats::value;
        // The formatter's address tells which row this is, so a formatter used for a second line
        // would draw its markers twice.
        if (line.format == ProfileStats::bestScore)
            milestoneRow(d, 47, v, kScoreRow);
        else if (line.format == ProfileStats::trialScore)
            trialDone = milestoneRow(d, 67, v, kTrialRow);
        else if (line.format == level100Text) {
            // Strictly above: exactly 200000000 draws no marker and counts one milestone as open.
            // The tooltip appears only after the whole time trial row is lit.
            if (v > kSecretCountScore)
                DialogAddMilestone(kMilestoneX, 77, d, true,
                                   ">200.000.000 : START WITH SECRET COUNTER ON", trialDone);
            else
                milestonesOpen += 1;
        } else if (line.format == ProfileStats::fastestLevel)
            milestoneRow(d, 138, v, kFastestRow, true);
        else if (line.format == ProfileStats::secretsFound) {
            // Three stages: below 16 secrets there is no marker and one milestone counts as open,
            // from 16 to 29 the marker is drawn dark and one is still counted, and from 30 it is
            // lit and this branch counts nothing.
            if (v < 16)
                milestonesOpen += 1;
            else {
                DialogAddMilestone(kMilestoneX, 177, d, v >= 30,
                                   "FIND ALL SECRETS : START WITH 2 ARMOURS AND SUPER TRIPLE SHOT",
                                   !showingOther);
                if (v < 30) milestonesOpen += 1;
            }
        } else if (line.format == ProfileStats::levelsPlayed)
            milestoneRow(d, 207, v, kLevelsRow);
        else if (line.format == ProfileStats::hitPercent) {
            int x = kMilestoneX;
            for (const Milestone& m : kHitRow) {
                // An unreached percentage draws nothing at all, unlike the dark markers of
                // milestoneRow(), but adds to milestonesOpen. With 85 the markers for 70 and 80
                // stand side by side and the one for 90 adds 1.
                if (v < m.threshold) {
                    milestonesOpen += 1;
                    continue;
                }
                DialogAddMilestone(x, 233, d, true, m.tooltip, !showingOther);
                x = DialogNextMilestoneX();
            }
        }
    }
}

// ---- pictures ----

void picture(int d, int x, int y, int w, int h, int sx, int sy, int sw, int sh, Graphic* g) {
    DialogAddStretch(x, y, w, h, sx, sy, sw, sh, d, g);
}

// Rank stars beside an insignia: 0 none, else count and source column.
struct Stars {
    int count, column;
};
// Rank 9 gives two stars from source column 16, and rank 20 gives three from column 32. Ranks 14
// to 17, and those above 20, have none. The ranges must not be joined, as each one counts its
// stars from 1 again.
Stars starsOf(int rank) {
    if (rank >= 5 && rank <= 7) return {rank - 4, 0};
    if (rank >= 8 && rank <= 10) return {rank - 7, 16};
    if (rank >= 11 && rank <= 13) return {rank - 10, 32};
    if (rank >= 18 && rank <= 20) return {rank - 17, 32};
    return {0, 0};
}

// The large picture for the top rank, where h is 566. Positions are measured up from the lower
// edge, so a different height moves the whole picture along with the buttons.
void completionPicture(int d, int h) {
    // Ranks 0 to 21 fill two columns of eleven. Rank 13 goes to the right column at x 478, row 2,
    // so y is h - 245, with its three stars starting 5 pixels after the 42-pixel insignia.
    for (int rank = 0; rank <= 21; ++rank) {
        const int x = rank < 11 ? 30 : 478;
        const int y = h - 265 + 10 * (rank % 11);
        picture(d, x, y, 42, 9, 0, Hiscore::kRankSpriteY[rank], 64, 13, Gfx::ranks2);
        const Stars s = starsOf(rank);
        for (int k = 0; k < s.count; ++k)
            picture(d, x + 42 + 5 + 11 * k, y, 10, 9, s.column, 160, 16, 15, Gfx::div);
    }
    // The remaining insignia, ranks 22 to 32, form one row of eleven across the dialog.
    for (int k = 0; k <= 10; ++k)
        picture(d, 30 + 45 * k, h - 151, 40, 8, 0, Hiscore::kRankSpriteY[22 + k], 64, 13,
                Gfx::ranks2);
    picture(d, 211, h - 275, 128, 128, 0, 0, 128, 128, Gfx::planeter);
    // Each pair is x and the distance up from the dialog's lower edge, not a y.
    static const int kPlanetAt[9][2] = {{158, 265}, {360, 265}, {99, 250},  {419, 250}, {158, 230},
                                        {360, 230}, {103, 210}, {415, 210}, {345, 197}};
    // Column 0 of the sheet is the big picture drawn above, so the nine small ones begin at 128
    // and end at 1152.
    for (int k = 0; k < 9; ++k)
        picture(d, kPlanetAt[k][0], h - kPlanetAt[k][1], 48, 48, 128 + 128 * k, 0, 52, 52,
                Gfx::planeter);
    for (int k = 0; k < 7; ++k)
        picture(d, 58 + 75 * k, h - 136, 64, 70, 64 * k, 0, 64, 70, Gfx::medaljer);
}

// The column of a medal bit in the medal sheet, -1 for no medal.
int medalColumn(int bit) {
    // Only a single bit from 1 to 32 matches: 8 gives column 192. Zero, a combination of bits or a
    // higher bit falls through to -1, which the caller skips.
    for (int k = 0; k < 6; ++k)
        if (bit == 1 << k) return 64 * k;
    return -1;
}

// A copy of the fields the overview needs, taken in one go so that the profile is closed again
// before any dialog is built. The name has one byte more than the stored field and starts zeroed,
// so it is terminated even at full length.
struct ProfileView {
    int medals = 0, stage = 0, recent[6] = {}, recentCount = 0;
    bool hidden = false, easy = false;
    char name[Profiles::kNameSize + 1] = {};
};
ProfileView read(int e) {
    ProfileView v;
    Profiles::open(e);
    v.medals = Profiles::intAt(Block::medals);
    v.stage = Profiles::intAt(Block::planetStage);
    v.hidden = Profiles::intAt(Block::statsHidden) != 0;
    v.easy = Profiles::byteAt(Block::easy) != 0;
    int16_t count;
    // The count and the medals are 16-bit values reached through a byte reference; copying their
    // bytes avoids reading them through a pointer of the wrong type.
    std::memcpy(&count, &Profiles::byteAt(Block::recentMedalCount), sizeof count);
    // The stored count is limited to 0..6, because medalRowAndPlanets() uses it to index recent,
    // which has six places.
    v.recentCount = count < 0 ? 0 : count > 6 ? 6 : count;
    for (int i = 0; i < 6; ++i) {
        int16_t m;
        std::memcpy(&m, &Profiles::byteAt(Block::recentMedals + 2 * uint32_t(i)), sizeof m);
        v.recent[i] = m;
    }
    std::memcpy(v.name, &Profiles::byteAt(Block::name), Profiles::kNameSize);
    Profiles::close();
    return v;
}

void medalRowAndPlanets(int d, int e, int h, int rank, const ProfileView& v) {
    // The same condition adds 75 to the height in ShowProfileOverview(). Change both together, or
    // the medals will not fit the space made for them.
    const bool row = v.medals != 0 && !v.hidden;
    if (row) {
        int x = 40;
        for (int i = 0; i < v.recentCount; ++i) {
            const int column = medalColumn(v.recent[i]);
            // A recent medal is shown only while its bit is still set in the medals field. Since x
            // moves on only after a drawn medal, a skipped one leaves no gap.
            if (column < 0 || (v.medals & v.recent[i]) == 0) continue;
            // At planet stage 2 the medals come from the second row of the sheet, 70 pixels down.
            DialogAddMedal(x, h - 55 - 75, column, v.stage == 2 ? 70 : 0, 64, 70, "?", d);
            x += 80;
        }
    }
    // milestonesOpen is complete only after statistics() has run, so this call has to follow it.
    // The bit test keeps it from being repeated for a profile that already has the medal.
    if (milestonesOpen == 0 && (v.medals & kMedalMilestones) == 0)
        ProfileStats::planetRanks(e, kMedalMilestones);
    if (rank <= 22) return;
    const int y = h - 55 - 60 - (row ? 75 : 0);
    // The planets are laid from right to left and stay centred in the 550-pixel dialog: at rank 24
    // they start at x 275 and 223 and fill 223 to 327. Their source columns run backwards from
    // 1152, reaching 128 for the ninth at rank 31.
    for (int k = 0; k < rank - 22; ++k)
        picture(d, 223 + 26 * (rank - 22) - 52 * k, y, 52, 52, 1152 - 128 * k, 0, 52, 52,
                Gfx::planeter);
}

void buttons(int d, int e, int h) {
    // With a saved game waiting to resume, or another player's profile on show, only the close
    // button is offered, so nothing in the profile can be changed from here.
    if (!Game::resumePending && !showingOther) {
        const bool isDefault = e == Settings::getInt(Settings::defaultProfile);
        DialogAddButton(25, h - 55, d, OverviewButton::LogOut, "CLOSE PROFILE", 5);
        DialogAddButton(150, h - 55, d, OverviewButton::DefaultToggle,
                        isDefault ? "CLEAR AS DEFAULT" : "SET AS DEFAULT", 5);
        // The longer label of the button before it pushes this one 15 pixels to the right.
        DialogAddButton(isDefault ? 298 : 283, h - 55, d, OverviewButton::Playlist, "PLAYLIST", 5);
        DialogAddButton(25, h - 35, d, OverviewButton::ResetMenu, "RESET", 5);
        DialogAddButton(82, h - 35, d, OverviewButton::Backup, "BACKUP", 5);
        DialogAddButton(147, h - 35, d, OverviewButton::RestoreAsk, "RESTORE", 5);
        DialogAddButton(220, h - 35, d, OverviewButton::Rename, "CHANGE NAME", 5);
        DialogAddButton(325, h - 35, d, OverviewButton::Password, "CHANGE PASSWORD", 5);
    }
    DialogAddButton(470, h - 35, d, OverviewButton::Close, "CLOSE", 5);
    DialogSetDefaultButton(d, OverviewButton::Close);
    DialogAddText(Dialogs::kCentred, h - 50, d, "PRESS TAB TO CLOSE WINDOW", 8);
}

// ---- the small dialogs ----

void openResetMenu() {
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 300, 225, Dialogs::Style::Sliding);
    DialogAddText(Dialogs::kCentred, 20, d, "RESET PROFILE", 6);
    static const char* const kLabels[7] = {
        "RESET TIMETRIAL SCORES AND LOCKS", "         RESET  SECRETS         ",
        "       RESET  PERCENTAGES       ", "       RESET BONUS ROUNDS       ",
        "          RESET  TIMES          ", "        RESET ALL SCORES        ",
        "           RESET  ALL           "};
    // The index added to OverviewButton::Reset comes back in HandleOverviewButton() and selects
    // the entry of kResets, so the labels must stay in that table's order.
    for (int i = 0; i < 7; ++i)
        DialogAddButton(Dialogs::kCentred, 40 + 20 * i, d, OverviewButton::Reset + i, kLabels[i],
                        5);
    // Cancel carries the same id as the overview's own close button, so it runs closeOverview()
    // and does not lead back to the overview.
    DialogAddButton(Dialogs::kCentred, 195, d, OverviewButton::Close,
                    "             CANCEL             ", 5);
    DialogSetDefaultButton(d, OverviewButton::Close);
}

void openRestoreQuestion() {
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 500, 110, Dialogs::Style::Sliding);
    DialogAddText(Dialogs::kCentred, 20, d, "W A R N I N G", 5);
    DialogAddText(Dialogs::kCentred, 40, d, "DO YOU REALY WANT TO RESTORE THE PROFILE?", 7);
    DialogAddText(Dialogs::kCentred, 50, d, "RECORDED INFO AND LOCKS MAY BE LOST!", 7);
    DialogAddButton(30, 80, d, OverviewButton::Restore, " OK ", 5);
    DialogAddButton(389, 80, d, OverviewButton::Close, " CANCEL ", 5);
    DialogSetDefaultButton(d, OverviewButton::Close);
}

// Needs a valid slot, since the old name is looked up at once; HandleOverviewButton() opens this
// only when p is not negative.
void openRename(int p) {
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 500, 115, Dialogs::Style::Sliding);
    DialogAddText(Dialogs::kCentred, 20, d, "CHANGE USER NAME", 7);
    DialogAddText(24, 40, d, "OLD USER NAME :", 7);
    DialogAddText(144, 40, d, Profiles::nameOf(p), 7);
    DialogAddText(24, 55, d, "NEW USER NAME :", 7);
    DialogAddInput(152, 55, d, 29, false, 7, true);
    DialogAddButton(24, 80, d, OverviewButton::RenameOk, "OK", 5);
    DialogAddButton(410, 80, d, OverviewButton::Close, "CANCEL", 5);
    DialogSetDefaultButton(d, OverviewButton::RenameOk);
}

void openPasswordChange() {
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 500, 115, Dialogs::Style::Sliding);
    DialogAddText(Dialogs::kCentred, 20, d, "CHANGE PASSWORD", 7);
    DialogAddText(24, 40, d, "ENTER OLD PASSWORD :", 7);
    // The order of the two inputs is their index: changePassword() reads the old password as input
    // 0 and the new one as input 1.
    DialogAddInput(192, 40, d, 15, true, 7, true);
    DialogAddText(24, 55, d, "NEW PASSWORD :", 7);
    DialogAddInput(144, 55, d, 15, true, 7, false);
    DialogAddButton(24, 80, d, OverviewButton::PasswordOk, "OK", 5);
    DialogAddButton(410, 80, d, OverviewButton::Close, "CANCEL", 5);
    DialogSetDefaultButton(d, OverviewButton::PasswordOk);
}

// ---- actions ----

void set64(uint32_t key, int64_t v) { Profiles::int64At(key) = v; }
// For 32-bit fields only; the 64-bit scores and times go through set64(). Both write into the open
// block, so a profile must be open and is stored by the caller.
void setZero(std::initializer_list<uint32_t> keys) {
    for (uint32_t k : keys) Profiles::intAt(k) = 0;
}

// One choice of the reset menu. apply changes only the open block; reset() opens the profile
// around it, stores and saves it, and then removes the medals.
struct Reset {
    void (*apply)();
    int medals[2];  // removed after the store, in this order; 0 none
    const char* message;
};
// Each partial reset also takes away 16, the milestone medal. The last entry lists no medals
// because its apply already sets the whole medals field to 0.
const Reset kResets[7] = {
    {[] { set64(Block::bestTrialScore, 0); }, {16, 0}, "TIMETRIAL SCORES AND LOCKS RESET"},
    {[] {
         Profiles::intAt(Block::mostSecretsInGame) = 0;
         std::memset(&Profiles::byteAt(Block::secretFound), 0, 50);
     },
     {8, 16},
     "SECRETS RESET"},
    {[] {
         setZero({Block::shotsFired, Block::shotsHit, Block::bestHitPercent});
     },
     {16, 0},
     "PERCENTAGE RESET"},
    {[] {
         setZero({Block::perfectBonusLevels, Block::bonusLevels});
     },
     {4, 16},
     "BONUS ROUNDS RESET"},
    {[] {
         // A lower time is better, so a cleared record must be kNoTime; 0 would stand as a time
         // nobody can beat.
         set64(Block::fastestWaveTime, GameStats::kNoTime);
         set64(Block::fastestStormTime, GameStats::kNoTime);
     },
     {16, 0},
     "FASTEST TIMES RESET"},
    {[] {
         set64(Block::level100Score, 0);
         set64(Block::bestScore, 0);
         set64(Block::bestStormScore, 0);
     },
     {16, 0},
     "ALL SCORES IS RESET"},
    {[] {
         set64(Block::bestTrialScore, 0);
         set64(Block::level100Score, 0);
         set64(Block::bestScore, 0);
         set64(Block::bestStormScore, 0);
         setZero({Block::bestRank, Block::reservedF4, Block::highestLevel, Block::levelsPlayed,
                  Block::shotsFired, Block::shotsHit, Block::mostSecretsInGame, Block::bonusLevels,
                  Block::perfectBonusLevels, Block::medals, Block::bestHitPercent,
                  Block::planetStage, Block::statsHidden});
         // This field holds a double, so its eight bytes are copied in instead of using the
         // integer helpers.
         const double noMoney = 0.0;
         std::memcpy(&Profiles::byteAt(Block::mostMoney), &noMoney, sizeof noMoney);
         Profiles::byteAt(Block::tenthLuckCard) = 0;
         // Clears 14 bytes, six 16-bit medals and the 16-bit count, and so depends on the count
         // lying directly behind the list in the block.
         std::memset(&Profiles::byteAt(Block::recentMedals), 0,
                     6 * 2 + 2);  // the list and its count
         // These three do not start from zero, so they cannot join the setZero() list above.
         Profiles::intAt(Block::rankLimit) = 20;
         Profiles::intAt(Block::secretsTotal) = 30;
         Profiles::intAt(Block::medalSequence) = -1;
         set64(Block::fastestWaveTime, GameStats::kNoTime);
         set64(Block::fastestStormTime, GameStats::kNoTime);
         std::memset(&Profiles::byteAt(Block::secretFound), 0, 50);
     },
     {0, 0},
     "PROFILE IS RESET"},
};

void reset(int index, int p) {
    DialogCloseAll();
    resetIds();
    // Without a profile the menu is still closed, but nothing is written and no message appears.
    if (p < 0) return;
    const Reset& r = kResets[index];
    Profiles::open(p);
    r.apply();
    Profiles::store(p);
    Profiles::save(p);
    for (int m : r.medals)
        if (m) Profiles::clearMedals(p, m);
    ShowOverviewMessage(r.message);
}

void closeOverview(int p) {
    PlayDialogClose();
    closeAll();
    // When a saved game is waiting, closing the overview resumes it and returns early, so
    // savesLeft is not refilled on this path.
    if (Game::resumePending) {
        Game::overviewClosed = false;
        Gameplay::ResumeSavedGame();
        return;
    }
    Game::overviewClosed = true;
    if (p == -1) return;
    Profiles::open(p);
    // An ordinary close gives the profile its five saves back and writes that to disk at once.
    Profiles::intAt(Block::savesLeft) = 5;
    Profiles::store(p);
    Profiles::save(p);
}

void logOut() {
    Profiles::logOut();
    PlayDialogClose();
    closeAll();
    // The list is loaded after the log-out and before currentSong is read, so the track started is
    // the one current at that point.
    Music::LoadPlayerList();
    PlayMusicTrack(Music::currentSong.c_str());
}

void toggleDefault(int p) {
    resetIds();
    // Works as a switch: if p is already the default, -1 is written for no default at all.
    Settings::setInt(Settings::defaultProfile,
                     Settings::getInt(Settings::defaultProfile) == p ? -1 : p);
    Profiles::storeSettings(p);
    // Saved at once: closing the window ends the program without saving.
    Settings::save();
    PlayDialogClose();
    DialogCloseAll();
}

void rename(int dialog, int p) {
    char name[Dialogs::kMaxInputLength + 1] = {};
    std::strncpy(name, DialogInputText(dialog, 0), sizeof name - 1);
    // A name of fewer than two characters changes nothing. Only the click is cleared, so the
    // dialog stays open for another try.
    if (std::strlen(name) < 2 || p < 0) {
        resetIds();
        return;
    }
    // Zero-filled first, so a short name also wipes the rest of the old one. At full length the
    // field has no terminator, which is why it is copied by size everywhere.
    char field[Profiles::kNameSize] = {};
    std::memcpy(field, name, std::min<size_t>(std::strlen(name), sizeof field));
    Profiles::open(p);
    std::memcpy(&Profiles::byteAt(Block::name), field, sizeof field);
    // Read while the block is open, since the search through the tables below runs after the
    // profile has been stored.
    const int64_t id = Profiles::int64At(Block::id);
    Profiles::store(p);
    Profiles::save(p);
    for (int t = 0; t < Hiscore::kTables; ++t)
        for (int i = 0; i < Hiscore::kEntries; ++i) {
            Hiscore::Entry& entry = Hiscore::entry(t, i);
            // Entries are matched by profile id, not by the old name, so another player with the
            // same name keeps his entries. The copy relies on kNameSize being no larger than the
            // entry's name field.
            if (entry.profileId == id) std::memcpy(entry.name, field, sizeof field);
        }
    Hiscore::save();
    DialogCloseAll();
    resetIds();
    ShowOverviewMessage("USER NAME CHANGED");
}

void changePassword(int dialog, int p) {
    char old[Dialogs::kMaxInputLength + 1] = {}, typed[Dialogs::kMaxInputLength + 1] = {};
    std::strncpy(old, DialogInputText(dialog, 0), sizeof old - 1);
    std::strncpy(typed, DialogInputText(dialog, 1), sizeof typed - 1);
    // A profile without a password accepts only an empty old password, and without a profile
    // nothing matches.
    const bool match =
        p >= 0 && (Profiles::hasPassword(p) ? Profiles::checkPassword(p, old) : old[0] == 0);
    // The old password is not needed after the comparison, so it is wiped before the paths divide.
    // The new one is wiped on the mismatch path and again once it has been set.
    Profiles::wipeText(old, sizeof old);
    if (!match) {
        Profiles::wipeText(typed, sizeof typed);
        Profiles::close();
        closeAll();
        ShowOverviewMessage("INCORRECT PASSWORD !");
        return;
    }
    // An empty new password is no way to remove the old one: nothing changes and the dialog stays
    // open.
    if (typed[0] == 0) {
        Profiles::close();
        resetIds();
        return;
    }
    Profiles::open(p);
    Profiles::setPassword(typed);
    Profiles::wipeText(typed, sizeof typed);
    Profiles::store(p);
    Profiles::save(p);
    DialogCloseAll();
    resetIds();
    ShowOverviewMessage("PASSWORD IS NOW CHANGED");
}

}  // namespace

// The OK button has the close id too, so confirming a message goes through closeOverview() like
// closing the overview itself.
void ShowOverviewMessage(const char* text) {
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 300, 70, Dialogs::Style::Sliding);
    DialogAddText(Dialogs::kCentred, 20, d, text, 7);
    DialogAddButton(Dialogs::kCentred, 40, d, OverviewButton::Close, " OK ", 5);
    DialogSetDefaultButton(d, OverviewButton::Close);
}

void ShowProfileOverview(bool fromKey) {
    const int e = ProfileSlot::current;
    if (e < 0 || e >= Profiles::count) return;
    const Player& player = Game::players[Game::current & 3];
    // Done before read(), so that the copy of the profile is taken after any change this call
    // makes to it.
    if (player.money == kExactMoney && (ProfileStats::medals(e) & kMedalExactMoney) == 0)
        ProfileStats::planetRanks(e, kMedalExactMoney);
    const ProfileView v = read(e);
    // Called for highestRank, which it leaves behind for the next line. statistics() later calls
    // the same formatter for its own row.
    ProfileStats::rank(e);
    const int rank = ProfileStats::highestRank;
    int h = 366;
    // Height follows content: 366 for the statistics, 50 more for planets above rank 22, 75 more
    // for a medal row. Rank 25 with visible medals gives 491, while the top rank has a fixed 566.
    // Another player's profile stays at 366, as no pictures are drawn for it.
    if (!showingOther) {
        if (rank == kTopRank)
            h = 566;
        else
            h = (rank > 22 ? 416 : 366) + (v.medals != 0 && !v.hidden ? 75 : 0);
    }
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 550, h, Dialogs::Style::Sliding);
    // statistics() only adds to these counters, so they must start at zero each time or an earlier
    // overview would keep the milestone medal out of reach.
    milestonesReached = milestonesOpen = 0;
    // This must remain the first text of the dialog, because ProfileOverviewUp() identifies the
    // overview by it.
    DialogAddText(30, 20, d, "USER:", 8);
    DialogAddText(70, 20, d, v.name, 12);
    if (v.easy) DialogAddText(420, 20, d, "EASY PROFILE", 10);
    statistics(d, e);
    if (!showingOther) {
        if (rank == kTopRank)
            completionPicture(d, h);
        else
            medalRowAndPlanets(d, e, h, rank, v);
    }
    if (!fromKey) buttons(d, e, h);
    gOverviewSlot = d;
}

bool ProfileOverviewUp() {
    // The slot may hold another dialog by now: the overview's is 550 wide and
    // opens with its user line.
    const Dialogs::Dialog* d = Dialogs::slot(gOverviewSlot);
    // The tests run from left to right: the slot must exist before its fields are read, and
    // textCount must be positive before texts[0] is compared.
    return d && d->open && d->slideFactor <= 1.0f && d->width == 550 && d->textCount > 0 &&
           std::strcmp(d->texts[0].text, "USER:") == 0;
}

// Answers true when the id belonged to the overview or one of its small dialogs, false so that the
// caller can try it elsewhere.
bool HandleOverviewButton(int id) {
    const int p = ProfileSlot::current;
    // Copied first because the actions set the clicked ids back to -1, while the rename and
    // password actions need the dialog to read its inputs.
    const int dialog = Dialogs::clickedDialog;
    switch (id) {
        case OverviewButton::Close:
            closeOverview(p);
            return true;
        case OverviewButton::LogOut:
            logOut();
            return true;
        case OverviewButton::DefaultToggle:
            toggleDefault(p);
            return true;
        case OverviewButton::Playlist:
            resetIds();
            PlayDialogClose();
            DialogCloseAll();
            quickViewOpen = false;
            if (RecordsHooks::openJukebox) RecordsHooks::openJukebox();
            return true;
        case OverviewButton::ResetMenu:
            // Closing comes before opening, here and in the cases below; the other way round the
            // new dialog would be closed at once.
            closeAll();
            openResetMenu();
            return true;
        case OverviewButton::RestoreAsk:
            closeAll();
            openRestoreQuestion();
            return true;
        case OverviewButton::Rename:
            closeAll();
            if (p >= 0) openRename(p);
            return true;
        case OverviewButton::Password:
            closeAll();
            openPasswordChange();
            return true;
        case OverviewButton::Backup:
            DialogCloseAll();
            resetIds();
            ShowOverviewMessage(Profiles::backup(p) ? "BACKUP OF PROFILE IS COMPLETE"
                                                    : "BACKUP ERROR!");
            return true;
        case OverviewButton::Restore: {
            DialogCloseAll();
            resetIds();
            static const char* const kRestore[4] = {
                "RESTORE OF PROFILE IS COMPLETE", "NO BACKUP FOUND!",
                "RESTORE PROFILE MATCH ERROR!", "RESTORE COPY ERROR!"};
            const int result = Profiles::restore(p);
            // Results 0 to 3 pick their own message; any other number is reported as a copy error,
            // so the index stays inside the table.
            ShowOverviewMessage(kRestore[result >= 0 && result <= 3 ? result : 3]);
            return true;
        }
        case OverviewButton::RenameOk:
            rename(dialog, p);
            return true;
        case OverviewButton::PasswordOk:
            changePassword(dialog, p);
            return true;
        default:
            // Seven consecutive ids, one for each entry of kResets: Reset + 2 clears the
            // percentages.
            if (id >= OverviewButton::Reset && id < OverviewButton::Reset + 7) {
                reset(id - OverviewButton::Reset, p);
                return true;
            }
            return false;
    }
}
