// The shop's purchase rules: each row's limits and effects.
#include "flow/shop_rules.h"

#include <algorithm>
#include <cstring>

#include "audio/sfx.h"
#include "game/game.h"
#include "game/game_state.h"
#include "play/hits.h"
#include "play/level.h"
#include "play/pickup_effects.h"
#include "records/profile_stats.h"
#include "records/profiles.h"

namespace ShopRules {

namespace {

// The rank marks in the order the RANK MARKER row adds them.
const int kMarkBits[6] = {0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

// Sets the first free mark in kMarkBits order and returns Counted, which leaves the charge to
// purchase(): marks 0x30 gain 0x08 and become 0x38. With all six set, the row pays a score bonus
// instead and charges for it here.
Sale rankMarker(Player& p, int slot) {
    const int marks = (int)p.rankMarks;
    for (int bit : kMarkBits) {
        if (marks & bit) continue;
        p.rankMarks = (float)(marks | bit);
        return Sale::Counted;
    }
    // This runs before the refusal below, so a full set earns the medal even when the bonus was
    // already given.
    if (profileGame()) {
        p.medals[8] = 1;
        ProfileStats::secret(ProfileSlot::current, 9);
    }
    if (Level::markBonusGiven) return Sale::Refused;
    Level::markBonusGiven = true;
    Hits::addScore(slot, Game::scoreMultiplier[slot] * 1000000, 6);
    // Done tells purchase() not to charge, so the 1250 must come off here. This path leaves
    // levelPurchases alone and plays no cash sound.
    p.money -= kPrices[14];
    if (!p.shopMarkDone) p.badMarkPossible = 1;
    return Sale::Done;
}

// Outside a profile game this returns Done with nothing changed and nothing charged. Otherwise it
// wipes medals and secrets, rescales the bonus record and takes the price itself.
Sale clearShields(Player& p) {
    if (!profileGame()) return Sale::Done;
    const int profile = ProfileSlot::current;
    p.luckCardOdds = 20;
    p.luckCardWait = 3;
    p.luckCards = 0;
    Profiles::open(profile);
    std::memset(&Profiles::byteAt(Profiles::Block::recentMedals), 0, 6 * sizeof(int16_t));
    std::memset(&Profiles::byteAt(Profiles::Block::recentMedalCount), 0, sizeof(int16_t));
    ProfileStats::commit(profile);
    // Clears medal bits 0 to 5 one at a time, each with its own open and commit; higher bits stay
    // as they are.
    for (int bit = 0; bit < 6; ++bit) {
        Profiles::open(profile);
        auto medals = Profiles::intAt(Profiles::Block::medals);
        medals = medals.get() & ~(1 << bit);
        Profiles::intAt(Profiles::Block::medalSequence) = -1;
        ProfileStats::commit(profile);
    }
    Profiles::open(profile);
    // The + 1 skips the first byte of the block, which keeps its value; the 30 after it are
    // zeroed.
    std::memset(&Profiles::byteAt(Profiles::Block::secretFound) + 1, 0, 30);
    ProfileStats::commit(profile);
    for (int i = 0; i < 30; ++i) p.medals[i] = 0;
    // Must follow both wipes, or the medal for this very purchase would be erased with the rest.
    p.medals[25] = 1;
    ProfileStats::secret(profile, 26);
    Profiles::open(profile);
    auto bonus = Profiles::intAt(Profiles::Block::bonusLevels);
    auto perfect = Profiles::intAt(Profiles::Block::perfectBonusLevels);
    // Scales the perfect count to a base of 450 levels so that the ratio survives: 900 levels with
    // 300 perfect give d = 2 and become 450 with 150. A zero count would divide by zero, so d is
    // then 1. The old bonus has to be read before 450 overwrites it.
    double d = bonus.get() / 450.0;
    if (d == 0) d = 1;
    perfect = std::max(0, (int)(perfect.get() / d));
    bonus = 450;
    ProfileStats::commit(profile);
    ProfileView v = readProfile();
    if (v.statsHidden == 0 && v.planetStage == 1) {
        // readProfile() closed the profile, so it is opened again before the write.
        Profiles::open(profile);
        Profiles::intAt(Profiles::Block::planetStage) = 2;
        ProfileStats::commit(profile);
    }
    p.levelPurchases += 1;
    PlaySampleEx(Sfx::cash, -1, 100, 0);
    p.money -= kPrices[21];
    return Sale::Done;
}

// The effect of a row the player can pay for; a Counted sale is not yet
// charged.
Sale apply(int row, Player& p, int slot) {
    const Game::Difficulty& d = Game::difficulty;
    switch (row) {
        case 1: {
            // Speed is capped 16 steps above the difficulty's starting speed; the min keeps a last
            // partial step from passing the cap.
            const float top = d.shipSpeed + 16 * d.shipSpeedStep;
            if (p.speed >= top) return Sale::Refused;
            p.speed = std::min(p.speed + d.shipSpeedStep, top);
            return Sale::Counted;
        }
        case 2:
            if (p.bullets > 49) return Sale::Refused;
            p.bullets += 1;
            return Sale::Counted;
        case 4:
            // Sells a slower ship, down to the difficulty's base speed.
            if (p.speed <= d.shipSpeed) return Sale::Refused;
            p.speed -= d.shipSpeedStep;
            return Sale::Counted;
        case 7:
            if (p.superAutofire || p.autofire == 1) return Sale::Refused;
            p.autofire = 1;
            return Sale::Counted;
        case 9:
            return PickupEffects::grantArmour(p, true) ? Sale::Counted : Sale::Refused;
        case 11:
            return PickupEffects::grantLife(p) ? Sale::Counted : Sale::Refused;
        case 13:
            return Sale::Secret;
        case 14:
            return rankMarker(p, slot);
        case 15:
            return PickupEffects::grantTime(p, false) ? Sale::Counted : Sale::Refused;
        case 18:
            if (p.rockets > 49) return Sale::Refused;
            // Capping at 40 before adding keeps the total within 50: 12 rockets become 22, but 45
            // become 50 for the full price.
            p.rockets = std::min(p.rockets, 40) + 10;
            return Sale::Counted;
        case 19:
            if (p.alienLock) return Sale::Refused;
            p.alienLock = 1;
            return Sale::Counted;
        case 20:
            if (p.superAutofire) return Sale::Refused;
            p.superAutofire = 1;
            p.autofireInterval = 25;
            // Also sets plain autofire; row 7 is refused from then on.
            p.autofire = 1;
            return Sale::Counted;
        case 21:
            return clearShields(p);
        default:
            // Weapon rows end up here. Row 0 has no weapon and is refused, as is the weapon
            // already fitted.
            if (kDemoShop[row] < 0) return Sale::Refused;
            if (p.weapon == kDemoShop[row]) return Sale::Refused;
            p.weapon = (int16_t)kDemoShop[row];
            return Sale::Counted;
    }
}

void countPurchase(Player& p, int row) {
    p.levelPurchases += 1;
    PlaySampleEx(Sfx::cash, -1, 100, 0);
    p.money -= kPrices[row];
}

}  // namespace

// A profile's records count in this game: one player, no attract demo.
bool profileGame() {
    return ProfileSlot::current != -1 && Game::mode == Game::Mode::Single && !Game::showDemo;
}

ProfileView readProfile() {
    ProfileView v;
    // Without a login the zeroed defaults go back and no profile is opened.
    if (ProfileSlot::current == -1) return v;
    Profiles::open(ProfileSlot::current);
    v.statsHidden = Profiles::intAt(Profiles::Block::statsHidden);
    v.planetStage = Profiles::intAt(Profiles::Block::planetStage);
    v.medals = Profiles::intAt(Profiles::Block::medals);
    v.rankLimit = Profiles::intAt(Profiles::Block::rankLimit);
    v.savesLeft = Profiles::intAt(Profiles::Block::savesLeft);
    v.bestHitPercent = Profiles::intAt(Profiles::Block::bestHitPercent);
    Profiles::close();
    return v;
}

Sale purchase(int row, Player& p, int slot) {
    // Money equal to the price is enough. The row indexes kPrices unchecked, so it must lie within
    // the table.
    if (p.money < kPrices[row]) return Sale::TooDear;
    const Sale sale = apply(row, p, slot);
    if (sale == Sale::Counted) countPurchase(p, row);
    return sale;
}

}  // namespace ShopRules
