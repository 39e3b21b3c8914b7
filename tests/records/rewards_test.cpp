// What a profile's records pay: the start rewards of a normal game and a
// time trial, the 30-secret bonus, the medal sequence to the planet ranks
// and the bonus-level rescale of each new planet rank.
#include "records/records_fixture.h"

#include <functional>
#include <vector>

namespace {

using Profiles::Block;
using ProfileStats::Medal::All;
using RecordsFixture::setInt;
using RecordsFixture::setInt64;

// Shared setup for the reward, secret and medal tests. The helpers work on the one player that
// player() returns and on the profile block, so a test writes the records first, resets the player
// second and only then calls into ProfileStats.
struct Rewards : RecordsFixture::Records {
    // A fresh player of a game start, before the rewards.
    static Player& freshPlayer() {
        Player& p = player();
        // Clears what the previous table row granted. The tests compare absolute values, so a
        // leftover weapon or leftover money would look like a reward of the next row.
        p = Player{};
        // The speed starts at the difficulty's own value, which makes steps(0) the expected result
        // wherever no speed reward applies.
        p.speed = Game::difficulty.shipSpeed;
        p.weapon = 0;
        p.bullets = 3;
        p.powerupSeconds = 20;
        // The values from here up are nonzero starting points, so a reward that replaces one shows
        // up: super autofire, for example, turns this 100 into 25.
        p.autofireInterval = 100;
        p.bulletSpeed = 1.0f;
        return p;
    }
    // Expected ship speed after k speed steps. The sum is made in double and narrowed to float
    // once, so the error of adding the step k times in float does not build up.
    static float steps(int k) {
        const Game::Difficulty& d = Game::difficulty;
        return (float)((double)d.shipSpeed + k * (double)d.shipSpeedStep);
    }
    // Marks the 30 secrets as found by writing 30 consecutive bytes of the open block. It is
    // called from inside the makeProfile callback, where the block may be edited.
    static void allSecrets() {
        uint8_t* found = &Profiles::byteAt(Block::secretFound);
        for (int i = 0; i < 30; ++i) found[i] = 1;
    }
};

// Rewards accumulate with the best score: the 10 bullets of 5,000,000 are still there at
// 1,000,000,000. The first two rows differ by one point and pin the threshold as inclusive. The
// last two rows separate score from secrets: with all secrets, weapon 4 and armour 2 come even at
// 40,000,000, while the 2000 money appears only at the higher score.
TEST_F(Rewards, BestScoreRewardsANormalGame) {
    struct Case {
        const char* what;
        int64_t best;
        bool secrets;
        int bullets, weapon, armour, money, autofire;
        float speed;
    } cases[] = {
        {"4,999,999", 4999999, false, 3, 0, 0, 0, 0, steps(0)},
        {"5,000,000", 5000000, false, 10, 0, 0, 0, 0, steps(0)},
        {"7,500,000", 7500000, false, 10, 0, 0, 0, 0, steps(3)},
        {"20,000,000", 20000000, false, 10, 1, 0, 0, 1, steps(3)},
        {"250,000,000", 250000000, false, 10, 1, 1, 1000, 1, steps(3)},
        {"1,000,000,000", 1000000000, false, 10, 2, 2, 1000, 1, steps(3)},
        {"1,000,000,000 and all secrets", 1000000000, true, 10, 4, 2, 2000, 1, steps(3)},
        {"40,000,000 and all secrets", 40000000, true, 10, 4, 2, 0, 1, steps(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeProfile([&] {
            setInt64(Block::bestScore, c.best);
            if (c.secrets) allSecrets();
        });
        // The player is reset after the profile is made and before the rewards, because
        // startRewards changes the player in place.
        Player& p = freshPlayer();
        ProfileStats::startRewards();
        EXPECT_EQ(p.bullets, c.bullets);
        EXPECT_EQ(p.weapon, c.weapon);
        EXPECT_EQ(p.armour, c.armour);
        EXPECT_EQ(p.money, c.money);
        EXPECT_EQ(p.autofire, c.autofire);
        EXPECT_FLOAT_EQ(p.speed, c.speed);
    }
}

// The time trial reads its own best score. The multipliers replace each other: at 5,000,000 the
// double one runs, at 9,000,000 the fivefold one runs and times2 is back at 0. The scoop joins at
// 6,000,000 and stays in the higher rows.
TEST_F(Rewards, TimeTrialBestGivesTimeMultipliersAndSpeed) {
    struct Case {
        const char* what;
        int64_t best;
        int32_t times2, times5, scoop;
        int64_t multiplier;
        // 777 is the value planted before the call, so a row that expects 777 says that the end of
        // the trial was not moved.
        uint32_t endsAt;
        float speed;
        int powerupSeconds, superAutofire;
    } cases[] = {
        {"4,999,999", 4999999, 0, 0, 0, 1, 777, steps(0), 20, 0},
        {"5,000,000", 5000000, 1020000, 0, 0, 2, 777, steps(0), 20, 0},
        {"6,000,000", 6000000, 1020000, 0, 1020000, 2, 777, steps(0), 20, 0},
        {"9,000,000", 9000000, 0, 1020000, 1020000, 5, 777, steps(3), 30, 0},
        // t comes from the power-up seconds the player had before the rewards.
        {"20,000,000", 20000000, 0, 1020000, 1020000, 5, 1241000, steps(16), 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeProfile([&] { setInt64(Block::bestTrialScore, c.best); });
        Game::mode = Game::Mode::TimeTrial;
        // Planted again for each row, since a paid row leaves 2 or 5 behind and the first row must
        // show an untouched 1.
        Game::scoreMultiplier[0] = 1;
        Hud::timeTrialEndsAt = 777;
        // 99 is a marker. A row with a scoop must turn it into 8, and a row without one must leave
        // it alone; one element of the array stands as the sample.
        Pickups::scoopSparks[3].delay = 99;
        Player& p = freshPlayer();
        ProfileStats::startRewards();
        EXPECT_EQ(p.times2Until, c.times2);
        EXPECT_EQ(p.times5Until, c.times5);
        EXPECT_EQ(p.scoopUntil, c.scoop);
        EXPECT_EQ(Pickups::scoopSparks[3].delay, c.scoop ? 8 : 99);
        EXPECT_EQ(Game::scoreMultiplier[0], c.multiplier);
        EXPECT_EQ(Hud::timeTrialEndsAt, c.endsAt);
        EXPECT_FLOAT_EQ(p.speed, c.speed);
        EXPECT_EQ(p.powerupSeconds, c.powerupSeconds);
        EXPECT_EQ(p.superAutofire, c.superAutofire);
        // Super autofire and the short interval go together: the interval drops from 100 to 25
        // only in the row that grants superAutofire.
        EXPECT_EQ(p.autofireInterval, c.superAutofire ? 25 : 100);
        // Normal-game rows do not apply.
        EXPECT_EQ(p.bullets, 3);
    }
}

TEST_F(Rewards, CountsRankAndHitPercentOpenTheirRewards) {
    // No best score is written, so what the player receives here has to come from the other
    // records.
    makeProfile([] {
        setInt(Block::bestHitPercent, 85);
        setInt(Block::levelsPlayed, 100000);
        setInt64(Block::level100Score, 200000000);
        // A profile that does not set its limit has 20, as the medal tests below expect, so the
        // limit is raised together with a best rank of 32.
        setInt(Block::rankLimit, 32);
        setInt(Block::bestRank, 32);
        Profiles::byteAt(Block::tenthLuckCard) = 1;
    });
    // Nonzero weights make the zeros expected below a visible effect of the rewards and not just
    // the starting state.
    Pickups::weights[12] = Pickups::weights[13] = Pickups::weights[14] = 5;
    Player& p = freshPlayer();
    ProfileStats::startRewards();
    EXPECT_EQ(Game::shopItemCode, 85);
    EXPECT_EQ(p.showSecretCount, 1);
    EXPECT_EQ(p.memoryMoneyMax, 1000006);
    EXPECT_EQ(p.autofireKept, 1);
    EXPECT_EQ(p.rocketHoming, 25);
    EXPECT_EQ(p.gemCounterOn, 1);
    EXPECT_EQ(p.blueMoneyOn, 1);
    EXPECT_EQ(p.stormMultiplierOn, 1);
    EXPECT_EQ(Pickups::weights[12], 0);
    EXPECT_EQ(Pickups::weights[13], 0);
    EXPECT_EQ(Pickups::weights[14], 0);
    EXPECT_FLOAT_EQ(p.speed, steps(8));
    EXPECT_EQ(p.bullets, 25);
    // Rank 32 comes last and overrides the level-count rows.
    EXPECT_EQ(p.weapon, 8);
    EXPECT_EQ(p.money, 25000);
    EXPECT_EQ(p.powerupSeconds, 45);
    EXPECT_FLOAT_EQ(p.bulletSpeed, 1.5f);
    EXPECT_EQ(p.alienLock, 1);
    EXPECT_EQ(p.superAutofire, 1);
    EXPECT_EQ(p.autofireInterval, 25);
}

// Each row breaks one condition for rewards while the profile stays rich. With the same best score
// and all secrets, a normal game would give 10 bullets, weapon 4 and 2000 money, so finding 3, 0
// and 0 shows that the whole grant was skipped.
TEST_F(Rewards, NothingIsGrantedOutsideAProfilesOwnGame) {
    struct Case {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"no profile", [] { ProfileSlot::current = -1; }},
        {"two players", [] { Game::mode = Game::Mode::Together; }},
        {"attract demo", [] { Game::showDemo = true; }},
        {"hidden statistics",
         [] {
             // The profile already exists when this runs, so the flag is set on a reopened block
             // and then stored back.
             Profiles::open(0);
             setInt(Block::statsHidden, 1);
             Profiles::store(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeProfile([] {
            setInt64(Block::bestScore, 1000000000);
            setInt(Block::levelsPlayed, 100000);
            Profiles::byteAt(Block::tenthLuckCard) = 1;
            allSecrets();
        });
        // Undoes what the previous row changed. It must come before c.set(), which would otherwise
        // have its own condition overwritten.
        Game::mode = Game::Mode::Single;
        Game::showDemo = false;
        ProfileSlot::current = 0;
        c.set();
        Player& p = freshPlayer();
        ProfileStats::startRewards();
        EXPECT_EQ(p.bullets, 3);
        EXPECT_EQ(p.weapon, 0);
        EXPECT_EQ(p.money, 0);
        EXPECT_EQ(p.memoryMoneyMax, 0);
        EXPECT_EQ(p.autofireKept, 0);
    }
}

// Profile 0 with 29 of the 30 secrets; this game has found the 29 too.
struct Secrets : Rewards {
    // storedBest is the most secrets of any earlier game, and thirtiethKnown says whether the
    // profile already has the last secret. The two are independent so that each can block the
    // bonus alone.
    void prepare(int storedBest, bool thirtiethKnown) {
        makeProfile([&] {
            uint8_t* found = &Profiles::byteAt(Block::secretFound);
            // Stops at index 28; the 30th secret, index 29, takes its value from the argument on
            // the next line.
            for (int i = 0; i < 29; ++i) found[i] = 1;
            found[29] = thirtiethKnown;
            setInt(Block::mostSecretsInGame, storedBest);
        });
        Player& p = freshPlayer();
        for (int i = 0; i < 30; ++i) p.medals[i] = 1;  // the caller set the 30th
        // A nonzero score shows that the bonus is added to it and does not replace it.
        p.score = 1000;
    }
};

// The bonus needs both conditions: the secret is new to the profile and no earlier game reached
// 30. The first row goes from 1000 to 250,001,000 points; the other two each fail one condition
// and stay at 1000. The count, the best and the medal are updated in all three.
TEST_F(Secrets, ThirtiethSecretPaysOnlyWhenNewToTheProfileAndAFirstThirty) {
    struct Case {
        const char* what;
        int storedBest;
        bool thirtiethKnown;
        bool paid;
    } cases[] = {
        {"new secret, best 29", 29, false, true},
        {"secret known before", 29, true, false},
        {"best already 30", 30, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare(c.storedBest, c.thirtiethKnown);
        ProfileStats::secret(0, 30);
        const Player& p = player();
        EXPECT_EQ(p.secretsThisGame, 30);
        EXPECT_EQ(p.score, c.paid ? 1000 + 250000000 : 1000);
        EXPECT_EQ(intOf(Block::mostSecretsInGame), 30);
        EXPECT_EQ(Game::messageUntil, c.paid ? 1007000u : 0u);
        // The paid row leaves 1007000 here, and the unpaid rows after it expect 0.
        Game::messageUntil = 0;
        // With all 30 found the profile earns medal 8.
        EXPECT_EQ(intOf(Block::medals) & ProfileStats::Medal::AllSecrets,
                  ProfileStats::Medal::AllSecrets);
    }
}

// With Game::demo set the player still gets the points and the count, but neither the block in
// memory nor the file on disk may change, so both are copied beforehand and compared byte for
// byte.
TEST_F(Secrets, AutoPlayLeavesTheProfileButStillPays) {
    prepare(29, false);
    const std::vector<uint8_t> before = blockOf();
    const std::vector<uint8_t> file = fileOf();
    // Two empty files would also compare equal, so the file must have contents for the comparison
    // to mean anything.
    ASSERT_FALSE(file.empty());
    Game::demo = true;
    ProfileStats::secret(0, 30);
    EXPECT_EQ(blockOf(), before);
    EXPECT_EQ(fileOf(), file);
    EXPECT_EQ(player().score, 1000 + 250000000);
    EXPECT_EQ(player().secretsThisGame, 30);
}

// A game can hold 30 secrets at most, so a stored 99 cannot be a real best. A plain maximum would
// keep it for good; here the 1 of this game must replace it.
TEST_F(Secrets, BestOfAGameReadFromAFileOutsideItsRangeGivesWayToThisGame) {
    makeProfile([] { setInt(Block::mostSecretsInGame, 99); });
    Player& p = freshPlayer();
    p.medals[0] = 1;
    ProfileStats::secret(0, 1);
    EXPECT_EQ(intOf(Block::mostSecretsInGame), 1);
    ProfileStats::secret(-1, 2);  // no profile: nothing, not even the count
    EXPECT_EQ(p.secretsThisGame, 1);
}

struct Medals : Rewards {};

// In stage 2 the medals must arrive in the order 1, 2, 4, 8, 16, 32.
TEST_F(Medals, OrderedSequenceOpensThePlanetRanks) {
    struct Case {
        const char* what;
        std::vector<int> bits;
        int sequence;
        int stage;
        int medals;
    } cases[] = {
        {"1, 2, 4", {1, 2, 4}, 4, 2, 7},
        {"1, 2, 8", {1, 2, 8}, -1, 2, 11},
        {"1, 2, 8, then 1 again", {1, 2, 8, 1}, 1, 2, 11},
        {"2 first", {2}, -1, 2, 2},
        {"16 then 16", {1, 2, 4, 8, 16, 16}, -1, 2, 31},
        {"all six in order", {1, 2, 4, 8, 16, 32}, -1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeProfile([] { setInt(Block::planetStage, (int)Profiles::PlanetStage::Sequence); });
        Player& p = freshPlayer();
        p.money = 600000;
        // One call per medal, because the order of arrival is what is being tested.
        for (int bit : c.bits) ProfileStats::planetRanks(0, bit);
        EXPECT_EQ(intOf(Block::medalSequence), c.sequence);
        EXPECT_EQ(intOf(Block::planetStage), c.stage);
        EXPECT_EQ(intOf(Block::medals), c.medals);
        const bool opened = c.stage == (int)Profiles::PlanetStage::Open;
        EXPECT_EQ(p.score, opened ? 250000000 : 0);
        EXPECT_EQ(p.money, opened ? 100000 : 600000);
        // Opening the stage does not raise the limit; that takes a full set earned in the open
        // stage, tested further down.
        EXPECT_EQ(intOf(Block::rankLimit), 20);
    }
}

// The second 8 is not listed again, so four calls give three entries, and the fourth slot stays 0.
TEST_F(Medals, RecentMedalsKeepTheFirstSixInOrder) {
    makeProfile();
    for (int bit : {8, 1, 8, 32}) ProfileStats::planetRanks(0, bit);
    Profiles::open(0);
    int16_t recent[4];
    // The list lies in the block as raw bytes, so it is copied out instead of being read through
    // an int16_t pointer, which could break alignment and aliasing rules.
    std::memcpy(recent, &Profiles::byteAt(Block::recentMedals), sizeof recent);
    int16_t count;
    std::memcpy(&count, &Profiles::byteAt(Block::recentMedalCount), sizeof count);
    Profiles::close();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(recent[0], 8);
    EXPECT_EQ(recent[1], 1);
    EXPECT_EQ(recent[2], 32);
    EXPECT_EQ(recent[3], 0);
}

// Each full medal set of the open stage is a new planet rank; the bonus
// levels restart from 450 at the same perfect ratio.
TEST_F(Medals, FullSetInTheOpenStageRaisesTheRankLimitAndRescalesBonusLevels) {
    struct Case {
        const char* what;
        int bonus, perfect, limit;
        int wantBonus, wantPerfect, wantLimit;
        bool paid;
    } cases[] = {
        {"900 of which 700", 900, 700, 20, 450, 350, 21, true},
        {"300 of which 240", 300, 240, 25, 450, 359, 26, true},  // a float factor
        {"no bonus levels", 0, 0, 31, 450, 0, 32, true},
        {"limit already 32", 900, 700, 32, 900, 700, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeProfile([&] {
            setInt(Block::planetStage, (int)Profiles::PlanetStage::Open);
            // One medal short of a full set, so the single planetRanks call below completes it.
            setInt(Block::medals, All & ~ProfileStats::Medal::ExactMoney);
            setInt(Block::bonusLevels, c.bonus);
            setInt(Block::perfectBonusLevels, c.perfect);
            setInt(Block::rankLimit, c.limit);
            Profiles::byteAt(Block::secretFound + 3) = 1;
            Profiles::byteAt(Block::secretFound + 40) = 1;  // past the 30: kept
        });
        Player& p = freshPlayer();
        p.money = 400000;  // not more than 500,000: nothing taken
        ProfileStats::planetRanks(0, ProfileStats::Medal::ExactMoney);
        EXPECT_EQ(intOf(Block::bonusLevels), c.wantBonus);
        EXPECT_EQ(intOf(Block::perfectBonusLevels), c.wantPerfect);
        EXPECT_EQ(intOf(Block::rankLimit), c.wantLimit);
        EXPECT_EQ(intOf(Block::medals), c.paid ? 0 : All);
        EXPECT_EQ(p.score, c.paid ? 250000000 : 0);
        EXPECT_EQ(p.money, 400000);
        Profiles::open(0);
        // A new rank forgets the 30 secrets so that they can be found again; without one the mark
        // stays.
        EXPECT_EQ(Profiles::byteAt(Block::secretFound + 3), c.paid ? 0 : 1);
        EXPECT_EQ(Profiles::byteAt(Block::secretFound + 40), 1);
        Profiles::close();
    }
}

TEST_F(Medals, HiddenStatisticsRecordNoMedal) {
    makeProfile([] { setInt(Block::statsHidden, 1); });
    ProfileStats::planetRanks(0, 8);
    Profiles::open(0);
    EXPECT_EQ((int)Profiles::intAt(Block::medals), 0);
    Profiles::close();
}

}  // namespace
