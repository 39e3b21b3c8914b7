// The profile store: each slot's stored image (the file's bytes) in memory,
// one working block that at most one profile is open in, the files under
// "profiles/", their import from the older game, backups and passwords.
#include "records/profiles.h"

#include "game/flow_state.h"
#include "game/game.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/sha256.h"
#include "resources/atomic_file.h"
#include "resources/byte_io.h"
#include "resources/file_bytes.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "platform/system_random.h"

#include <SDL3/SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Profiles {

int count = 0;
int pending = -1;
uint32_t passwordIterations = 0;
int64_t (*newId)() = nullptr;

namespace {

alignas(8) uint8_t gBlock[kSize];
std::vector<uint8_t> gStored[ProfileSlot::kSlots];
char gName[kNameSize + 1];
// Numbers whose file is on disk but was not loaded (it could not be read, or
// lies past a gap that could only be closed by moving such a file): nothing
// writes, renames or hands out these numbers until a later start reads them.
bool gLeftAlone[ProfileSlot::kSlots];

// The password hash. The older layout names no field for it, so it sits in
// the 5,107 unused bytes between `easy` (0x11C) and `settingsCopy` (0x1510),
// at 0x120..0x157: the first word-aligned bytes of that run, far from every
// named field. The older game's files hold zeros there, and the marker tells
// a hash written by this system from whatever an older file left.
//   +0  marker "KVP1"   +4 PBKDF2-HMAC-SHA256 rounds (uint32)
//   +8  salt, 16 bytes  +24 derived key, 32 bytes
constexpr size_t kPasswordArea = Block::passwordHash - kBase;
constexpr size_t kPasswordAreaSize = 56;
constexpr uint8_t kPasswordMarker[4] = {'K', 'V', 'P', '1'};
constexpr size_t kSaltSize = 16;
constexpr size_t kHashSize = 32;
// A hostile file must not make a login run for minutes.
constexpr uint32_t kMaxIterations = 5000000;
static_assert(kPasswordArea == 0x120 && kPasswordArea + kPasswordAreaSize <= 0x1510);

constexpr int64_t kMaxId = 9999999999999;
constexpr int kSettingsMarkerValue = 120;
constexpr size_t kCopyTotal = Settings::totalPlayTime - Settings::kBase;
constexpr size_t kCopyMarker = Settings::settingsMarker - Settings::kBase;

uint8_t* field(uint32_t key) { return gBlock + (key - kBase); }
bool validSlot(int slot) { return slot >= 0 && slot < ProfileSlot::kSlots; }
int32_t getInt(uint32_t key) { return int32_t(ByteIO::loadU32(field(key))); }
void setInt(uint32_t key, int32_t v) { ByteIO::storeU32(field(key), uint32_t(v)); }
int64_t getInt64(uint32_t key) { return int64_t(ByteIO::loadU64(field(key))); }
void setInt64(uint32_t key, int64_t v) { ByteIO::storeU64(field(key), uint64_t(v)); }

std::string dataFolder() { return Settings::dataDir(); }

std::string numbered(const char* folder, int number, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "profile%03d.%s", number, extension);
    return dataFolder() + folder + name;
}

void showWriteError() { Platform::showErrorBox("Could not open/create Profile file"); }

bool exists(const std::string& path) { return SDL_GetPathInfo(path.c_str(), nullptr); }

// An image as the files hold it: exactly kSize bytes, a short file read as if
// zeros followed, a long one cut.
std::vector<uint8_t> imageOf(std::vector<uint8_t> bytes) {
    bytes.resize(kSize, 0);
    return bytes;
}

// Inflates an image into `out` (kSize bytes, zero-filled first). Refuses a
// stream that is cut short or would give more than kSize bytes.
// `used`, when given, gets the length of the stream.
bool decompress(const std::vector<uint8_t>& image, uint8_t* out, size_t* used = nullptr) {
    std::memset(out, 0, kSize);
    if (image.empty()) return false;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(image.data());
    z.avail_in = uInt(image.size());
    z.next_out = out;
    z.avail_out = kSize;
    int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (used) *used = size_t(z.total_in);
    if (rc == Z_STREAM_END) return true;
    std::memset(out, 0, kSize);
    return false;
}

// Fields that later code uses as an index or a loop bound, back in their
// documented ranges, whatever the file held.
void clampBlock() {
    auto clampInt = [](uint32_t key, int lo, int hi, int fallback) {
        int v = getInt(key);
        if (v < lo || v > hi) setInt(key, fallback);
    };
    clampInt(Block::bestRank, 0, 32, 0);
    clampInt(Block::mostSecretsInGame, 0, 30, 0);
    clampInt(Block::voicePack, 0, 99, 0);
    clampInt(Block::planetStage, 0, 3, 0);
    int16_t medals = int16_t(ByteIO::loadU16(field(Block::recentMedalCount)));
    if (medals < 0 || medals > 6) ByteIO::storeU16(field(Block::recentMedalCount), 0);
    double money;
    std::memcpy(&money, field(Block::mostMoney), sizeof money);
    if (!std::isfinite(money)) {
        money = 0.0;
        std::memcpy(field(Block::mostMoney), &money, sizeof money);
    }
    uint8_t* copy = field(Block::settingsCopy);
    if (int32_t(ByteIO::loadU32(copy + kCopyMarker)) == kSettingsMarkerValue)
        Settings::resetOutOfRange(copy, "profile");
}

// A block compressed as the files hold it (level 8); false when zlib fails.
bool deflateBlock(const uint8_t* block, std::vector<uint8_t>& out) {
    uLongf length = compressBound(kSize);
    out.resize(length);
    if (compress2(out.data(), &length, block, kSize, 8) != Z_OK) {
        out.clear();
        return false;
    }
    out.resize(length);
    return true;
}

// A refused file may still hold an older game's clear-text password. Where
// its stream decodes, the copy gets the block back with that field zeroed,
// followed by whatever followed the stream; the rest of the block is as the
// file held it. False when the field could not be wiped from a block that
// holds it (the copy is then not worth its risk).
bool withoutPassword(std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> block(kSize);
    size_t used = 0;
    if (!decompress(bytes, block.data(), &used)) return true;
    uint8_t* password = block.data() + (Block::password - kBase);
    bool clear = std::all_of(password, password + kPasswordSize, [](uint8_t b) { return b == 0; });
    if (clear) return true;
    wipeText(password, kPasswordSize);
    std::vector<uint8_t> packed;
    bool ok = deflateBlock(block.data(), packed);
    if (ok) packed.insert(packed.end(), bytes.begin() + std::ptrdiff_t(used), bytes.end());
    wipeText(block.data(), block.size());
    wipeText(bytes.data(), bytes.size());
    bytes = std::move(packed);
    return ok;
}

// A copy of a file that is about to be replaced by defaults, so that no read
// loses a user's data silently.
void keepCopy(int number) {
    std::string path = numbered("profiles/", number, "acc");
    std::vector<uint8_t> bytes;
    if (!FileBytes::read(path, bytes)) return;
    if (!withoutPassword(bytes)) {
        SDL_Log("profiles: %s can't be used and no copy of it is kept", path.c_str());
        return;
    }
    std::string copy = path + ".bad";
    if (AtomicFile::write(copy, bytes.data(), bytes.size()))
        SDL_Log("profiles: %s can't be used; kept as %s", path.c_str(), copy.c_str());
}

// --- passwords ------------------------------------------------------------

bool hashStored() { return std::memcmp(gBlock + kPasswordArea, kPasswordMarker, 4) == 0; }

// The clear text of an older file's password field: at most 15 characters,
// possibly without a terminator.
size_t legacyLength() {
    const uint8_t* p = field(Block::password);
    size_t n = 0;
    while (n < size_t(kPasswordSize) && p[n] != 0) ++n;
    return n;
}

bool sameBytes(const uint8_t* a, const uint8_t* b, size_t n) {
    uint8_t diff = 0;
    for (size_t i = 0; i < n; ++i) diff |= uint8_t(a[i] ^ b[i]);
    return diff == 0;
}

uint32_t calibratedIterations() {
    if (passwordIterations != 0) return passwordIterations;
    constexpr uint32_t kProbe = 4000;
    uint8_t salt[kSaltSize] = {}, out[kHashSize];
    // It times this processor, so it reads this machine's clock.
    uint64_t start = SDL_GetTicksNS();
    Sha256::pbkdf2("probe", 5, salt, sizeof salt, kProbe, out, sizeof out);
    uint64_t spent = std::max<uint64_t>(SDL_GetTicksNS() - start, 1);
    uint64_t rounds = uint64_t(kProbe) * 250000000ull / spent;
    passwordIterations = uint32_t(std::clamp<uint64_t>(rounds, 20000, kMaxIterations));
    SDL_Log("profiles: password hashes take %u rounds", passwordIterations);
    return passwordIterations;
}

void derive(const char* typed, size_t length, const uint8_t* salt, uint32_t rounds, uint8_t* out) {
    Sha256::pbkdf2(typed, length, salt, kSaltSize, rounds, out, kHashSize);
}

void writeHash(const char* typed, size_t length) {
    uint8_t* area = gBlock + kPasswordArea;
    std::memset(field(Block::password), 0, kPasswordSize);
    if (length == 0) {
        std::memset(area, 0, kPasswordAreaSize);
        return;
    }
    uint8_t salt[kSaltSize];
    if (!SystemRandom::fill(salt, sizeof salt)) {
        // Never a fixed salt: the clock mixed with the block's id, at worst.
        uint64_t seed = SDL_GetTicksNS() ^ uint64_t(getInt64(Block::id)) * 0x9E3779B97F4A7C15ull;
        for (size_t i = 0; i < kSaltSize; ++i)
            salt[i] = uint8_t(seed >> (8 * (i % 8))) ^ uint8_t(i * 151);
    }
    uint32_t rounds = calibratedIterations();
    uint8_t hash[kHashSize];
    derive(typed, length, salt, rounds, hash);
    std::memcpy(area, kPasswordMarker, 4);
    ByteIO::storeU32(area + 4, rounds);
    std::memcpy(area + 8, salt, kSaltSize);
    std::memcpy(area + 8 + kSaltSize, hash, kHashSize);
    wipeText(hash, sizeof hash);
}

// An older file's clear-text password becomes a hash in the open block.
bool hashLegacyPassword() {
    size_t n = legacyLength();
    if (n == 0) return false;
    char text[kPasswordSize + 1] = {};
    std::memcpy(text, field(Block::password), n);
    writeHash(text, n);
    wipeText(text, sizeof text);
    return true;
}

bool typedMatches(const char* typed) {
    size_t length = typed ? std::strlen(typed) : 0;
    if (hashStored()) {
        const uint8_t* area = gBlock + kPasswordArea;
        uint32_t rounds = std::clamp<uint32_t>(ByteIO::loadU32(area + 4), 1, kMaxIterations);
        uint8_t hash[kHashSize];
        derive(typed ? typed : "", length, area + 8, rounds, hash);
        bool same = sameBytes(hash, area + 8 + kSaltSize, kHashSize);
        wipeText(hash, sizeof hash);
        return same;
    }
    size_t stored = legacyLength();
    if (stored == 0) return true;
    uint8_t padded[kPasswordSize] = {};
    std::memcpy(padded, typed ? typed : "", std::min(length, size_t(kPasswordSize)));
    bool same = length == stored && sameBytes(padded, field(Block::password), kPasswordSize);
    wipeText(padded, sizeof padded);
    return same;
}

// --- upgrade and load -----------------------------------------------------

enum class Upgrade { Kept, Defaults };

// A decompressed image into the working block, upgraded to version 7; an
// image that does not decompress or has another version gets defaults.
Upgrade upgrade(const std::vector<uint8_t>& image) {
    if (decompress(image, gBlock)) {
        int v = getInt(Block::version);
        if (v == 6) {
            std::memset(field(Block::loadedSaveIds), 0, 50 * 8);
            setInt64(Block::pendingSaveId, 0);
            setInt(Block::version, kVersion);
        }
        if (v == 6 || v == kVersion) {
            clampBlock();
            hashLegacyPassword();
            return Upgrade::Kept;
        }
    }
    setDefaults();
    return Upgrade::Defaults;
}

// Through the platform's replace, which on Windows tries again while a sync
// tool or a scanner holds the file for a moment, as a save's rename does.
bool renameIfThere(const std::string& from, const std::string& to) {
    if (!exists(from)) return false;
    if (!FileReplace::replace(from, to)) {
        SDL_Log("ERROR: Could not move %s to %s: %s", from.c_str(), to.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

// The files of a profile number: the profile, its song list, its saved game
// and the saved game's wave-pack note.
constexpr const char* kNumberFiles[] = {"acc", "wpl", "svg", "svg.wave"};

// Files at number n that belong to no profile are moved aside as .old (a
// log line each), so that none is ever handed to the profile that takes the
// number next. False when one could not be moved; it is then still there.
bool setAside(int n) {
    bool clear = true;
    for (const char* ext : kNumberFiles) {
        std::string leftover = numbered("profiles/", n, ext);
        if (!exists(leftover)) continue;
        if (renameIfThere(leftover, leftover + ".old"))
            SDL_Log("profiles: %s belongs to no profile; kept as %s.old", leftover.c_str(),
                    leftover.c_str());
        else
            clear = false;
    }
    return clear;
}

// Profile n + 1 becomes profile n, with its song list and its saved game and
// the saved game's wave-pack note. Number n holds nothing by now: the gap's
// leftovers went aside first, and the later numbers were emptied by the move
// before.
void moveDown(int n) {
    for (const char* ext : kNumberFiles)
        renameIfThere(numbered("profiles/", n + 1, ext), numbered("profiles/", n, ext));
}

void import(const std::vector<std::string>& originalDirs) {
    if (exists(numbered("profiles/", 0, "acc"))) return;
    for (const std::string& dir : originalDirs) {
        std::string from = dir + "profiles/";
        if (!exists(from + "profile000.acc")) continue;
        for (int n = 0; n < ProfileSlot::kSlots; ++n) {
            auto older = [&](const char* ext) {
                char name[32];
                std::snprintf(name, sizeof name, "profile%03d.%s", n, ext);
                return from + name;
            };
            // A number this system already has a file of stays the player's
            // own: the older game's profile of that number is not mixed in.
            bool offered = false, taken = false;
            for (const char* ext : kNumberFiles) {
                offered = offered || exists(older(ext));
                taken = taken || exists(numbered("profiles/", n, ext));
            }
            if (!offered) continue;
            if (taken) {
                SDL_Log(
                    "profiles: %s is already in use; the older game's profile%03d is not imported",
                    numbered("profiles/", n, "*").c_str(), n);
                continue;
            }
            for (const char* ext : {"acc", "wpl", "svg"}) {
                std::vector<uint8_t> bytes;
                if (FileBytes::read(older(ext), bytes))
                    AtomicFile::write(numbered("profiles/", n, ext), bytes.data(), bytes.size());
            }
        }
        SDL_Log("profiles imported from %s", from.c_str());
        return;
    }
}

std::vector<uint8_t> gKept;  // restore's copy of the slot's image

enum class FileState { Missing, Unreadable, Read };

// Only a file that is not there may be closed over or written anew; one that
// is there but won't open or read (no permission, a folder of that name, a
// read error) is the player's still.
FileState readProfileFile(int number, std::vector<uint8_t>& bytes) {
    const std::string path = numbered("profiles/", number, "acc");
    if (FileBytes::read(path, bytes)) return FileState::Read;
    return exists(path) ? FileState::Unreadable : FileState::Missing;
}

bool unreadable(int number) {
    std::vector<uint8_t> bytes;
    return readProfileFile(number, bytes) == FileState::Unreadable;
}

// The slot of a file that can't be read keeps its number, so that nothing
// closes over it or takes it for a new profile. Meanwhile the slot shows a
// profile named for the file, with no statistics, that no password opens;
// it lives in memory only and the file is never written.
void holdUnreadable(int slot) {
    const std::string path = numbered("profiles/", slot, "acc");
    SDL_Log("profiles: %s can't be read (%s); it is left as it is", path.c_str(), SDL_GetError());
    setDefaults();
    char name[kNameSize + 1] = {};
    std::snprintf(name, sizeof name, "PROFILE%03d.ACC CANNOT BE READ", slot % ProfileSlot::kSlots);
    std::memcpy(field(Block::name), name, kNameSize);
    store(slot);
    gLeftAlone[slot] = true;
}

// Loading ends at the gap at `slot`: the profile files past it stay as they
// are, unseen until a later start, and nothing writes or hands out their
// numbers meanwhile.
void leaveAloneFrom(int slot) {
    for (int n = slot + 1; n < ProfileSlot::kSlots; ++n)
        if (exists(numbered("profiles/", n, "acc"))) gLeftAlone[n] = true;
}

// A gap right below a file that can't be read could be closed only by moving
// that file: loading ends there, and that file and the ones past it stay as
// they are, unseen until a later start. The gap's numbers are what new
// profiles take meanwhile, so what was left there goes aside at once.
bool gapStuck(int slot) {
    int next = slot + 1;
    while (next < ProfileSlot::kSlots && !exists(numbered("profiles/", next, "acc"))) ++next;
    if (next >= ProfileSlot::kSlots || !unreadable(next)) return false;
    SDL_Log("profiles: %s can't be read (%s); the profiles from number %d on are not loaded",
            numbered("profiles/", next, "acc").c_str(), SDL_GetError(), slot + 1);
    for (int n = slot; n < next; ++n) setAside(n);
    leaveAloneFrom(slot);
    return true;
}

}  // namespace

uint8_t& byteAt(uint32_t key) { return *field(key); }
FieldRef<int32_t> intAt(uint32_t key) { return FieldRef<int32_t>(field(key)); }
FieldRef<int64_t> int64At(uint32_t key) { return FieldRef<int64_t>(field(key)); }

std::string filePath(int slot, const char* extension) {
    return numbered("profiles/", slot, extension);
}
std::string backupPath(int slot) { return numbered("backup/", slot, "acc"); }

const std::vector<uint8_t>& storedImage(int slot) {
    static const std::vector<uint8_t> kNone;
    return validSlot(slot) ? gStored[slot] : kNone;
}

void reset() {
    for (auto& image : gStored) image.clear();
    std::fill(std::begin(gLeftAlone), std::end(gLeftAlone), false);
    close();
    count = 0;
    ProfileSlot::current = -1;
    pending = -1;
}

void close() { std::memset(gBlock, 0, sizeof gBlock); }

void setDefaults() {
    close();
    SDL_Time now = 0;
    SDL_DateTime t{};
    if (SDL_GetCurrentTime(&now) && SDL_TimeToDateTime(now, &t, false)) {
        const int parts[8] = {t.year, t.month,  t.day_of_week, t.day,
                              t.hour, t.minute, t.second,      t.nanosecond / 1000000};
        for (int i = 0; i < 8; ++i)
            ByteIO::storeU16(field(Block::createdAt) + 2 * i, uint16_t(parts[i]));
    }
    setInt64(Block::fastestWaveTime, 999999999);
    setInt64(Block::fastestStormTime, 999999999);
    setInt(Block::secretsTotal, 30);
    setInt(Block::reservedDc, 1);
    setInt(Block::rankLimit, 20);
    setInt(Block::medalSequence, -1);
    setInt(Block::version, kVersion);
    setInt64(Block::id, newId ? newId() : makeId());
    std::memcpy(field(Block::settingsCopy), Settings::own(), Settings::kSize);
}

int64_t makeId() {
    // Computed in unsigned wrapping arithmetic: the repeated products and
    // shifts overflow a signed value long before the range check sees them.
    uint32_t product = (RandomNext() & 0x1FF) * uint32_t(Game::mouseX) * uint32_t(Game::mouseY);
    uint64_t value = uint64_t(int64_t(int32_t(product)));
    SDL_Time now = 0;
    SDL_DateTime t{};
    int ms = 0;
    if (SDL_GetCurrentTime(&now) && SDL_TimeToDateTime(now, &t, true)) {
        ms = t.nanosecond / 1000000;
        value += uint64_t(int64_t(t.second) * ms - t.minute);
    }
    const int rounds = ms + 1024;
    // The search ends within a bound; an unlucky sequence is folded into the
    // range instead of looping on.
    for (int pass = 0; pass < 64; ++pass) {
        for (int r = 0; r < rounds; ++r) {
            value += uint64_t(RandomInt(0, 40000));
            if ((RandomNext() & 0x7F) == 0) value *= uint64_t(RandomInt(0, 30000));
            value -= uint64_t(RandomInt(0, 40000));
            if ((RandomNext() & 0xFF) < 3) value <<= 4;
            if ((RandomNext() & 0x1FF) < 5) value = uint64_t(int64_t(value) >> 4);
        }
        if (int64_t(value) >= 1 && int64_t(value) <= kMaxId) return int64_t(value);
    }
    return int64_t(value % uint64_t(kMaxId)) + 1;
}

void open(int slot) {
    if (!validSlot(slot)) return;
    if (decompress(gStored[slot], gBlock)) {
        clampBlock();
        return;
    }
    setDefaults();
    // A slot past the profiles in use is only looked at: its defaults stay in
    // memory and reach a file only when a caller stores them.
    if (slot >= count) return;
    keepCopy(slot);
    std::vector<uint8_t> defaults(gBlock, gBlock + kSize);
    store(slot);
    save(slot);
    std::memcpy(gBlock, defaults.data(), kSize);
}

void store(int slot) {
    if (!validSlot(slot)) return;
    std::vector<uint8_t> image(kSize);
    for (uint8_t& b : image) b = uint8_t(RandomInt(0, 255));
    std::vector<uint8_t> packed;
    if (deflateBlock(gBlock, packed) && packed.size() <= size_t(kSize)) {
        std::memcpy(image.data(), packed.data(), packed.size());
        gStored[slot] = std::move(image);
    } else {
        // The image would be padding only; the one before it stays.
        SDL_Log("ERROR: profile %d does not fit its file; the change is not kept", slot);
    }
    close();
}

bool save(int slot) {
    if (!validSlot(slot) || gStored[slot].empty()) return true;
    if (gLeftAlone[slot]) {
        SDL_Log("profiles: %s was not loaded and is not written", filePath(slot, "acc").c_str());
        return false;
    }
    SDL_CreateDirectory((dataFolder() + "profiles").c_str());
    if (AtomicFile::write(filePath(slot, "acc"), gStored[slot].data(), gStored[slot].size()))
        return true;
    showWriteError();
    return false;
}

bool roomForNew() {
    if (count >= ProfileSlot::kSlots) return false;
    if (!gLeftAlone[count]) return true;
    SDL_Log("profiles: no new profile can be made: %s, which holds the next number, was not loaded",
            filePath(count, "acc").c_str());
    return false;
}

int newSlot() {
    if (!roomForNew()) return -1;
    // Whatever lies at the number already is another player's: a new
    // profile starts with no saved game, song list or note of its own.
    if (!setAside(count)) {
        SDL_Log("profiles: no new profile is made at number %d: a file left there stays", count);
        return -1;
    }
    close();
    return ++count;
}

int64_t idOf(int slot) {
    if (!validSlot(slot)) return 0;
    open(slot);
    int64_t id = getInt64(Block::id);
    close();
    return id;
}

const char* nameOf(int slot) {
    std::memset(gName, 0, sizeof gName);
    if (!validSlot(slot)) return gName;
    open(slot);
    std::memcpy(gName, field(Block::name), kNameSize);  // gName[30] stays the terminator
    close();
    return gName;
}

bool isEasy(int slot) {
    if (!validSlot(slot)) return false;
    open(slot);
    bool easy = byteAt(Block::easy) != 0;
    close();
    return easy;
}

void storeSettings(int slot) {
    if (!validSlot(slot)) return;
    open(slot);
    uint8_t* copy = field(Block::settingsCopy);
    int64_t oldTotal = int64_t(ByteIO::loadU64(copy + kCopyTotal));
    std::memcpy(copy, Settings::own(), Settings::kSize);
    int64_t newTotal = int64_t(ByteIO::loadU64(copy + kCopyTotal));
    ByteIO::storeU64(copy + kCopyTotal, uint64_t(std::max(oldTotal, newTotal)));
    ByteIO::storeU32(copy + kCopyMarker, kSettingsMarkerValue);
    store(slot);
    save(slot);
}

void logOut() {
    if (ProfileSlot::current >= 0) storeSettings(ProfileSlot::current);
    close();
    ProfileSlot::current = -1;
    Game::resumePending = false;
}

void clearMedals(int slot, int medal) {
    if (!validSlot(slot)) return;
    open(slot);
    setInt(Block::medals, getInt(Block::medals) & (medal ^ 63));
    setInt(Block::medalSequence, -1);
    store(slot);
    save(slot);
}

bool adopt(int slot, std::vector<uint8_t> fileBytes) {
    if (!validSlot(slot)) return false;
    gStored[slot] = imageOf(std::move(fileBytes));
    bool kept = upgrade(gStored[slot]) == Upgrade::Kept;
    store(slot);
    return kept;
}

void loadAll() { loadAllFrom(Settings::originalDataDirs()); }

void loadAllFrom(const std::vector<std::string>& originalDirs) {
    reset();
    SDL_CreateDirectory((dataFolder() + "profiles").c_str());
    import(originalDirs);
    int d = Settings::getInt(Settings::defaultProfile);
    int slot = 0;
    for (int tries = 0; tries < ProfileSlot::kSlots && count < ProfileSlot::kSlots; ++tries) {
        std::vector<uint8_t> bytes;
        const FileState state = readProfileFile(slot, bytes);
        if (state != FileState::Missing) {
            if (state == FileState::Unreadable) {
                holdUnreadable(slot);
            } else {
                if (!adopt(slot, std::move(bytes))) keepCopy(slot);
                save(slot);
            }
            ++count;
            ++slot;
            continue;
        }
        // Nothing moves down past a stuck gap, so the default keeps its number.
        if (gapStuck(slot)) break;
        // What the gap's own profile left goes aside before the next profile
        // moves into its number; while a file of it can't be moved, nothing
        // moves in. With no profile to move in, it waits for the new profile
        // that takes the number.
        if (slot + 1 < ProfileSlot::kSlots && exists(numbered("profiles/", slot + 1, "acc")) &&
            !setAside(slot)) {
            SDL_Log(
                "profiles: a file left at number %d stays; the profiles from number %d on "
                "are not loaded",
                slot, slot + 1);
            leaveAloneFrom(slot);
            break;
        }
        if (slot < d) --d;
        if (d < -1) d = -1;
        // A file that can't be read keeps its number, and so the files past
        // it keep theirs.
        for (int n = slot; n <= 8 && !unreadable(n + 1); ++n) moveDown(n);
    }
    // The default must name a loaded profile, also after the renumbering:
    // opening a slot past the count would offer a profile that isn't there.
    // One whose file is on disk but was left alone keeps the player's choice
    // for a start that reads it; until then nothing asks for it.
    if (d < -1 || (d >= count && !(d < ProfileSlot::kSlots && gLeftAlone[d]))) d = -1;
    Settings::setInt(Settings::defaultProfile, d);
}

bool backup(int slot) {
    std::string folder = dataFolder() + "backup";
    if (!exists(folder) && !SDL_CreateDirectory(folder.c_str())) return false;
    std::vector<uint8_t> bytes;
    if (!validSlot(slot) || !FileBytes::read(filePath(slot, "acc"), bytes)) return false;
    return AtomicFile::write(backupPath(slot), bytes.data(), bytes.size());
}

int restore(int slot) {
    if (!exists(dataFolder() + "backup")) return 1;
    if (!validSlot(slot)) return 2;
    int64_t id = idOf(slot);
    gKept = gStored[slot];
    std::vector<uint8_t> bytes;
    int64_t taken = 0;
    if (FileBytes::read(backupPath(slot), bytes)) {
        gStored[slot] = imageOf(bytes);
        upgrade(gStored[slot]);
        taken = getInt64(Block::id);
        close();
    }
    gStored[slot] = std::move(gKept);
    gKept.clear();
    if (taken != id) return 2;
    // The backup is upgraded (and an older clear-text password hashed)
    // before it reaches the profile's file, instead of copying its bytes
    // over the file first: the file never holds the clear text, not even
    // for a moment.
    gStored[slot] = imageOf(std::move(bytes));
    upgrade(gStored[slot]);
    store(slot);
    return save(slot) ? 0 : 3;
}

bool logInForTest() {
    const char* value = std::getenv("KORVANTH_PROFILE");
    if (!value || !*value) return false;
    char* end = nullptr;
    long slot = std::strtol(value, &end, 10);
    if (*end != 0 || slot < 0 || slot >= count) {
        SDL_Log("profiles: KORVANTH_PROFILE=%s names no profile (%d loaded)", value, count);
        return false;
    }
    ProfileSlot::current = int(slot);
    pending = -1;
    SDL_Log("profiles: test mode logs in profile %d", ProfileSlot::current);
    return true;
}

bool hasPassword(int slot) {
    if (!validSlot(slot)) return false;
    if (gLeftAlone[slot]) return true;
    open(slot);
    bool has = hashStored() || legacyLength() > 0;
    close();
    return has;
}

bool checkPassword(int slot, const char* typed) {
    if (!validSlot(slot)) return false;
    if (gLeftAlone[slot]) return false;
    open(slot);
    bool match = typedMatches(typed);
    if (match && !hashStored() && legacyLength() > 0) {
        writeHash(typed, std::strlen(typed));
        store(slot);
        save(slot);
        return true;
    }
    close();
    return match;
}

void setPassword(const char* typed) {
    writeHash(typed ? typed : "", typed ? std::strlen(typed) : 0);
}

void wipeText(void* text, size_t size) {
    volatile uint8_t* p = static_cast<volatile uint8_t*>(text);
    for (size_t i = 0; i < size; ++i) p[i] = 0;
}

}  // namespace Profiles
