#pragma once
// The settings block: a fixed 1592-byte record laid out like the older game's
// settings file. Fields are reached through byte, int and float views keyed by
// the older program's address of the field (key = kBase + offset); the names
// below are those keys. Per-player rows are int32[4]: player one at the key,
// player two at key + 4.
#include <cstddef>
#include "resources/byte_field.h"
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Settings {

inline constexpr uint32_t kBase = 0xAF7848;
inline constexpr int kSize = 1592;
inline constexpr int kHeaderSize = 27;
inline constexpr char kHeader[kHeaderSize] = "KorVanth v1.34 Information";

inline constexpr uint32_t header = kBase + 0x000;
inline constexpr uint32_t gamesPlayed = kBase + 0x024;
inline constexpr uint32_t flareEffects = kBase + 0x028;
inline constexpr uint32_t borderMode = kBase + 0x02C;  // u8
inline constexpr uint32_t legacyOptionA = kBase + 0x030;
inline constexpr uint32_t musicMode = kBase + 0x034;  // u8
inline constexpr uint32_t soundMixer = kBase + 0x038;
inline constexpr uint32_t musicVolume = kBase + 0x040;
inline constexpr uint32_t effectVolume = kBase + 0x044;
inline constexpr uint32_t gameSpeed = kBase + 0x048;
inline constexpr uint32_t starCount = kBase + 0x04C;      // float
inline constexpr uint32_t legacyOptionB = kBase + 0x050;  // u8
inline constexpr uint32_t colourDepth = kBase + 0x054;
inline constexpr uint32_t voiceMessages = kBase + 0x058;
inline constexpr uint32_t legacyOptionC = kBase + 0x05C;
inline constexpr uint32_t collisionDetection = kBase + 0x060;
inline constexpr uint32_t starStyle = kBase + 0x064;
inline constexpr uint32_t legacyOptionD = kBase + 0x068;
inline constexpr uint32_t bulletIntensity = kBase + 0x06C;  // u8
inline constexpr uint32_t totalPlayTime = kBase + 0x070;    // int64
inline constexpr uint32_t inputDevice = kBase + 0x078;      // int32[2]
inline constexpr uint32_t keyFire = kBase + 0x088;          // int32[4] rows
inline constexpr uint32_t keyLeft = kBase + 0x098;
inline constexpr uint32_t keyRight = kBase + 0x0A8;
inline constexpr uint32_t keyUp = kBase + 0x0B8;
inline constexpr uint32_t keyDown = kBase + 0x0C8;
inline constexpr uint32_t keyRocket = kBase + 0x0D8;
inline constexpr uint32_t keySpare = kBase + 0x0E8;
inline constexpr uint32_t difficulty = kBase + 0x0F8;
inline constexpr uint32_t background = kBase + 0x0FC;
inline constexpr uint32_t backgroundBrightness = kBase + 0x100;
inline constexpr uint32_t mixFrequency = kBase + 0x104;
inline constexpr uint32_t explosionSparks = kBase + 0x108;  // float
inline constexpr uint32_t defaultProfile = kBase + 0x10C;
inline constexpr uint32_t buttonFire = kBase + 0x110;  // int32[4] rows
inline constexpr uint32_t buttonRocket = kBase + 0x120;
inline constexpr uint32_t buttonSpare = kBase + 0x130;
inline constexpr uint32_t voicePack = kBase + 0x140;
inline constexpr uint32_t voiceVolume = kBase + 0x144;
inline constexpr uint32_t settingsMarker = kBase + 0x148;
inline constexpr uint32_t legacyZeroInts = kBase + 0x14C;  // int32[5]
inline constexpr uint32_t newsSeen = kBase + 0x160;        // int32[4]
inline constexpr uint32_t newsShown = kBase + 0x170;       // int32[4]
inline constexpr uint32_t alienBufferCount = kBase + 0x180;
inline constexpr uint32_t legacyZeroByte = kBase + 0x2F4;  // u8
inline constexpr uint32_t legacyFlagA = kBase + 0x5F1;     // u8
inline constexpr uint32_t legacyFlagB = kBase + 0x5F2;     // u8
inline constexpr uint32_t songRandom = kBase + 0x5F3;      // u8
inline constexpr uint32_t windowed = kBase + 0x5F4;        // u8
inline constexpr uint32_t newsSetting = kBase + 0x5F6;     // int16
inline constexpr uint32_t keyPause = kBase + 0x5F8;        // int32[4] rows
inline constexpr uint32_t keyProfile = kBase + 0x608;
inline constexpr uint32_t buttonPause = kBase + 0x618;
inline constexpr uint32_t buttonProfile = kBase + 0x628;

// Views into the live block; no bounds check (the keys above are in range).
uint8_t* byteAt(uint32_t key);
FieldPtr<int32_t> intAt(uint32_t key);
FieldPtr<float> floatAt(uint32_t key);
FieldPtr<int16_t> shortAt(uint32_t key);
FieldPtr<int64_t> int64At(uint32_t key);
uint8_t* raw();  // the whole 1592-byte block

// Copies of a field's value (memcpy, so any key is safe to read or write).
int32_t getInt(uint32_t key);
void setInt(uint32_t key, int32_t value);
float getFloat(uint32_t key);
void setFloat(uint32_t key, float value);

// What a mode forces (the time trial's difficulty and game speed) is what
// the game plays with, but not the player's setting: force() sets the live
// field and remembers the player's own value beside it (the first time the
// field is forced), endForced() puts the player's values back. Everything
// that writes settings out (the settings file, a profile's copy) writes the
// player's own block, so a forced value never outlives its game.
void force(uint32_t key, int32_t value);
void endForced();
void forgetForced();  // a block replaced whole has nothing forced any more
// The live block with the player's own value in every forced field; valid
// until the next call.
const uint8_t* own();

void load();
// Writes own() to the settings file.
void save();
// load() with the older game's folders given (load() passes originalDataDirs()).
void loadFrom(const std::vector<std::string>& originalDirs);
void setDefaults();  // the built-in defaults into the block
// The block from a file's bytes: taken whole when there are exactly kSize of
// them, else the block is left alone and the answer is false. The values are
// taken as they are (load() puts out-of-range fields back to their defaults).
bool loadBytes(const void* data, size_t size);

// Which of the fields that later code uses as an index or a count hold a value
// in range. The block keeps the bytes as read; users check where they index.
struct Ranges {
    bool defaultProfile = true;          // -1..9
    bool inputDevice[2] = {true, true};  // 0..2
    bool voicePack = true;               // 1..kMaxVoicePack
    bool alienBufferCount = true;        // 5..100
    bool musicMode = true;               // 0..2
    bool borderMode = true;              // 0..2
    bool bulletIntensity = true;         // 0..2
    bool difficulty = true;              // 0..3
    bool keys = true;                    // every key binding of both players 0..99
    bool allInRange() const;
};
inline constexpr int kMaxVoicePack = 999;
Ranges checkRanges();

// Every field of a settings block (kSize bytes: the live block, a profile's
// copy, a peer's block) whose value lies outside its documented range takes
// its default, with one log line naming the field and `source`; fields in
// range and fields without a range are left as they are. Returns how many
// fields were reset (a row's slot counts as one field).
int resetOutOfRange(uint8_t* block, const char* source);
// The same check without changing anything: how many fields of `block` lie
// outside their ranges, each with one log line. A block from another device
// is refused whole when any does.
int countOutOfRange(const uint8_t* block, const char* source);

// Each ranged setting's rule, stated once: lo..hi, in steps of `step` when
// it is not 0 (a step of hi - lo allows just the two ends). Every door that
// changes a setting holds it to its row: the reader of the settings file and
// of a profile's copy, the title's keys, the settings panel, the in-game
// hotkeys and the profile login. `slots` is 2 for the per-player rows, whose
// indexes 2 and 3 are never read. `atLogin` is what the login puts in place
// of a value outside the range, NaN where that is the default. Fields
// without a range (counters, masks, labels, "0 or any other value") have no
// row.
enum RangeWidth : uint8_t { RU8, RI16, RI32, RI64, RF32 };
struct FieldRange {
    const char* name;
    uint32_t key;
    RangeWidth width;
    int slots;
    double lo, hi, step;
    double atLogin;
};
std::span<const FieldRange> ranges();
const FieldRange* rangeOf(uint32_t key);  // null for a field without a range
// The live field's value, whatever its width (for the ranged fields).
double valueOf(uint32_t key);
// The live field moved by `by` and held to its range; answers the new value.
double stepWithin(uint32_t key, double by);
// The next (up) or previous step of a stepped range, round from one end to
// the other; a value off the steps goes to the lowest.
double cycleSteps(uint32_t key, bool up);
// The profile login's repair of the live block: every field outside its range
// takes the row's `atLogin` value (or the default), with one log line each.
int repairAtLogin(const char* source);

std::string baseDataDir();  // ends in '/', created on first use
// KORVANTH_DATA's value, or null when it is unset or empty (an empty value
// would otherwise make the folder "/"). The process environment is read
// directly: SDL keeps a copy of its own.
const char* dataFolderVariable();
std::string dataDir();  // the edition's folder under baseDataDir()
std::vector<std::string> originalDataDirs();

// The rules behind the folders, for any inputs (null or empty = not known).
std::string baseDataDirFrom(const char* korvanthData, const char* prefPath);
std::vector<std::string> originalDataDirsFrom(const char* documents, const char* home);
void forgetBaseDataDir();  // tests: compute the base folder again

extern bool frozen;          // save() writes nothing while set
extern bool presetsAtStart;  // load() fell back to the defaults

}  // namespace Settings
