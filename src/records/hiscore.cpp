// The hall-of-fame block: in memory as records, on disk in the older game's
// byte layout, zlib-compressed.
#include "records/hiscore.h"

#include "platform/message_box.h"
#include "platform/platform.h"
#include "resources/atomic_file.h"
#include "resources/byte_io.h"
#include "resources/file_bytes.h"
#include "resources/settings.h"
#include "records/hooks.h"

#include <SDL3/SDL.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace Hiscore {

bool frozen = false;

namespace {

// The parts of the block that nothing reads are kept as the file held them.
uint8_t gHead[8];
uint8_t gGap[8];
uint8_t gSpare[BlockAt::records - BlockAt::spare];
Entry gTables[kTables][kEntries];
uint8_t gRecords[kRecordAreas][kRecordsSize];

int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

size_t tableOffset(int table) {
    return table == TimeTrial ? BlockAt::timeTrial
                              : BlockAt::tables + (size_t)table * BlockAt::tableSize;
}

void readEntry(ByteReader& in, Entry& e) {
    in.bytes(e.name, sizeof e.name);
    in.bytes(e.unused1e, sizeof e.unused1e);
    e.powerupSeconds = in.i32();
    in.bytes(e.unused24, sizeof e.unused24);
    e.score = in.i64();
    e.rank = in.i32();
    e.level = in.i32();
    e.isNew = in.i32();
    for (uint16_t& v : e.recordedAt) v = in.u16();
    e.tag = in.u32();
    e.duration = in.i64();
    e.shotsFired = in.i32();
    e.shotsHit = in.i32();
    e.profileId = in.i64();
}

void writeEntry(ByteWriter& out, const Entry& e) {
    out.bytes(e.name, sizeof e.name);
    out.bytes(e.unused1e, sizeof e.unused1e);
    out.i32(e.powerupSeconds);
    out.bytes(e.unused24, sizeof e.unused24);
    out.i64(e.score);
    out.i32(e.rank);
    out.i32(e.level);
    out.i32(e.isNew);
    for (uint16_t v : e.recordedAt) out.u16(v);
    out.u32(e.tag);
    out.i64(e.duration);
    out.i32(e.shotsFired);
    out.i32(e.shotsHit);
    out.i64(e.profileId);
}

std::string filePath() { return Settings::dataDir() + RecordsHooks::hiscorePackFile(); }

// Where a stream is inflated: one byte more than the block, so that a longer
// stream shows itself. Kept between calls, since a duel start and every load
// would otherwise zero a block's worth of fresh memory; only a stream that
// fills every byte is decoded, so nothing of an earlier one is ever read.
std::vector<uint8_t> gUnpacked;
// The same for packing: the block and its deflated form, kept between calls
// (a duel's Start packs the table every time), so only the short result is new.
std::vector<uint8_t> gEncoded;
std::vector<uint8_t> gDeflated;

// The file of the data folder that the last load refused; the next save
// moves it aside before it writes over it.
std::string gRefused;

bool exists(const char* path) { return SDL_GetPathInfo(path, nullptr); }

bool loadFile(const char* path) {
    std::vector<uint8_t> bytes;
    if (!FileBytes::read(path, bytes)) return false;
    if (!unpack(bytes.data(), bytes.size())) {
        SDL_Log("hall of fame: %s is not a hall-of-fame file", path);
        return false;
    }
    return true;
}

// A player's hall of fame that this build cannot read may still be worth
// something to them (or to a later build), so it is never overwritten unseen.
void keepRefused(const char* path) {
    if (gRefused.empty() || gRefused != path) return;
    std::string copy = gRefused + ".bad";
    if (SDL_RenamePath(path, copy.c_str()))
        SDL_Log("hall of fame: the unreadable %s is kept as %s", path, copy.c_str());
    else
        SDL_Log("hall of fame: could not keep the unreadable %s as %s: %s", path, copy.c_str(),
                SDL_GetError());
    gRefused.clear();
}

}  // namespace

void makeEmpty() {
    std::memset(gHead, 0, sizeof gHead);
    std::memset(gGap, 0, sizeof gGap);
    std::memset(gSpare, 0, sizeof gSpare);
    std::memset(gTables, 0, sizeof gTables);
    std::memset(gRecords, 0, sizeof gRecords);
    std::memcpy(gHead, kMagic, sizeof kMagic);
    for (auto& table : gTables)
        for (Entry& e : table) e.name[0] = ' ';
}

void encode(std::vector<uint8_t>& out) {
    out.assign(BlockAt::size, 0);
    std::memcpy(gHead, kMagic, sizeof kMagic);
    gHead[BlockAt::clearedByte] = 0;
    ByteWriter w(out);
    w.bytes(gHead, sizeof gHead);
    for (int t = 0; t < kTables; ++t) {
        w.seek(tableOffset(t));
        for (const Entry& e : gTables[t]) writeEntry(w, e);
    }
    w.seek(BlockAt::timeTrial - sizeof gGap);
    w.bytes(gGap, sizeof gGap);
    w.seek(BlockAt::spare);
    w.bytes(gSpare, sizeof gSpare);
    w.bytes(gRecords, sizeof gRecords);
}

bool decode(const uint8_t* data, size_t size) {
    if (size != BlockAt::size || std::memcmp(data, kMagic, sizeof kMagic) != 0) return false;
    ByteReader r(data, size);
    r.bytes(gHead, sizeof gHead);
    for (int t = 0; t < kTables; ++t) {
        r.seek(tableOffset(t));
        for (Entry& e : gTables[t]) readEntry(r, e);
    }
    r.seek(BlockAt::timeTrial - sizeof gGap);
    r.bytes(gGap, sizeof gGap);
    r.seek(BlockAt::spare);
    r.bytes(gSpare, sizeof gSpare);
    r.bytes(gRecords, sizeof gRecords);
    return r.ok();
}

std::vector<uint8_t> packed() {
    std::vector<uint8_t>& raw = gEncoded;
    encode(raw);
    uLongf length = compressBound((uLong)raw.size());
    gDeflated.resize(length);
    if (compress2(gDeflated.data(), &length, raw.data(), (uLong)raw.size(), 8) != Z_OK) return {};
    return std::vector<uint8_t>(gDeflated.begin(), gDeflated.begin() + std::ptrdiff_t(length));
}

bool unpack(const unsigned char* data, unsigned long long length) {
    if (!data || length == 0 || length > UINT32_MAX) return false;
    std::vector<uint8_t>& raw = gUnpacked;
    raw.resize(BlockAt::size + 1);
    uLongf got = (uLongf)raw.size();
    uLong used = (uLong)length;
    if (uncompress2(raw.data(), &got, data, &used) != Z_OK || got != BlockAt::size) return false;
    return decode(raw.data(), BlockAt::size);
}

void loadFrom(const char* path, const std::vector<const char*>& importPaths) {
    gRefused.clear();
    if (path && loadFile(path)) return;
    if (path && exists(path)) gRefused = path;
    for (const char* old : importPaths)
        if (old && loadFile(old)) return;
    makeEmpty();
}

bool saveTo(const char* path) {
    std::vector<uint8_t> bytes = packed();
    if (bytes.empty()) return true;  // nothing to write; not the disk's fault
    keepRefused(path);
    return AtomicFile::write(path, bytes.data(), bytes.size());
}

void load() {
    std::string path = filePath();
    std::vector<std::string> old;
    // The older game knew no wave packs: its file serves only the plain campaign.
    if (RecordsHooks::activeWavePack().empty())
        for (const std::string& dir : Settings::originalDataDirs()) old.push_back(dir + kFileName);
    std::vector<const char*> paths;
    for (const std::string& p : old) paths.push_back(p.c_str());
    loadFrom(path.c_str(), paths);
}

void save() {
    if (frozen) return;
    SDL_CreateDirectory(Settings::dataDir().c_str());
    if (saveTo(filePath().c_str()))
        Platform::syncStorage();
    else
        Platform::showErrorBox("Could not open/create KorVanth Hiscore file");
}

Entry& entry(int table, int i) {
    return gTables[clampInt(table, 0, kTables - 1)][clampInt(i, 0, kEntries - 1)];
}

int insert(int table, const Entry& e) {
    if (table < 0 || table >= kTables) return -1;
    for (int row = 0; row < kEntries; ++row) {
        if (gTables[table][row].score > e.score) continue;
        for (int i = kEntries - 1; i > row; --i) gTables[table][i] = gTables[table][i - 1];
        gTables[table][row] = e;
        return row;
    }
    return -1;
}

uint8_t* records(int area) { return gRecords[clampInt(area, 0, kRecordAreas - 1)]; }

void nameText(const Entry& e, char out[kNameLength + 1]) {
    size_t n = 0;
    while (n < (size_t)kNameLength && e.name[n] != 0) ++n;
    std::memcpy(out, e.name, n);
    out[n] = 0;
}

CivilTime fromFileTime(long long ticks) {
    if (ticks < 0) ticks = 0;
    CivilTime t{};
    long long days = ticks / 864000000000LL;
    long long secs = ticks / 10000000LL - days * 86400;
    // Days to a proleptic Gregorian date in 400-year eras counted from
    // 0000-03-01; 1601-01-01 is day 584694 of that count.
    long long z = days + 584694;
    long long era = z / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    long long day = doy - (153 * mp + 2) / 5 + 1;
    long long month = mp < 10 ? mp + 3 : mp - 9;
    long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    t.year = (int32_t)year;
    t.month = (int32_t)month;
    t.day = (int32_t)day;
    t.hour = (int32_t)(secs / 3600);
    t.minute = (int32_t)((secs / 60) % 60);
    t.second = (int32_t)(secs % 60);
    t.millisecond = (int32_t)((ticks / 10000) % 1000);
    return t;
}

const char* const kRankNames[33] = {
    "ENSIGN",
    "LIEUTENANT",
    "COMMANDER",
    "CAPTAIN",
    "ADMIRAL",
    "ADMIRAL 1 BRONZE STAR",
    "ADMIRAL 2 BRONZE STARS",
    "ADMIRAL 3 BRONZE STARS",
    "ADMIRAL 1 SILVER STAR",
    "ADMIRAL 2 SILVER STARS",
    "ADMIRAL 3 SILVER STARS",
    "ADMIRAL 1 GOLD STAR",
    "ADMIRAL 2 GOLD STARS",
    "ADMIRAL 3 GOLD STARS",
    "KORVANTH KNIGHT",
    "KORVANTH LORD",
    "KORVANTH OVERLORD",
    "KORVANTH GRANDMASTER",
    "KORVANTH GRANDMASTER 1 GOLD STAR",
    "KORVANTH GRANDMASTER 2 GOLD STARS",
    "KORVANTH GRANDMASTER 3 GOLD STARS",
    "KORVANTH CHAMPION",
    "KORVANTH GOD",
    "KORVANTH GOD  PLUTO RANK",
    "KORVANTH GOD  NEPTUNE RANK",
    "KORVANTH GOD  URANUS RANK",
    "KORVANTH GOD  SATURN RANK",
    "KORVANTH GOD  JUPITER RANK",
    "KORVANTH GOD  MARS RANK",
    "KORVANTH GOD  TELLUS RANK",
    "KORVANTH GOD  VENUS RANK",
    "KORVANTH GOD  MERCURY RANK",
    "KORVANTH GOD  SOL RANK",
};

const int kRankSpriteY[33] = {
    0,   13,  26,  39,                                // ensign .. captain
    52,  52,  52,  52,  52,  52,  52,  52,  52,  52,  // admiral; the stars are drawn apart
    65,  78,  91,                                     // knight, lord, overlord
    104, 104, 104, 104,                               // grandmaster
    117, 130, 143, 156, 169, 182, 195, 208, 221, 234, 247, 260,
};

}  // namespace Hiscore
