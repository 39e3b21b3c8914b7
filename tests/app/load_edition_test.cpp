// An edition switch lets go of the edition's resources and of the player
// logged in: what the player changed while logged in is stored into the
// profile first, and its saved game no longer waits to be resumed.
#include "app/load_edition.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/flow_state.h"
#include "records/profiles.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace {

TEST(EditionSwitch, TheLoggedInProfileKeepsItsSettingsAndItsSavedGameStopsWaiting) {
    TestSupport::TempDir data;
    TestSupport::EnvGuard env{"KORVANTH_DATA", data.path().c_str()};
    uint8_t settings[Settings::kSize];
    std::memcpy(settings, Settings::raw(), sizeof settings);
    const bool resume = Game::resumePending;
    Settings::forgetBaseDataDir();
    Profiles::reset();
    ASSERT_EQ(Profiles::newSlot(), 1);
    Profiles::setDefaults();
    Profiles::store(0);
    ASSERT_TRUE(Profiles::save(0));
    ProfileSlot::current = 0;
    Game::resumePending = true;
    Settings::setInt(Settings::difficulty, 2);  // HARD, chosen while logged in

    ReleaseEdition();

    EXPECT_EQ(ProfileSlot::current, -1);
    EXPECT_FALSE(Game::resumePending);
    Profiles::reset();
    Profiles::loadAll();  // as the next edition's start reads it
    Profiles::open(0);
    const uint32_t copied =
        Profiles::Block::settingsCopy + (Settings::difficulty - Settings::kBase);
    EXPECT_EQ(int(Profiles::intAt(copied)), 2);
    Profiles::close();
    Profiles::reset();
    Game::resumePending = resume;
    std::memcpy(Settings::raw(), settings, sizeof settings);
    Settings::forgetBaseDataDir();
}

}  // namespace
