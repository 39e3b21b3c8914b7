// The game-phase machine: starting a game, handing the turn over, pausing,
// and ending a game with its play clocks.
#include "flow/game_phases.h"
#include "flow/setting_steps.h"

#include "game/game.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/bonus_stage.h"
#include "flow/demo_ai.h"
#include "flow/game_over.h"
#include "flow/gem_drop.h"
#include "flow/saved_game.h"
#include "flow/shop.h"
#include "flow/update_phase.h"
#include "flow/debug_keys.h"
#include "flow/game_screen.h"
#include "flow/promotion.h"
#include "dialog/dialogs.h"
#include "play/stars.h"
#include "game/title_state.h"
#include "platform/platform.h"
#include "play/bullets.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/pickups.h"
#include "play/shots.h"
#include "play/visitors.h"
#include "records/hiscore.h"
#include "records/profile_stats.h"
#include "records/profiles.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "game/hooks.h"
#include "flow/hooks.h"

#include <SDL3/SDL_log.h>

#include <algorithm>
#include <cstring>

namespace Gameplay {

namespace {

// Play clocks in 100-ns ticks.
int64_t gStartedAt = 0;
// Sum of the finished pauses of the game in play. StartGame zeroes it, Resume adds to it, and the
// spans below subtract it.
int64_t gPausedFor = 0;
// Zero means that no pause is being timed.
int64_t gPauseStartedAt = 0;
int64_t gEndedAt = 0;
// The span that addProfileTimeOnce and gameDuration read. closePlayClocks, shopClock and
// endPlayClockForSave set both ends, so a reader gets the span as it stood at the latest of those
// calls.
int64_t gStartCopy = 0;
int64_t gEndCopy = 0;
// Ending a game and then going back to the title runs closePlayClocks twice; this flag keeps the
// second run from adding the time again.
bool gPlayTimeAdded = false;
// Kept apart from gPlayTimeAdded because addProfilePlayTime can credit the profile without
// touching the settings total.
bool gProfileTimeAdded = false;

int64_t realClock() { return Hiscore::fileTimeNow(); }

// A span turns negative when the system clock is set back during play; it then counts as no time,
// so a total never shrinks.
int64_t floorAtZero(int64_t v) { return v < 0 ? 0 : v; }

// A total read from a file may already be near the limit: a sum that would
// overflow keeps the total as it was.
void addToTotal(FieldRef<int64_t> total, int64_t span) {
    int64_t sum;
    // The builtin returns true on overflow. With a total 5 below the int64 limit, a span of 10
    // leaves it alone, while a span of -3 is floored and adds 0.
    if (!__builtin_add_overflow(total.get(), floorAtZero(span), &sum)) total = sum;
}

// The mask keeps the index within 0..3, whatever Game::current holds.
Player& active() { return Game::players[Game::current & 3]; }

bool profileGameMode() {
    return Game::mode == Game::Mode::Single || Game::mode == Game::Mode::TimeTrial;
}

// Adds the span gStartCopy..gEndCopy less the paused time to the profile,
// once per game, when the profile may be written.
void addProfileTimeOnce() {
    // A call turned away here leaves the flag clear, so a later call in the same game can still
    // add the time.
    if (gProfileTimeAdded || ProfileSlot::current == -1 || !ProfileStats::gameMayWrite()) return;
    // Opened first: a store of the closed block would write zeros holding
    // only the play time.
    Profiles::open(ProfileSlot::current);
    // With a start of 1000, an end of 9000 and 500 paused, 7500 ticks are added. Both copies must
    // be set before this.
    addToTotal(Profiles::int64At(Profiles::Block::playTime), gEndCopy - gStartCopy - gPausedFor);
    Profiles::store(ProfileSlot::current);
    Profiles::save(ProfileSlot::current);
    gProfileTimeAdded = true;
}

// The game's time into the settings total and the profile, each once.
void closePlayClocks() {
    // One clock reading serves both totals, so the settings and the profile are credited with the
    // same span.
    gEndedAt = gEndCopy = playClockNow();
    gStartCopy = gStartedAt;
    if (!gPlayTimeAdded) {
        addToTotal(*Settings::int64At(Settings::totalPlayTime), gEndedAt - gStartedAt - gPausedFor);
        gPlayTimeAdded = true;
    }
    if (profileGameMode()) addProfileTimeOnce();
}

// Zero stands for a deadline that is not set, and shifting it would turn it into a real one. The
// sum is done unsigned because signed overflow is undefined.
void shiftIfNonZero(int32_t& t, uint32_t delta) {
    if (t != 0) t = (int32_t)((uint32_t)t + delta);
}
void shiftIfNonZero(uint32_t& t, uint32_t delta) {
    if (t != 0) t += delta;
}
// Unlike shiftIfNonZero, this leaves negative values alone as well.
void shiftIfRunning(int32_t& t, uint32_t delta) {
    if (t > 0) t = (int32_t)((uint32_t)t + delta);
}

void setUpLevel() { Level::SetUpLevel(); }

// The game-long counters of the level code.
void resetLevelCounters() {
    Level::frameCounter = 0;
    Enemies::rareAlienLevel = 0;
    Level::perfectStepPending = 0;
    Level::hitPointBonus = 0.0f;
    Level::specialHitPointBonus = 0.0f;
    Level::records[0] = Level::Record{};
    Level::armourTally = 10;
    Level::extraLivesTally = 20;
    Level::hitsTally = 50;
    Level::bonusLevelsPlayed = 0;
    Level::pickupSecretPending = false;
}

void loadLevel(int number) {
    Level::number = number;
    Level::Load();
}

void writeLevelRecord(const Player& p) { Level::writeRecord(p); }

void releaseAlien(const Enemy& e) { LevelBuffer::ReleaseAlien(e.sheet); }

// StartGame calls this after the players are set up, so these values replace the ones a normal
// start gave, including the game speed from the settings.
void startAutoPlay() {
    Game::demoStarted = true;
    Player& p = active();
    p.lives = 10;
    p.score = 0;
    p.level = 1;
    p.bullets = 50;
    p.armour = 2;
    p.money = DemoAI::startingMoney();
    p.weapon = (int16_t)RandomInt(0, 8);
    p.rank = 0;
    p.gameSpeed = 200;
}

// An enemy slot emptied, its animation set back to a fresh start.
void resetEnemy(Enemy& e) {
    e.faceOverride = -1;
    // Clearing active is what empties the slot; state is not written here and keeps its old value.
    e.active = 0;
    e.special = 0;
    e.frame = (float)RandomInt(0, 6);
    e.frameDelay = e.frameTimer = 4.0f;
    e.frameDirection = RandomInt(0, 2);
    e.swayOffsetX = e.swayOffsetY = 0.0f;
    e.spareA = 10.0f;
    // Gives a value from about 0.06 to 0.4.
    e.spareB = RandomFloat(0.3f, 2.0f) / 5.0f;
    e.shootRate = 500;
    e.driftX = 0.0f;
    e.driftTurnWait = 1;
    e.alpha = 1;
    e.bomb = 0;
    e.sparkle = 0;
    e.sparkleTimer = 0.0f;
}

void clearEntities(bool forBonus) {
    ClearEffects(!forBonus);  // shock rings survive a bonus stage
    ClearPickups();
    ClearShots();
    // In Together both ships share table 0. In the other modes just the current player's table is
    // cleared, so in Turns the waiting player's enemies stay as they are.
    int table = Game::mode == Game::Mode::Together ? 0 : (Game::current & 3);
    for (Enemy& e : Enemies::enemies[table]) {
        // The player's side-ship flags and indices still point at these slots, and releaseSideShip
        // later hands back the graphic found there.
        if (forBonus && e.state == Enemies::State::SideShip) continue;
        resetEnemy(e);
    }
    ClearEnemyBullets();
}

// A side ship of the player hands its graphic back. Both ships of mode
// Together fly against table 0, so their side ships come from it.
void releaseSideShip(int slot, int32_t& flag, int32_t index) {
    // The flag is cleared after the release, so a second call, or one for a slot without a side
    // ship, does nothing.
    if (!flag) return;
    int table = Game::mode == Game::Mode::Together ? 0 : slot;
    // An index outside the table is pulled to the nearest end, for example -1 to 0, so the lookup
    // stays in bounds.
    int i = std::clamp(index, 0, Enemies::kPerTable - 1);
    releaseAlien(Enemies::enemies[table][i]);
    flag = 0;
}

}  // namespace

// All play spans are read through this pointer. The start and end of a span must come from the
// same clock, so replace it before a game starts and not during one.
int64_t (*playClockNow)() = realClock;

namespace {

// The player slots of the mode, each on a level of its own enemy table.
void initPlayersForMode() {
    // Turns prepares slot 1 before slot 0 so that Game::current ends at 0, the player who begins.
    // Each setUpLevel there follows a change of Game::current, which selects the player it works
    // for.
    switch (Game::mode) {
        case Game::Mode::Turns:
            Game::current = 1;
            InitPlayer(1);
            setUpLevel();
            Game::current = 0;
            InitPlayer(0);
            setUpLevel();
            break;
        case Game::Mode::Together:
            Game::current = 0;
            InitPlayer(0);
            InitPlayer(1);
            // One level is enough here, because both ships fly against the same enemy table.
            setUpLevel();
            break;
        // No level is set up on this path; ResumeSavedGame, for one, calls SetUpLevel itself after
        // StartGame.
        default:
            Game::current = 0;
            InitPlayer(0);
            break;
    }
    Hud::select();
}

void drawSaveScrambleRows() {
    // ResumeSavedGame clears resumePending after StartGame returns, so a flag set for the resume
    // still holds here and the rows are left alone.
    if (Game::resumePending) return;
    bool two = Game::mode == Game::Mode::Turns || Game::mode == Game::Mode::Together;
    Game::players[0].saveScrambleRow = RandomInt(0, 10);
    if (two) Game::players[1].saveScrambleRow = RandomInt(0, 10);
}

// A profile single-player game: the settings go into the profile's copy,
// and an easy profile plays EASY whatever the setting says.
void startProfileGame() {
    ProfileStats::gameToCount = 1;
    Level::magnetUsed = false;
    int slot = ProfileSlot::current;
    Profiles::open(slot);
    uint8_t* copy = &Profiles::byteAt(Profiles::Block::settingsCopy);
    int64_t oldTotal = 0;
    // The profile's own total has to be read before the next copy overwrites it. The field's
    // offset in the copy is its settings address less kBase, and memcpy makes no demand on
    // alignment.
    std::memcpy(&oldTotal, copy + (Settings::totalPlayTime - Settings::kBase), sizeof oldTotal);
    std::memcpy(copy, Settings::own(), Settings::kSize);
    int64_t newTotal = *Settings::int64At(Settings::totalPlayTime);
    // The larger total wins: with 900 in the profile and 700 in the settings, 900 is written back,
    // so the profile's play time never drops through the copy.
    int64_t kept = std::max(oldTotal, newTotal);
    std::memcpy(copy + (Settings::totalPlayTime - Settings::kBase), &kept, sizeof kept);
    // Read from the open block: isEasy would open and close the slot, and
    // the commit below would then store a closed (zero) block.
    const bool easy = Profiles::byteAt(Profiles::Block::easy) != 0;
    SettingSteps::fitDifficultyToProfile(easy);
    if (easy) Platform::setMaxFrameRate(54);
    ProfileStats::commit(slot);
}

// The score to beat: the table's best, or a player's when higher.
void setScoreToBeat() {
    // Difficulties 0..3 each have a table of their own and the time trial uses table 5. For
    // another value Game::hiscore keeps what it had before the comparison with the players'
    // scores.
    int table = Settings::getInt(Settings::difficulty);
    if (Game::mode == Game::Mode::TimeTrial) table = 5;
    if ((table >= 0 && table <= 3) || table == 5) Game::hiscore = Hiscore::entry(table, 0).score;
    // With a table best of 50000 and player scores of 0 and 62000, the score to beat is 62000.
    Game::hiscore = std::max({Game::hiscore, Game::players[0].score, Game::players[1].score});
}

// The time trial's pickups: almost everything off, Drunk and faster shots on.
void setTimeTrialWeights() {
    static constexpr int kOff[] = {0,  1,  2,  3,  4,  5,  6,  12, 13, 14, 17, 18, 20,
                                   21, 22, 23, 24, 26, 27, 28, 29, 30, 31, 32, 33, 35};
    // This has to run after ResetPickupWeights, which would otherwise undo it.
    for (int k : kOff) Pickups::weights[k] = 0;
    Pickups::weights[Pickups::kDrunk] = 10;
    Level::bulletSpeedDropWeight = 15;
}

}  // namespace

// Game::mode and Game::showDemo must be set by the caller, since they are read here and not
// written. A resume passes false, which runs the same reset but does not refill the profile's
// saves. The phase changes near the end, once players, clocks and deadlines are ready.
void StartGame(bool newGame) {
    DemoAI::startGame();
    Shop::left = false;
    DebugSwitches::startGame();
    // Lands between 19000 and 27000.
    Game::bonusAt = 21000 + RandomInt(-2000, 6000);
    if (newGame && ProfileSlot::current != -1) {
        Profiles::open(ProfileSlot::current);
        Profiles::intAt(Profiles::Block::savesLeft) = 5;
        ProfileStats::commit(ProfileSlot::current);
    }
    Hud::meteorMeterY = 550.0f;
    // A gem drop left by quitting must not make the next game's drop super.
    Specials::resetGemDrop();
    drawSaveScrambleRows();
    Game::shopItemCode = 83;
    Game::powerupSecondsMax = 45;
    // Pauses left over from the last game would otherwise be subtracted from this one's play time.
    gPausedFor = 0;
    gProfileTimeAdded = gPlayTimeAdded = false;
    GameOver::newGame();
    resetLevelCounters();
    ResetPickupWeights();
    Level::bulletSpeedDropWeight = 0;
    perfectStep = 0;
    Platform::setMaxFrameRate(60);
    // Must come before fillDifficulty below, because fitting the difficulty to an easy profile can
    // change the setting that it reads.
    if (ProfileSlot::current != -1 && profileGameMode() && !Game::showDemo) startProfileGame();
    Game::perfectBonusLevels = 0;
    Shots::shotCount = 0;
    Game::mouseActive = false;
    EndHiscoreSong();
    Audio::stopAll();
    DialogCloseAll();
    if (!Game::showDemo)
        Settings::setInt(Settings::gamesPlayed, Settings::getInt(Settings::gamesPlayed) + 1);
    gStartedAt = playClockNow();
    // Read before a time trial forces NORMAL: an EASY player keeps 54 fps.
    Platform::setMaxFrameRate(Settings::getInt(Settings::difficulty) == 0 ? 54 : 60);
    active().gameSpeed = Settings::getInt(Settings::gameSpeed);
    Game::fillDifficulty(Settings::getInt(Settings::difficulty));
    initPlayersForMode();
    Game::current = 0;
    Game::levelsPlayed = 0;
    Hits::hitCount = 0;
    // Runs after the players are initialised, so scores of the previous game do not raise the
    // score to beat.
    setScoreToBeat();
    SetSoundVolume(Settings::getInt(Settings::effectVolume));
    SetVoiceVolume(Settings::getInt(Settings::voiceVolume));
    clearEntities(false);
    ClearDebris();
    getReadyShown = false;
    Game::getReadyUntil = 0;
    for (Player& p : Game::players) p.waveCleared = p.nextWaveAt = 0;
    Game::getReadyEndsAt = (uint32_t)Game::now + 2000;
    Game::blockInput(500);
    // The key or button that started the game may still be down; it must not act as a fresh press
    // in the game.
    Platform::markHeldKeysUsed();
    Level::startHurryUp();
    warpStarted = false;
    for (Player& p : Game::players) {
        p.shopPending = 0;
        p.scroll = p.scrollSpeed = 0.0f;
        p.warpRequested = 0;
    }
    if (Game::mode == Game::Mode::TimeTrial) {
        // Forced values last until Settings::endForced, which both showGameOver and ReturnToTitle
        // call. The players were first set up under the user's own settings, so they are
        // initialised again under the forced ones.
        Settings::force(Settings::difficulty, 1);
        Settings::force(Settings::gameSpeed, 70);
        initPlayersForMode();
        // Replaces the values that fillDifficulty set above.
        Game::difficulty = Game::timeTrialDifficulty();
        Stars::backgroundImage = 5;
        setTimeTrialWeights();
    }
    Level::playGameMusic();
    Game::rewardMessageUntil = Game::getReadyUntil = Game::hotkeyUntil = Game::blinkUntil =
        Game::messageUntil = 0;
    active().bonusLevel = active().resultsDone = 0;
    Effects::stopBackgroundFlash();
    choosePlayStars();
    Bullets::bright = *Settings::byteAt(Settings::bulletIntensity) == 1;  // a one-byte field
    Game::duelPointers = Game::mode == Game::Mode::Together;
    ProfileStats::startRewards();
    // Comes after both possible calls of initPlayersForMode, which would overwrite the demo
    // player's values.
    if (Game::demo) startAutoPlay();
    GameStats::resetClocks();
    Game::phase = Game::Phase::GetReady;
    Level::lastEnemyDrawnAt = (uint32_t)Game::now;
    Game::lastFrameAt = (uint32_t)Game::now;
    // The title's demo says so: a run's log tells it from a game a player
    // started.
    SDL_Log("game: mode %d starts at level %d%s", Game::mode, active().level,
            Game::showDemo ? " as the title's demo" : "");
}

// The order matters: the wave pack is chosen first, StartGame then resets everything, and the save
// is loaded last so that its values land on top of the fresh game. Loading earlier would let the
// reset wipe them.
void ResumeSavedGame() {
    int slot = ProfileSlot::current;
    if (Game::pac) FlowHooks::useWavePack(*Game::pac, Game::installDir, SaveGame::file(slot));
    StartGame(false);
    Game::resumePending = false;
    active().levelSetUp = 1;
    active().warpSkipsLevels = 0;
    Level::SetUpLevel();
    // Cancels the two-second get-ready that StartGame scheduled, as a resumed game goes straight
    // to Playing.
    Game::getReadyEndsAt = 0;
    getReadyShown = false;
    GameStats::waveClockStart();
    Game::phase = Game::Phase::Playing;
    Hud::useSingle();
    SaveGame::load(slot);
}

// Not a pure query: in Turns it also hands the turn over when the current player is out of lives
// and the other is not. With lives 0 and 2 it switches to the second player and returns false.
bool gameOver() {
    Player* p = Game::players;
    switch (Game::mode) {
        case Game::Mode::Single:
        case Game::Mode::TimeTrial:
            return active().lives <= 0;
        case Game::Mode::Turns:
            if (p[0].lives <= 0 && p[1].lives <= 0) return true;
            if (active().lives <= 0) switchPlayers();
            return false;
        case Game::Mode::Together:
            return p[0].lives <= 0 && p[1].lives <= 0;
        default:
            return false;
    }
}

// Stores what the leaving player needs, flips Game::current, then starts the incoming player in
// one of two ways: a pending warp goes to WarpOut, otherwise his level is loaded behind a
// get-ready screen.
void switchPlayers() {
    if (Game::phase == Game::Phase::GameOver) return;
    StopGameLoops();
    if (Game::phase == Game::Phase::WarpMalfunction) {
        for (Enemy& e : Enemies::enemies[Game::current & 3]) {
            // Side ships belong to the player, not to the wave, so they stay for his next turn.
            if (e.state == Enemies::State::SideShip) continue;
            e.active = 0;
            e.faceOverride = -1;
            e.escortLeader = 0;
            e.escortOf = -1;
            e.shotCooldown = 0;
        }
        active().warpRequested = 1;  // he resumes with a warp
    }
    Game::current = Game::current == 0 ? 1 : 0;
    ClearEnemyBullets();
    Pickups::removeCollectable();
    // Fetched after the flip, so from here on p is the incoming player.
    Player& p = active();
    if (p.warpRequested) {
        PlaySampleEx(Sfx::warp, -1, 255, 0.0f);
        p.warpAccelFrames = p.warpPhaseFrames;
        int first = Game::mode == Game::Mode::Together ? 0 : (Game::current & 3);
        int last = Game::mode == Game::Mode::Together ? 1 : first;
        for (int s = first; s <= last; ++s) {
            Player& q = Game::players[s];
            // An alien lock lets the player keep his side ships through the warp.
            if (!q.alienLock) Enemies::dropSideShips(q);
            q.freezeUntil = 0;
        }
        warpStarted = true;
        // Consumed here, so the next change of turn does not warp him again.
        p.warpRequested = 0;
        Game::phase = Game::Phase::WarpOut;
        return;
    }
    loadLevel(p.level);
    Level::startHurryUp();
    getReadyShown = false;
    p.waveCleared = 0;
    p.nextWaveAt = 0;
    Game::getReadyEndsAt = (uint32_t)Game::now + 1500;
    getReady2EndsAt = (uint32_t)Game::now + 5000;
    Game::phase = Game::Phase::NextPlayerReady;
}

// Closes the game's books in order: level record, side ships, forced settings, play clocks and
// profile statistics, and after those the game-over phase begins.
void showGameOver() {
    Platform::setMaxFrameRate(60);
    titleStartIntro = true;
    Stars::backgroundImage = 1;
    writeLevelRecord(active());
    Shop::left = true;
    Level::armourTally = 10;
    Level::extraLivesTally = 20;
    // Both slots are visited in all modes; a slot whose side-ship flags are zero releases nothing.
    for (int slot = 0; slot < 2; ++slot) {
        Player& p = Game::players[slot];
        releaseSideShip(slot, p.sideShipLeft, p.sideShipLeftIndex);
        releaseSideShip(slot, p.sideShipRight, p.sideShipRightIndex);
    }
    Level::hitsTally = 50;
    Settings::endForced();
    Settings::setInt(Settings::gameSpeed, 60);
    // Goes before GameOver::begin, so no name entry is left waiting from an earlier game.
    GameOver::clearPending();
    for (int slot = 0; slot < 2; ++slot)
        Game::players[slot].scoopUntil = Game::players[slot].shieldUntil = 0;
    Audio::stopAll();
    // A demo adds neither play time nor profile statistics.
    if (!Game::showDemo) {
        closePlayClocks();
        ProfileStats::gameOver();
    }
    GameOver::begin();
    Promotion::endAtGameOver();
    Hud::timeTrialEndsAt = 0xFFFFFFFFu;  // the time-trial check never fires again
}

void ReturnToTitle() {
    Platform::setMaxFrameRate(60);
    Promotion::endAtTitle();
    Shop::left = true;
    Stars::backgroundImage = 1;
    Settings::endForced();
    Settings::setInt(Settings::gameSpeed, 60);
    // Must be tested before showDemo is cleared below. After a normal game over the time has
    // already been added and the flags stop a second sum; when a game is quit, this is where it is
    // added.
    if (!Game::showDemo) closePlayClocks();
    // The time-trial check runs in every phase: a clock left running would
    // end a game from the title.
    Hud::timeTrialEndsAt = 0xFFFFFFFFu;
    Game::infoPage = 0;
    Game::infoPageTimeout = 30000;
    Game::infoPageSince = Game::now;
    Game::infoPageAdvance = false;
    Player& p0 = Game::players[0];
    p0.warpAccelFrames = p0.warpCruiseFrames = p0.warpBrakeFrames = 0.0f;
    p0.warpPhaseFrames = 100.0f;
    p0.scroll = 0.0f;
    InitStarDrift();
    Game::showDemo = false;
    // The demo is due after two minutes, counted from the return to the title.
    Game::demoAt = Game::now + 120000;
    if (!Music::UserPlaylistPlaying()) {
        Music::musicKind = MusicKind::Title;
        PlayMusicTrack("title");
    }
    Game::phase = Game::Phase::Title;
    Game::blockInput(500);
    Platform::markHeldKeysUsed();
    titleStartIntro = true;
    PlaySampleEx(Sfx::zoom, 54000, 200, 0.0f);
    Game::screen = GameHooks::titleScreen;
}

void Pause() {
    // A second call would store Paused as the phase to go back to, and Resume could then never
    // leave the pause.
    if (Game::phase == Game::Phase::Paused) return;
    Game::pLatch = true;
    Game::pausedPhase = Game::phase;
    gPauseStartedAt = playClockNow();
    Game::phase = Game::Phase::Paused;
    // The starting point for shiftPausedDeadlines, so that its first step covers time from the
    // pause onward.
    Game::lastFrameAt = (uint32_t)Game::now;
    resetPauseOverlay();
    Audio::pauseAll();
    // Fire held while pausing is no press that resumes.
    Platform::markHeldKeysUsed();
}

void Resume() {
    Game::phase = Game::pausedPhase;
    for (int i = 0; i < Shots::kSlots; ++i)
        if (Shots::shots[i].active && Shots::shots[i].beam) Shots::endShot(i);
    // Without the zero test, a Resume with no timed pause would add the whole clock reading. A
    // pause from 4000 to 9000 adds 5000.
    if (gPauseStartedAt != 0) gPausedFor += playClockNow() - gPauseStartedAt;
    gPauseStartedAt = 0;
    Audio::resumeAll();
    // Applied again so that volumes changed in the settings during the pause take effect.
    SetSoundVolume(Settings::getInt(Settings::effectVolume));
    ApplyMusicVolume();
    Game::mouseActive = false;
}

// Meant to run on paused frames: it moves the deadlines by the time since its last call. For a
// deadline of 10000 and a pause at 5000, calls at 5016 and 5033 add 16 and 17, giving 10033, still
// 5000 ms ahead.
void shiftPausedDeadlines() {
    // Unsigned subtraction stays right when the millisecond counter wraps: from 4294967290 to 10
    // it gives 16.
    uint32_t delta = (uint32_t)Game::now - Game::lastFrameAt;
    for (Player& p : Game::players) {
        shiftIfNonZero(p.drunkUntil, delta);
        shiftIfNonZero(p.scoopUntil, delta);
        shiftIfNonZero(p.shieldUntil, delta);
        shiftIfRunning(p.freezeUntil, delta);
        shiftIfRunning(p.times2Until, delta);
        shiftIfRunning(p.times5Until, delta);
        shiftIfRunning(p.mirrorUntil, delta);
        shiftIfRunning(p.hurryUpAt, delta);
    }
    shiftIfNonZero(Hud::timeTrialEndsAt, delta);
    shiftIfNonZero(Game::getReadyUntil, delta);
    shiftIfNonZero(Game::messageUntil, delta);
    shiftIfNonZero(Game::blinkUntil, delta);
    shiftIfNonZero(Game::hotkeyUntil, delta);
    shiftIfNonZero(Game::rewardMessageUntil, delta);
    shiftResultsClock(delta);
    Specials::shiftTimers(delta);
    Promotion::shiftTimers(delta);
    // Without this new starting point the next call would add the same time again.
    Game::lastFrameAt = (uint32_t)Game::now;
}

void playEndMusic() {
    if (Music::UserPlaylistPlaying()) return;
    // Done before the kind and the track change, while the song being left is still the current
    // one.
    SaveSongPosition();
    Music::musicKind = MusicKind::End;
    PlayMusicTrack("end");
}

void clearEntitiesForBonus() { clearEntities(true); }

// Besides returning the time played, this moves the span that gameDuration and addProfilePlayTime
// use. The game's clock itself runs on.
int64_t shopClock() {
    gStartCopy = gStartedAt;
    gEndCopy = playClockNow();
    return gEndCopy - gStartedAt - gPausedFor;
}

// Does the same as shopClock and also sets gEndedAt. Nothing is added to a total here.
int64_t endPlayClockForSave() {
    int64_t now = playClockNow();
    gEndedAt = gEndCopy = now;
    gStartCopy = gStartedAt;
    return now - gStartedAt - gPausedFor;
}

// Gives the span as last fixed, not a running time; one of the functions that set the copies has
// to be called first.
int64_t gameDuration() { return gEndCopy - gStartCopy - gPausedFor; }

// Backdates the start: at clock 10000 with 3000 already played, the game counts as started at
// 7000. The played time is already free of pauses, so gPausedFor must be zero, as StartGame leaves
// it.
void startPlayClockForLoad(int64_t played) { gStartedAt = playClockNow() - played; }

// Uses the span last fixed by shopClock or endPlayClockForSave. Once it has added the time,
// closePlayClocks adds nothing more to the profile for this game.
void addProfilePlayTime() { addProfileTimeOnce(); }

int64_t currentProfileId() {
    return ProfileSlot::current == -1 ? 0 : Profiles::idOf(ProfileSlot::current);
}

// The title and the presets keep the star field's own choice
// (SelectStarsAfterToggle); a game in play draws the flat field for style 0.
void choosePlayStars() {
    DrawStars = Settings::getInt(Settings::starStyle) != 0 ? DrawStarsPixelsMoving : DrawStarsFlat;
}

}  // namespace Gameplay
