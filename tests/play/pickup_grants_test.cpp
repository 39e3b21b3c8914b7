// The grants of a life, an armour plate and more power-up time that the
// pickups, the memory station and the shop share: each count's cap, its
// tally, and what `settle` does to a count at or past the cap.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_state.h"
#include "play/level.h"
#include "play/pickup_effects.h"
#include "play/player.h"

namespace {

TEST(PickupGrants, EachGrantStopsAtItsCapAndCountsOnlyWhatItGave) {
    enum Grant { Life, Armour, Time };
    struct Case {
        const char* what;
        Grant grant;
        int before;
        bool settle;
        bool granted;
        int after;
        int tally;  // what the grant adds to the level's tally of its kind
    };
    const std::vector<Case> cases = {
        {"the fifth life", Life, 4, false, true, 5, 10},
        {"hangar full", Life, 5, false, false, 5, 0},
        {"more lives than the hangar holds", Life, 7, false, false, 5, 0},
        {"no armour yet", Armour, 0, false, true, 1, 5},
        {"the second plate", Armour, 1, true, true, 2, 5},
        {"two plates", Armour, 2, false, false, 2, 0},
        {"past two, left alone", Armour, 3, false, false, 3, 0},
        {"past two, settled", Armour, 3, true, false, 2, 0},
        {"time below the most", Time, 40, false, true, 45, 0},
        {"the last grant passes the most", Time, 43, true, true, 48, 0},
        {"time at the most", Time, 45, false, false, 45, 0},
        {"time past the most, left alone", Time, 48, false, false, 48, 0},
        {"time past the most, settled", Time, 48, true, false, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p{};
        Game::powerupSecondsMax = 45;
        Level::extraLivesTally = 20;
        Level::armourTally = 10;
        bool granted = false;
        int after = 0, tally = 0;
        switch (c.grant) {
            case Life:
                p.lives = c.before;
                granted = PickupEffects::grantLife(p);
                after = p.lives;
                tally = Level::extraLivesTally - 20;
                break;
            case Armour:
                p.armour = c.before;
                granted = PickupEffects::grantArmour(p, c.settle);
                after = p.armour;
                tally = Level::armourTally - 10;
                break;
            case Time:
                p.powerupSeconds = c.before;
                granted = PickupEffects::grantTime(p, c.settle);
                after = p.powerupSeconds;
                break;
        }
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(tally, c.tally);
    }
}

}  // namespace
