// Start rewards, secrets and the medal ladder to the planet ranks.
#include "records/rewards.h"

#include "game/game.h"
#include "audio/voices.h"
#include "game/game_state.h"
#include "game/flow_state.h"
#include "play/effects.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/pickups.h"
#include "play/player.h"
#include "records/big_bonus.h"
#include "records/profile_stats.h"
#include "records/profiles.h"
#include "resources/byte_field.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ProfileStats {

namespace {

using Profiles::Block;

constexpr int kRankTop = 32;
constexpr int kSequence =
    (int)Profiles::PlanetStage::Sequence;                // the medals must come in bit order
constexpr int kOpen = (int)Profiles::PlanetStage::Open;  // every full set opens a planet rank
constexpr int kBonusBase = 450;  // bonus levels a new planet rank starts from

// The mask keeps the index within 0..3 whatever Game::current holds.
Player& currentPlayer() { return Game::players[Game::current & 3]; }
// These accessors reach into the one working block, so a profile must be open when they are used,
// and what they write lasts only once the caller commits.
FieldRef<int32_t> field(uint32_t key) { return Profiles::intAt(key); }
FieldRef<int16_t> field16(uint32_t key) { return FieldRef<int16_t>(&Profiles::byteAt(key)); }
uint8_t* secretFlags() { return &Profiles::byteAt(Block::secretFound); }
bool hidden() { return field(Block::statsHidden) != 0; }

// Sets the speed from the difficulty's base instead of adding to it, so a later call replaces an
// earlier one: 3 steps followed by 6 leaves 6, not 9.
void speedSteps(Player& p, int steps) {
    const Game::Difficulty& d = Game::difficulty;
    p.speed = (float)((double)d.shipSpeed + steps * (double)d.shipSpeedStep);
}
void raiseWeapon(Player& p, int weapon) { p.weapon = (int16_t)std::max<int>(p.weapon, weapon); }

void say(const char* name, int gapMs, int queued) {
    Voices::say(Voices::sample(name), gapMs, queued);
}

// The tests run upwards without else, so all thresholds reached apply and later assignments win: a
// best of 300,000,000 sets money to 500, then 1000, not 1500.
void bestScoreRewards(Player& p, int64_t best) {
    if (best >= 5000000) p.bullets = 10;
    if (best >= 7500000) speedSteps(p, 3);
    if (best >= 10000000) p.autofire = 1;
    if (best >= 20000000) raiseWeapon(p, 1);
    if (best >= 50000000) p.armour = 1;
    if (best >= 100000000) p.money = 500;
    if (best >= 250000000) p.money = 1000;
    if (best >= 500000000) p.armour = 2;
    if (best >= 1000000000) raiseWeapon(p, 2);
}

void timeTrialRewards(Player& p, int64_t best) {
    // The sum is unsigned so that a clock near its limit wraps instead of overflowing. It uses the
    // power-up seconds held on entry; the 30 set further down does not lengthen these timers.
    const int32_t t = (int32_t)((uint32_t)Game::now + (uint32_t)p.powerupSeconds * 1000u);
    if (best >= 5000000) {
        p.times2Until = t;
        p.times5Until = 0;
        Game::scoreMultiplier[Game::current & 3] = 2;
    }
    if (best >= 6000000) {
        // The scoop beam as its pickup starts it, without the sound.
        p.scoopUntil = t;
        for (int k = 0; k < Pickups::kScoopSparks; ++k) {
            Pickups::scoopSparks[k].height = 0;
            // Staggers the sparks: the first waits 5, the next 6, and so on.
            Pickups::scoopSparks[k].delay = 5 + k;
            Pickups::scoopSparks[k].blinkWait = 2;
        }
        Pickups::scoopHeight = 0;
    }
    // From here the times-five bonus replaces the times-two one set above, so only one of the two
    // timers is left running.
    if (best >= 7000000) {
        p.times5Until = t;
        p.times2Until = 0;
        Game::scoreMultiplier[Game::current & 3] = 5;
    }
    if (best >= 8000000) p.autofire = 1;
    if (best >= 9000000) {
        speedSteps(p, 3);
        p.powerupSeconds = 30;
    }
    if (best >= 10000000) speedSteps(p, 6);
    if (best >= 15000000) {
        p.superAutofire = 1;
        p.autofireInterval = 25;
    }
    if (best >= 17000000) speedSteps(p, 16);
    if (best >= 20000000) Hud::timeTrialEndsAt = (uint32_t)Game::now + 241000u;
}

void levelRewards(Player& p, int64_t levels) {
    if (levels >= 50000) raiseWeapon(p, 3);
    // Weapon and bullet speed only rise here, while the speed, bullets and money below overwrite
    // whatever the score and secret rewards gave.
    if (levels >= 75000) p.bulletSpeed = std::max(p.bulletSpeed, 1.25f);
    if (levels >= 100000) {
        speedSteps(p, 8);
        p.bullets = 25;
        p.powerupSeconds = Game::powerupSecondsMax / 2;
        p.money = 5000;
    }
}

void topRankRewards(Player& p) {
    p.powerupSeconds = Game::powerupSecondsMax;
    p.bulletSpeed = 1.5f;
    p.weapon = 8;  // Kor-I plasma
    p.alienLock = 1;
    p.superAutofire = 1;
    p.money = 25000;
    p.autofireInterval = 25;
    p.autofire = 1;
}

// The ordered sequence of stage 2; true when it completed with this bit.
bool advanceSequence(int bit) {
    // The stored value is the step reached, from -1 through 1, 2, 4, 8 and 16. A wrong medal drops
    // it to -1 even if that medal is the first of the order: DrunkStorm at step 2 gives -1, not 1.
    // On completion it stays at 16 until restartMedals resets it.
    FieldRef<int32_t> seq = field(Block::medalSequence);
    const int s = seq;
    switch (s) {
        case -1:
            seq = bit == Medal::DrunkStorm ? 1 : -1;
            return false;
        case 1:
            seq = bit == Medal::StormStreak ? 2 : -1;
            return false;
        case 2:
            seq = bit == Medal::BonusLevels ? 4 : -1;
            return false;
        case 4:
            seq = bit == Medal::AllSecrets ? 8 : -1;
            return false;
        case 8:
            seq = bit == Medal::Milestones ? 16 : -1;
            return false;
        case 16:
            if (bit != Medal::ExactMoney) {
                seq = -1;
                return false;
            }
            return true;
        default:
            return false;  // a value the sequence never takes is left alone
    }
}

void openPlanetRanks() {
    field(Block::planetStage) = kOpen;
    restartMedals();
    const int bonus = field(Block::bonusLevels);
    // Only a count above 450 is scaled down: 900 bonus levels with 300 perfect give factor 2,
    // hence 450 with 150. A smaller count keeps growing as it is.
    if (bonus >= kBonusBase + 1) scaleBonusLevels((float)(bonus / (double)kBonusBase));
    Hud::setMessageText("**** *  PLANET RANKS NOW AVAILABLE  * ****");
    say("planet", 40, 1);
    say("rank", 40, 1);
    say("available", 40, 1);
    bigBonus(1);
    Game::messageUntil = (uint32_t)Game::now + 7000u;
    Hud::setMessageColour(8);
}

void addMedal(int bit) {
    FieldRef<int32_t> medals = field(Block::medals);
    // Bit 0 means no medal, and one already held is not listed twice.
    if (bit == 0 || (medals & bit)) return;
    medals = medals | bit;
    FieldRef<int16_t> count = field16(Block::recentMedalCount);
    // The count comes from the file: a negative one must not index the list.
    const int n = count;
    // The list has six places, so 5 is the last usable index. With the list full the medal bit set
    // above still counts; only the listing is skipped.
    if (n >= 0 && n <= 5) {
        field16(Block::recentMedals + 2 * n) = (int16_t)bit;
        count = (int16_t)(n + 1);
    }
}

void newPlanetRank() {
    restartMedals();
    const int bonus = field(Block::bonusLevels);
    // Unlike the first opening, this scales in both directions: 225 bonus levels with 100 perfect
    // give factor 0.5, hence 450 with 200.
    scaleBonusLevels((float)bonus / (float)kBonusBase);
    bigBonus(2);
    Hud::setMessageText("NEW PLANET RANK AVAILABLE");
    say("new", 40, 1);
    say("planet", 40, 1);
    say("rank", 200, 1);
    say("available", 40, 1);
    Hud::setMessageColour(Game::mode == Game::Mode::Together && Game::current != 0 ? 4 : 1);
    Game::messageUntil = (uint32_t)Game::now + 5000u;
    // Capping at 31 before adding one keeps the limit from passing 32.
    field(Block::rankLimit) = std::min<int>(field(Block::rankLimit), kRankTop - 1) + 1;
}

// Counts the player's own marks for this game, not the profile's medal bits or its found flags.
int secretsOfThisGame(const Player& p) {
    int c = 0;
    for (int i = 0; i < kSecrets; ++i) c += p.medals[i] != 0;
    return c;
}

bool allSecretsFound() {
    const uint8_t* found = secretFlags();
    for (int i = 0; i < kSecrets; ++i)
        if (!found[i]) return false;
    return true;
}

}  // namespace

void startRewards() {
    const int slot = ProfileSlot::current;
    const bool normal = Game::mode == Game::Mode::Single;
    // No rewards without a profile, in a demo, or in modes other than single and time trial.
    if (slot == -1 || (!normal && Game::mode != Game::Mode::TimeTrial) || Game::showDemo) return;
    Player& p = currentPlayer();

    if (tenthLuckFound(slot)) p.memoryMoneyMax = 1000006;
    if (normal) {
        // The queries leave their answer in the shared `value`, so a reward must read it straight
        // after its own query, before another one replaces it.
        bestScore(slot);
        bestScoreRewards(p, value);
    } else {
        trialScore(slot);
        timeTrialRewards(p, value);
    }
    meteorScore(slot);
    fastestLevel(slot);
    perfectBonusLevels(slot);
    perfectRatio(slot);
    playTime(slot);
    fastestMeteorStorm(slot);
    highestLevel(slot);
    gamesPlayed(slot);
    if (normal) {
        secretsFound(slot);
        if (value == kSecrets) {
            // A player whose best score already gave armour 2 gets money instead; at 500,000,000
            // points this turns the 1000 from that reward into 2000.
            if (p.armour <= 1)
                p.armour = 2;
            else
                p.money = 2000;
            raiseWeapon(p, 4);
        }
        hitPercent(slot);
        // The highest threshold reached stands: 85 percent sets code 84, then 85.
        if (value >= 70) Game::shopItemCode = 84;
        if (value >= 80) Game::shopItemCode = 85;
        if (value >= 90) Game::shopItemCode = 86;
        level100Score(slot);  // shows the secret count above 199,999,999
    }
    levelsPlayed(slot);  // the level-count rewards outside time trial
    if (!normal) return;
    levelRewards(p, value);
    rank(slot);
    // Comes last because it assigns outright, replacing the money, weapon and power-up time given
    // above.
    if (highestRank == kRankTop) topRankRewards(p);
}

void secret(int slot, int n) {
    if (slot == -1 || n < 1 || n > kSecrets) return;
    Player& p = currentPlayer();
    Profiles::open(slot);
    // The count comes from the player's marks, so the secret just found is included only if the
    // caller marked it first.
    const int c = secretsOfThisGame(p);
    // Secrets are numbered from 1, flags from 0. The reference points into the open block, so it
    // must be written before the commit.
    uint8_t& flag = secretFlags()[n - 1];
    const bool isNew = flag == 0;
    if (isNew) {
        flag = 1;
        say("secretfound", 50, 0);
    }
    p.secretsThisGame = c;
    FieldRef<int32_t> best = field(Block::mostSecretsInGame);
    const int before = best;
    // A stored record out of range is cleared only when this game's count does not beat it: with
    // 99 stored, a count of 3 gives 0, and a following 4 then becomes the record.
    if (c > before)
        best = c;
    else if (before < 0 || before > kSecrets)
        best = 0;
    // Pays when this secret completes the set, is new to the profile and lifts the record, so
    // repeating a full game pays nothing until restartMedals clears both flags and record.
    if (c > before && isNew && c == kSecrets) {
        Hits::addScore(Game::current, kBigBonus, 3);
        SpawnScorePopup(400, 300, kBigBonus, true);
        Hud::setMessageColour(8);
        Game::messageUntil = (uint32_t)Game::now + 7000u;
    }
    commit(slot);

    Profiles::open(slot);
    const bool all = allSecretsFound();
    // Closed before planetRanks, which does its own open and commit.
    Profiles::close();
    if (all && !(medals(ProfileSlot::current) & Medal::AllSecrets))
        planetRanks(slot, Medal::AllSecrets);
}

void planetRanks(int slot, int bit) {
    if (slot == -1) return;
    Profiles::open(slot);
    if (!hidden()) {
        // The sequence is advanced before the medal is added. When it completes, openPlanetRanks
        // has emptied the medals, so the full-set test below fails on this call.
        if (field(Block::planetStage) == kSequence && advanceSequence(bit)) {
            openPlanetRanks();
            bit = 0;  // the medal that opened the stage is not kept
        }
        addMedal(bit);
        // Reads the medals again after addMedal, so the medal that fills the set opens the next
        // rank at once. At limit 32 the full set simply stays.
        if (field(Block::planetStage) == kOpen &&
            (field(Block::medals) & Medal::All) == Medal::All && field(Block::rankLimit) < kRankTop)
            newPlanetRank();
    }
    commit(slot);
}

// Works on the open block and leaves the commit to the caller. Clearing the found flags makes the
// secrets count as new again, so AllSecrets can be earned for the next rank.
void restartMedals() {
    field(Block::medals) = 0;
    std::fill(secretFlags(), secretFlags() + kSecrets, uint8_t(0));
    field(Block::mostSecretsInGame) = 0;
    for (int i = 0; i < 6; ++i) field16(Block::recentMedals + 2 * i) = 0;
    field16(Block::recentMedalCount) = 0;
    field(Block::medalSequence) = -1;
}

// Keeps the ratio of perfect bonus levels on a base of 450.
void scaleBonusLevels(float factor) {
    // A profile with no bonus levels gives factor 0; using 1 avoids the division by zero and keeps
    // the perfect count.
    if (factor == 0) factor = 1;
    const double scaled = std::trunc(field(Block::perfectBonusLevels) / (double)factor);
    // Converting a double outside the int range is undefined, so the range is tested first. Such a
    // result becomes INT_MIN and then 0 below; an ordinary one drops its fraction, 7 at factor 2
    // giving 3.
    int perfect =
        std::isfinite(scaled) && scaled >= INT_MIN && scaled <= INT_MAX ? (int)scaled : INT_MIN;
    field(Block::perfectBonusLevels) = std::max(perfect, 0);
    field(Block::bonusLevels) = kBonusBase;
}

}  // namespace ProfileStats
