#pragma once
// A logged-in profile and a running game in a known state for the records
// tests. Everything the records code reads or writes is put back after each
// test: the players and game counters, the rewards' globals, the generator
// (a profile store draws its padding from it), the profile slots and the
// data folder they are saved in.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/debug_switches.h"
#include "game/flow_state.h"
#include "game/game_state.h"
#include "play/effects.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/online_hof_stats.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/shots.h"
#include "records/profile_screens.h"
#include "records/profile_stats.h"
#include "records/profiles.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace RecordsFixture {

using Profiles::Block;

// A field of the open block by key, whatever its width.
inline void setInt(uint32_t key, int32_t v) { Profiles::intAt(key) = v; }
inline void setInt64(uint32_t key, int64_t v) { Profiles::int64At(key) = v; }
inline void setDouble(uint32_t key, double v) { std::memcpy(&Profiles::byteAt(key), &v, sizeof v); }
inline double getDouble(uint32_t key) {
    double v;
    std::memcpy(&v, &Profiles::byteAt(key), sizeof v);
    return v;
}

struct Records : ::testing::Test {
    TestSupport::TempDir data;
    TestSupport::EnvGuard env{"KORVANTH_DATA", data.path().c_str()};

    // What the code under test may change, as the test found it.
    Player players[4];
    int current = 0, mode = 0, now = 0, profile = -1;
    bool demo = false, showDemo = false, viewingOther = false;
    int levelsPlayed = 0, perfectBonusLevels = 0, powerupSecondsMax = 0, itemCode = 0;
    int shotCount = 0, hitCount = 0, bonusLevelsPlayed = 0;
    int64_t scoreMultiplier[4] = {}, maxCash = 0;
    uint32_t messageUntil = 0, timeTrialEndsAt = 0;
    Game::Difficulty difficulty{};
    int weights[Pickups::kKinds] = {};
    Pickups::ScoopSpark sparks[Pickups::kScoopSparks] = {};
    float scoopHeight = 0;
    Effects::Popup popups[Effects::kPopups] = {};
    uint32_t random[5] = {};
    int64_t value = 0, fastestWave = 0, fastestStorm = 0;
    int highestRank = 0, gameToCount = 0;

    void SetUp() override {
        std::memcpy(players, ::Game::players, sizeof players);
        current = ::Game::current;
        mode = ::Game::mode;
        now = ::Game::now;
        profile = ProfileSlot::current;
        demo = Game::demo;
        showDemo = Game::showDemo;
        viewingOther = showingOther;
        levelsPlayed = Game::levelsPlayed;
        perfectBonusLevels = Game::perfectBonusLevels;
        powerupSecondsMax = Game::powerupSecondsMax;
        std::memcpy(scoreMultiplier, Game::scoreMultiplier, sizeof scoreMultiplier);
        messageUntil = Game::messageUntil;
        difficulty = Game::difficulty;
        itemCode = Game::shopItemCode;
        timeTrialEndsAt = Hud::timeTrialEndsAt;
        shotCount = Shots::shotCount;
        hitCount = Hits::hitCount;
        bonusLevelsPlayed = Level::bonusLevelsPlayed;
        maxCash = Pickups::maxCash;
        std::memcpy(weights, Pickups::weights, sizeof weights);
        std::memcpy(sparks, Pickups::scoopSparks, sizeof sparks);
        scoopHeight = Pickups::scoopHeight;
        std::memcpy(popups, Effects::popups, sizeof popups);
        RandomGetState(random);
        value = ProfileStats::value;
        fastestWave = GameStats::fastestWave;
        fastestStorm = GameStats::fastestStorm;
        highestRank = ProfileStats::highestRank;
        gameToCount = ProfileStats::gameToCount;

        Settings::forgetBaseDataDir();
        RandomSeed(20261215);
        clearProfiles();
        for (Player& p : ::Game::players) p = Player{};
        ::Game::current = 0;
        ::Game::mode = ::Game::Mode::Single;
        ::Game::now = 1000000;
        Game::demo = Game::showDemo = false;
        showingOther = false;
        Game::levelsPlayed = Game::perfectBonusLevels = 0;
        Game::powerupSecondsMax = 45;
        for (int64_t& m : Game::scoreMultiplier) m = 1;
        Game::difficulty = Game::difficultyFor(1);
        Game::shopItemCode = 83;
        Shots::shotCount = Hits::hitCount = Level::bonusLevelsPlayed = 0;
        Pickups::maxCash = 0;
        for (Effects::Popup& p : Effects::popups) p = Effects::Popup{};
        GameStats::resetClocks();
        ProfileStats::gameToCount = 0;
        ProfileSlot::current = 0;
    }

    void TearDown() override {
        clearProfiles();
        DebugSwitches::resetSwitches();
        std::memcpy(::Game::players, players, sizeof players);
        ::Game::current = current;
        ::Game::mode = mode;
        ::Game::now = now;
        ProfileSlot::current = profile;
        Game::demo = demo;
        Game::showDemo = showDemo;
        showingOther = viewingOther;
        Game::levelsPlayed = levelsPlayed;
        Game::perfectBonusLevels = perfectBonusLevels;
        Game::powerupSecondsMax = powerupSecondsMax;
        std::memcpy(Game::scoreMultiplier, scoreMultiplier, sizeof scoreMultiplier);
        // The message line's text too, not only its end time.
        Hud::showMessage("", 0, messageUntil);
        Game::messageUntil = messageUntil;
        Game::difficulty = difficulty;
        Game::shopItemCode = itemCode;
        Hud::timeTrialEndsAt = timeTrialEndsAt;
        Shots::shotCount = shotCount;
        Hits::hitCount = hitCount;
        Level::bonusLevelsPlayed = bonusLevelsPlayed;
        Pickups::maxCash = maxCash;
        std::memcpy(Pickups::weights, weights, sizeof weights);
        std::memcpy(Pickups::scoopSparks, sparks, sizeof sparks);
        Pickups::scoopHeight = scoopHeight;
        std::memcpy(Effects::popups, popups, sizeof popups);
        for (int p = 0; p < 4; ++p) HofStats::resetStats(p);
        RandomSetState(random);
        ProfileStats::value = value;
        ProfileStats::text[0] = 0;
        GameStats::fastestWave = fastestWave;
        GameStats::fastestStorm = fastestStorm;
        ProfileStats::highestRank = highestRank;
        ProfileStats::gameToCount = gameToCount;
        Settings::forgetBaseDataDir();
    }

    // Every slot back to no profile.
    static void clearProfiles() { Profiles::reset(); }

    // Slot 0 as a new profile, changed by `fill` on the open block, stored
    // and saved in the data folder.
    static void makeProfile(
        const std::function<void()>& fill = [] {}, int slot = 0) {
        Profiles::reset();
        ProfileSlot::current = slot;
        Profiles::count = slot + 1;
        Profiles::setDefaults();
        fill();
        Profiles::store(slot);
        Profiles::save(slot);
    }
    // The slot's file as it lies on disk.
    static std::vector<uint8_t> fileOf(int slot = 0) {
        return TestSupport::readFile(Profiles::filePath(slot, "acc"));
    }

    // The slot's whole block as the store holds it.
    static std::vector<uint8_t> blockOf(int slot = 0) {
        Profiles::open(slot);
        const uint8_t* at = &Profiles::byteAt(Profiles::kBase);
        std::vector<uint8_t> bytes(at, at + Profiles::kSize);
        Profiles::close();
        return bytes;
    }
    static int32_t intOf(uint32_t key, int slot = 0) {
        Profiles::open(slot);
        int32_t v = Profiles::intAt(key);
        Profiles::close();
        return v;
    }
    static int64_t int64Of(uint32_t key, int slot = 0) {
        Profiles::open(slot);
        int64_t v = Profiles::int64At(key);
        Profiles::close();
        return v;
    }

    // A game of the player that the write guard refuses.
    static void cheat() {
        char name[] = "korvanth", debug[] = "--debug";
        char* argv[] = {name, debug};
        DebugSwitches::readArguments(2, argv);
        DebugSwitches::startGame();
    }

    static Player& player() { return ::Game::players[0]; }
};

}  // namespace RecordsFixture
