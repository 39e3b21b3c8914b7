/*
 * Puts the game's globals into a fixed state for each pickup effect test and turns what the player
 * would hear and see into strings a test can compare. SetUp saves the tunable globals and then
 * calls reset, which a table test calls again before each row so that rows cannot affect one
 * another. reset installs hear as the sound watch, and hear appends to the shared heardSounds
 * list, while popupsShown reads the popup pool when asked. TearDown removes the watch and puts the
 * saved values back.
 */
#pragma once
// The pickup effect tests' world: a single-player ship at a known clock and
// drop weights, the effects' sounds and voices heard by name, and the points
// the popups show.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "game/profile_slot.h"
#include "play/effects.h"
#include "play/enemy.h"
#include "play/level.h"
#include "play/pickup_effects.h"
#include "play/pickups.h"
#include "play/player.h"
#include "resources/random.h"

namespace PickupEffectsFixture {

inline std::vector<std::string> heardSounds;  // sounds and voices, in order

inline void hear(int sample, const char* voice) {
    static const std::map<int, std::string> kNames = {
        {901, "#coin"},      {902, "#chaching"}, {903, "#bell1"},     {904, "#fanfare"},
        {905, "#fanfare1"},  {906, "#hahaha"},   {907, "#moneyBomb"}, {908, "#gemBomb"},
        {909, "#shieldHum"}, {910, "#scopeHum"},
    };
    // A voice is recorded by its own name and its sample number is ignored; the table serves only
    // calls without a voice.
    if (voice) {
        heardSounds.push_back(voice);
    } else {
        auto it = kNames.find(sample);
        // An unlisted sample still leaves an entry, so an unexpected sound breaks an exact
        // comparison instead of going unnoticed.
        heardSounds.push_back(it == kNames.end() ? "#other" : it->second);
    }
}

// Points shown as popups, in spawn order ("big" ones marked).
inline std::vector<std::string> popupsShown() {
    std::vector<std::string> out;
    for (const Effects::Popup& p : Effects::popups)
        if (p.active)
            out.push_back(std::to_string(p.value) +
                          (p.big ? " big@" + std::to_string(int(p.y)) : ""));
    return out;
}

class Collecting : public testing::Test {
protected:
    void SetUp() override {
        // These copies must be taken before reset runs, because reset writes the weights and the
        // difficulty back from them.
        for (int k = 0; k < Pickups::kKinds; ++k) savedWeights[k] = Pickups::weights[k];
        savedSfx = {Sfx::coin,   Sfx::chaching,  Sfx::bell1,   Sfx::fanfare,   Sfx::fanfare1,
                    Sfx::hahaha, Sfx::moneyBomb, Sfx::gemBomb, Sfx::shieldHum, Sfx::scopeHum};
        savedDifficulty = Game::difficulty;
        reset();
    }
    // A fresh game state, for each row of a table.
    void reset() {
        for (int k = 0; k < Pickups::kKinds; ++k) Pickups::weights[k] = savedWeights[k];
        Game::difficulty = savedDifficulty;
        // The ids must match the keys in hear, or the sounds would be recorded as "#other".
        Sfx::coin = 901, Sfx::chaching = 902, Sfx::bell1 = 903, Sfx::fanfare = 904;
        Sfx::fanfare1 = 905, Sfx::hahaha = 906, Sfx::moneyBomb = 907, Sfx::gemBomb = 908;
        Sfx::shieldHum = 909, Sfx::scopeHum = 910;
        Game::difficulty.shipSpeed = 5.0f;
        Game::difficulty.shipSpeedStep = 0.5f;
        Game::difficulty.powerupSecondsMin = 10;
        Game::powerupSecondsMax = 60;
        Game::rewardMessageUntil = 0;
        Game::demo = Game::showDemo = false;
        for (int64_t& m : Game::scoreMultiplier) m = 1;
        ProfileSlot::current = -1;
        for (Player& p : Game::players) p = Player{};
        Player& p = ship();
        p.x = 380;
        p.y = 550;
        p.lives = 3;
        p.bullets = 4;
        p.speed = 5.0f;
        p.bulletSpeed = 1.0f;
        p.powerupSeconds = 20;
        p.memoryMoneyMax = 100000;
        p.level = 1;
        // Player{} leaves zeroes here, but a run not yet begun is a space for letters and -1 for
        // marks.
        p.letterRunUp = p.letterRunDown = ' ';
        p.markRunUp = p.markRunDown = -1;
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        Game::now = 20000;
        Level::armourTally = 10;
        Level::extraLivesTally = 20;
        Pickups::maxCash = 0;
        for (auto& t : Enemies::enemies)
            for (Enemy& e : t) e = Enemy{};
        ClearPickups();
        ClearEffects(true);
        for (Effects::Popup& popup : Effects::popups) popup = Effects::Popup{};
        RandomSeed(77);
        // Emptied after the clearing calls, since on a second reset the watch is already installed
        // and could have recorded them.
        heardSounds.clear();
        PickupEffects::setSoundWatch(hear);
    }
    void TearDown() override {
        PickupEffects::setSoundWatch(nullptr);
        for (int k = 0; k < Pickups::kKinds; ++k) Pickups::weights[k] = savedWeights[k];
        // The order must match the list in SetUp, because the saved ids are put back by index.
        int* ids[] = {&Sfx::coin,      &Sfx::chaching, &Sfx::bell1,     &Sfx::fanfare,
                      &Sfx::fanfare1,  &Sfx::hahaha,   &Sfx::moneyBomb, &Sfx::gemBomb,
                      &Sfx::shieldHum, &Sfx::scopeHum};
        for (size_t i = 0; i < savedSfx.size(); ++i) *ids[i] = savedSfx[i];
        Game::difficulty = savedDifficulty;
        ClearPickups();
        ClearEffects(true);
    }
    static Player& ship() { return Game::players[0]; }
    int savedWeights[Pickups::kKinds] = {};
    std::vector<int> savedSfx;
    Game::Difficulty savedDifficulty{};
};

}  // namespace PickupEffectsFixture
