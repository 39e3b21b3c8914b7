#pragma once
// Player profiles: ten slots of 16592-byte records, one working block open
// at a time. Fields are reached by key (0xA913C0 + offset), the older
// program's address of the field; the keys are part of the file format.
//
// Discipline of every caller: a read is open, read, close; a change is open,
// write, store, save. The block is never left open across frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/profile_slot.h"
#include "resources/byte_field.h"

namespace Profiles {

inline constexpr uint32_t kBase = 0xA913C0;
inline constexpr int kSize = 16592;
inline constexpr int kVersion = 7;
inline constexpr int kNameSize = 30;
inline constexpr int kPasswordSize = 15;

struct Block {
    static constexpr uint32_t name = kBase + 0x007;             // char[30], no terminator at 30
    static constexpr uint32_t password = kBase + 0x025;         // char[15], older files' clear text
    static constexpr uint32_t createdAt = kBase + 0x036;        // 8 x uint16
    static constexpr uint32_t fastestWaveTime = kBase + 0x048;  // int64, 100-ns ticks
    static constexpr uint32_t fastestStormTime = kBase + 0x050;  // int64
    static constexpr uint32_t bestScore = kBase + 0x058;         // int64
    static constexpr uint32_t bestStormScore = kBase + 0x060;    // int64
    static constexpr uint32_t bestTrialScore = kBase + 0x068;    // int64
    static constexpr uint32_t mostMoney = kBase + 0x070;         // double
    static constexpr uint32_t bestRank = kBase + 0x078;          // 0..32
    static constexpr uint32_t highestLevel = kBase + 0x07C;
    static constexpr uint32_t levelsPlayed = kBase + 0x080;
    static constexpr uint32_t gamesPlayed = kBase + 0x084;
    static constexpr uint32_t playTime = kBase + 0x088;     // int64, 100-ns ticks
    static constexpr uint32_t secretFound = kBase + 0x090;  // 50 bytes
    static constexpr uint32_t secretsTotal = kBase + 0x0C4;
    static constexpr uint32_t shotsFired = kBase + 0x0C8;
    static constexpr uint32_t shotsHit = kBase + 0x0CC;
    static constexpr uint32_t mostSecretsInGame = kBase + 0x0D0;  // 0..30
    static constexpr uint32_t bonusLevels = kBase + 0x0D4;
    static constexpr uint32_t perfectBonusLevels = kBase + 0x0D8;
    static constexpr uint32_t reservedDc = kBase + 0x0DC;
    static constexpr uint32_t medals = kBase + 0x0E0;
    static constexpr uint32_t bestHitPercent = kBase + 0x0E4;
    static constexpr uint32_t voicePack = kBase + 0x0E8;  // 0 none, 1..99
    static constexpr uint32_t version = kBase + 0x0EC;
    static constexpr uint32_t planetStage = kBase + 0x0F0;  // PlanetStage
    static constexpr uint32_t reservedF4 = kBase + 0x0F4;
    static constexpr uint32_t rankLimit = kBase + 0x0F8;
    static constexpr uint32_t medalSequence = kBase + 0x0FC;
    static constexpr uint32_t savesLeft = kBase + 0x100;
    static constexpr uint32_t level100Score = kBase + 0x108;  // int64
    static constexpr uint32_t easy = kBase + 0x11C;           // u8
    // The password hash lives in bytes the older game's layout leaves unused
    // (see kPasswordArea in profiles.cpp).
    static constexpr uint32_t passwordHash = kBase + 0x120;       // 56 bytes
    static constexpr uint32_t settingsCopy = kBase + 0x1510;      // 1592 bytes
    static constexpr uint32_t recentMedals = kBase + 0x1B48;      // 6 x int16
    static constexpr uint32_t recentMedalCount = kBase + 0x1B54;  // int16, 0..6
    static constexpr uint32_t tenthLuckCard = kBase + 0x3B56;     // u8
    static constexpr uint32_t statsHidden = kBase + 0x3B64;
    static constexpr uint32_t id = kBase + 0x3BB8;             // int64
    static constexpr uint32_t loadedSaveIds = kBase + 0x3C08;  // 50 x int64, newest at 49
    static constexpr uint32_t pendingSaveId = kBase + 0x40B8;  // int64
};

static_assert(Block::name - kBase == 0x007 && Block::password - kBase == 0x025);
static_assert(Block::id - kBase == 0x3BB8 && Block::loadedSaveIds - kBase == 0x3C08);
static_assert(Block::pendingSaveId - kBase + 8 + 16 == kSize,
              "the block ends 16 bytes after pendingSaveId");
static_assert(Block::settingsCopy - kBase + 1592 == Block::recentMedals - kBase);
static_assert(Block::passwordHash - kBase >= 0x11D && Block::passwordHash - kBase + 56 <= 0x1510,
              "the password hash stays inside the unused run after `easy`");

enum class PlanetStage : int32_t { Closed = 0, RankReached = 1, Sequence = 2, Open = 3 };

extern int count;    // slots in use, 0..10
extern int pending;  // slot whose password is being asked, -1 when none
// PBKDF2 rounds for a new password hash; 0 until the first hash measures
// what costs about a quarter of a second here. Tests set a low count (the
// count is stored beside each hash, so either kind checks).
extern uint32_t passwordIterations;

void loadAll();
// loadAll() with the older game's folders given (loadAll passes
// Settings::originalDataDirs()).
void loadAllFrom(const std::vector<std::string>& originalDirs);
// The slot's image from a file's bytes as loadAll reads them: upgraded,
// clamped, an older clear-text password hashed, then stored (not saved).
// False when the bytes gave no usable profile and defaults took their place.
bool adopt(int slot, std::vector<uint8_t> fileBytes);
void open(int slot);
void close();
void store(int slot);
// False (and the error box) when the file could not be written; false too,
// with a log line and no box, for a number whose file is on disk but was not
// loaded (it could not be read): that file is never written.
bool save(int slot);
void setDefaults();
// The new profile's slot + 1 (the new count). Every file another profile
// left at that number goes aside as .old first. -1 when there is no room for
// one (roomForNew), and -1 with a log line when a file left at the number
// could not be moved aside (a sync tool holds it): the number is then not
// taken, and a later try may succeed.
int newSlot();
// True when a new profile can take the next number. False when ten exist,
// and false with a log line saying why when that number's file is on disk
// but was not loaded: a new profile would overwrite it.
bool roomForNew();
void storeSettings(int slot);
// Ends the logged-in profile, whichever way the player leaves it (the
// title's log-outs, the shop's save and leave, an edition switch): the live
// settings are stored into it first, so none of the player's changes are
// lost, and its saved game no longer waits to be resumed. Nothing to do
// with nobody logged in.
void logOut();
void clearMedals(int slot, int medal);
bool backup(int slot);
int restore(int slot);  // 0 done, 1 no backup folder, 2 no match, 3 copy failed
uint8_t& byteAt(uint32_t key);
FieldRef<int32_t> intAt(uint32_t key);
FieldRef<int64_t> int64At(uint32_t key);
int64_t idOf(int slot);
bool isEasy(int slot);
const char* nameOf(int slot);
int64_t makeId();
// Test seam: when set, a new profile's id comes from it instead of makeId(),
// whose search would cost a fuzz target most of each run.
extern int64_t (*newId)();

// Passwords. The profile screens type a password into a buffer, check or set
// it, then wipe the buffer.
// A slot whose file could not be read has a password that nothing matches.
bool hasPassword(int slot);
// Opens the slot and compares in constant time; an older file's clear text
// that matches is replaced by a hash and saved. The block is closed after.
bool checkPassword(int slot, const char* typed);
// Hashes `typed` into the open block (an empty text removes the password)
// and clears the clear-text field; the caller stores and saves.
void setPassword(const char* typed);
// Overwrites a typed text so that no copy of it stays in memory.
void wipeText(void* text, size_t size);

// Test mode skips the start-up prompt, so a scripted game can't log in.
// In test mode only (the caller checks), KORVANTH_PROFILE=<slot> logs that
// loaded profile in without its password before the game starts. True
// when it did.
bool logInForTest();

// Files of a slot (under Settings::dataDir()).
std::string filePath(int slot, const char* extension);  // profiles/profile%03d.<ext>
std::string backupPath(int slot);

// The slot's stored image (empty for a slot without a profile).
const std::vector<uint8_t>& storedImage(int slot);
// Forgets every image, closes the block, count 0, nobody logged in; an
// edition switch does this before loadAll, and tests between cases.
void reset();

}  // namespace Profiles
