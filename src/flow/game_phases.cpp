// The game-phase machine: starting a game, handing the turn over, pausing,
// and ending a game with its play clocks.
#include "flow/game_phases.h"

#include "app/game.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/debug_keys.h"
#include "flow/game_screen.h"
#include "flow/promotion.h"
#include "frontend/dialogs.h"
#include "frontend/stars.h"
#include "frontend/title.h"
#include "platform/platform.h"
#include "play/hud.h"
#include "records/hiscore.h"
#include "records/profile_stats.h"
#include "records/profiles.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace Game {
int phase = Phase::Title;
int mode = Mode::Single;
int savedMode = -1;
int current = 0;
}  // namespace Game

namespace Gameplay {

namespace {

// Columns EASY, NORMAL, HARD, ACE.
constexpr Difficulty kDifficulty[4] = {
    {1.0f, 4, 200, 200, 170, 2.4f, 3.2f, 50.0f, 18.0f, 2, 3.5f, 3.0f, 10, 300, 3.0f, 1500, 75,
     4.2f, 0.8f, 50000, 0.0014f, 12090, 7, 15, 300, 300, 400, 400},
    {1.0f, 6, 200, 225, 130, 3.1f, 3.8f, 40.0f, 28.0f, 3, 4.3f, 2.2f, 16, 350, 4.0f, 1750, 100,
     4.0f, 0.7f, 40000, 0.00145f, 14000, 6, 10, 200, 200, 200, 200},
    {1.1666666f, 10, 210, 230, 115, 3.3f, 4.3f, 30.0f, 38.0f, 3, 5.0f, 2.0f, 20, 450, 5.0f, 2000,
     125, 3.5f, 0.6f, 30000, 0.0015f, 15540, 5, 5, 190, 190, -50, -50},
    {1.3333334f, 15, 220, 235, 95, 3.5f, 4.8f, 20.0f, 48.0f, 2, 5.5f, 1.8f, 25, 600, 6.0f, 2500,
     150, 3.0f, 0.5f, 20000, 0.0017f, 17000, 4, 5, 180, 180, -200, -200},
};
constexpr float kTimeTrialSpeed = 1.1666666f;

// Play clocks in 100-ns ticks.
int64_t gStartedAt = 0;
int64_t gPausedFor = 0;
int64_t gPauseStartedAt = 0;
int64_t gEndedAt = 0;
int64_t gStartCopy = 0;
int64_t gEndCopy = 0;
bool gPlayTimeAdded = false;
bool gProfileTimeAdded = false;

int64_t realClock() { return Hiscore::fileTimeNow(); }

int64_t floorAtZero(int64_t v) { return v < 0 ? 0 : v; }

Player& active() { return Game::players[Game::current & 3]; }

bool profileGameMode() {
    return Game::mode == Game::Mode::Single || Game::mode == Game::Mode::TimeTrial;
}

// Adds the span gStartCopy..gEndCopy less the paused time to the profile,
// once per game, when the profile may be written.
void addProfileTimeOnce() {
    if (gProfileTimeAdded || Profiles::current == -1 || !ProfileStats::gameMayWrite()) return;
    int64_t& total = Profiles::int64At(Profiles::Block::playTime);
    total += floorAtZero(gEndCopy - gStartCopy - gPausedFor);
    Profiles::store(Profiles::current);
    Profiles::save(Profiles::current);
    gProfileTimeAdded = true;
}

// The game's time into the settings total and the profile, each once.
void closePlayClocks() {
    gEndedAt = gEndCopy = playClockNow();
    gStartCopy = gStartedAt;
    if (!gPlayTimeAdded) {
        int64_t* total = Settings::int64At(Settings::totalPlayTime);
        *total += floorAtZero(gEndedAt - gStartedAt - gPausedFor);
        gPlayTimeAdded = true;
    }
    if (profileGameMode()) addProfileTimeOnce();
}

void shiftIfNonZero(int32_t& t, uint32_t delta) {
    if (t != 0) t = (int32_t)((uint32_t)t + delta);
}
void shiftIfNonZero(uint32_t& t, uint32_t delta) {
    if (t != 0) t += delta;
}
void shiftIfRunning(int32_t& t, uint32_t delta) {
    if (t > 0) t = (int32_t)((uint32_t)t + delta);
}

}  // namespace

Difficulty difficulty = kDifficulty[1];
float speedScale = 1.0f;
bool showFrameRate = false;
bool duelPointers = false;
bool showDemo = false;
bool demo = false;
bool demoStarted = false;

int64_t scoreMultiplier[4] = {1, 1, 1, 1};
int bonusAt = 0;
int levelsPlayed = 0;
int64_t hiscore = 0;
int powerupSecondsMax = 45;
int perfectBonusLevels = 0;

uint32_t getReadyEndsAt = 0;
uint32_t getReadyUntil = 0;
uint32_t messageUntil = 0;
uint32_t blinkUntil = 0;
uint32_t hotkeyUntil = 0;
uint32_t rewardMessageUntil = 0;

bool gPLatch = false;
int gPausedPhase = Game::Phase::Playing;
uint32_t gLastFrameAt = 0;
int gTimeTrialDifficulty = 1;

int64_t (*playClockNow)() = realClock;

Difficulty difficultyFor(int setting) {
    if (setting < 0) setting = 0;
    if (setting > 3) setting = 3;
    return kDifficulty[setting];
}

Difficulty timeTrialDifficulty() {
    Difficulty d = kDifficulty[1];
    d.gameSpeed = kTimeTrialSpeed;
    return d;
}

bool fillDifficulty(int setting) {
    if (setting < 0 || setting > 3) return false;
    difficulty = kDifficulty[setting];
    return true;
}

void StartGame(bool newGame) {
    (void)newGame;
    duelPointers = Game::mode == Game::Mode::Together;
    Game::phase = Game::Phase::GetReady;
    playGameMusic();
}

void ResumeSavedGame() { }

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

void switchPlayers() {
    if (Game::phase == Game::Phase::GameOver) return;
    StopGameLoops();
    Game::current = Game::current == 0 ? 1 : 0;
}

void showGameOver() {
    Platform::setMaxFrameRate(60);
    gTitleStartIntro = true;
    Stars::backgroundImage = 1;
    if (Game::mode == Game::Mode::TimeTrial)
        Settings::setInt(Settings::difficulty, gTimeTrialDifficulty);
    Settings::setInt(Settings::gameSpeed, 60);
    Audio::stopAll();
    if (!showDemo) {
        closePlayClocks();
        ProfileStats::gameOver();
    }
    Game::phase = Game::Phase::Title;
    Hud::timeTrialEndsAt = 0xFFFFFFFFu;
}

void ReturnToTitle() {
    Platform::setMaxFrameRate(60);
    Stars::backgroundImage = 1;
    if (Game::mode == Game::Mode::TimeTrial)
        Settings::setInt(Settings::difficulty, gTimeTrialDifficulty);
    Settings::setInt(Settings::gameSpeed, 60);
    if (!showDemo) closePlayClocks();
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
    showDemo = false;
    Game::demoAt = Game::now + 120000;
    if (!Music::UserPlaylistPlaying()) {
        Game::musicKind = Game::MusicTitle;
        PlayMusicTrack("title");
    }
    Game::phase = Game::Phase::Title;
    Game::inputBlockedUntil = Game::now + 500;
    Game::inputBlocked = true;
    gTitleStartIntro = true;
    PlaySampleEx(Sfx::zoom, 54000, 200, 0.0f);
    Game::screen = ScreenTitle;
}

void Pause() {
    if (Game::phase == Game::Phase::Paused) return;
    gPLatch = true;
    gPausedPhase = Game::phase;
    gPauseStartedAt = playClockNow();
    Game::phase = Game::Phase::Paused;
    gLastFrameAt = (uint32_t)Game::now;
    Audio::pauseAll();
}

void Resume() {
    Game::phase = gPausedPhase;
    if (gPauseStartedAt != 0) gPausedFor += playClockNow() - gPauseStartedAt;
    gPauseStartedAt = 0;
    Audio::resumeAll();
    SetSoundVolume(Settings::getInt(Settings::effectVolume));
    ApplyMusicVolume();
    Game::mouseActive = false;
}

void shiftPausedDeadlines() {
    uint32_t delta = (uint32_t)Game::now - gLastFrameAt;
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
    shiftIfNonZero(getReadyUntil, delta);
    shiftIfNonZero(messageUntil, delta);
    shiftIfNonZero(blinkUntil, delta);
    shiftIfNonZero(hotkeyUntil, delta);
    shiftIfNonZero(rewardMessageUntil, delta);
    gLastFrameAt = (uint32_t)Game::now;
}

void startHurryUp() {
    if (Game::mode == 3) return;
    Player& p = Game::mode == Game::Mode::Together ? Game::players[0] : active();
    p.hurryUpInterval = difficulty.hurryUpTime;
    p.hurryUpAt = Game::now + difficulty.hurryUpTime;
}

void playGameMusic() {
    if (Music::UserPlaylistPlaying()) return;
    if (Game::mode == Game::Mode::TimeTrial) {
        Game::musicKind = Game::MusicTimeTrial;
        PlayMusicTrack("timetrial");
    } else {
        Game::musicKind = Game::MusicGame;
        PlayMusicTrack("korvanth");
    }
}

void playEndMusic() {
    if (Music::UserPlaylistPlaying()) return;
    SaveSongPosition();
    Game::musicKind = Game::MusicEnd;
    PlayMusicTrack("end");
}

void clearEntitiesForBonus() { }

int64_t shopClock() {
    gStartCopy = gStartedAt;
    gEndCopy = playClockNow();
    return gEndCopy - gStartedAt - gPausedFor;
}

int64_t endPlayClockForSave() {
    int64_t now = playClockNow();
    gEndedAt = gEndCopy = now;
    gStartCopy = gStartedAt;
    return now - gStartedAt - gPausedFor;
}

int64_t gameDuration() { return gEndCopy - gStartCopy - gPausedFor; }

void startPlayClockForLoad(int64_t played) { gStartedAt = playClockNow() - played; }

void addProfilePlayTime() { addProfileTimeOnce(); }

int64_t currentProfileId() {
    return Profiles::current == -1 ? 0 : Profiles::idOf(Profiles::current);
}

}  // namespace Gameplay
