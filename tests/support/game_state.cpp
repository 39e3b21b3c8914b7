#include "support/game_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "game/game.h"
#include "app/load_edition.h"
#include "frontend/jukebox.h"
#include "game/hint_blink.h"
#include "audio/music.h"
#include "audio/sample_files.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "content/edition.h"
#include "content/edition_choice.h"
#include "content/wave_pack.h"
#include "flow/bonus_stage.h"
#include "flow/debug_keys.h"
#include "flow/demo_ai.h"
#include "flow/game_over.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "flow/meteor_storm.h"
#include "flow/gem_drop.h"
#include "flow/hotkeys.h"
#include "flow/memory_station.h"
#include "flow/promotion.h"
#include "flow/saved_game.h"
#include "flow/shop.h"
#include "flow/slideshow.h"
#include "flow/update_phase.h"
#include "frontend/config_input.h"
#include "game/dialogs.h"
#include "play/stars.h"
#include "frontend/title.h"
#include "online/duel_chat.h"
#include "online/duel_menu.h"
#include "online/net_duel_state.h"
#include "online/online_hof.h"
#include "online/news.h"
#include "online/net_link_state.h"
#include "platform/input.h"
#include "platform/input_script.h"
#include "platform/platform.h"
#include "resources/screenshot.h"
#include "play/attack_patterns.h"
#include "play/bullets.h"
#include "play/effects.h"
#include "play/enemy.h"
#include "play/flares.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/mouse_control.h"
#include "play/pickup_effects.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/ship_draw.h"
#include "play/ship_input.h"
#include "play/shots.h"
#include "play/visitors.h"
#include "records/hiscore.h"
#include "records/profile_screens.h"
#include "records/profile_stats.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/text.h"

extern char** environ;

namespace GameState {

namespace {

// One global: how to copy it aside and how to put the copy back.
struct Kept {
    std::function<void()> take, putBack;
};

template <class T>
Kept keep(T& value) {
    if constexpr (std::is_trivially_copyable_v<T>) {
        auto bytes = std::make_shared<std::vector<unsigned char>>(sizeof(T));
        return {[&value, bytes] { std::memcpy(bytes->data(), &value, sizeof(T)); },
                [&value, bytes] { std::memcpy(&value, bytes->data(), sizeof(T)); }};
    } else if constexpr (std::is_array_v<T>) {
        using Element = std::remove_all_extents_t<T>;
        constexpr size_t n = sizeof(T) / sizeof(Element);
        Element* first = reinterpret_cast<Element*>(&value);
        auto copy = std::make_shared<std::vector<Element>>();
        return {[first, copy] { copy->assign(first, first + n); },
                [first, copy] { std::copy(copy->begin(), copy->end(), first); }};
    } else {
        auto copy = std::make_shared<T>();
        return {[&value, copy] { *copy = value; }, [&value, copy] { value = *copy; }};
    }
}

// A table that a component hands out by its first element.
template <class T, size_t N>
Kept keepTable(T* first) {
    return keep(*reinterpret_cast<T(*)[N]>(first));
}

#define KEEP(...) out.push_back(keep(__VA_ARGS__))

void keepGame(std::vector<Kept>& out) {
    using namespace Game;
    KEEP(installDir); KEEP(pac); KEEP(screen); KEEP(now); KEEP(demoAt); KEEP(quitRequested);
    KEEP(mouseDown); KEEP(mouseUp); KEEP(mouseRightDown); KEEP(clickTaken);
    KEEP(mouseX); KEEP(mouseY); KEEP(lastMouseX); KEEP(lastMouseY);
    KEEP(mouseActive); KEEP(mouseIdleFrames);
    KEEP(inputBlocked); KEEP(inputBlockedUntil); KEEP(escapeLatch);
    KEEP(gMusicStartAt); KEEP(gWelcomePlayed);
    KEEP(phase); KEEP(mode); KEEP(savedMode); KEEP(current); KEEP(players);
    KEEP(hiscoreTable);
    KEEP(currentSong); KEEP(musicKind); KEEP(songPosition); KEEP(hiscoreSong);
    KEEP(infoPage); KEEP(infoPageTimeout); KEEP(infoPageSince); KEEP(infoPageAdvance);
    KEEP(gSweepAngle); KEEP(gTitleStartIntro);
    KEEP(gHintBlink); KEEP(gHintBlinkAt);
    KEEP(gOverviewOpen); KEEP(gOverviewTabAt); KEEP(gOverviewTabLatch); KEEP(gViewingOther);
}

void keepFlow(std::vector<Kept>& out) {
    using namespace Gameplay;
    KEEP(difficulty); KEEP(speedScale); KEEP(showFrameRate); KEEP(duelPointers); KEEP(showDemo);
    KEEP(demo); KEEP(demoStarted); KEEP(scoreMultiplier); KEEP(bonusAt); KEEP(levelsPlayed);
    KEEP(hiscore); KEEP(powerupSecondsMax); KEEP(perfectBonusLevels);
    KEEP(getReadyEndsAt); KEEP(getReadyUntil); KEEP(messageUntil); KEEP(blinkUntil);
    KEEP(hotkeyUntil); KEEP(rewardMessageUntil);
    KEEP(gPLatch); KEEP(gPausedPhase); KEEP(gLastFrameAt); KEEP(gTimeTrialDifficulty);
    KEEP(playClockNow); KEEP(presentNow); KEEP(perfectStep);
    KEEP(warpStarted); KEEP(getReadyShown); KEEP(getReady2EndsAt); KEEP(streakLevel);

    KEEP(GameOver::keyDown); KEEP(GameOver::gBonus); KEEP(GameOver::gMeteorPos);
    KEEP(GameOver::gMeteorPlayer); KEEP(GameOver::gTable); KEEP(GameOver::gPos); KEEP(GameOver::gPlayer);
    KEEP(GameOver::gEntering); KEEP(GameOver::gEntryPlayer); KEEP(GameOver::gStage);
    KEEP(GameOver::gStageSince); KEEP(GameOver::gStageTimeout); KEEP(GameOver::gAdvance);
    KEEP(GameOver::gCountAt); KEEP(GameOver::gCountStep); KEEP(GameOver::gCounting);
    KEEP(GameOver::gCheckHiscore); KEEP(GameOver::gVoiceSaid); KEEP(GameOver::gTip);
    KEEP(GameOver::gSprites); KEEP(GameOver::gName); KEEP(GameOver::gCursor);
    KEEP(GameOver::gKeyDelay); KEEP(GameOver::gAutoEnter); KEEP(GameOver::gBackspaceLatch);

    KEEP(Specials::introFlareAt); KEEP(Specials::introFlareKill); KEEP(Specials::endFlareKill);
    KEEP(Specials::memoryPlayer);
    KEEP(Promotion::promoted); KEEP(Promotion::fireShown); KEEP(Promotion::planet);
    KEEP(Promotion::congratulations); KEEP(Promotion::speak);
    KEEP(SaveGame::resumePending); KEEP(SaveGame::overviewClosed);
    KEEP(Shop::left); KEEP(Shop::player); KEEP(Shop::itemCode);
    KEEP(Specials::memoryState()); KEEP(Specials::stormState());
    out.push_back(keepTable<Specials::Meteor, Specials::kMeteorSlots>(Specials::meteorSlots()));
    out.push_back(keepTable<Specials::Gem, Specials::kGemSlots>(Specials::gemSlots()));
}

void keepPlay(std::vector<Kept>& out) {
    KEEP(Enemies::enemies); KEEP(Enemies::alienIndex); KEEP(Enemies::bossIndex);
    KEEP(Enemies::idleFrames); KEEP(Enemies::rareAlienLevel);
    KEEP(Enemies::attackPatterns); KEEP(Enemies::attackPatternCount);
    KEEP(Bullets::bright); KEEP(Bullets::bullets);
    KEEP(Effects::explosions); KEEP(Effects::particles); KEEP(Effects::rings); KEEP(Effects::debris);
    KEEP(Effects::popups); KEEP(Effects::sparksMin); KEEP(Effects::debrisCount); KEEP(Effects::ringCount);
    KEEP(Flares::flares);
    KEEP(Hits::scoreError); KEEP(Hits::hitCount);
    KEEP(Hud::draw); KEEP(Hud::timeTrialEndsAt); KEEP(Hud::stormPlayer); KEEP(Hud::meteorMeterUntil);
    KEEP(Hud::meteorMeterY); KEEP(Hud::meteorMeterIn); KEEP(Hud::meteorMeterStep);
    KEEP(Hud::meteorMeterValue);
    KEEP(Pickups::noneInView); KEEP(Pickups::scoopHeight); KEEP(Pickups::scoopSparks);
    KEEP(Pickups::suckAt); KEEP(Pickups::maxCash); KEEP(Pickups::pickups); KEEP(Pickups::weights);
    KEEP(ShipInput::fire); KEEP(ShipInput::launch);
    KEEP(Shots::spawnedCount); KEEP(Shots::shots); KEEP(Shots::shotCount);
    KEEP(Levels::slots); KEEP(Levels::timeTrialCount); KEEP(Levels::malfunctionCount);
    KEEP(Levels::timeTrialUnavailable);

    using namespace Level;
    KEEP(current); KEEP(number); KEEP(mirrored); KEEP(alienFiles); KEEP(aliens);
    KEEP(groupMembers); KEEP(groupKills); KEEP(idMembers); KEEP(idKills);
    KEEP(specialCount); KEEP(specialFound); KEEP(chaserRockets); KEEP(chaserRocketX);
    KEEP(entryIdleCount); KEEP(frameCounter); KEEP(driftingShots); KEEP(fastShots);
    KEEP(rocketUsed); KEEP(enemiesFired); KEEP(advanced); KEEP(perfectStepPending);
    KEEP(markBonusGiven); KEEP(rankStepTaken); KEEP(setUpDone); KEEP(setUpLevel);
    KEEP(sideShipLevelL); KEEP(sideShipLevelR); KEEP(lastEnemyDrawnAt); KEEP(colour);
    KEEP(flareIndex); KEEP(explosionSize); KEEP(bossLoopFrequency); KEEP(bossLoopStep);
    KEEP(bossLoopLow); KEEP(bossLoopHigh); KEEP(hitPointBonus); KEEP(specialHitPointBonus);
    KEEP(loadIndicatorUntil); KEEP(extraLivesTally); KEEP(armourTally); KEEP(hitsTally);
    KEEP(bonusLevelsPlayed); KEEP(pickupSecretPending); KEEP(magnetUsed);
    KEEP(bulletSpeedDropWeight); KEEP(records);
}

void keepMedia(std::vector<Kept>& out) {
    for (const GraphicRow& row : kGraphics) KEEP(*row.target);
    using namespace Gfx;
    KEEP(flareTable);
    KEEP(weaponsHitmask); KEEP(fighter1Hitmask); KEEP(fighter2Hitmask); KEEP(bonusesHitmask);
    KEEP(diamantHitmask); KEEP(marksHitmask); KEEP(rocketHitmask); KEEP(moneyshipHitmask);
    KEEP(moneysucker2Hitmask); KEEP(guardHitmask); KEEP(meteorsHitmask); KEEP(diamantbigHitmask);

    KEEP(SampleFiles::modFile); KEEP(SampleFiles::hdSoundFile);
    KEEP(Edition::choiceScreen); KEEP(EditionChoice::openLink); KEEP(EditionChoice::gPanelW);
}

void keepSamples(std::vector<Kept>& out) {
    using namespace Sfx;
    for (int* id : {&alienShoot1, &alienShoot2, &alienShoot3, &alienShoot4, &alienShoot5, &alienShoot6,
                    &alienShoot7, &alienShoot8, &alienShoot9, &alienShoot10, &alienShoot11, &alienShoot12,
                    &alienShoot12_2, &alienShoot13, &alienShoot14, &alienShoot15, &alienShoot16,
                    &alienShoot17, &alienShoot18, &tast, &bell1, &bell2, &bell3, &bigfire, &bigsmall, &hit1,
                    &hit2, &hit3, &hit4, &click, &over, &foundit, &bing, &birth, &chaching, &cash, &explo1,
                    &explo2, &explo3, &explo4, &explo5, &guit, &fanfare, &fanfare1, &laser1, &laser2,
                    &orkhit, &shot1, &shot2, &waom, &wooing, &waauw, &zuzk, &jangle, &harpgliss1, &machine,
                    &rocket, &mouww, &ping, &warp, &warp2, &warp3, &wheommm, &alienAttack, &alienAttack2,
                    &alienAttack3, &alienAttack4, &alienAttack5, &meteorpass, &death, &capture, &slide,
                    &kanganang, &jingles, &hahaha, &scopeHum, &shieldHum, &mother, &guard, &boss, &mshipHum,
                    &mothership, &ping2, &coin, &current, &rollover, &buzzer, &buzzer2, &moneyBomb, &gemBomb,
                    &maximize, &minimize, &buttonClick, &zoom, &metal, &sword, &thump, &thumpBig, &swoosh,
                    &coming, &whip, &falling, &singleShot})
        KEEP(*id);
    KEEP(weapon); KEEP(shieldChannel); KEEP(scoopChannel); KEEP(enemyLoops);
    KEEP(volumeTable); KEEP(voiceVolumeTable);
}

void keepScreens(std::vector<Kept>& out) {
    KEEP(Render::clipLeft); KEEP(Render::clipTop); KEEP(Render::clipRight); KEEP(Render::clipBottom);
    KEEP(RandomTraceHook);
    KEEP(Text::cursor); KEEP(Text::links); KEEP(Text::linkCount);
    KEEP(DrawStars); KEEP(Stars::backgroundImage); KEEP(Stars::backgroundScroll);
    KEEP(Stars::sinTable); KEEP(Stars::cosTable);
    KEEP(Stars::driftAngleX); KEEP(Stars::driftAngleY); KEEP(Stars::driftAngleZ);
    KEEP(Stars::driftTurnX); KEEP(Stars::driftTurnY); KEEP(Stars::driftTurnZ);
    KEEP(Stars::driftScaleX); KEEP(Stars::driftScaleY); KEEP(Stars::driftScaleZ);
    KEEP(Stars::deep); KEEP(Stars::flat);
    KEEP(Stars::driftX()); KEEP(Stars::driftY()); KEEP(Stars::driftZ());
    KEEP(Dialogs::clickedDialog); KEEP(Dialogs::clickedButton); KEEP(Dialogs::pressOverDialog);
    KEEP(Screenshot::latch);
    KEEP(Settings::frozen); KEEP(Settings::presetsAtStart);
    KEEP(Hiscore::frozen);
    KEEP(Profiles::current);
    KEEP(ProfileStats::gameToCount); KEEP(ProfileStats::fastestWave); KEEP(ProfileStats::fastestStorm);
    KEEP(ProfileStats::value); KEEP(ProfileStats::text);
}

#undef KEEP

// State held behind an interface rather than in a global.
struct Behind {
    uint32_t random[5] = {};
    std::vector<uint8_t> settings;
    std::vector<uint8_t> hiscore;
    std::map<std::string, std::string> environment;
};

std::vector<Kept>& kept() {
    static std::vector<Kept> gKept = [] {
        std::vector<Kept> out;
        keepGame(out);
        keepFlow(out);
        keepPlay(out);
        keepMedia(out);
        keepSamples(out);
        keepScreens(out);
        return out;
    }();
    return gKept;
}

Behind gBehind;
bool gTaken = false;

std::map<std::string, std::string> environment() {
    std::map<std::string, std::string> out;
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq) out[std::string(*e, size_t(eq - *e))] = eq + 1;
    }
    return out;
}

void putBackEnvironment(const std::map<std::string, std::string>& was) {
    for (const auto& [name, value] : environment())
        if (!was.count(name)) unsetenv(name.c_str());
    for (const auto& [name, value] : was) {
        const char* now = std::getenv(name.c_str());
        if (!now || value != now) setenv(name.c_str(), value.c_str(), 1);
    }
}

// The components whose state is file-local go back to their program-start
// values through their own reset.
void resetComponents() {
    DiscardLayers(true);
    Layers::setDrawSink(nullptr);
    Layers::setQueueWatch(nullptr);
    Graphic::useRenderer(nullptr);
    DebugKeys::reset();
    DemoAI::reset();
    Shop::resetAll();
    Gameplay::resetHotkeys();
    Specials::resetGemDrop();
    Specials::setMemoryVoiceWatch(nullptr);
    Slideshow::setIo(nullptr);
    Hud::reset();
    ShipInput::reset();
    ShipDraw::reset();
    MouseControl::reset();
    Hits::resetThrottles();
    PickupEffects::setSoundWatch(nullptr);
    Music::setMixer(nullptr);
    Music::resetState();
    Jukebox::setInput(nullptr);
    Jukebox::setDialogOpener(nullptr);
    ConfigInput::setInput(nullptr);
    ConfigInput::reset();
    Voices::clearQueue();
    GameOver::clearPending();
    Edition::reset();
    WavePack::reset();
    OnlineHof::reset();
    NetDuel::reset();
    News::reset();
    Platform::setUrlOpener(nullptr);
    Platform::resetFrameCounter();   // scripted input counts frames from 0
    Input::forgetPresses();          // and so do the presses the events held
    NetLink::reset();
    NetDuel::resetMenu();
    NetLink::resetChat();
}

}  // namespace

void take() {
    for (Kept& k : kept()) k.take();
    RandomGetState(gBehind.random);
    gBehind.settings.assign(Settings::raw(), Settings::raw() + Settings::kSize);
    gBehind.hiscore.clear();
    Hiscore::encode(gBehind.hiscore);
    gBehind.environment = environment();
    gTaken = true;
}

void putBack() {
    if (!gTaken) return;
    releaseEdition();
    Levels::RetireBuffer();
    resetComponents();
    for (Kept& k : kept()) k.putBack();
    // The pause overlay starts from colours drawn from the generator: drawn
    // from the state the test found, then that state back again.
    RandomSetState(gBehind.random);
    Gameplay::resetPauseOverlay();
    RandomSetState(gBehind.random);
    std::memcpy(Settings::raw(), gBehind.settings.data(), gBehind.settings.size());
    Hiscore::decode(gBehind.hiscore.data(), gBehind.hiscore.size());
    putBackEnvironment(gBehind.environment);
    Settings::forgetBaseDataDir();
    InputScript::reloadFromEnvironment();
}

namespace {

struct EachTest : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { take(); }
    void OnTestEnd(const ::testing::TestInfo&) override { putBack(); }
};

struct Install {
    Install() { ::testing::UnitTest::GetInstance()->listeners().Append(new EachTest); }
};

const Install gInstall;

}  // namespace

}  // namespace GameState
