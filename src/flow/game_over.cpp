// Game over: each player's end-of-game bonuses counted step by step, the
// GAME OVER zoom or the winner, the hall-of-fame check and the name entry.
#include "flow/game_over.h"

#include "game/game.h"
#include "flow/skip_wait.h"
#include "game/hint_blink.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/debug_keys.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "play/stars.h"
#include "game/title_state.h"
#include "dialog/typing.h"
#include "flow/hooks.h"
#include "play/online_hof_stats.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/screenshot.h"
#include "play/effects.h"
#include "play/level.h"
#include "play/player.h"
#include "records/hiscore.h"
#include "records/profile_stats.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/text.h"
#include "platform/hooks.h"
#include "game/hooks.h"

#include <SDL3/SDL_log.h>
#include <SDL3/SDL_time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace GameOver {

// checkHiscore copies kRecordsSize bytes straight out of Level::records, so the two sizes must
// agree or the copy would read past the array or leave records behind.
static_assert(sizeof(Level::records) == Hiscore::kRecordsSize);
static_assert(kNameLength == Hiscore::kNameLength);

// Key reads here go through this pointer, so they can be redirected in one place. skipPressed
// passes -1 as the player, the name entry passes nameSlot.
bool (*keyDown)(int player, int key) = Platform::isPlayerKeyDown;

// Copies of the entries made while Hiscore::frozen is set. insertEntry stops adding at kMadeMax,
// and newGame empties the list by its count alone.
MadeEntry borrowedEntries[kMadeMax];
int borrowedCount = 0;

Bonus bonus[2];
// The pending places, indexed by player slot: checkHiscore fills them, insertPending uses them up
// and -1 means none. A storm place and a main-table place are kept apart because one game can earn
// both.
int meteorEntryPos[4] = {-1, -1, -1, -1};
int meteorPlayer[4] = {-1, -1, -1, -1};
int entryTable[4] = {kNoTable, kNoTable, kNoTable, kNoTable};
int entryPos[4] = {-1, -1, -1, -1};
int player[4] = {-1, -1, -1, -1};
int entering = -1;
// The slot whose name is being entered; -1 outside a name entry, so it must be checked or clamped
// before it is used as an index.
int nameSlot = -1;

// 1 is the bonus table, 2 the winner or the GAME OVER zoom; advanceStage sets it back to 1 when
// the second one ends.
int stage = 1;
uint32_t stageSince = 0;
uint32_t stageTimeout = 3000;
bool advance = false;
uint32_t countAt = 0;
uint32_t countStep = 1000;
bool counting = false;
// Puts the hall-of-fame check off to the next update, after advanceStage has switched to the blank
// screen.
bool hiscoreCheckDue = false;
bool voiceSaid = false;
int tip = 0;
ZoomSprite sprites[10];

// An underscore marks a cell not yet typed. insertEntry turns it into a space, and
// NameMemory::remember takes the first one as the end of the name.
char entryName[kNameLength + 1];
int cursor = 0;
// Holds back Backspace, Return and Escape while above 0; letters are not delayed by it. Both
// update functions count it down.
int keyDelayFrames = 0;
bool autoEnter = false;
// True once Backspace has been up, so that holding the key deletes one letter and no more.
bool backspaceLatch = true;

// Indexed by the rank just counted, which starts at 1, so the first row is never paid. Rank 3
// earns 20000 + 30000 + 40000 = 90000 points.
const int64_t kRankBonus[33] = {
    10000,    20000,    30000,    40000,    50000,    60000,    70000,    80000,    90000,
    100000,   200000,   300000,   400000,   500000,   600000,   700000,   800000,   1000000,
    2000000,  3000000,  4000000,  5000000,  10000000, 10000000, 10000000, 10000000, 10000000,
    10000000, 10000000, 10000000, 10000000, 10000000, 50000000,
};

// The admiral and grandmaster labels leave room for their medal icons.
const char* const kRankLabels[33] = {
    "ENSIGN",
    "LIEUTENANT",
    "COMMANDER",
    "CAPTAIN",
    "ADMIRAL",
    "ADMIRAL  ",
    "ADMIRAL    ",
    "ADMIRAL      ",
    "ADMIRAL  ",
    "ADMIRAL    ",
    "ADMIRAL      ",
    "ADMIRAL  ",
    "ADMIRAL    ",
    "ADMIRAL      ",
    "KORVANTH KNIGHT",
    "KORVANTH LORD",
    "KORVANTH OVERLORD",
    "KORVANTH GRANDMASTER",
    "KORVANTH GRANDMASTER  ",
    "KORVANTH GRANDMASTER    ",
    "KORVANTH GRANDMASTER     ",
    "KORVANTH CHAMPION",
    "KORVANTH GOD",
    "KORVANTH GOD  PLUTO",
    "KORVANTH GOD  NEPTUNE",
    "KORVANTH GOD  URANUS",
    "KORVANTH GOD  SATURN",
    "KORVANTH GOD  JUPITER",
    "KORVANTH GOD  MARS",
    "KORVANTH GOD  TELLUS",
    "KORVANTH GOD  VENUS",
    "KORVANTH GOD  MERCURY",
    "KORVANTH GOD  SOL",
};

const char* const kWho[4] = {
    "ENTER YOUR NAME PLAYER ONE",
    "ENTER YOUR NAME PLAYER TWO",
    "ENTER YOUR NAME PLAYER THREE",
    "ENTER YOUR NAME PLAYER FOUR",
};

// Row 0 is empty and stands for no tip; a null second string means a tip of one line.
const char* const kTips[19][2] = {
    {nullptr, nullptr},
    {"CREATE A PROFILE TO RECORD YOUR PROGRESS", "AND UNLOCK NEW FEATURES IN THE GAME!"},
    {"USE THE GRAPHICS BUFFER SYSTEM TO LOAD LEVEL", "DATA TO MEMORY AND GET A SMOOTHER GAME!"},
    {"REMEMBER TO RESTART THE GAME AFTER CHANGING",
     "MAJOR SETTINGS LIKE SCREENMODE AND LEVEL BUFFERING!"},
    {"YOU CAN SAVE THE GAME AT THE SHOP", nullptr},
    {"PLACE A WINAMP PLAYLIST IN THE GAME FOLDER TO USE",
     "YOUR OWN FAVORITE MUSIC, REMEMBER TO PRESS M!"},
    {"PRESS M KEY TO TOGGLE BETWEEN MOD MUSIC, MP3 MUSIC",
     "AND ANY AVAILABLE WINAMP PLAYLIST IN GAME FOLDER"},
    {"REMEMBER TO PLAY THE TIME TRIAL GAME TOO! ",
     "IT WILL HELP YOU UNLOCK STUFF IN YOUR PROFILE!"},
    {"YOU CAN CONFIGURE THE KEYS AND INPUT DEVICE TO",
     "USE ON THE INPUT CONFIG SCREEN, PRESS F9 ON MENUS"},
    {"LEARNING GAME SECRETS WILL HELP", "YOU GET MUCH FURTHER IN THE GAME"},
    {"MORE BULLETS...   MORE BULLETS...   MORE BULLETS!!", nullptr},
    {"PRESS F7 TO SAVE A SCREENSHOT OF THE GAME", nullptr},
    {"USING OPENGL MAY MAKE THE GAME GRAPHICS MOVE", "MUCH SMOOTHER ON SOME GRAPHICS CARDS!!"},
    {"IF THE GAME IS SLOW, TRY TURNING OFF GRAPHICS EFFECTS",
     "NUMBER OF STARS, BACKGROUNDS AND CHANGE SCREEN MODE"},
    {"SPEED...   MORE SPEED...   AND EVEN MORE SPEED!!", nullptr},
    {"FLARE STARS ARE FASTER THAN POINT STARS IF LOTS USED!!", nullptr},
    {"OPENGL CAN BE FASTER AND SMOOTHER THAN DIRECTX ON MANY SYSTEMS", nullptr},
    {"TURNING BACKGROUNDS OFF AND OPTIONS DOWN IS A TACTIC THE PROS USE...", nullptr},
    {"USE TAB KEY TO SHOW AND HIDE PROFILE WINDOW WHEN PLAYING", nullptr},
};

namespace {

bool gCursorShown = false;
uint32_t gCursorFlipAt = 0;

bool twoPlayerMode() {
    return Game::mode == Game::Mode::Turns || Game::mode == Game::Mode::Together;
}
int playersOfMode() { return twoPlayerMode() ? 2 : 1; }
bool timeTrial() { return Game::mode == Game::Mode::TimeTrial; }

// Each stage of the end of a game is a screen of its own: a key held across
// it (the last letter of a name past its Return) is no key of the next.
void blockInput() {
    Game::blockInput(500);
    Platform::markHeldKeysUsed();
}

// The difficulty table of a normal game; -1 for a setting outside 0..3, so
// that a damaged settings block never picks a row outside the tables.
int difficultyTable() {
    int t = Settings::getInt(Settings::difficulty);
    return t >= Hiscore::Easy && t <= Hiscore::Ace ? t : -1;
}

// The table the title shows after the game.
int tableOfGame() {
    // The fallback to Normal serves the display only. checkHiscore asks difficultyTable itself, so
    // a setting out of range earns no place in any main table.
    if (timeTrial()) return Hiscore::TimeTrial;
    int t = difficultyTable();
    return t < 0 ? Hiscore::Normal : t;
}

// The first row whose score the given one reaches (equal scores go above);
// -1 when it is below the whole table.
int positionIn(int table, int64_t score) {
    // Relies on the rows being sorted from the highest score down. With 900, 500 and 100 in the
    // first rows, a score of 500 gives row 1 and the older 500 moves below it. A score of 0 would
    // match a row holding 0, so callers test for a score above 0 first.
    for (int i = 0; i < Hiscore::kEntries; ++i)
        if (Hiscore::entry(table, i).score <= score) return i;
    return -1;
}

// Takes the marks of earlier games off a table. It has to run before this game's first
// insertEntry, or it would wipe the new marks too.
void clearNew(int table) {
    for (int i = 0; i < Hiscore::kEntries; ++i) Hiscore::entry(table, i).isNew = 0;
}

void resetName() {
    std::memset(entryName, '_', kNameLength);
    entryName[kNameLength] = 0;
}

// The step is never larger than what is left, so the cash lands exactly on 0. Below 100 million
// the number of steps is the sum of the digits: 2350 goes down by 1000 twice, 100 three times and
// 10 five times, ten steps in all.
int cashStep(int32_t left) {
    if (left > 9999999) return 10000000;
    if (left > 999999) return 1000000;
    if (left > 99999) return 100000;
    if (left > 9999) return 10000;
    if (left > 999) return 1000;
    if (left >= 100) return 100;
    if (left >= 10) return 10;
    return 1;
}

// One step of a record; false when nothing was left. `delay` gets the
// time until the next step.
bool stepRecord(Bonus& b, uint32_t& delay) {
    // Cash, rank, perfects and hit percentage are counted strictly in this order, because each
    // branch returns and the next one is reached only when those above it are used up.
    if (b.cashLeft > 0) {
        int step = cashStep(b.cashLeft);
        b.cashLeft -= step;
        // Every unit of money is worth 100 points, so 2350 left over brings 235000.
        b.cashBonus += 100LL * step;
        b.total += 100LL * step;
        // The last step of a group waits longer, which sets a short pause before the next group
        // starts.
        delay = b.cashLeft == 0 ? 300 : 100;
        return true;
    }
    if (b.rankLeft > 0) {
        ++b.rankCounted;
        --b.rankLeft;
        // Held to 32, the last row of the table.
        int64_t award = kRankBonus[std::min<int64_t>(b.rankCounted, 32)];
        b.rankBonus += award;
        b.total += award;
        delay = 300;
        return true;
    }
    if (b.perfectsLeft > 0) {
        --b.perfectsLeft;
        b.perfectBonus += 100000;
        b.total += 100000;
        ++b.perfectsCounted;
        delay = b.perfectsLeft == 0 ? 300 : 150;
        return true;
    }
    // This group counts up to its goal where the others count down to 0. 87 percent takes 87 steps
    // and brings 87000 points.
    if (b.hitCounted < b.hitPercent) {
        ++b.hitCounted;
        b.hitBonus += 1000;
        b.total += 1000;
        ++b.hitShown;
        delay = b.hitCounted == b.hitPercent ? 300 : 75;
        return true;
    }
    // With nothing left the caller still gets a delay, so the screen goes on asking, but only
    // every 500.
    delay = 500;
    return false;
}

void fillBonus(int slot) {
    Player& p = Game::players[slot];
    // Keeps the division below from having 0 as its divisor: no shots then count as 0 percent. The
    // change is made in the player's record itself, so a hall-of-fame entry shows one shot fired
    // as well.
    if (p.shotsFired == 0) p.shotsFired = 1;
    Bonus& b = bonus[slot];
    b = Bonus{};
    b.cashLeft = p.money;
    // A rank or a perfect count from a damaged saved game could otherwise
    // keep the count (and a skip that counts everything at once) going for
    // ever.
    b.rankLeft = std::clamp(p.rank, 0, 32);
    // The test for a finite value must come first: clamp lets a NaN through, and turning that into
    // an int is undefined.
    float perfects = std::isfinite(p.perfects) ? std::clamp(p.perfects, 0.0f, 100000.0f) : 0.0f;
    b.perfectsLeft = (int)perfects;
    // The cast makes this a floating-point division. The result is cut, not rounded: 2 hits from 3
    // shots give 66.
    double percent = (double)p.shotsHit / p.shotsFired * 100.0;
    b.hitPercent = std::isfinite(percent) ? (int)std::clamp(percent, 0.0, 100.0) : 0;
}

void goToTitle() {
    Game::phase = Game::Phase::Title;
    titleStartIntro = true;
    Game::screen = GameHooks::titleScreen;
    InitStarDrift();
    Game::infoPageAdvance = true;
    blockInput();
}

bool profilePlays() { return ProfileSlot::current != -1 && !Game::showDemo; }
// The modes whose results count for a profile; games of two players are left out.
bool profileGameMode() { return Game::mode == Game::Mode::Single || timeTrial(); }

void startNameEntry(int slot, int keyDelay) {
    SDL_Log("hall of fame: player %d is asked for a name", slot + 1);
    resetName();
    // Must follow resetName: recall writes only the remembered letters and no terminator, so the
    // underscores behind them have to be there already. The cursor ends up right after the name.
    cursor = NameMemory::recall(slot, entryName);
    keyDelayFrames = keyDelay;
    // Keys still held from the game or from the previous name must not type into this one.
    Platform::markHeldKeysUsed();
    Game::phase = Game::Phase::NameEntry;
    Game::screen = ScreenNameEntry;
}

// The lowest slot with a pending main-table (or time-trial) position, else
// the lowest with a pending storm position; -1 when none.
int entryPlayer() {
    // A main place goes before a storm place even across players: with a storm place for slot 0
    // and a main place for slot 1, the answer is 1.
    for (int s = 0; s < 4; ++s)
        if (player[s] != -1) return s;
    for (int s = 0; s < 4; ++s)
        if (meteorPlayer[s] != -1) return s;
    return -1;
}

void checkHallOfFame() {
    hiscoreCheckDue = false;
    Game::infoPage = 5;
    Game::infoPageTimeout = 5000;
    // Dated 10000 back against a timeout of 5000, so the page's time has already run out.
    Game::infoPageSince = Game::now - 10000;
    Game::hiscoreTable = tableOfGame();
    if (Game::demo || DebugSwitches::cheated()) {
        goToTitle();
        return;
    }
    bool qualifies = false;
    if (twoPlayerMode()) {
        // Both checks are made before the results are joined; a short-circuiting || would leave
        // one player without his pending places.
        bool second = checkHiscore(1);
        bool first = checkHiscore(0);
        qualifies = first || second;
    } else {
        qualifies = checkHiscore(0);
    }
    if (!qualifies || Game::savedMode != -1) {
        SDL_Log("hall of fame: no entry for this game");
        goToTitle();
        return;
    }
    // Reads Game::current before it moves to the slot that enters a name. The mask keeps the index
    // within the four slots.
    if (profilePlays() && Game::mode == Game::Mode::Single)
        ProfileStats::bestGameScore(ProfileSlot::current, Game::players[Game::current & 3].score);
    // Old marks are cleared here once, ahead of all insertions, so that in a game of two the
    // second name does not unmark the first player's rows.
    for (int s = 0; s < 4; ++s)
        if (meteorPlayer[s] != -1) clearNew(Hiscore::MeteorStorm);
    if (timeTrial()) {
        if (player[0] != -1) clearNew(Hiscore::TimeTrial);
    } else {
        for (int s = 0; s < 4; ++s)
            if (entryTable[s] >= Hiscore::Easy && entryTable[s] <= Hiscore::Ace)
                clearNew(entryTable[s]);
    }
    int slot = entryPlayer();
    if (slot != -1) {
        nameSlot = slot;
        Game::current = slot;
    }
    // A short wait of 30 frames keeps a Return or Escape pressed in the last moments of the count
    // from ending the entry at once.
    startNameEntry(nameSlot, 30);
    if (profilePlays() && profileGameMode() && !DebugSwitches::cheated()) {
        // Added before the save, so that the written statistics include this game's time.
        Gameplay::addProfilePlayTime();
        ProfileStats::saveAll(true);
    }
}

// The entries of the player whose name was confirmed, storm list first.
void insertPending(int slot) {
    Player& p = Game::players[slot & 3];
    for (int s = 0; s < 4; ++s) {
        if (meteorPlayer[s] != slot || meteorEntryPos[s] < 0) continue;
        insertEntry(Hiscore::MeteorStorm, meteorEntryPos[s], slot, p.bestStormScore);
        // Emptying the place once it is used keeps a second call from inserting the same score
        // again.
        meteorEntryPos[s] = meteorPlayer[s] = -1;
        Game::hiscoreTable = Hiscore::MeteorStorm;
    }
    for (int s = 0; s < 4; ++s) {
        if (player[s] != slot || entryPos[s] < 0) continue;
        if (timeTrial()) {
            insertEntry(Hiscore::TimeTrial, entryPos[s], slot, p.score);
            // Set after the storm list's table, so the main table is the one shown when the player
            // enters both.
            Game::hiscoreTable = Hiscore::TimeTrial;
        } else if (entryTable[s] >= Hiscore::Easy && entryTable[s] <= Hiscore::Ace) {
            insertEntry(entryTable[s], entryPos[s], slot, p.score);
            Game::hiscoreTable = entryTable[s];
            entryTable[s] = kNoTable;
        } else {
            continue;
        }
        entryPos[s] = player[s] = -1;
    }
}

// The end of one player's name entry: with `keep` his entries go in and
// the hall of fame is saved; without, he enters none. Then the second
// player of a game of two, or the title.
void endNameEntry(bool keep) {
    // Done first, while entryName still holds this player's letters: startNameEntry for the next
    // player overwrites them.
    if (keep) NameMemory::remember(nameSlot, entryName);
    ++entering;
    keyDelayFrames = 100;
    autoEnter = false;
    PlayMenuClick();
    Game::infoPageSince = Game::now;
    Game::infoPage = 5;
    Music::hiscoreSong = true;
    Game::infoPageTimeout = 25000;
    // Only a default, and it must come before insertPending, which replaces it with the table that
    // really took an entry.
    Game::hiscoreTable = tableOfGame();
    blockInput();
    // Kept aside because nameSlot moves on to the next player below.
    int confirmed = nameSlot;
    if (keep) {
        if (confirmed >= 0) insertPending(confirmed);
        Hiscore::save();
    } else {
        SDL_Log("hall of fame: player %d enters no name", confirmed + 1);
    }
    if (confirmed == 0 && twoPlayerMode()) {
        nameSlot = 1;
        Game::current = 1;
        // Checked again, since player one's entry may have shifted the rows. If row 3 held 300 and
        // the players have 500 and 400, both were given row 3 at first; once the 500 is in, the
        // 400 belongs in row 4.
        if (checkHiscore(1)) {
            startNameEntry(1, 100);
            blockInput();
            return;
        }
    }
    nameSlot = -1;
    // Reached only after the last name, so a game of two is submitted once and not after each
    // player.
    FlowHooks::submitOnlineHofInBackground();
    Game::demoAt = Game::now + 120000;
    keyDelayFrames = 100;
    InitStarDrift();
    Game::infoPageSince = Game::now;
    Game::infoPage = 5;
    Game::infoPageTimeout = 60000;
    Music::hiscoreSong = true;
    blockInput();
    Game::phase = Game::Phase::Title;
    Game::screen = GameHooks::titleScreen;
}

void confirmName() { endNameEntry(true); }

// In a duel each player's entry is his own: the keys of the other device
// act on it in no way.
bool entryKeyDown(int key) { return keyDown(nameSlot, key); }

bool entryOnThisDevice() {
    // In a duel the guest owns slot 1 and the other device slot 0, so the answer is true when
    // "slot 1" and "guest" are both true or both false.
    return !PlatformHooks::duel.active() || (nameSlot == 1) == FlowHooks::duelGuest();
}

void setUpZoom() {
    for (int k = 0; k < 10; ++k) {
        ZoomSprite& s = sprites[k];
        s.active = 1;
        s.picture = k == 0 ? Gfx::skalle : Gfx::gameover;
        s.scale = 1.0f;
        // Each sprite starts at two thirds of the one before: 20, 13.3, 8.9 and so on. The opacity
        // drops by 25 a step, from 230 at k = 1 to 30 at k = 9.
        s.size = 20.0f / std::pow(1.5f, (float)k);
        s.x = 400.0f;
        s.y = 300.0f;
        s.alpha = k == 0 ? 255.0f : (float)std::max(0, 255 - 25 * k);
        s.r = RandomInt(0, 255);
        s.g = RandomInt(0, 255);
        s.b = RandomInt(0, 255);
    }
    // The skull and the title are drawn in their own colours, so their random tints are replaced
    // by white.
    for (int k = 0; k < 2; ++k) sprites[k].r = sprites[k].g = sprites[k].b = 255;
}

// Player two's record keeps an earlier game's score in a game of one.
void logScores() {
    if (twoPlayerMode())
        SDL_Log("game over: player one scores %lld with a bonus of %lld, player two %lld with %lld",
                (long long)Game::players[0].score, (long long)bonus[0].total,
                (long long)Game::players[1].score, (long long)bonus[1].total);
    else
        SDL_Log("game over: player one scores %lld with a bonus of %lld",
                (long long)Game::players[0].score, (long long)bonus[0].total);
}

void advanceStage() {
    advance = false;
    Game::infoPageAdvance = false;
    InitStarDrift();
    stageSince = (uint32_t)Game::now;
    setUpZoom();
    int old = stage++;
    if (old == 1) logScores();
    // The bonus joins the score only on leaving the second stage. Until then ScreenBonuses and
    // ScreenWinner show score plus bonus themselves, so adding it earlier would count it twice on
    // screen.
    if (old >= 2) {
        Game::players[0].score += bonus[0].total;
        if (twoPlayerMode()) Game::players[1].score += bonus[1].total;
        // The bonus is no award of play: its site below 0 keeps it out of the
        // online statistics.
        HofStats::countAward(0, bonus[0].total, -1);
        if (twoPlayerMode()) HofStats::countAward(1, bonus[1].total, -1);
        Game::screen = ScreenBlank;
        stage = 1;
        hiscoreCheckDue = true;
    }
    if (old == 1) stageTimeout = 5000;
}

// A fresh press of Space (slot 0's fire latch) or of a skip key.
bool skipPressed() {
    Player& p0 = Game::players[0];
    // One press of Space counts once: the latch is cleared by the press and set again when the key
    // is up or input is blocked.
    bool space = keyDown(-1, LegacyKey::Space);
    bool fresh = false;
    if (!space || Game::inputBlocked) {
        p0.fireReleased = 1;
    } else if (p0.fireReleased != 0) {
        p0.fireReleased = 0;
        fresh = true;
    }
    if (fresh) return true;
    // Skip keys are asked only when no advance is waiting, so one stage change is not requested
    // twice.
    return !advance && SkipWait::pressed(true);
}

void drawSprite(const ZoomSprite& s, float halfW, float halfH) {
    Graphic* g = s.picture;
    if (!g) return;
    // The fading title can end slightly below 0, and a negative value must not reach the cast to a
    // byte.
    float a = std::clamp(s.alpha, 0.0f, 255.0f);
    QueueSprite(g, s.x - halfW, s.y - halfH, s.x + halfW, s.y + halfH, (uint8_t)s.r, (uint8_t)s.g,
                (uint8_t)s.b, (uint8_t)a, 0);
}

// A number right-aligned to end in column 52 of the centred table.
void drawAmount(int64_t value, int y, int colour) {
    char digits[32];
    char line[64];
    Hiscore::formatThousands(value, digits, sizeof digits);
    // Labels, formulas and amounts are all padded to 52 characters and drawn centred, which makes
    // their columns line up. A line of another width would shift against the rest.
    std::snprintf(line, sizeof line, "%52s", digits);
    DrawTextMedium(line, Text::kCentre, y, colour);
}

void drawLabel(const char* label, int y) {
    char line[64];
    std::snprintf(line, sizeof line, "%-52s", label);
    DrawTextMedium(line, Text::kCentre, y, 6);
}

void drawRankMedals(int64_t rank, int y) {
    // Ranks 5 to 13 fall into three groups of three: rank 9 gives 4 / 3 = 1 for the group and 4 %
    // 3 + 1 = 2 within it. Ranks 18 to 20 use group 2 with 1 to 3.
    if (rank >= 5 && rank <= 13)
        DrawMedals(512, y - 4, (int)(rank - 5) / 3, (int)(rank - 5) % 3 + 1);
    else if (rank >= 18 && rank <= 20)
        DrawMedals(512, y - 4, 2, (int)rank - 17);
}

// The bonus table of one record from y; the y of its last line.
int drawBonusLines(const Bonus& b, int64_t score, int y) {
    constexpr int kValue = 5;
    char line[96];
    char amount[32];
    DrawTextMedium("BONUS POINTS", Text::kCentre, y, 6);
    DrawTextMedium("-------------------              -------------------", Text::kCentre, y, 1);
    y += 10;
    drawLabel("CASH LEFT", y);
    // The widths add up to the table's 52: 25 + 5 + 8 for the fixed text + 14. The last 14 stay
    // blank for drawAmount, which writes over the same line.
    std::snprintf(line, sizeof line, "%25s%5lld X 100 =%14s", "", (long long)(b.cashBonus / 100),
                  "");
    DrawTextMedium(line, Text::kCentre, y, kValue);
    drawAmount(b.cashBonus, y, kValue);
    y += 10;
    drawLabel("RANK BONUS", y);
    // Guards the index into the 33 labels and follows the count, so the label climbs rank by rank.
    int64_t rank = std::clamp<int64_t>(b.rankCounted, 0, 32);
    Hiscore::formatThousands(b.rankBonus, amount, sizeof amount);
    std::snprintf(line, sizeof line, "%36s = %13s", kRankLabels[rank], amount);
    DrawTextMedium(line, Text::kCentre, y, kValue);
    drawRankMedals(rank, y);
    y += 10;
    drawLabel("PERFECTS", y);
    std::snprintf(line, sizeof line, "%23s%3lld X 100.000 =%14s", "", (long long)b.perfectsCounted,
                  "");
    DrawTextMedium(line, Text::kCentre, y, kValue);
    drawAmount(b.perfectBonus, y, kValue);
    y += 10;
    drawLabel("HIT PERCENTAGE", y);
    Hiscore::formatThousands(b.hitBonus, amount, sizeof amount);
    std::snprintf(line, sizeof line, "%26s%3d X 1000 = %13s", "", b.hitCounted, amount);
    DrawTextMedium(line, Text::kCentre, y, kValue);
    y += 10;
    DrawTextMedium("----------------------------------------------------", Text::kCentre, y, 1);
    y += 10;
    drawLabel("SUM BONUS POINTS", y);
    Hiscore::formatThousands(b.total, amount, sizeof amount);
    std::snprintf(line, sizeof line, "%36s = %13s", "", amount);
    DrawTextMedium(line, Text::kCentre, y, kValue);
    y += 10;
    drawLabel("TOTAL SCORE", y);
    // The score itself is still without the bonus here, so the sum grows on screen with each
    // counting step.
    Hiscore::formatThousands(score + b.total, amount, sizeof amount);
    std::snprintf(line, sizeof line, "%36s = %13s", "", amount);
    DrawTextMedium(line, Text::kCentre, y, kValue);
    // This is 70 below the y passed in; ScreenBonuses places the second player's table from it.
    return y;
}

void drawTip() {
    // Row 0 and a draw of 19 both show nothing; the upper bound also keeps the index inside the 19
    // rows.
    if (tip < 1 || tip > 18) return;
    DrawTextMedium("A TIP FROM OUTER SPACE", Text::kCentre, 530, 0);
    if (kTips[tip][0]) DrawTextMedium(kTips[tip][0], Text::kCentre, 550, 5);
    if (kTips[tip][1]) DrawTextMedium(kTips[tip][1], Text::kCentre, 565, 5);
}

void fireworks(int chance, bool lowPitch) {
    // A draw above the chance ends the call, so a chance of 2 lets only draws of 0 to 2 through,
    // and a paused game starts none.
    if (Game::phase == Game::Phase::Paused || RandomInt(0, 100) > chance) return;
    SpawnFireworks();
    int volume = RandomInt(30, 100);
    int frequency = lowPitch ? RandomInt(10000, 22000) : -1;
    PlaySampleEx(Sfx::explo3, frequency, volume, PanAt(400));
}

}  // namespace

// Forgets every pending place, so that insertPending finds nothing left over from an earlier game.
void clearPending() {
    for (int s = 0; s < 4; ++s) {
        meteorEntryPos[s] = meteorPlayer[s] = -1;
        entryTable[s] = kNoTable;
        entryPos[s] = player[s] = -1;
    }
    entering = -1;
}

void begin() {
    // Can still be set from the last game, when a skip was pressed in the update that ran the
    // hall-of-fame check.
    advance = false;
    fillBonus(0);
    fillBonus(1);
    countAt = (uint32_t)Game::now;
    counting = true;
    stageSince = (uint32_t)Game::now;
    stageTimeout = 3000;
    stage = 1;
    // Draws the older game made here; kept so the sequence after them stays the same.
    RandomInt(0, 20);
    for (int i = 0; i < 3; ++i) RandomInt(180, 250);
    PlayMusicHiscore();
    Game::demoAt = Game::now + 120000;
    blockInput();
    tip = RandomInt(0, 19);
    Game::phase = Game::Phase::GameOver;
    InitStarDrift();
}

// Resets what must happen once per game: the spoken "game over", the delayed check and the list of
// borrowed entries.
void newGame() {
    borrowedCount = 0;
    voiceSaid = false;
    hiscoreCheckDue = false;
}

void update() {
    if (keyDelayFrames > 0) --keyDelayFrames;
    Screenshot::checkKey();
    if (skipPressed()) {
        // Counts all that is left in one go, so a skip loses no points. It ends because every step
        // shrinks a remainder that fillBonus has bounded or brings the hit count nearer its goal.
        while (countBonuses(playersOfMode())) {
        }
        advance = true;
        blockInput();
    }
    // Comes before the stage change: a skip pressed while the check waits must not start another
    // stage.
    if (hiscoreCheckDue) {
        checkHallOfFame();
        return;
    }
    if (advance) {
        advanceStage();
        return;
    }
    // The unsigned difference stays right when the 32-bit clock wraps. During the bonus table
    // stageSince is pushed forward while points are counted, so the 3000 begin only after the last
    // step and the total is complete by then.
    if ((uint32_t)Game::now - stageSince > stageTimeout) {
        advance = true;
        blockInput();
    }
    if (stage == 1)
        Game::screen = ScreenBonuses;
    else if (Game::mode == Game::Mode::Together)
        Game::screen = ScreenWinner;
    else
        Game::screen = ScreenGameOverZoom;
}

void updateNameEntry() {
    // Only the delay runs here. ScreenNameEntry reads the keys and ends the entry while it draws.
    if (keyDelayFrames > 0) --keyDelayFrames;
    Game::screen = ScreenNameEntry;
}

bool countBonuses(int players) {
    countStep = 1000;
    uint32_t first = 0;
    bool left = stepRecord(bonus[0], first);
    countStep = first;
    if (players == 2) {
        uint32_t second = 0;
        // The step stands on the left of || so that player two's record moves on even when player
        // one's still had something left.
        left = stepRecord(bonus[1], second) || left;
        // Both records step together at the pace of the quicker one: delays of 100 and 300 give
        // 100.
        countStep = std::min(first, second);
    }
    return left;
}

bool checkHiscore(int slot) {
    cursor = 0;
    if (slot < 0 || slot > 3) return false;
    Player& p = Game::players[slot];
    bool result = false;
    // The storm score has a table of its own and is checked apart from the main score.
    if (p.bestStormScore > 0) {
        int i = positionIn(Hiscore::MeteorStorm, p.bestStormScore);
        if (i >= 0) {
            meteorEntryPos[slot] = i;
            meteorPlayer[slot] = slot;
            result = true;
        }
    }
    int64_t score = p.score;
    if (timeTrial()) {
        int i = score > 0 ? positionIn(Hiscore::TimeTrial, score) : -1;
        if (i < 0) return false;
        entryPos[slot] = i;
        player[slot] = slot;
        if (i == 0) std::memcpy(Hiscore::records(4), Level::records, Hiscore::kRecordsSize);
        return true;
    }
    int t = difficultyTable();
    int i = score > 0 && t >= 0 ? positionIn(t, score) : -1;
    // Without a main place the answer still tells whether the storm score earned one.
    if (i < 0) return result;
    entryTable[slot] = t;
    entryPos[slot] = i;
    player[slot] = slot;
    // A first place also puts this game's level records in place of the table's.
    if (i == 0) std::memcpy(Hiscore::records(t), Level::records, Hiscore::kRecordsSize);
    return true;
}

void insertEntry(int table, int position, int slot, int64_t score) {
    if (table < 0 || table >= Hiscore::kTables || position < 0 || position >= Hiscore::kEntries)
        return;
    // Goes from the bottom up so that each row is copied before it is overwritten. In a table of
    // ten rows, an entry at row 7 moves 8 to 9 and then 7 to 8, and the old last row drops out.
    for (int i = Hiscore::kEntries - 1; i > position; --i)
        Hiscore::entry(table, i) = Hiscore::entry(table, i - 1);
    const Player& p = Game::players[slot & 3];
    Hiscore::Entry& e = Hiscore::entry(table, position);
    for (int k = 0; k < kNameLength; ++k) e.name[k] = entryName[k] == '_' ? ' ' : entryName[k];
    e.score = score;
    e.level = p.lastLevel;
    e.rank = p.rank;
    e.powerupSeconds = p.powerupSeconds;
    e.duration = Gameplay::gameDuration();
    e.shotsFired = p.shotsFired;
    e.shotsHit = p.shotsHit;
    e.isNew = 1;
    e.profileId = p.profileId;
    SDL_Time ns = 0;
    SDL_DateTime dt{};
    // False asks SDL for UTC rather than local time.
    if (SDL_GetCurrentTime(&ns) && SDL_TimeToDateTime(ns, &dt, false)) {
        // Year, month, weekday, day, then the time down to milliseconds: the same order as the
        // Windows SYSTEMTIME structure.
        const int parts[8] = {dt.year, dt.month,  dt.day_of_week, dt.day,
                              dt.hour, dt.minute, dt.second,      dt.nanosecond / 1000000};
        for (int k = 0; k < 8; ++k) e.recordedAt[k] = (uint16_t)parts[k];
    }
    // Called once the fields are filled in, so the hook gets the finished entry.
    FlowHooks::recordOnlineHofEntry(table, slot, e);
    if (Hiscore::frozen && borrowedCount < kMadeMax)
        borrowedEntries[borrowedCount++] = {table, position, e};
    SDL_Log("hall of fame: player %d enters table %d at row %d with %lld", slot + 1, table,
            position, (long long)score);
}

void ScreenBlank() { Gameplay::drawScreenBackground(false); }

void ScreenBonuses() {
    StepHintBlink();
    Gameplay::drawScreenBackground(false);
    DrawTextMedium("GAME BONUSES", Text::kCentre, 10, 2);
    int players = playersOfMode();
    if (players == 1) {
        drawBonusLines(bonus[0], Game::players[0].score, 150);
    } else {
        DrawTextMedium("PLAYER 1", Text::kCentre, 50, 0);
        int y = drawBonusLines(bonus[0], Game::players[0].score, 55);
        DrawTextMedium("PLAYER 2", Text::kCentre, y + 35, 0);
        drawBonusLines(bonus[1], Game::players[1].score, y + 40);
    }
    // Counting is driven by the drawing: the tables above show the state before this step, and the
    // next frame shows the result.
    if ((uint32_t)Game::now - countAt > countStep) {
        countAt = (uint32_t)Game::now;
        counting = countBonuses(players);
    }
    drawTip();
    // Keeps the stage's timeout from running while points are still being counted.
    if (counting) stageSince = (uint32_t)Game::now;
}

void ScreenWinner() {
    Effects::drawGameBackground();
    DrawTitleBackground();
    DrawStars();
    fireworks(2, true);
    DrawTitleExtra();
    // The bonus is not in the scores yet at this stage, so the winner is decided on the sums.
    int64_t one = Game::players[0].score + bonus[0].total;
    int64_t two = Game::players[1].score + bonus[1].total;
    if (one > two)
        DrawTextMedium("P L A Y E R   O N E   I S   T H E   W I N N E R", Text::kCentre, 300, 1);
    else if (two > one)
        DrawTextMedium("P L A Y E R   T W O   I S   T H E   W I N N E R", Text::kCentre, 300, 4);
    else
        DrawTextMedium("I T   W A S   A   D R A W ,   S O   Y O U   B O T H   W I N", Text::kCentre,
                       300, 2);
    if (GameHooks::drawTitleHints) GameHooks::drawTitleHints();
}

void ScreenGameOverZoom() {
    Gameplay::drawScreenBackground(false);
    const float s = Game::speedScale;
    ZoomSprite& skull = sprites[0];
    if (skull.active) {
        float a = std::max(skull.size, 1.0f);
        // At a speed scale of 1 the skull grows from 20 by 4 percent a frame and passes 600 after
        // about 87 frames. voiceSaid keeps the voice from starting again on the frames that
        // follow.
        if (a > 600.0f && !voiceSaid) {
            Voices::say(Voices::sample("gameover"), 50, 0);
            voiceSaid = true;
        }
        // Reached after about 100 frames at a speed scale of 1; from then on only the title is
        // drawn.
        if (a > 1000.0f)
            skull.active = 0;
        else
            drawSprite(skull, a, a);
        skull.size *= 1.0f + 0.04f * s;
    }
    ZoomSprite& title = sprites[1];
    if (title.active) {
        drawSprite(title, std::max(title.size, 1.0f), std::max(title.size * 0.25f, 1.0f));
        // The title grows by 7.4 percent a frame to 350, about 46 frames at a speed scale of 1,
        // and only then fades from 230 by one a frame.
        if (title.size < 350.0f)
            title.size *= 1.0f + 0.074f * s;
        else if (title.alpha > 0.0f)
            title.alpha -= s;
    }
}

void ScreenNameEntry() {
    bool fromProfile = ProfileSlot::current != -1 && profileGameMode() && !Game::showDemo;
    if (fromProfile) {
        std::memset(entryName, 0, sizeof entryName);
        const char* name = Profiles::nameOf(ProfileSlot::current);
        if (name) std::strncpy(entryName, name, kNameLength);  // entryName[30] stays the terminator
        // The profile's name is confirmed further down in this same call, without waiting for
        // Return; endNameEntry takes the flag back.
        autoEnter = true;
        keyDelayFrames = 0;
    } else {
        fireworks(1, false);
        if (!autoEnter && entryOnThisDevice()) Platform::wantTextInput(160, 230, 480, 80, false);
    }
    if (entryKeyDown(LegacyKey::Backspace)) {
        if (backspaceLatch && keyDelayFrames <= 0) {
            backspaceLatch = false;
            // Steps back first, since the cursor stands on the next free cell, and restores the
            // underscore there.
            if (cursor > 0) entryName[--cursor] = '_';
            PlayMenuClick();
            keyDelayFrames = 8;
        }
    } else {
        backspaceLatch = true;
    }
    char typed = 0;
    int key = ScanHeldKey(entryKeyDown);
    // With no key held, every latch is set again. Until then a key already used stays dead, so a
    // held letter is typed once.
    if (key < 0) {
        for (int k = 0; k < LegacyKey::Count; ++k) TypeLatch(k) = 1;
    } else if (TypeLatch(key)) {
        char c = KeyToChar(key);
        // A space is refused as the first character, so typing cannot give a name that begins with
        // blanks.
        if (!(c == ' ' && cursor == 0)) typed = c;
        TypeLatch(key) = 0;
        PlayMenuClick();
    }
    if ((entryKeyDown(LegacyKey::Return) && keyDelayFrames <= 0) || autoEnter) {
        confirmName();
        // confirmName may already have opened player two's entry, and this frame's letter must not
        // land in his name.
        typed = 0;
    }
    if (entryKeyDown(LegacyKey::Escape) && keyDelayFrames <= 0) {
        // A duel's player leaves his own entry alone: the other player's,
        // made or still to come, stays.
        if (PlatformHooks::duel.active()) {
            endNameEntry(false);
            return;
        }
        Gameplay::ReturnToTitle();
        keyDelayFrames = 100;
        return;
    }
    Gameplay::drawScreenBackground(false);
    DrawTextMedium("****                       ****", Text::kCentre, 230, 6);
    DrawTextMedium("     N E W   H I S C O R E     ", Text::kCentre, 230, 0);
    // The clamp is needed right after the last confirmation: nameSlot is -1 by then, but this
    // frame is still drawn.
    DrawTextMedium(kWho[std::clamp(nameSlot, 0, 3)], Text::kCentre, 250, 1);
    DrawTextMedium(entryName, Text::kCentre, 270, 5);
    // 29 characters at most: the last column stays free for the cursor.
    if (typed != 0 && cursor >= 0 && cursor < kNameLength - 1) entryName[cursor++] = typed;
    if ((uint32_t)Game::now - gCursorFlipAt > 50) {
        gCursorShown = !gCursorShown;
        gCursorFlipAt = (uint32_t)Game::now;
    }
    StepHintBlink();  // the title's hint keeps its beat under the name entry
    // A remembered name of full length puts the cursor one past the last cell, where there is no
    // place for a mark.
    if (gCursorShown && cursor >= 0 && cursor < kNameLength) {
        // As long as the name and centred like it, so the mark falls exactly on the cursor's cell.
        char mark[kNameLength + 1];
        std::memset(mark, ' ', kNameLength);
        mark[kNameLength] = 0;
        mark[cursor] = '#';
        DrawTextMedium(mark, Text::kCentre, 270, 0);
    }
}

}  // namespace GameOver

namespace NameMemory {

namespace {
// An empty string means no name is remembered for that slot, which is also the state at program
// start.
char gLast[4][GameOver::kNameLength + 1];
}  // namespace

void remember(int slot, const char* name) {
    if (slot < 0 || slot > 3 || PlatformHooks::duel.active() || !name) return;
    int n = 0;
    while (n < GameOver::kNameLength && name[n] != 0 && name[n] != '_') ++n;
    while (n > 0 && name[n - 1] == ' ') --n;
    // A name of blanks alone leaves the earlier one in place. "ACE  ___" is cut to the three
    // letters "ACE".
    if (n == 0) return;
    std::memcpy(gLast[slot], name, n);
    gLast[slot][n] = 0;
}

int recall(int slot, char* buffer) {
    if (slot < 0 || slot > 3 || PlatformHooks::duel.active() || !buffer) return 0;
    int n = (int)strnlen(gLast[slot], GameOver::kNameLength);
    // Copied without the terminator on purpose: in a buffer of underscores "ACE" must stay
    // followed by them, and the returned 3 becomes the cursor.
    std::memcpy(buffer, gLast[slot], n);
    return n;
}

void forgetAll() { std::memset(gLast, 0, sizeof gLast); }

}  // namespace NameMemory
