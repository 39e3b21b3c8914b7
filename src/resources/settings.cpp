// The settings block and the per-user data folders.
#include "resources/settings.h"
#include "resources/file_bytes.h"

#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "content/edition.h"
#include "platform/platform.h"
#include "resources/atomic_file.h"

namespace Settings {

bool frozen = false;
bool presetsAtStart = false;

namespace {

alignas(8) uint8_t gBlock[kSize];
std::string gBaseDir;
bool gBaseDirKnown = false;

constexpr const char* kFileName = "KorVanth.inf";

constexpr size_t offsetOf(uint32_t key) { return key - kBase; }

// The block's layout is the older game's file format.
static_assert(offsetOf(gamesPlayed) == 0x024 && offsetOf(totalPlayTime) == 0x070);
static_assert(offsetOf(totalPlayTime) % 8 == 0 && offsetOf(newsSetting) % 2 == 0);
static_assert(offsetOf(defaultProfile) == 0x10C && offsetOf(alienBufferCount) == 0x180);
static_assert(offsetOf(songRandom) == 0x5F3 && offsetOf(newsSetting) == 0x5F6);
static_assert(offsetOf(buttonProfile) + 16 == size_t(kSize));
static_assert(sizeof(float) == 4 && sizeof(gBlock) == 1592);

// Defaults: one row per field or per used slot of a per-player row. Fields
// not listed (reserved bytes, legacy zeros, indexes 2 and 3 of the rows) are 0.
enum Width : uint8_t { U8, I32, F32 };
struct Default {
    uint32_t key;
    Width width;
    float value;   // every default is exact in a float
};

constexpr Default kDefaults[] = {
    {flareEffects, I32, 1}, {borderMode, U8, 0}, {musicMode, U8, 1},
    {soundMixer, I32, 32}, {musicVolume, I32, 179}, {effectVolume, I32, 204},
    {gameSpeed, I32, 60}, {starCount, F32, 600.0f}, {legacyOptionB, U8, 1},
    {colourDepth, I32, 16}, {voiceMessages, I32, 1}, {collisionDetection, I32, 3},
    {starStyle, I32, 1}, {legacyOptionD, I32, 1},
    {keyFire, I32, 9}, {keyFire + 4, I32, 8},
    {keyLeft, I32, 0}, {keyLeft + 4, I32, 65},
    {keyRight, I32, 3}, {keyRight + 4, I32, 67},
    {keyUp, I32, 1}, {keyUp + 4, I32, 69},
    {keyDown, I32, 2}, {keyDown + 4, I32, 63},
    {keyRocket, I32, 5}, {keyRocket + 4, I32, 6},
    {keySpare, I32, 48}, {keySpare + 4, I32, 7},
    {difficulty, I32, 1}, {backgroundBrightness, I32, 55}, {mixFrequency, I32, 44100},
    {explosionSparks, F32, 20.0f}, {defaultProfile, I32, -1},
    {buttonFire, I32, 1}, {buttonFire + 4, I32, 1},
    {buttonRocket, I32, 2}, {buttonRocket + 4, I32, 2},
    {buttonSpare, I32, 4}, {buttonSpare + 4, I32, 4},
    {voicePack, I32, 1}, {voiceVolume, I32, 255}, {settingsMarker, I32, 120},
    {alienBufferCount, I32, 5},
    {legacyFlagA, U8, 1}, {legacyFlagB, U8, 1}, {songRandom, U8, 1}, {windowed, U8, 1},
    {keyPause, I32, 40}, {keyPause + 4, I32, 40},
    {keyProfile, I32, 23}, {keyProfile + 4, I32, 23},
    {buttonPause, I32, 8}, {buttonPause + 4, I32, 8},
    {buttonProfile, I32, 16}, {buttonProfile + 4, I32, 16},
};

// Every key binding row, for the range check.
constexpr uint32_t kKeyRows[] = {keyFire, keyLeft, keyRight, keyUp, keyDown,
                                 keyRocket, keySpare, keyPause, keyProfile};

// Platform folders may end in either separator (Windows answers with '\\').
std::string withSlash(std::string s) {
    if (s.empty() || (s.back() != '/' && s.back() != '\\')) s += '/';
    return s;
}

// True when the file holds exactly one block, which is then copied in.
bool readBlock(const std::string& path) {
    std::vector<uint8_t> bytes;
    return FileBytes::read(path, bytes) && loadBytes(bytes.data(), bytes.size());
}

bool inRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

}  // namespace

bool loadBytes(const void* data, size_t size) {
    if (size != size_t(kSize)) return false;
    std::memcpy(gBlock, data, kSize);
    return true;
}

uint8_t* byteAt(uint32_t key) { return gBlock + offsetOf(key); }
FieldPtr<int32_t> intAt(uint32_t key) { return FieldPtr<int32_t>(gBlock + offsetOf(key)); }
FieldPtr<float> floatAt(uint32_t key) { return FieldPtr<float>(gBlock + offsetOf(key)); }
FieldPtr<int16_t> shortAt(uint32_t key) { return FieldPtr<int16_t>(gBlock + offsetOf(key)); }
FieldPtr<int64_t> int64At(uint32_t key) { return FieldPtr<int64_t>(gBlock + offsetOf(key)); }
uint8_t* raw() { return gBlock; }

int32_t getInt(uint32_t key) {
    int32_t v;
    std::memcpy(&v, gBlock + offsetOf(key), sizeof v);
    return v;
}

void setInt(uint32_t key, int32_t value) { std::memcpy(gBlock + offsetOf(key), &value, sizeof value); }

float getFloat(uint32_t key) {
    float v;
    std::memcpy(&v, gBlock + offsetOf(key), sizeof v);
    return v;
}

void setFloat(uint32_t key, float value) { std::memcpy(gBlock + offsetOf(key), &value, sizeof value); }

void setDefaults() {
    std::memset(gBlock, 0, sizeof gBlock);
    std::memcpy(gBlock, kHeader, kHeaderSize);
    for (const Default& d : kDefaults) {
        switch (d.width) {
            case U8: *byteAt(d.key) = uint8_t(d.value); break;
            case I32: setInt(d.key, int32_t(d.value)); break;
            case F32: setFloat(d.key, d.value); break;
        }
    }
}

void load() { loadFrom(originalDataDirs()); }

void loadFrom(const std::vector<std::string>& originalDirs) {
    if (readBlock(dataDir() + kFileName)) return;
    for (const std::string& dir : originalDirs) {
        if (!readBlock(dir + kFileName)) continue;
        SDL_Log("settings imported from %s%s", dir.c_str(), kFileName);
        save();
        return;
    }
    setDefaults();
    presetsAtStart = true;
}

void save() {
    if (frozen) return;
    std::memcpy(gBlock, kHeader, kHeaderSize);
    if (AtomicFile::write(dataDir() + kFileName, gBlock, sizeof gBlock)) Platform::syncStorage();
}

std::string baseDataDirFrom(const char* korvanthData, const char* prefPath) {
    if (korvanthData) return std::string(korvanthData) + "/";
    if (prefPath) return withSlash(prefPath) + "original/";
    return "original/";
}

std::string baseDataDir() {
    if (!gBaseDirKnown) {
        // The process environment is read directly: SDL keeps a copy of its own.
        char* pref = std::getenv("KORVANTH_DATA") ? nullptr : SDL_GetPrefPath("QIR Software", "Korvanth");
        gBaseDir = baseDataDirFrom(std::getenv("KORVANTH_DATA"), pref);
        SDL_free(pref);
        gBaseDirKnown = true;
        SDL_CreateDirectory(gBaseDir.c_str());
    }
    return gBaseDir;
}

void forgetBaseDataDir() { gBaseDirKnown = false; }

std::string dataDir() { return Edition::dataDir(baseDataDir()); }

std::vector<std::string> originalDataDirsFrom(const char* documents, const char* home) {
    std::vector<std::string> dirs;
    if (documents && *documents) dirs.push_back(withSlash(documents) + "korvanth/");
    if (home && *home) {
        std::string second = withSlash(home) + "Documents/korvanth/";
        if (dirs.empty() || dirs[0] != second) dirs.push_back(second);
    }
    return dirs;
}

std::vector<std::string> originalDataDirs() {
    const char* home = std::getenv("HOME");
    if (!home) home = SDL_GetUserFolder(SDL_FOLDER_HOME);
    return originalDataDirsFrom(SDL_GetUserFolder(SDL_FOLDER_DOCUMENTS), home);
}

bool Ranges::allInRange() const {
    return defaultProfile && inputDevice[0] && inputDevice[1] && voicePack && alienBufferCount &&
           musicMode && borderMode && bulletIntensity && difficulty && keys;
}

Ranges checkRanges() {
    Ranges r;
    r.defaultProfile = inRange(getInt(defaultProfile), -1, 9);
    for (int p = 0; p < 2; ++p) r.inputDevice[p] = inRange(getInt(inputDevice + 4 * p), 0, 2);
    r.voicePack = inRange(getInt(voicePack), 1, kMaxVoicePack);
    r.alienBufferCount = inRange(getInt(alienBufferCount), 5, 100);
    r.musicMode = *byteAt(musicMode) <= 2;
    r.borderMode = *byteAt(borderMode) <= 2;
    r.bulletIntensity = *byteAt(bulletIntensity) <= 2;
    r.difficulty = inRange(getInt(difficulty), 0, 3);
    for (uint32_t row : kKeyRows)
        for (int p = 0; p < 2; ++p) r.keys = r.keys && inRange(getInt(row + 4 * p), 0, 99);
    return r;
}

}  // namespace Settings
