// The settings block and the per-user data folders.
#include "resources/settings.h"
#include "resources/file_bytes.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/platform.h"
#include "platform/utf8_path.h"
#include "resources/atomic_file.h"
#include "resources/hooks.h"

namespace Settings {

// While true, save returns before it touches the block or the file.
bool frozen = false;
// Set when loadFrom found no usable block anywhere and fell back to the defaults.
bool presetsAtStart = false;

namespace {

// The live block, byte for byte what the file holds except for forced fields. The alignment of 8
// suits its 64-bit field, whose offset is a multiple of 8.
alignas(8) uint8_t gBlock[kSize];
// Scratch copy that own rebuilds on each call.
alignas(8) uint8_t gOwn[kSize];

// The fields a mode forces, each with the player's own value.
struct Forced {
    uint32_t key;
    int32_t own;
};
// Counts distinct fields, as forcing the same field again reuses its entry.
constexpr int kMaxForced = 8;
Forced gForced[kMaxForced];
int gForcedCount = 0;
std::string gBaseDir;
bool gBaseDirKnown = false;

constexpr const char* kFileName = "KorVanth.inf";

// Keys are numbers counted from kBase. The subtraction is unsigned and unchecked, so a key below
// kBase would wrap to a huge offset.
constexpr size_t offsetOf(uint32_t key) { return key - kBase; }

// The block's layout is the older game's file format.
static_assert(offsetOf(gamesPlayed) == 0x024 && offsetOf(totalPlayTime) == 0x070);
// int64At and shortAt address these fields in place, so the offsets have to be aligned for their
// types.
static_assert(offsetOf(totalPlayTime) % 8 == 0 && offsetOf(newsSetting) % 2 == 0);
static_assert(offsetOf(defaultProfile) == 0x10C && offsetOf(alienBufferCount) == 0x180);
static_assert(offsetOf(songRandom) == 0x5F3 && offsetOf(newsSetting) == 0x5F6);
// The last row has four slots of 4 bytes, so it starts at 1576 and ends exactly with the block at
// 1592.
static_assert(offsetOf(buttonProfile) + 16 == size_t(kSize));
static_assert(sizeof(float) == 4 && sizeof(gBlock) == 1592);

// Defaults: one row per field or per used slot of a per-player row. Fields
// not listed (reserved bytes, legacy zeros, indexes 2 and 3 of the rows) are 0.
enum Width : uint8_t { U8, I32, F32 };
struct Default {
    uint32_t key;
    Width width;
    float value;  // every default is exact in a float
};

constexpr Default kDefaults[] = {
    {flareEffects, I32, 1},
    {borderMode, U8, 0},
    {musicMode, U8, 1},
    {soundMixer, I32, 32},
    {musicVolume, I32, 179},
    {effectVolume, I32, 204},
    {gameSpeed, I32, 60},
    {starCount, F32, 600.0f},
    {legacyOptionB, U8, 1},
    {colourDepth, I32, 16},
    {voiceMessages, I32, 1},
    {collisionDetection, I32, 3},
    {starStyle, I32, 1},
    {legacyOptionD, I32, 1},
    {keyFire, I32, 9},
    {keyFire + 4, I32, 8},
    {keyLeft, I32, 0},
    {keyLeft + 4, I32, 65},
    {keyRight, I32, 3},
    {keyRight + 4, I32, 67},
    {keyUp, I32, 1},
    {keyUp + 4, I32, 69},
    {keyDown, I32, 2},
    {keyDown + 4, I32, 63},
    {keyRocket, I32, 5},
    {keyRocket + 4, I32, 6},
    {keySpare, I32, 48},
    {keySpare + 4, I32, 7},
    {difficulty, I32, 1},
    {backgroundBrightness, I32, 55},
    {mixFrequency, I32, 44100},
    {explosionSparks, F32, 20.0f},
    {defaultProfile, I32, -1},
    {buttonFire, I32, 1},
    {buttonFire + 4, I32, 1},
    {buttonRocket, I32, 2},
    {buttonRocket + 4, I32, 2},
    {buttonSpare, I32, 4},
    {buttonSpare + 4, I32, 4},
    {voicePack, I32, 1},
    {voiceVolume, I32, 255},
    {settingsMarker, I32, 120},
    {alienBufferCount, I32, 5},
    {legacyFlagA, U8, 1},
    {legacyFlagB, U8, 1},
    {songRandom, U8, 1},
    {windowed, U8, 1},
    {keyPause, I32, 40},
    {keyPause + 4, I32, 40},
    {keyProfile, I32, 23},
    {keyProfile + 4, I32, 23},
    {buttonPause, I32, 8},
    {buttonPause + 4, I32, 8},
    {buttonProfile, I32, 16},
    {buttonProfile + 4, I32, 16},
};

// Every key binding row, for the range check.
constexpr uint32_t kKeyRows[] = {keyFire,   keyLeft,  keyRight, keyUp,     keyDown,
                                 keyRocket, keySpare, keyPause, keyProfile};

// The last column: the login puts the default in place of a value outside
// the range, unless it names a value of its own. gameSpeed's 50..90 is the
// range the profile login repairs.
constexpr double kDefault = std::numeric_limits<double>::quiet_NaN();

// After the key and width come the slot count, the lowest and highest value and the step; a step
// of 0 admits any value between the two. backgroundBrightness, for example, admits 40, 55, 70, 85,
// 100 and 115. The upper bound of totalPlayTime lies above what 64 signed bits hold, so only
// negative values fail there.
constexpr FieldRange kRanges[] = {
    {"flareEffects", flareEffects, RI32, 1, 0, 1, 1, kDefault},
    {"borderMode", borderMode, RU8, 1, 0, 2, 1, kDefault},
    {"musicMode", musicMode, RU8, 1, 0, 2, 1, kDefault},
    {"soundMixer", soundMixer, RI32, 1, 32, 64, 32, kDefault},
    {"musicVolume", musicVolume, RI32, 1, 0, 255, 1, kDefault},
    {"effectVolume", effectVolume, RI32, 1, 0, 255, 1, kDefault},
    {"gameSpeed", gameSpeed, RI32, 1, 50, 90, 1, 70},
    {"starCount", starCount, RF32, 1, 50, 3000, 0, 500},
    {"colourDepth", colourDepth, RI32, 1, 16, 32, 16, kDefault},
    {"voiceMessages", voiceMessages, RI32, 1, 0, 1, 1, kDefault},
    {"collisionDetection", collisionDetection, RI32, 1, 0, 3, 3, kDefault},
    {"bulletIntensity", bulletIntensity, RU8, 1, 0, 2, 1, kDefault},
    {"totalPlayTime", totalPlayTime, RI64, 1, 0, 1e19, 0, kDefault},
    {"inputDevice", inputDevice, RI32, 2, 0, 2, 1, kDefault},
    {"keyFire", keyFire, RI32, 2, 0, 99, 1, kDefault},
    {"keyLeft", keyLeft, RI32, 2, 0, 99, 1, kDefault},
    {"keyRight", keyRight, RI32, 2, 0, 99, 1, kDefault},
    {"keyUp", keyUp, RI32, 2, 0, 99, 1, kDefault},
    {"keyDown", keyDown, RI32, 2, 0, 99, 1, kDefault},
    {"keyRocket", keyRocket, RI32, 2, 0, 99, 1, kDefault},
    {"keySpare", keySpare, RI32, 2, 0, 99, 1, kDefault},
    {"difficulty", difficulty, RI32, 1, 0, 3, 1, kDefault},
    {"background", background, RI32, 1, 0, 1, 1, kDefault},
    {"backgroundBrightness", backgroundBrightness, RI32, 1, 40, 115, 15, kDefault},
    {"mixFrequency", mixFrequency, RI32, 1, 22050, 44100, 22050, kDefault},
    {"explosionSparks", explosionSparks, RF32, 1, 10, 150, 0, 50},
    {"defaultProfile", defaultProfile, RI32, 1, -1, 9, 1, kDefault},
    {"voicePack", voicePack, RI32, 1, 1, kMaxVoicePack, 1, kDefault},
    {"voiceVolume", voiceVolume, RI32, 1, 0, 255, 1, kDefault},
    {"alienBufferCount", alienBufferCount, RI32, 1, 5, 100, 1, kDefault},
    {"newsSetting", newsSetting, RI16, 1, 0, 2, 1, kDefault},
    {"keyPause", keyPause, RI32, 2, 0, 99, 1, kDefault},
    {"keyProfile", keyProfile, RI32, 2, 0, 99, 1, kDefault},
};

// Widening to double lets one range check serve every width. It is exact for all but 64-bit
// integers beyond 2^53, which may be rounded.
double valueAt(const uint8_t* block, uint32_t key, RangeWidth width) {
    const uint8_t* at = block + offsetOf(key);
    switch (width) {
        case RU8:
            return *at;
        case RI16: {
            int16_t v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        case RI32: {
            int32_t v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
        case RI64: {
            int64_t v;
            std::memcpy(&v, at, sizeof v);
            return double(v);
        }
        case RF32: {
            float v;
            std::memcpy(&v, at, sizeof v);
            return v;
        }
    }
    return 0;
}

// The value must fit the width, since converting a double that is too large for the integer type
// is undefined.
void storeValue(uint8_t* block, uint32_t key, RangeWidth width, double value) {
    uint8_t* at = block + offsetOf(key);
    switch (width) {
        case RU8:
            *at = uint8_t(value);
            break;
        case RI16: {
            int16_t v = int16_t(value);
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case RI32: {
            int32_t v = int32_t(value);
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case RI64: {
            int64_t v = int64_t(value);
            std::memcpy(at, &v, sizeof v);
            break;
        }
        case RF32: {
            float v = float(value);
            std::memcpy(at, &v, sizeof v);
            break;
        }
    }
}

// Written so that a NaN fails every comparison and counts as out of range.
bool holdsRange(double v, const FieldRange& r) {
    if (!(v >= r.lo && v <= r.hi)) return false;
    // The step counts from the lower bound: for soundMixer, 48 - 32 leaves 16, which is no
    // multiple of 32, so 48 is refused though it lies between 32 and 64.
    return r.step == 0 || std::fmod(v - r.lo, r.step) == 0;
}

// Slots are looked up by their own key, so the two players can differ: keyFire gives 9 and keyFire
// + 4 gives 8. An unlisted key answers 0, which matches the zeroed block in setDefaults.
double defaultOf(uint32_t key) {
    for (const Default& d : kDefaults)
        if (d.key == key) return d.value;
    return 0;
}

// True when the field at `key` (a slot of a row included) holds a value in
// its range in the live block; fields without a range always do.
bool keyInRange(uint32_t key) {
    // Slots lie 4 bytes apart, which holds because the rows with two slots are all 32-bit.
    for (const FieldRange& r : kRanges)
        for (int slot = 0; slot < r.slots; ++slot)
            if (r.key + 4 * slot == key) return holdsRange(valueAt(gBlock, key, r.width), r);
    return true;
}

// Platform folders may end in either separator (Windows answers with '\\').
std::string withSlash(std::string s) {
    // Emptiness is tested first because back() on an empty string is undefined.
    if (s.empty() || (s.back() != '/' && s.back() != '\\')) s += '/';
    return s;
}

// The same folder written with either separator (Windows reports its folders
// with '\\', the home-relative entry is built with '/').
bool samePath(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool separators = (a[i] == '/' || a[i] == '\\') && (b[i] == '/' || b[i] == '\\');
        if (a[i] != b[i] && !separators) return false;
    }
    return true;
}

// True when the file holds exactly one block, which is then copied in.
bool readBlock(const std::string& path) {
    std::vector<uint8_t> bytes;
    return FileBytes::read(path, bytes) && loadBytes(bytes.data(), bytes.size());
}

}  // namespace

// The size is checked before the copy, so a refused buffer leaves the live block and the forced
// list untouched. Values are not checked here; loadFrom does that afterwards with resetOutOfRange.
bool loadBytes(const void* data, size_t size) {
    if (size != size_t(kSize)) return false;
    std::memcpy(gBlock, data, kSize);
    // The remembered values belong to the replaced block, and a later endForced would write them
    // into the new one.
    forgetForced();
    return true;
}

// Sets a field for the length of a mode and remembers the player's value the first time only. If a
// field holds 2 and is forced to 0 and then to 1, endForced still brings back 2. Reads and writes
// 4 bytes, so the key must name a 32-bit field.
void force(uint32_t key, int32_t value) {
    int i = 0;
    while (i < gForcedCount && gForced[i].key != key) ++i;
    if (i == gForcedCount) {
        // Without a free entry the field is left alone, as its own value could not be restored.
        if (gForcedCount == kMaxForced) {
            SDL_Log("ERROR: settings: no room to force field 0x%X", unsigned(key));
            return;
        }
        gForced[gForcedCount++] = {key, getInt(key)};
    }
    setInt(key, value);
}

// Puts the remembered values back, which also discards whatever was written to those fields while
// they were forced.
void endForced() {
    for (int i = 0; i < gForcedCount; ++i) setInt(gForced[i].key, gForced[i].own);
    forgetForced();
}

// Drops the list without restoring anything: the block keeps its current values, and from then on
// they count as the player's own.
void forgetForced() { gForcedCount = 0; }

// Builds the block as it should be saved, with the player's values in place of the forced ones,
// while the live block keeps the forced ones. The result is a shared buffer that the next call
// overwrites.
const uint8_t* own() {
    std::memcpy(gOwn, gBlock, kSize);
    for (int i = 0; i < gForcedCount; ++i)
        std::memcpy(gOwn + offsetOf(gForced[i].key), &gForced[i].own, sizeof(int32_t));
    return gOwn;
}

// These accessors address the live block itself, with no check of the key's width or of the range
// of what is written.
uint8_t* byteAt(uint32_t key) { return gBlock + offsetOf(key); }
FieldPtr<int32_t> intAt(uint32_t key) { return FieldPtr<int32_t>(gBlock + offsetOf(key)); }
FieldPtr<float> floatAt(uint32_t key) { return FieldPtr<float>(gBlock + offsetOf(key)); }
FieldPtr<int16_t> shortAt(uint32_t key) { return FieldPtr<int16_t>(gBlock + offsetOf(key)); }
FieldPtr<int64_t> int64At(uint32_t key) { return FieldPtr<int64_t>(gBlock + offsetOf(key)); }
uint8_t* raw() { return gBlock; }

// Reads 4 bytes whatever the field's real width, so on a one-byte field it would take in its
// neighbours too.
int32_t getInt(uint32_t key) {
    int32_t v;
    std::memcpy(&v, gBlock + offsetOf(key), sizeof v);
    return v;
}

// No range is checked. A value set on a field that is currently forced does not reach the file,
// because own substitutes the remembered one.
void setInt(uint32_t key, int32_t value) {
    std::memcpy(gBlock + offsetOf(key), &value, sizeof value);
}

float getFloat(uint32_t key) {
    float v;
    std::memcpy(&v, gBlock + offsetOf(key), sizeof v);
    return v;
}

void setFloat(uint32_t key, float value) {
    std::memcpy(gBlock + offsetOf(key), &value, sizeof value);
}

void setDefaults() {
    forgetForced();
    // The zeroing comes first, since the header and the rows below fill only part of the block and
    // every other byte has to be 0.
    std::memset(gBlock, 0, sizeof gBlock);
    std::memcpy(gBlock, kHeader, kHeaderSize);
    for (const Default& d : kDefaults) {
        switch (d.width) {
            case U8:
                *byteAt(d.key) = uint8_t(d.value);
                break;
            case I32:
                setInt(d.key, int32_t(d.value));
                break;
            case F32:
                setFloat(d.key, d.value);
                break;
        }
    }
}

void load() { loadFrom(originalDataDirs()); }

// A file's values index tables and bind the keys, so unlike the older game
// the block is never taken unchecked: out-of-range fields take their
// defaults. A file of the wrong size, which the next save replaces, is kept
// beside so nothing the player had is lost without a trace.
void loadFrom(const std::vector<std::string>& originalDirs) {
    // The player's own file comes first, then the older folders in the order given, then the
    // defaults.
    const std::string path = dataDir() + kFileName;
    std::vector<uint8_t> bytes;
    if (FileBytes::read(path, bytes)) {
        if (loadBytes(bytes.data(), bytes.size())) {
            resetOutOfRange(gBlock, path.c_str());
            return;
        }
        // An empty file holds nothing worth keeping.
        if (!bytes.empty())
            AtomicFile::keepAside(path, bytes.data(), bytes.size(),
                                  "not a settings block of 1592 bytes");
    }
    for (const std::string& dir : originalDirs) {
        // A file that is absent or of the wrong size only moves the search on; the first one of
        // the right size wins.
        if (!readBlock(dir + kFileName)) continue;
        SDL_Log("settings imported from %s%s", dir.c_str(), kFileName);
        resetOutOfRange(gBlock, (dir + kFileName).c_str());
        // Writes the import to the data folder, so that the next load finds it there and does not
        // search the older folders again.
        save();
        return;
    }
    // The defaults are not written here; a file appears with the next save.
    setDefaults();
    presetsAtStart = true;
}

void save() {
    if (frozen) return;
    // Restores the header in case a loaded or edited block carried another one.
    std::memcpy(gBlock, kHeader, kHeaderSize);
    // Forced values stay out of the file because own is written, not gBlock. Storage is synced
    // only after a successful write.
    if (AtomicFile::write(dataDir() + kFileName, own(), kSize)) Platform::syncStorage();
}

const char* dataFolderVariable() {
    // Static, so that the returned pointer outlives the call; a later call may refill the string.
    static std::string gValue;
    return Utf8Path::environment("KORVANTH_DATA", gValue) && !gValue.empty() ? gValue.c_str()
                                                                             : nullptr;
}

std::string baseDataDirFrom(const char* korvanthData, const char* prefPath) {
    // An empty variable counts as unset. The slash is added without looking, so "/srv/kv" becomes
    // "/srv/kv/".
    if (korvanthData && *korvanthData) return std::string(korvanthData) + "/";
    if (prefPath) return withSlash(prefPath) + "original/";
    return "original/";
}

std::string baseDataDir() {
    // Worked out and created once, then answered from gBaseDir until forgetBaseDataDir.
    if (!gBaseDirKnown) {
        // Stays null when the variable decides, and SDL_free accepts null. Otherwise the string is
        // SDL's allocation and is freed once gBaseDir has been built from it.
        char* pref = dataFolderVariable() ? nullptr : SDL_GetPrefPath("QIR Software", "Korvanth");
        gBaseDir = baseDataDirFrom(dataFolderVariable(), pref);
        SDL_free(pref);
        gBaseDirKnown = true;
        SDL_CreateDirectory(gBaseDir.c_str());
    }
    return gBaseDir;
}

void forgetBaseDataDir() { gBaseDirKnown = false; }

std::string dataDir() {
    // The hook is asked on every call, so the answer can change with the edition while the base
    // folder stays cached.
    return ResourcesHooks::editionDataDir ? ResourcesHooks::editionDataDir(baseDataDir())
                                          : baseDataDir();
}

// The order is the order in which loadFrom tries the folders, documents first. Null or empty
// arguments add nothing.
std::vector<std::string> originalDataDirsFrom(const char* documents, const char* home) {
    std::vector<std::string> dirs;
    if (documents && *documents) dirs.push_back(withSlash(documents) + "korvanth/");
    if (home && *home) {
        std::string second = withSlash(home) + "Documents/korvanth/";
        // Keeps one folder from being listed twice: "C:\Me\Documents\" and "C:\Me\" lead to the
        // same folder, spelled with different separators.
        if (dirs.empty() || !samePath(dirs[0], second)) dirs.push_back(second);
    }
    return dirs;
}

std::vector<std::string> originalDataDirs() {
    static std::string gHome;
    // HOME is preferred, with SDL's home folder as the fallback.
    const char* home =
        Utf8Path::environment("HOME", gHome) ? gHome.c_str() : SDL_GetUserFolder(SDL_FOLDER_HOME);
    return originalDataDirsFrom(SDL_GetUserFolder(SDL_FOLDER_DOCUMENTS), home);
}

std::span<const FieldRange> ranges() { return kRanges; }

// Finds the row for any slot of a field, so keyFire + 4 answers the row of keyFire. The pointer
// goes into the constant table and stays valid; null means the field has no range.
const FieldRange* rangeOf(uint32_t key) {
    for (const FieldRange& r : kRanges)
        for (int slot = 0; slot < r.slots; ++slot)
            if (r.key + 4 * slot == key) return &r;
    return nullptr;
}

double valueOf(uint32_t key) {
    const FieldRange* r = rangeOf(key);
    // A field without a range is read as a 32-bit integer.
    return r ? valueAt(gBlock, key, r->width) : getInt(key);
}

// Moves a value by a caller's amount and stops at the ends: musicVolume at 250 moved by 10 gives
// 255. The row's step is not consulted, so a caller who wants to stay on it has to pass a
// multiple.
double stepWithin(uint32_t key, double by) {
    const FieldRange* r = rangeOf(key);
    if (!r) {
        SDL_Log("ERROR: settings: field 0x%X has no range to step in", unsigned(key));
        return valueOf(key);
    }
    // A NaN read from a file fails std::clamp's order; it starts from the bottom.
    double v = valueAt(gBlock, key, r->width);
    v = std::isnan(v) ? r->lo : std::clamp(v + by, r->lo, r->hi);
    storeValue(gBlock, key, r->width, v);
    return v;
}

// Moves one step and wraps at the ends: soundMixer goes from 32 up to 64, and from 64 up to 32
// again.
double cycleSteps(uint32_t key, bool up) {
    const FieldRange* r = rangeOf(key);
    // Ranges with step 0, such as starCount, have no next value to move to.
    if (!r || r->step <= 0) {
        SDL_Log("ERROR: settings: field 0x%X has no steps to cycle", unsigned(key));
        return valueOf(key);
    }
    double v = valueAt(gBlock, key, r->width);
    // A value outside the range or off its steps starts again from the bottom, whichever direction
    // was asked. Past this test v lies on a step, so one step short of an end lands on it exactly.
    if (!holdsRange(v, *r))
        v = r->lo;
    else if (up)
        v = v >= r->hi ? r->lo : v + r->step;
    else
        v = v <= r->lo ? r->hi : v - r->step;
    storeValue(gBlock, key, r->width, v);
    return v;
}

bool Ranges::allInRange() const {
    return defaultProfile && inputDevice[0] && inputDevice[1] && voicePack && alienBufferCount &&
           musicMode && borderMode && bulletIntensity && difficulty && keys;
}

// Only reports on the live block and repairs nothing. It covers part of the range table; volumes,
// gameSpeed and starCount, for example, are not looked at.
Ranges checkRanges() {
    Ranges r;
    r.defaultProfile = keyInRange(defaultProfile);
    for (int p = 0; p < 2; ++p) r.inputDevice[p] = keyInRange(inputDevice + 4 * p);
    r.voicePack = keyInRange(voicePack);
    r.alienBufferCount = keyInRange(alienBufferCount);
    r.musicMode = keyInRange(musicMode);
    r.borderMode = keyInRange(borderMode);
    r.bulletIntensity = keyInRange(bulletIntensity);
    r.difficulty = keyInRange(difficulty);
    // One flag stands for all key rows of both players. It can only turn false here, so it has to
    // start true.
    for (uint32_t row : kKeyRows)
        for (int p = 0; p < 2; ++p) r.keys = r.keys && keyInRange(row + 4 * p);
    return r;
}

namespace {

// Calls out(range, slot, value) for every field slot of `block` whose value
// lies outside its range; answers how many there were.
template <typename Out>
int eachOutOfRange(const uint8_t* block, Out out) {
    int count = 0;
    for (const FieldRange& r : kRanges) {
        for (int slot = 0; slot < r.slots; ++slot) {
            // The value is read before out is called, so out may overwrite the slot, as
            // resetFields does.
            const double value = valueAt(block, r.key + 4 * slot, r.width);
            if (holdsRange(value, r)) continue;
            out(r, slot, value);
            ++count;
        }
    }
    return count;
}

const char* slotName(const FieldRange& r, int slot) {
    // Fields with a single slot belong to no player and get no suffix in the log.
    if (r.slots < 2) return "";
    return slot == 0 ? " of player one" : " of player two";
}

int resetFields(uint8_t* block, const char* source, bool login);

}  // namespace

// Works on any buffer of kSize bytes, not just the live block. The source only labels the log
// lines, and the answer is the number of fields replaced.
int resetOutOfRange(uint8_t* block, const char* source) {
    return resetFields(block, source, false);
}

// Differs from resetOutOfRange in its fallbacks: a gameSpeed of 95 becomes 70 here but 60 there.
int repairAtLogin(const char* source) { return resetFields(gBlock, source, true); }

namespace {

int resetFields(uint8_t* block, const char* source, bool login) {
    return eachOutOfRange(block, [&](const FieldRange& r, int slot, double value) {
        const uint32_t key = r.key + 4 * slot;
        // NaN in the last column marks a row without a login value, and as NaN never equals itself
        // it needs isnan.
        const double fallback = login && !std::isnan(r.atLogin) ? r.atLogin : defaultOf(key);
        storeValue(block, key, r.width, fallback);
        SDL_Log("%s: settings field %s%s out of range (%.9g), default %g taken", source, r.name,
                slotName(r, slot), value, fallback);
    });
}

}  // namespace

// Logs and counts like the reset functions but leaves the block as it is.
int countOutOfRange(const uint8_t* block, const char* source) {
    return eachOutOfRange(block, [&](const FieldRange& r, int slot, double value) {
        SDL_Log("%s: settings field %s%s out of range (%.9g)", source, r.name, slotName(r, slot),
                value);
    });
}

}  // namespace Settings
