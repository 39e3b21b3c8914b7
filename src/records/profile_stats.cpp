// Profile statistics: formatters and recorders over the working profile
// block.
#include "records/profile_stats.h"

#include "game/debug_switches.h"
#include "game/game_state.h"
#include "play/hits.h"
#include "play/level.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/shots.h"
#include "records/hiscore.h"
#include "records/profile_screens.h"
#include "records/profiles.h"
#include "resources/byte_field.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ProfileStats {

// Turns single statistics of a profile into `value` and `text`, and folds the running game's
// results back into the profile. Formatters open the slot, copy what they need and close it before
// building the text; a few also hand rewards to the running game. Recorders open the slot, change
// a field and end in commit, which writes or drops the change and leaves the block closed. There
// is one working block, so an update must end before the next one opens a slot. gameOver and
// saveAll chain the recorders, adding the bonus-level totals before the medal is judged from them.
int64_t value = 0;
// Overwritten by the next formatter, so a caller must use or copy it first. Some formatters, such
// as meteorScore, hitRatio and playTime, fill the text alone and leave `value` from an earlier
// call.
char text[64] = "";
int highestRank = 0;
int gameToCount = 0;

namespace {

using Profiles::Block;

// Ticks are 100 ns units, so a day is 86,400 times this number.
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = 864000000000LL;
constexpr int64_t kSecretCountScore =
    199999999;  // a level-100 score above this shows the secret count
constexpr const char* kNoTimeText = "--.--- SEC";

// The mask keeps the index within 0..3 whatever `current` holds; 4, for instance, wraps to player
// 0.
Player& currentPlayer() { return Game::players[Game::current & 3]; }
bool timeTrial() { return Game::mode == Game::Mode::TimeTrial; }

// These references point into the working block itself. They mean something while a slot is open;
// after close they read zeros.
FieldRef<int32_t> field(uint32_t key) { return Profiles::intAt(key); }
FieldRef<int64_t> field64(uint32_t key) { return Profiles::int64At(key); }
FieldRef<double> money() { return FieldRef<double>(&Profiles::byteAt(Block::mostMoney)); }
bool hidden() { return field(Block::statsHidden) != 0; }

// Opens the slot and reads one int32 field, 0 when statistics are hidden.
int readInt(int slot, uint32_t key) {
    Profiles::open(slot);
    // The cast copies the number out of the block before close zeroes it.
    int v = hidden() ? 0 : (int)field(key);
    Profiles::close();
    return v;
}
int64_t readInt64(int slot, uint32_t key) {
    Profiles::open(slot);
    int64_t v = hidden() ? 0 : (int64_t)field64(key);
    Profiles::close();
    return v;
}

void setText(const char* format, long long v) { std::snprintf(text, sizeof text, format, v); }
void setDotted(int64_t v) {
    char digits[Hiscore::kThousandsSize];
    Hiscore::formatThousands(v, digits, sizeof digits);
    std::snprintf(text, sizeof text, "%s", digits);
}

// "5.050 SEC", "1 M, 5.050 SEC".
void setTimeText(int64_t minutes, int seconds, int ms) {
    if (minutes == 0)
        std::snprintf(text, sizeof text, "%d.%03d SEC", seconds, ms);
    else
        std::snprintf(text, sizeof text, "%lld M, %d.%03d SEC", (long long)minutes, seconds, ms);
}

// Minutes of a short time counted whole, so a time past the hour is not
// read as its minutes within that hour.
int64_t minutesOf(int64_t ticks) { return ticks / (60 * kTicksPerSecond); }

// Raises a record and leaves it alone when `v` is equal or smaller. The commit runs either way,
// because it is also what closes the block, so the profile is saved even when nothing changed.
void keepLarger32(int slot, uint32_t key, int v) {
    if (slot == -1) return;
    Profiles::open(slot);
    if (v > field(key)) field(key) = v;
    commit(slot);
}
void keepLarger64(int slot, uint32_t key, int64_t v) {
    if (slot == -1) return;
    Profiles::open(slot);
    if (v > field64(key)) field64(key) = v;
    commit(slot);
}
void add32(int slot, uint32_t key, int v) {
    if (slot == -1) return;
    Profiles::open(slot);
    // The sum is made in unsigned arithmetic, so a total past 2,147,483,647 wraps to a negative
    // number instead of being a signed overflow, which is undefined.
    field(key) = (int32_t)((uint32_t)(int32_t)field(key) + (uint32_t)v);
    commit(slot);
}

// Moves this game's levels into the profile; the counter empties even
// without a profile.
void moveLevels(int slot) {
    add32(slot, Block::levelsPlayed, Game::levelsPlayed);
    Game::levelsPlayed = 0;
}

// Counts the running game once: `gameToCount` is emptied as it is added, so a later call in the
// same game adds 0. It is emptied before commit and stays empty even when commit drops the update.
void countGame(int slot, const Player& p) {
    if (slot != -1) {
        Profiles::open(slot);
        field(Block::gamesPlayed) = (int32_t)field(Block::gamesPlayed) + gameToCount;
        gameToCount = 0;
        commit(slot);
    }
    // Runs after the commit above, because bestHitPercent opens the slot afresh and would
    // overwrite an update still in progress. It ignores slot -1 itself. Games that end below level
    // 26 leave the hit record alone.
    if (p.level >= 26) bestHitPercent(slot, GameStats::hitPercentOf(p.shotsHit, p.shotsFired));
}

}  // namespace

bool gameMayWrite() { return !Game::demo && !Game::showDemo && !DebugSwitches::cheated(); }

// The last step of each recorder. A refused write just closes the block, so the stored image and
// the file keep their old contents. Otherwise store packs the block into the slot's image and
// closes it, and save then writes that image to disk; the order matters because save works from
// the image, not from the block.
void commit(int slot) {
    if (!gameMayWrite()) {
        Profiles::close();
        return;
    }
    Profiles::store(slot);
    Profiles::save(slot);
}

// ---- formatters ----

void bestScore(int slot) {
    if (slot == -1) return;
    value = readInt64(slot, Block::bestScore);
    setDotted(value);
}

void meteorScore(int slot) {
    if (slot == -1) return;
    setDotted(readInt64(slot, Block::bestStormScore));
}

void trialScore(int slot) {
    if (slot == -1) return;
    value = readInt64(slot, Block::bestTrialScore);
    setDotted(value);
}

int64_t level100Score(int slot) {
    // Without a profile the caller gets the number left by the previous formatter, not 0.
    if (slot == -1) return value;
    value = readInt64(slot, Block::level100Score);
    setDotted(value);
    if (!timeTrial() && value > kSecretCountScore) currentPlayer().showSecretCount = 1;
    return value;
}

// Between uses the working block is closed (all zero): the profile is opened
// to read its best level-100 score.
int64_t bestLevel100Score(int slot) {
    Profiles::open(slot);
    // Reads the field even when the profile hides its statistics, unlike level100Score. Slot -1
    // opens nothing, so a closed block gives 0.
    const int64_t best = Profiles::int64At(Profiles::Block::level100Score);
    Profiles::close();
    return best;
}

void bonusLevels(int slot) {
    if (slot == -1) return;
    value = readInt(slot, Block::bonusLevels);
    setText("%lld", value);
}

void perfectBonusLevels(int slot) {
    if (slot == -1) return;
    value = readInt(slot, Block::perfectBonusLevels);
    setText("%lld", value);
}

void perfectRatio(int slot) {
    // Cleared before the slot check, so without a profile the text is empty rather than left over
    // from another statistic.
    text[0] = 0;
    if (slot == -1) return;
    int bonus = readInt(slot, Block::bonusLevels);
    int perfect = readInt(slot, Block::perfectBonusLevels);
    // With no bonus levels played the ratio is given as 0, so hitPercentOf is not asked to divide
    // by a zero total.
    setText("%lld %%", bonus == 0 ? 0 : GameStats::hitPercentOf(perfect, bonus));
}

void hitRatio(int slot) {
    text[0] = 0;
    if (slot == -1) return;
    int shots = readInt(slot, Block::shotsFired);
    int hits = readInt(slot, Block::shotsHit);
    setText("%lld %%", shots == 0 ? 0 : GameStats::hitPercentOf(hits, shots));
}

void secretsInOneGame(int slot) {
    if (slot == -1) return;
    value = readInt(slot, Block::mostSecretsInGame);
    setText("%lld", value);
}

void highestLevel(int slot) {
    if (slot == -1) return;
    value = readInt(slot, Block::highestLevel);
    setText("%lld", value);
}

void gamesPlayed(int slot) {
    if (slot == -1) return;
    value = readInt(slot, Block::gamesPlayed);
    setText("%lld", value);
}

void hitPercent(int slot) {
    if (slot == -1) return;
    value = readInt(slot, Block::bestHitPercent);
    setText("%lld %%", value);
}

// Whole days are counted as days. The older game read the ticks as a
// calendar date of 30-day months without the year, so 40 days showed as 39
// and 400 as 34; the stored field is the same.
void playTime(int slot) {
    text[0] = 0;
    if (slot == -1) return;
    int64_t ticks = std::max<int64_t>(0, readInt64(slot, Block::playTime));
    long long days = ticks / kTicksPerDay;
    // The remainder of the day in seconds, split below. For 93,784 seconds of play, days is 1 and
    // 7,384 seconds remain, giving 2 hours, 3 minutes and 4 seconds: "1D, 2H, 3M, 4SEC".
    long long secs = ticks % kTicksPerDay / kTicksPerSecond;
    int hour = (int)(secs / 3600), minute = (int)(secs / 60 % 60), second = (int)(secs % 60);
    if (days > 0)
        std::snprintf(text, sizeof text, "%1lldD,%2dH,%2dM,%2dSEC", days, hour, minute, second);
    else if (hour != 0)
        std::snprintf(text, sizeof text, "%2dH, %2dM, %2dSEC", hour, minute, second);
    else if (minute != 0)
        std::snprintf(text, sizeof text, "%2d M, %2d SEC", minute, second);
    else
        std::snprintf(text, sizeof text, "%2d SECONDS", second);
}

// Leaves the time in milliseconds in `value`. 650,500,000 ticks are 65.05 seconds: 1 minute, 5
// seconds and 50 ms give 65050 and the text "1 M, 5.050 SEC".
void fastestLevel(int slot) {
    if (slot == -1) return;
    // Stays in place when no time is recorded; it is far above the reward limits below, so it
    // reads as very slow.
    value = 9999999999LL;
    Profiles::open(slot);
    const int64_t ticks = field64(Block::fastestWaveTime);
    const bool isHidden = hidden();
    Profiles::close();
    std::snprintf(text, sizeof text, "%s", kNoTimeText);
    if (ticks >= GameStats::kNoTime) return;
    if (isHidden) {
        value = 59099;
        Game::powerupSecondsMax = 30;
        return;
    }
    const Hiscore::CivilTime t = Hiscore::fromFileTime(ticks);
    const int64_t minutes = minutesOf(ticks);
    value = minutes * 60000 + t.second * 1000 + t.millisecond;
    // From 44 minutes on the text stays at the no-time form, while `value` still holds the real
    // time.
    if (minutes <= 43) setTimeText(minutes, t.second, t.millisecond);
    // The profile's level-clearing reward: longer timed power-ups.
    if (timeTrial()) return;
    // The tests run from the easier to the harder limit, so the later one wins: 1,500 ms gives 60,
    // 800 ms gives first 60 and then 90. A slower time leaves the cap as it was.
    if (value <= 2000) Game::powerupSecondsMax = 60;
    if (value <= 1000) Game::powerupSecondsMax = 90;
}

void fastestMeteorStorm(int slot) {
    if (slot == -1) return;
    const int64_t ticks = std::max<int64_t>(0, readInt64(slot, Block::fastestStormTime));
    const Hiscore::CivilTime t = Hiscore::fromFileTime(ticks);
    const int64_t minutes = minutesOf(ticks);
    value = minutes * 60000 + t.second * 1000 + t.millisecond;
    if (ticks >= GameStats::kNoTime || minutes > 14)
        std::snprintf(text, sizeof text, "%s", kNoTimeText);
    else
        setTimeText(minutes, t.second, t.millisecond);
}

void secretsFound(int slot) {
    if (slot == -1) return;
    Profiles::open(slot);
    int count = 0;
    if (!hidden()) {
        const uint8_t* found = &Profiles::byteAt(Block::secretFound);
        // Each secret has one byte, and a nonzero byte of whatever value counts as one found.
        for (int i = 0; i < kSecrets; ++i) count += found[i] != 0;
    }
    Profiles::close();
    value = count;
    std::snprintf(text, sizeof text, "%d OUT OF %d", count, kSecrets);
}

void levelsPlayed(int slot) {
    if (slot == -1) return;
    value = readInt(slot, Block::levelsPlayed);
    setText("%lld", value);
    if (timeTrial()) return;
    Player& p = currentPlayer();
    // The rewards add up: 5,200 levels grant the first three. Nothing is taken back below a limit,
    // and a hidden profile reads as 0 levels and so earns none here.
    if (value >= 1000) p.autofireKept = 1;
    if (value >= 2500) p.rocketHoming = 25;
    if (value >= 5000) p.gemCounterOn = 1;
    if (value >= 10000) Pickups::weights[12] = 0;
    if (value >= 15000) Pickups::weights[13] = 0;
    if (value >= 20000) p.blueMoneyOn = 1;
    if (value >= 25000) Pickups::weights[14] = 0;
    if (value >= 35000) p.stormMultiplierOn = 1;
}

void mostMoney(int slot) {
    if (slot == -1) return;
    Profiles::open(slot);
    const double amount = hidden() ? 0.0 : money().get();
    Profiles::close();
    // Beyond the int64 range (or NaN from a damaged file) reads as nothing held.
    value = std::isfinite(amount) && std::fabs(amount) < 9.2e18 ? (int64_t)amount : 0;
    // Just the text is masked; `value` keeps the real amount for the caller.
    if (showingOther && value > 99999)
        std::snprintf(text, sizeof text, "???");
    else
        setText("%lld", value);
}

void rank(int slot) {
    if (slot == -1) return;
    Profiles::open(slot);
    const bool isHidden = hidden();
    const int limit = isHidden ? 20 : (int)field(Block::rankLimit);
    int best = field(Block::bestRank);
    // With a limit of 20, a stored rank of 25 becomes 0. This branch has no close of its own
    // because store closes the block. It goes round commit on purpose, since commit would drop the
    // correction in a demo or cheated game.
    if (best > limit) {
        // An impossible rank is put right on disk even in a game that may
        // not write records.
        field(Block::bestRank) = 0;
        best = 0;
        Profiles::store(slot);
        Profiles::save(slot);
    } else {
        Profiles::close();
    }
    if (isHidden) best = 0;
    // Bounded to 0..32 because it indexes the rank names below.
    highestRank = best >= 0 && best <= 32 ? best : 0;
    if (showingOther && best > 21)
        std::snprintf(text, sizeof text, "???");
    else
        std::snprintf(text, sizeof text, "%s", Hiscore::kRankNames[highestRank]);
}

// Returns the medals as bits, which callers test with the Medal masks; 0 stands for no profile or
// hidden statistics.
int medals(int slot) {
    if (slot == -1) return 0;
    return readInt(slot, Block::medals);
}

bool tenthLuckFound(int slot) {
    if (slot == -1) return false;
    Profiles::open(slot);
    const bool found = Profiles::byteAt(Block::tenthLuckCard) != 0 && !hidden();
    Profiles::close();
    return found;
}

// ---- recorders ----

void bestGameScore(int slot, int64_t score) { keepLarger64(slot, Block::bestScore, score); }

void level100(int slot, int64_t score) {
    if (slot == -1) return;
    keepLarger64(slot, Block::level100Score, score);
    // Set for the running game even when commit dropped the score.
    if (!timeTrial() && score > kSecretCountScore) currentPlayer().showSecretCount = 1;
}

void fastestStormTime(int slot, int64_t ticks) {
    if (slot == -1) return;
    Profiles::open(slot);
    // Here the smaller number is the record. A new profile starts at 999,999,999 ticks, just under
    // 100 seconds, so a slower storm is not recorded there.
    if (ticks < field64(Block::fastestStormTime)) field64(Block::fastestStormTime) = ticks;
    commit(slot);
}

void bestHitPercent(int slot, int percent) { keepLarger32(slot, Block::bestHitPercent, percent); }
void highestLevelReached(int slot, int level) { keepLarger32(slot, Block::highestLevel, level); }
void addLevels(int slot, int count) { add32(slot, Block::levelsPlayed, count); }

void mostMoneyHeld(int slot, int64_t amount) {
    if (slot == -1) return;
    Profiles::open(slot);
    if ((double)amount > money().get()) money() = (double)amount;
    commit(slot);
}

void tenthLuckCard(int slot) {
    if (slot == -1) return;
    Profiles::open(slot);
    Profiles::byteAt(Block::tenthLuckCard) = 1;
    commit(slot);
}

void fastestWaveTime(int slot, int64_t ticks) {
    if (slot == -1) return;
    Profiles::open(slot);
    // Zero, negative and overlong times are turned away before the comparison; a 0 let through
    // would be a record that no wave could beat.
    if (ticks >= 1 && ticks <= 9999999998LL && ticks < field64(Block::fastestWaveTime))
        field64(Block::fastestWaveTime) = ticks;
    commit(slot);
}

void addBonusLevels(int slot) {
    if (slot == -1) return;
    Profiles::open(slot);
    field(Block::perfectBonusLevels) =
        (int32_t)field(Block::perfectBonusLevels) + Game::perfectBonusLevels;
    field(Block::bonusLevels) = (int32_t)field(Block::bonusLevels) + Level::bonusLevelsPlayed;
    // The counters are emptied once added, so saving again in the same game does not add them
    // twice. A refused write loses them too, whereas slot -1 returns above and leaves them
    // standing.
    Game::perfectBonusLevels = 0;
    Level::bonusLevelsPlayed = 0;
    commit(slot);
}

void addShotsAndHits(int slot) {
    if (slot != -1) {
        add32(slot, Block::shotsFired, Shots::shotCount);
        Shots::shotCount = 0;
        add32(slot, Block::shotsHit, Hits::hitCount);
    }
    // Emptied without a profile as well, so these shots and hits are not credited to a profile
    // that logs in later.
    Shots::shotCount = 0;
    Hits::hitCount = 0;
}

// Judges the stored totals, so addBonusLevels has to run first for this game's levels to count.
// The block is closed before medals opens a slot again. 500 bonus levels with 375 perfect, 75
// percent, are enough.
void bonusLevelMedal(int slot) {
    if (slot == -1) return;
    Profiles::open(slot);
    const int bonus = field(Block::bonusLevels);
    const int perfect = field(Block::perfectBonusLevels);
    Profiles::close();
    if (bonus >= 500 && GameStats::hitPercentOf(perfect, bonus) > 74 &&
        !(medals(ProfileSlot::current) & Medal::BonusLevels))
        planetRanks(slot, Medal::BonusLevels);
}

// ---- game level ----

void gameOver() {
    // With no profile logged in this is -1: the recorders write nothing, but the level, shot and
    // hit counters are still emptied.
    const int slot = ProfileSlot::current;
    const Player& p = currentPlayer();
    if (Game::mode == Game::Mode::Single) {
        bestGameScore(slot, p.score);
        keepLarger64(slot, Block::bestStormScore, p.bestStormScore);
        addBonusLevels(slot);
        bonusLevelMedal(slot);
        fastestWaveTime(slot, GameStats::fastestWave);
        fastestStormTime(slot, GameStats::fastestStorm);
        highestLevelReached(slot, p.level);
        moveLevels(slot);
        // A game that ended on level 1 is not counted as played.
        if (p.level > 1) countGame(slot, p);
        keepLarger32(slot, Block::bestRank, p.rank);
    } else if (Game::mode == Game::Mode::TimeTrial) {
        keepLarger64(slot, Block::bestTrialScore, p.score);
    }
    addShotsAndHits(slot);
    mostMoneyHeld(slot, Pickups::maxCash);
}

// Can run several times in one game: records just keep the better value, and added counters are
// emptied as they are stored. Unlike gameOver, it keeps the storm score and the bonus levels in
// every mode.
void saveAll(bool countGameNow) {
    const int slot = ProfileSlot::current;
    const Player& p = currentPlayer();
    const bool single = Game::mode == Game::Mode::Single;
    if (single) bestGameScore(slot, p.score);
    keepLarger64(slot, Block::bestStormScore, p.bestStormScore);
    if (Game::mode == Game::Mode::TimeTrial) keepLarger64(slot, Block::bestTrialScore, p.score);
    addBonusLevels(slot);
    bonusLevelMedal(slot);
    if (single) {
        fastestWaveTime(slot, GameStats::fastestWave);
        fastestStormTime(slot, GameStats::fastestStorm);
    }
    addShotsAndHits(slot);
    if (single) {
        highestLevelReached(slot, p.level);
        moveLevels(slot);
        // With false the game stays uncounted and `gameToCount` keeps its number, so a later save
        // or gameOver can still count it.
        if (countGameNow && p.level >= 2) countGame(slot, p);
        keepLarger32(slot, Block::bestRank, p.rank);
    }
    mostMoneyHeld(slot, Pickups::maxCash);
}

}  // namespace ProfileStats
