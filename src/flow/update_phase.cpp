// The per-frame game update and the level flow: the play frame with its
// fixed order of movers and collision tests, get ready, the end of a wave,
// the warp with its malfunction, the shop frame and the paused frame.
#include "flow/update_phase.h"

#include "game/game.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/debug_keys.h"
#include "flow/game_over.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "flow/gem_drop.h"
#include "flow/hotkeys.h"
#include "flow/memory_station.h"
#include "flow/meteor_storm.h"
#include "flow/promotion.h"
#include "flow/shop.h"
#include "flow/slideshow.h"
#include "dialog/dialogs.h"
#include "play/stars.h"
#include "flow/hooks.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "play/bullets.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/flares.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/ship_input.h"
#include "play/shots.h"
#include "play/visitors.h"
#include "records/profile_stats.h"
#include "resources/layers.h"
#include "resources/random.h"

#include <SDL3/SDL_log.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Gameplay {

bool warpStarted = false;
bool getReadyShown = false;
uint32_t getReady2EndsAt = 0;

namespace {

uint32_t gMalfunctionVoiceAt = 0;
int gMalfunctionVoices = 0;

// Deadlines are Game::now times compared unsigned.
bool passed(uint32_t at) { return at < (uint32_t)Game::now; }
bool together() { return Game::mode == Game::Mode::Together; }
Player& active() { return Game::players[Game::current & 3]; }
// The player whose level the flow follows: slot 0 when both ships fly.
Player& flowPlayer() { return together() ? Game::players[0] : active(); }

bool warpLevel(int type) {
    return type == Level::Rising || type == Level::Bonus || type == Level::Boss;
}

// A per-ship test, for both ships in a random order when two fly.
void forEachShip(void (*test)()) {
    if (!Game::duelPointers) {
        test();
        return;
    }
    // A pickup or bullet within reach of both ships may go to the one tested first, so the order
    // is drawn at each call. The draw must give 0 or 1, as 1 - first names the other slot.
    int first = RandomInt(0, 2);
    Game::current = first;
    test();
    Game::current = 1 - first;
    test();
    Game::current = 0;
}

// runWarp is called warp or no warp, since it also scrolls the stars. It may end the level here,
// so Game::phase can have changed by the time movers returns.
void movers() {
    UpdateFlares();
    UpdatePopups();
    UpdateExplosions();
    UpdateParticles();
    UpdateDebris(Game::speedScale);
    UpdateShots();
    runWarp();
    UpdatePickups();
    UpdateEnemyBullets();
    UpdateEnemies();
    PlayQueuedSamples();
}

void lowerBonusAt() {
    // malfunctionRoll draws from a range of Game::bonusAt, so lowering it makes a malfunction
    // likelier. Below 2000 it is drawn afresh: 2500 less 900 gives 1600, which becomes, say, 3100.
    Game::bonusAt -= RandomInt(100, 1500);
    if (Game::bonusAt < 2000) Game::bonusAt = RandomInt(2300, 4000);
}

// The next-level step itself, without the once-per-level latch.
void advanceLevel() {
    // When both fly, slot 0 carries the level for the two. getReadyStep sets the new level up
    // because levelSetUp and getReadyShown are cleared here and getReadyEndsAt is not zero.
    Player& p = flowPlayer();
    getReadyShown = false;
    p.levelSetUp = 0;
    p.waveCleared = 0;
    p.nextWaveAt = 0;
    lowerBonusAt();
    p.level += 1;
    Game::levelsPlayed += 1;
    p.warpRequested = 0;
    Game::getReadyEndsAt =
        (uint32_t)Game::now + (Game::mode == Game::Mode::TimeTrial ? 1000 : 2000);
    Game::phase = Game::Phase::GetReady;
    Level::advanced = true;
    SDL_Log("game: on to level %d", p.level);
}

void dropSideShips(Player& p) {
    if (!p.alienLock) Enemies::dropSideShips(p);
    p.freezeUntil = 0;
}

// Turns a request into a running warp: updateWarp takes over once warpAccelFrames is above zero.
// Clearing warpRequested keeps it to one start per request.
void warpStart(bool waitForPickups) {
    Player& p = active();
    if (!p.warpRequested || p.bonusLevel != 0) return;
    // A pickup still in view would be lost to the scrolling.
    if (waitForPickups && !Pickups::noneInView) return;
    PlaySampleEx(Sfx::warp, -1, 255, 0.0f);
    PlaySampleEx(Sfx::warp3, -1, 255, 0.0f);
    p.warpAccelFrames = p.warpPhaseFrames;
    if (together()) {
        dropSideShips(Game::players[0]);
        dropSideShips(Game::players[1]);
    } else {
        dropSideShips(p);
    }
    warpStarted = true;
    p.warpRequested = 0;
    Game::phase = Game::Phase::WarpOut;
}

// Asks for the warp and leaves its start to warpStart. While a warp or a shop visit is pending the
// call does nothing, which holds nextLevel back until warpEnd has chosen the way on.
void endLevel(Player& player, bool bonus) {
    (void)bonus;  // a bonus level ends like any other warp level
    // While the warp waits for the screen to clear, the level end is seen
    // again every frame: it earns the harder malfunction once.
    if (player.level >= 1 && Game::mode != Game::Mode::TimeTrial &&
        warpLevel(Level::current.type) && !warpStarted && !player.warpRequested) {
        // The limits are 8 for the aliens and 60 for the toughness, whose 2 is added after the
        // minimum: 57 becomes 59, while 59 and 60 both give 60.
        player.malfunctionAliens = std::min(8.0f, player.malfunctionAliens + 0.5f);
        player.malfunctionToughness = std::min(58, player.malfunctionToughness) + 2;
        player.warpRequested = 1;
        Shop::reset();
        player.shopPending = 1;
        Game::blockInput(500);
        return;
    }
    if (!player.warpRequested && !player.shopPending) nextLevel();
}

void beginResults(Player& p) {
    p.resultsShown = 0;
    p.perfectPaid = 0;
    p.resultsDone = 1;
}

// Acts once the wave is cleared and nextWaveAt has passed; zero counts as passed. A bonus level
// starts its results once, by resultsDone, and returns before endLevel.
void waveEndCheck() {
    CheckWaveCleared();
    Player& q = flowPlayer();
    if (!q.waveCleared || !passed((uint32_t)q.nextWaveAt)) return;
    if (Game::mode == Game::Mode::TimeTrial && Music::musicKind != MusicKind::TimeTrial &&
        !Music::UserPlaylistPlaying()) {
        Music::musicKind = MusicKind::TimeTrial;
        PlayMusicTrack("timetrial");
    }
    if (q.bonusLevel != 0) {
        if (q.resultsDone == 0) {
            if (together()) {
                beginResults(Game::players[0]);
                beginResults(Game::players[1]);
            } else {
                beginResults(q);
            }
            Game::rewardMessageUntil = (uint32_t)Game::now + 4000;
        }
        return;
    }
    endLevel(q, q.bonusLevel != 0);
}

void collisionTail(bool tractorBeam) {
    DebugKeys::keepShield();
    forEachShip(EnemyBulletsVsShip);
    if (tractorBeam) forEachShip(TractorBeam);
}

// The level name of the file: a length byte, then at most 63 characters
// (a long name runs on into the string stored after it).
void levelName(char out[64]) {
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&Level::current) + Level::kNameAt;
    // The length is read as signed: 64 to 127 is cut to 63, which leaves room for the closing
    // zero, and 200 reads as -56 and gives an empty name.
    int length = (int8_t)raw[0];
    if (length > 63) length = 63;
    if (length < 0) length = 0;
    std::memcpy(out, raw + 1, (size_t)length);
    out[length] = 0;
}

void fillGetReadyTexts(bool levelLine) {
    char ready[64];
    if (Game::mode == Game::Mode::Turns)
        std::snprintf(ready, sizeof ready, "GET READY PLAYER %d", Game::current + 1);
    else if (together())
        std::snprintf(ready, sizeof ready, "G E T   R E A D Y   P L A Y E R S");
    else
        std::snprintf(ready, sizeof ready, "G E T   R E A D Y");
    char level[32] = "";
    char name[64] = "";
    if (levelLine) {
        std::snprintf(level, sizeof level, "LEVEL %d", active().level);
        levelName(name);
    }
    setGetReadyTexts(ready, level, name);
}

void setUpIfNeeded(Player& p) {
    if (p.levelSetUp != 0) return;
    p.levelSetUp = 1;
    p.warpSkipsLevels = 0;
    Level::SetUpLevel();
}

// Works around one deadline, zero meaning none is pending. The first frame sets the level up, then
// fills the texts, which read Level::current; later frames return early until the 2000 ms are over
// and play begins.
void getReadyStep() {
    if (Game::getReadyEndsAt != 0 && passed(Game::getReadyEndsAt)) {
        Game::getReadyEndsAt = 0;
        getReadyShown = false;
        Game::phase = Game::Phase::Playing;
        GameStats::waveClockStart();
    }
    if (Game::getReadyEndsAt == 0 || getReadyShown) return;
    if (together()) Game::current = 0;
    setUpIfNeeded(flowPlayer());
    fillGetReadyTexts(Game::mode != Game::Mode::TimeTrial);
    Game::getReadyUntil = (uint32_t)Game::now + 2000;
    Voices::clearQueue();
    sayGetReady();
    getReadyShown = true;
    // Counted from the first get-ready frame, whatever the step before set.
    Game::getReadyEndsAt = (uint32_t)Game::now + 2000;
}

// The counterpart of getReadyStep for turns mode, timed by getReady2EndsAt, which it does not
// restart on its first frame. The game may have ended earlier in this same frame, hence the test
// of the phase.
void otherPlayerReady() {
    if (Game::phase == Game::Phase::GameOver) return;
    if (Game::getReadyEndsAt != 0 && passed(Game::getReadyEndsAt)) Game::getReadyEndsAt = 0;
    if (getReady2EndsAt != 0 && passed(getReady2EndsAt)) {
        getReady2EndsAt = 0;
        getReadyShown = false;
        Game::phase = Game::Phase::Playing;
        return;
    }
    if (getReady2EndsAt == 0 || getReadyShown) return;
    setUpIfNeeded(active());
    fillGetReadyTexts(true);
    Game::getReadyUntil = (uint32_t)Game::now + 2000;
    sayGetReady();
    getReadyShown = true;
}

void clearWave(Player& p) {
    p.waveKilled = 0;
    p.waveGone = 0;
    p.waveCleared = 0;
    p.nextWaveAt = 0;
}

void malfunctionRoll() {
    if (LevelBuffer::malfunctionCount < 1) return;
    int slot = together() ? 0 : (Game::current & 3);
    Player& m = Game::players[slot];
    Player& p = active();
    int roll = RandomInt(0, Game::bonusAt);
    if (roll > 3 || !(p.starSpeedY > 120.0f)) return;
    // A much wider range makes the next malfunction rare; lowerBonusAt then wears it down again
    // level by level.
    if (RandomInt(0, 100) <= 10)
        Game::bonusAt = 6000 + RandomInt(0, 12000);
    else
        Game::bonusAt = 22000 + RandomInt(-2000, 6000);
    PlaySampleEx(Sfx::alienShoot15, RandomInt(10000, 14000), 255, PanAt(400));
    showBlinkText("W A R P   M A L F U N C T I O N", (uint32_t)Game::now + 2000);
    Effects::startBackgroundFlash(2);
    Game::phase = Game::Phase::WarpMalfunction;
    m.waveTotal = 0;
    m.warpRequested = 0;
    gMalfunctionVoiceAt = (uint32_t)Game::now + 300;
    gMalfunctionVoices = 1;
    clearWave(m);
    // Zeroing the counters halts the warp, which updateWarp would otherwise go on stepping from
    // malfunctionFrame. The new warpPhaseFrames serves the warp after the fight: 100 frames to
    // speed up, 200 at speed, 100 to brake.
    p.warpAccelFrames = p.warpCruiseFrames = p.warpBrakeFrames = 0.0f;
    p.warpPhaseFrames = 100.0f;
    p.scroll = 0.0f;
    p.scrollSpeed = 0.0f;
    p.starSpeedY = 0.0f;
    p.starSpeedZ = -5.0f;
    Level::setUpDone = 0;
    // Malfunction levels count from 1, hence the + 1. Load takes no argument, so the number is set
    // first. p.level is left alone and the level count goes on from it.
    Level::number = RandomInt(0, LevelBuffer::malfunctionCount) + 1;
    Level::Load();
    Level::spawnMalfunctionAliens(slot);
}

// Moves on by up to four levels. The type is tested before each step, so outside time trial it
// stops on a warp level: from 12 with a boss at 14 it goes to 13, then 14. SetUpLevel must run
// inside the loop for that test.
void skipLevels(Player& p) {
    for (int i = 0; i < 4; ++i) {
        if (Game::mode != Game::Mode::TimeTrial && warpLevel(Level::current.type)) break;
        lowerBonusAt();
        p.level += 1;
        Level::SetUpLevel();
    }
    Shop::reset();
    p.shopPending = 1;
    p.warpSkipsLevels = 0;
    Game::blockInput(500);
}

void missionComplete() {
    playEndMusic();
    // The slideshow leaves its own phase behind, and UpdatePhase has no case for it; without the
    // old phase the flow would stand still.
    int phase = Game::phase;
    ShowMissionComplete();
    Game::phase = phase;
    DiscardLayers(false);
}

// Runs on the last braking frame and picks the way on: title after a demo, shop, or next level.
// The wave's enemies are ended first, but side ships that alienLock kept are spared.
void warpEnd(Player& p) {
    p.warpBrakeFrames = 0.0f;
    warpStarted = false;
    p.waveKilled = p.waveTotal;
    p.waveGone = 0;
    if (!p.waveCleared) {
        p.waveCleared = 1;
        if (p.nextWaveAt == 0) p.nextWaveAt = Game::now + 3000;
    }
    int table = Enemies::tableInPlay();
    for (int i = 0; i < Enemies::kPerTable; ++i) {
        const Enemy& e = Enemies::enemies[table][i];
        if (e.active && e.state != Enemies::State::SideShip) Enemies::endEnemy(table, i);
    }
    if (p.warpSkipsLevels) skipLevels(p);
    if (Game::showDemo) {
        p.shopPending = 0;
        ReturnToTitle();
        return;
    }
    if (together()) {
        // The shop opens for the first slot with a life left and at least 50: with 30 in slot 0
        // and 80 in slot 1, that is slot 1.
        int shopFor = -1;
        for (int slot = 0; slot < 2 && shopFor < 0; ++slot)
            if (Game::players[slot].money >= 50 && Game::players[slot].lives > 0) shopFor = slot;
        if (shopFor >= 0) {
            Shop::enter(shopFor);
        } else {
            Game::players[0].shopPending = 0;
            Game::players[1].shopPending = 0;
            nextLevel();
        }
    } else {
        // Levels 100, 200 and so on; the lower limit keeps out level 0, which % 100 would let
        // through.
        if (p.level % 100 == 0 && p.level >= 6 && !Game::demo) missionComplete();
        if (p.money < 50 || Game::mode == Game::Mode::TimeTrial) {
            p.shopPending = 0;
            if (Game::mode == Game::Mode::TimeTrial || !Level::advanced) advanceLevel();
        } else {
            Shop::enter(-1);
        }
    }
    // The warp's steps do not lead back to rest by themselves: scrollSpeed gains 0.25 a frame
    // before braking, 75 over 300 frames, and braking takes nothing off.
    p.starSpeedY = 5.0f;
    p.starSpeedZ = 0.0f;
    p.scroll = 0.0f;
    p.scrollSpeed = 0.0f;
}

// Three counters run in turn, and the end of one loads the next: a warpPhaseFrames of 100 gives
// 100 frames to speed up, 200 at speed and 100 to brake. They are tested in reverse, so a counter
// loaded in this frame takes its first step in the next.
void updateWarp() {
    if (together()) Game::current = 0;
    Player& p = flowPlayer();
    if (p.warpBrakeFrames > 0) {
        p.starSpeedY -= 2.15f;
        // starSpeedZ closes in on a value in each stage instead of adding up: 1 while speeding up,
        // 0 at speed, -1.15 while braking.
        p.starSpeedZ = p.starSpeedZ / 1.15f - 0.15f;
        p.scroll -= 0.01f;
        p.warpBrakeFrames -= 1.0f;
        if (p.warpBrakeFrames <= 0) warpEnd(p);
    }
    if (p.warpCruiseFrames > 0) {
        p.starSpeedZ /= 1.15f;
        p.scrollSpeed += 0.25f;
        p.warpCruiseFrames -= 1.0f;
        if (p.warpCruiseFrames <= 0) {
            p.warpBrakeFrames = p.warpPhaseFrames;
            PlaySampleEx(Sfx::warp2, -1, 255, 0.0f);
            // Done before braking starts, so that warpEnd finds the wave cleared and does not set
            // its longer wait of 3000 ms.
            if (!p.waveCleared) {
                p.waveCleared = 1;
                if (p.nextWaveAt == 0) p.nextWaveAt = Game::now + 1500;
            }
        }
    }
    if (p.warpAccelFrames > 0) {
        warpStarted = true;
        p.scroll += 0.01f;
        p.starSpeedY += 2.15f;
        p.starSpeedZ = (p.starSpeedZ + 0.15f) / 1.15f;
        p.scrollSpeed += 0.25f;
        p.warpAccelFrames -= 1.0f;
        if (p.warpAccelFrames <= 0) p.warpCruiseFrames = 2.0f * p.warpPhaseFrames;
    }
    ScrollStars(p.starDriftX, p.starSpeedY, p.starSpeedZ);
}

// In turns mode a player without lives hands over while the other has some left; when both fly,
// one ship's end changes nothing.
void gameOverCheck() {
    const Player* p = Game::players;
    switch (Game::mode) {
        case Game::Mode::Single:
        case Game::Mode::TimeTrial:
            if (active().lives <= 0) showGameOver();
            break;
        case Game::Mode::Turns:
            if (p[0].lives <= 0 && p[1].lives <= 0)
                showGameOver();
            else if (active().lives <= 0)
                switchPlayers();
            break;
        case Game::Mode::Together:
            if (p[0].lives <= 0 && p[1].lives <= 0) showGameOver();
            break;
        default:
            break;
    }
}

bool playFrame() {
    // hotkeys, malfunctionRoll and the movers may change Game::phase; the frame still finishes on
    // the branch it began with, unless it has landed on the title.
    const int entry = Game::phase;
    if (entry == Game::Phase::GetReady) gameOverCheck();
    hotkeys();
    if (entry == Game::Phase::WarpOut) malfunctionRoll();
    forEachShip(PickupsVsShip);
    if (entry != Game::Phase::WarpOut) {
        PlayerShotsVsEnemies();
        Enemies::spawnBonusAlien();
    }
    if (entry == Game::Phase::Playing) {
        Enemies::spawnHurryUpChaser();
        Enemies::spawnRareAlien();
    }
    movers();
    runPlayer();
    if (Game::phase == Game::Phase::Title) return true;  // the attract demo ended
    switch (entry) {
        case Game::Phase::Playing:
            // warpStart goes before waveEndCheck, so a warp asked for in this frame starts in the
            // next at the earliest.
            warpStart(true);
            waveEndCheck();
            collisionTail(true);
            break;
        case Game::Phase::NextPlayerReady:
            otherPlayerReady();
            break;
        default:
            // Get ready and warp out both come here. If the warp ended in movers, the new level is
            // set up in this same frame.
            getReadyStep();
            break;
    }
    Game::screen = ScreenGame;
    return true;
}

// A play frame with its own way out: the cleared wave asks for the warp directly, not through
// endLevel, so malfunctionAliens and malfunctionToughness do not rise. Pickups in view do not
// delay this warp.
bool malfunctionFrame() {
    hotkeys();
    if (gMalfunctionVoices > 0 && passed(gMalfunctionVoiceAt)) {
        gMalfunctionVoiceAt = (uint32_t)Game::now + 1600;
        gMalfunctionVoices -= 1;
        Voices::say(Voices::sample("warpmalfunction"), 50, 0);
    }
    forEachShip(PickupsVsShip);
    PlayerShotsVsEnemies();
    movers();
    runPlayer();
    if (Game::phase == Game::Phase::Title) return true;
    warpStart(false);
    CheckWaveCleared();
    Player& q = flowPlayer();
    if (q.waveCleared && passed((uint32_t)q.nextWaveAt)) {
        q.warpRequested = 1;
        q.shopPending = 1;
        Game::blockInput(500);
    }
    collisionTail(false);
    Game::screen = ScreenGame;
    return true;
}

void shopFrame() {
    // When both fly, updateWarp holds Game::current at 0, which may not be the slot that
    // Shop::enter was given.
    if (!together()) Shop::player = Game::current;
    UpdateFlares();
    runWarp();
    runPlayer();
    Game::screen = Shop::screen;
    active().warpRequested = 0;
    warpStarted = false;
}

void clearStageTimers() {
    for (int slot = 0; slot < 2; ++slot) {
        Game::players[slot].scoopUntil = 0;
        Game::players[slot].shieldUntil = 0;
    }
    StopGameLoops();
}

// pausedFrame may see P, the pause key and fire in one frame; the test keeps the later ones from
// resuming again.
void resumeOnce() {
    if (Game::phase == Game::Phase::Paused) Resume();
}

Game::Screen pausedScreen() {
    switch (Game::pausedPhase) {
        case Game::Phase::Shop:
            return Shop::screen;
        case Game::Phase::MeteorStorm:
            return Specials::meteorScreen;
        case Game::Phase::MemoryStation:
            return Specials::memoryScreen;
        case Game::Phase::MeteorResults:
            return Specials::meteorResultsScreen;
        case Game::Phase::GemDrop:
            return Specials::gemDropScreen;
        case Game::Phase::Promotion:
            return Promotion::screen;
        default:
            return ScreenGame;
    }
}

bool pausedFrame() {
    restartMusicOnF6();
    if (quitDialogOpen()) {
        if (!quitDialogInput()) return false;
        // Its answer may have left the pause for the title or game over,
        // which own the screen from now on.
        if (Game::phase != Game::Phase::Paused) return true;
    }
    if (profileOverviewOpen()) profileOverviewInput();
    const bool capture = quitDialogOpen() ? true : DebugKeys::dialogFrame();
    const bool focus = DialogHasInputFocus();
    const bool free = !capture && !focus;
    // One resume per press: the latch is set by the press that paused.
    if (!Platform::isKeyDown(LegacyKey::P)) {
        Game::pLatch = false;
    } else if (free && !Game::pLatch) {
        Game::pLatch = true;
        resumeOnce();
    }
    Player& a = active();
    // The key must have been seen up before it can resume; a dialog taking the input counts as a
    // release too.
    if (IsPauseDown(Game::current & 3) && free) {
        if (a.pauseReleased) {
            a.pauseReleased = 0;
            resumeOnce();
        }
    } else {
        a.pauseReleased = 1;
    }
    bool fire = Platform::isKeyDown(LegacyKey::Space);
    if (!Game::demo) fire = fire || IsFirePressed(0) || IsFirePressed(1);
    if (fire && free) resumeOnce();
    shiftPausedDeadlines();
    if (!FlowHooks::duelChatOpen()) stepPauseOverlay();
    Game::screen = pausedScreen();
    return true;
}

}  // namespace

// A phase without a case, such as MissionComplete with its own loop, steps nothing and returns
// true.
bool UpdatePhase() {
    switch (Game::phase) {
        case Game::Phase::Paused:
            return pausedFrame();
        case Game::Phase::Playing:
        case Game::Phase::GetReady:
        case Game::Phase::WarpOut:
        case Game::Phase::NextPlayerReady:
            return playFrame();
        case Game::Phase::WarpMalfunction:
            return malfunctionFrame();
        case Game::Phase::GameOver:
            GameOver::update();
            UpdateStarfield();
            return true;
        case Game::Phase::NameEntry:
            GameOver::updateNameEntry();
            UpdateStarfield();
            return true;
        case Game::Phase::Shop:
            shopFrame();
            return true;
        case Game::Phase::MeteorStorm:
            clearStageTimers();
            hotkeys();
            forEachShip(PickupsVsShip);
            Specials::meteorFrame();
            Game::screen = Specials::meteorScreen;
            return true;
        case Game::Phase::MemoryStation: {
            clearStageTimers();
            hotkeys();
            UpdateFlares();
            UpdatePopups();
            bool own = Specials::memoryFrame();
            Game::screen = own ? Specials::memoryScreen : ScreenGame;
            return true;
        }
        case Game::Phase::MeteorResults:
            hotkeys();
            Specials::meteorResultsFrame();
            Game::screen = Specials::meteorResultsScreen;
            return true;
        case Game::Phase::GemDrop:
            clearStageTimers();
            hotkeys();
            Specials::gemDropFrame();
            Game::screen = Specials::gemDropScreen;
            return true;
        case Game::Phase::Promotion:
            return Promotion::frame();
        default:
            return true;
    }
}

bool runHotkeys() {
    hotkeys();
    return true;
}

void runWarp() { updateWarp(); }

// When both fly, slot 1 steps first and slot 0 last, leaving Game::current at 0 for the code that
// follows. In the meteor storm one ship flies, and current still ends at 0.
void runPlayer() {
    if (Game::showDemo) {
        ShowDemo();
        return;
    }
    if (!Game::duelPointers) {
        UpdatePlayerInput();
        return;
    }
    if (Game::phase == Game::Phase::MeteorStorm) {
        Game::current = Hud::stormPlayer;
        UpdatePlayerInput();
        Game::current = 0;
        return;
    }
    Game::current = 1;
    UpdatePlayerInput();
    Game::current = 0;
    UpdatePlayerInput();
}

void nextLevel() {
    if (Game::mode != Game::Mode::TimeTrial && Level::advanced) return;
    advanceLevel();
}

}  // namespace Gameplay
