/*
 * Sends this month's best new hiscore of each table to a web site as signed JSON, and draws how
 * that went. Collection picks entries whose tag still matches their fields and copies them; a
 * worker, or the caller itself in submitAll, then posts the copies one by one. The background run
 * reports through atomics that the drawing code polls on the game thread. Game statistics wait in
 * a locked map, keyed by table and tag, from signing until the body is built. An entry must
 * therefore be signed after its last change, or it is passed over.
 */
#include "online/online_hof.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "content/wave_pack.h"
#include "online/hof_key.h"
#include "platform/sha256.h"
#include "platform/site_address.h"
#include "online/text_tools.h"
#include "platform/http.h"
#include "platform/log_text.h"
#include "platform/platform.h"
#include "records/hiscore.h"
#include "platform/system_random.h"
#include "platform/worker.h"
#include "resources/text.h"

namespace OnlineHof {

namespace {

using StatsMap = std::map<std::pair<int, uint32_t>, HofStats::Stats>;

// The worker may still be sending when the program ends: the map and its
// lock are never destroyed, so exit cannot pull them from under it.
StatsMap& gStats = *new StatsMap;
std::mutex& gStatsLock = *new std::mutex;

std::atomic<int> gStatus{None};
// Set before the worker starts and cleared as its last use of the globals, so it both bars a
// second submission and tells reset when to go on.
std::atomic<int> gSending{0};
std::atomic<int> gLastStatus{0};
std::atomic<uint32_t> gStatusSince{0};
std::atomic<bool> gStampDue{false};  // a result came since the last draw
std::atomic<bool> gClockWrong{false};

// Game thread only (collection).
int64_t gLastSent[Hiscore::kTables] = {};
std::string gLastWave;

bool gAvailable = true;
// An empty member falls back to the real clock, random source, wave pack or browser.
Seams gSeams;

constexpr const char* kKeyId = "1";
// Counts the closing NUL, so the longest body that goes out is 1023 bytes.
constexpr size_t kBodySize = 1024;
constexpr size_t kLoggedBody = 200;
constexpr char kNonceAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kNonceLength = 24;
constexpr uint32_t kStatusShownMs = 20000;

// A full copy, so that the worker never reads the hiscore tables or asks for the active wave while
// the game goes on.
struct Pending {
    int table;
    Hiscore::Entry entry;
    std::string wave;
};

int64_t realUnixTime() {
    SDL_Time ns = 0;
    return SDL_GetCurrentTime(&ns) ? int64_t(ns / SDL_NS_PER_SECOND) : 0;
}
int64_t unixTime() { return gSeams.unixTime ? gSeams.unixTime() : realUnixTime(); }
bool randomFill(void* out, size_t size) {
    return gSeams.randomFill ? gSeams.randomFill(out, size) : SystemRandom::fill(out, size);
}
uint32_t ticks() { return gSeams.ticks ? gSeams.ticks() : uint32_t(Platform::getMilliseconds()); }
std::string waveId() { return gSeams.waveId ? gSeams.waveId() : WavePack::active(); }

// The built-in host: the site's address without its scheme.
std::string siteHost() {
    const std::string base = SiteAddress::kBuiltIn;
    const size_t at = base.find("://");
    return at == std::string::npos ? base : base.substr(at + 3);
}

constexpr uint8_t maskAt(size_t i) { return uint8_t((i * 167 + 89) % 256); }

// The volatile pointer keeps the compiler from dropping these writes to a string that is about to
// be destroyed.
void wipe(std::string& text) {
    volatile char* p = text.data();
    for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
}

// The key is unmasked only while a signature is made, and wiped after.
std::string hmacHex(bool withSuffix, const std::string& text) {
    std::string key(sizeof kHofSecretMasked, '\0');
    for (size_t i = 0; i < sizeof kHofSecretMasked; ++i)
        key[i] = char(kHofSecretMasked[i] ^ maskAt(i));
    // The mask index runs on from the end of the secret, so the two tables must be masked as one
    // sequence. The longer key makes entry tags and sign(); the request header uses the secret
    // alone.
    if (withSuffix)
        for (size_t i = 0; i < sizeof kHofSuffixMasked; ++i)
            key += char(kHofSuffixMasked[i] ^ maskAt(sizeof kHofSecretMasked + i));
    const std::string out = Sha256::hmacHex(key, text);
    wipe(key);
    return out;
}

uint32_t entryTag(int table, const Hiscore::Entry& e) {
    char text[256];
    const uint16_t* t = e.recordedAt;  // year, month, day of week, day, h, m, s, ms
    // Field order, widths and raw values are all part of the tag: changing this format makes the
    // tags already made mismatch, and collect then skips those entries.
    std::snprintf(
        text, sizeof text, "entry|%d|%lld|%d|%d|%04u-%02u-%02u %02u:%02u:%02u.%03u|%lld|%d|%d|%lld",
        table, (long long)e.score, (int)e.rank, (int)e.level, unsigned(t[0]), unsigned(t[1]),
        unsigned(t[3]), unsigned(t[4]), unsigned(t[5]), unsigned(t[6]), unsigned(t[7]),
        (long long)e.duration, (int)e.shotsFired, (int)e.shotsHit, (long long)e.profileId);
    // The digest's first eight hex digits become the tag: "0000001f" gives 31. Eight zeros give 0,
    // which signEntry and collect treat as unsigned.
    return uint32_t(std::strtoul(sign(text).substr(0, 8).c_str(), nullptr, 16));
}

// The name as sent: at most 30 bytes up to the first NUL, bytes outside
// 0x20..0x7E as "?", blanks trimmed at the end and then at the start.
std::string cleanName(const Hiscore::Entry& e) {
    std::string name;
    for (int i = 0; i < Hiscore::kNameLength && e.name[i] != 0; ++i) {
        const unsigned char c = (unsigned char)e.name[i];
        name += (c < 0x20 || c > 0x7E) ? '?' : char(c);
    }
    // For "  BOB " the end is 4 and the start is 2, so three characters are kept. A name of blanks
    // alone becomes empty, and send then refuses it.
    const size_t end = name.find_last_not_of(' ');
    if (end == std::string::npos) return "";
    const size_t start = name.find_first_not_of(' ');
    return name.substr(start, end + 1 - start);
}

// The alphabet has 62 characters, hence the remainder. On failure out is left unfilled and must
// not be used.
bool makeNonce(char out[kNonceLength + 1]) {
    uint32_t draws[kNonceLength];
    if (!randomFill(draws, sizeof draws)) return false;
    for (int i = 0; i < kNonceLength; ++i) out[i] = kNonceAlphabet[draws[i] % 62];
    out[kNonceLength] = 0;
    return true;
}

int64_t notNegative(int64_t v) { return v < 0 ? 0 : v; }

// The extras of the body: the game's statistics when known, then the wave.
std::string extrasOf(int table, const Hiscore::Entry& e, const std::string& wave) {
    // The three keys take 30 bytes and each number at most 20, so 90 bytes is the longest text
    // here.
    char stats[160] = "";
    {
        // Held until the numbers are formatted, since signEntry may overwrite the same statistics
        // from another thread.
        std::lock_guard<std::mutex> hold(gStatsLock);
        auto it = gStats.find({table, e.tag});
        if (it != gStats.end())
            std::snprintf(stats, sizeof stats, ",\"kills\":%lld,\"awards\":%lld,\"largest\":%lld",
                          (long long)it->second.kills, (long long)it->second.awards,
                          (long long)it->second.largest);
    }
    // Each extra brings its own leading comma, so the text fits straight before the body's closing
    // brace, even when it is empty.
    std::string extras = stats;
    if (!wave.empty()) extras += ",\"wave\":" + TextTools::jsonQuote(wave);
    return extras;
}

// The body of one attempt; empty when it would not fit, since a cut body
// would be signed and sent half.
std::string bodyOf(int table, const Hiscore::Entry& e, const std::string& name,
                   const std::string& extras, const char* nonce) {
    char body[kBodySize];
    // Values are bounded here but not in the tag: level -1 and rank 33 are both sent as 0. The
    // duration loses its fraction, so 125,000,000 goes out as 12.
    const int n = std::snprintf(
        body, sizeof body,
        "{\"v\":1,\"table\":%d,\"name\":%s,\"score\":%lld,\"level\":%d,\"rank\":%d,"
        "\"duration\":%lld,\"shots_fired\":%d,\"shots_hit\":%d,"
        "\"platform\":\"windows\",\"version\":\"1.35\",\"ts\":%lld,"
        "\"nonce\":\"%s\"%s}",
        table, TextTools::jsonQuote(name).c_str(), (long long)e.score,
        e.level < 0 ? 0 : (int)e.level, (e.rank >= 0 && e.rank <= 32) ? (int)e.rank : 0,
        (long long)notNegative(e.duration / 10000000), (int)notNegative(e.shotsFired),
        (int)notNegative(e.shotsHit), (long long)unixTime(), nonce, extras.c_str());
    // snprintf returns the length it wanted, so 1024 or more means the text was cut.
    if (n < 0 || size_t(n) >= sizeof body) return "";
    return std::string(body, size_t(n));
}

std::string hofUrl() {
    if (const char* env = std::getenv("KORVANTH_HOF_URL")) return env;
    return "https://" + siteHost() + "/api/hof.php";
}

bool retryable(int status) { return status == 0 || status == 500 || status == 503; }

// One entry to the site: true when it was accepted.
bool send(int table, const Hiscore::Entry& e, const std::string& wave) {
    const std::string name = cleanName(e);
    if (name.empty()) return false;
    const std::string extras = extrasOf(table, e, wave);
    Http::Response reply;
    int attempt = 0;
    // Each attempt gets a new nonce and time and is signed afresh; only a retryable status leads
    // to the second.
    while (attempt < 2) {
        ++attempt;
        char nonce[kNonceLength + 1];
        if (!makeNonce(nonce)) {
            SDL_Log("online hall of fame, table %d, %s: no nonce from the random device", table,
                    name.c_str());
            // Nothing has been sent yet on the first attempt. On the second, the break lets the
            // first attempt's reply be recorded below.
            if (attempt == 1) return false;
            break;
        }
        const std::string body = bodyOf(table, e, name, extras, nonce);
        if (body.empty()) {
            SDL_Log("online hall of fame, table %d, %s: the entry is too long to send", table,
                    name.c_str());
            return false;
        }
        // The signature covers the body byte for byte, so the body must not change between here
        // and the request.
        const std::string headers =
            std::string("Content-Type: application/json\nX-Korvanth-Key: ") + kKeyId +
            "\nX-Korvanth-Signature: " + hmacHex(false, body);
        reply = Http::request("POST", hofUrl(), body, headers);
        SDL_Log("online hall of fame, table %d, %s: %d %s", table, name.c_str(), reply.status,
                LogText::printable(reply.body, kLoggedBody).c_str());
        if (!retryable(reply.status)) break;
    }
    gLastStatus = reply.status;
    if (reply.status == 201) return true;
    // A 200 counts only after a retry, because the first attempt may have reached the site
    // although its answer failed. On a first attempt it counts as refused.
    if (reply.status == 200) return attempt == 2;
    if (reply.status == 401 && reply.body.find("\"stale\"") != std::string::npos)
        gClockWrong = true;
    return false;
}

bool thisMonth(const Hiscore::Entry& e, const SDL_DateTime& now) {
    return e.recordedAt[0] == now.year && e.recordedAt[1] == now.month;
}

// At most one entry per table: this month's best that is new since the last
// collection of this wave pack and still carries its own tag.
std::vector<Pending> collect() {
    SDL_DateTime now{};
    // The false asks for UTC, so the month turns over at midnight UTC.
    if (!SDL_TimeToDateTime(SDL_Time(unixTime()) * SDL_NS_PER_SECOND, &now, false)) return {};
    const std::string wave = waveId();
    // Scores under one wave pack say nothing about another, so a change of pack makes every table
    // start again from 0.
    if (wave != gLastWave) {
        gLastWave = wave;
        for (int64_t& s : gLastSent) s = 0;
    }
    std::vector<Pending> pending;
    for (int table = 0; table < Hiscore::kTables; ++table) {
        for (int i = 0; i < Hiscore::kEntries; ++i) {
            const Hiscore::Entry& e = Hiscore::entry(table, i);
            if (e.score < kMinScore[table] || !thisMonth(e, now)) continue;
            // With 5000 collected before, another 5000 is passed over and 5001 is taken.
            if (e.tag == 0 || e.tag != entryTag(table, e) || e.score <= gLastSent[table]) continue;
            // Marked at collection, before the outcome is known: a failed send is not collected
            // again until the pack changes or reset runs.
            gLastSent[table] = e.score;
            pending.push_back({table, e, wave});
            // The first entry that passes is the best one only while the table is sorted from the
            // highest score down.
            break;
        }
    }
    return pending;
}

bool sendAll(const std::vector<Pending>& pending) {
    bool any = false;
    for (const Pending& p : pending)
        if (send(p.table, p.entry, p.wave)) any = true;
    return any;
}

void finishBackground(const std::vector<Pending>& pending) {
    const bool accepted = sendAll(pending);
    // The game thread notes when the result came: the game clock is read
    // there only.
    gStampDue = true;
    // When nothing was accepted, the last recorded reply decides between the two failures.
    const int status = accepted ? Accepted : (gLastStatus == 0 ? Unreachable : Refused);
    // Stored after gStampDue, so a draw that sees the new status has already taken the new time
    // and does not find the message expired.
    gStatus = status;
    SDL_Log("online hall of fame: the background submission ends with status %d", status);
    gSending = 0;
}

int runWorker(void* data) {
    std::vector<Pending>* pending = static_cast<std::vector<Pending>*>(data);
    finishBackground(*pending);
    delete pending;
    return 0;
}

}  // namespace

// Without statistics for the player the entry keeps tag 0 and is never sent.
void recordEntry(int table, int player, Hiscore::Entry& entry) {
    entry.tag = 0;
    if (const HofStats::Stats* s = HofStats::statsOf(player)) signEntry(table, entry, *s);
}

void signEntry(int table, Hiscore::Entry& entry, const HofStats::Stats& stats) {
    entry.tag = entryTag(table, entry);
    if (entry.tag == 0) return;
    std::lock_guard<std::mutex> hold(gStatsLock);
    gStats[{table, entry.tag}] = stats;
}

std::string sign(const std::string& text) { return hmacHex(true, text); }

bool available() { return gAvailable; }

// Blocks the caller until every request has ended, and leaves the drawn status alone.
bool submitAll() {
    gClockWrong = false;
    return sendAll(collect());
}

void submitInBackground() {
    // Tested before collect, which marks scores as sent even if nobody then sends them.
    if (Hiscore::frozen || gSending) return;
    std::vector<Pending>* pending = new std::vector<Pending>(collect());
    if (pending->empty()) {
        delete pending;
        return;
    }
    // Both are set before the start, so they cannot overwrite what a quick worker stores. The
    // worker owns and deletes the list.
    gStatus = Sending;
    gSending = 1;
    Worker::start("hofsubmit", runWorker, pending);
}

void drawStatus(int y) {
    if (gStampDue.exchange(false)) gStatusSince = ticks();
    const int status = gStatus;
    if (status == Sending) {
        DrawTextSmall("SENDING YOUR HISCORE TO THE ONLINE HALL OF FAME ...", Text::kCentre, y, 1);
        return;
    }
    // Unsigned subtraction holds when the clock wraps: from 0xFFFFFF00 to 0x100 is 512 ms.
    if (ticks() - gStatusSince > kStatusShownMs) return;
    if (status == Accepted)
        DrawTextSmall("YOUR HISCORE IS IN THE ONLINE HALL OF FAME", Text::kCentre, y, 3);
    if (status == Refused)
        DrawTextSmall("THE ONLINE HALL OF FAME TOOK NO NEW HISCORE", Text::kCentre, y, 1);
    if (status == Unreachable)
        DrawTextSmall("THE ONLINE HALL OF FAME COULD NOT BE REACHED", Text::kCentre, y, 1);
}

bool clockWrong() { return gClockWrong; }

void openPage(int table) {
    if (table < 0 || table >= Hiscore::kTables) table = 1;
    const std::string wave = waveId();
    const std::string url = "https://" + siteHost() + "/hof.php?t=" + std::to_string(table) +
                            (wave.empty() ? "" : "&w=" + TextTools::urlComponent(wave));
    if (gSeams.openUrl)
        gSeams.openUrl(url.c_str());
    else
        Platform::openUrl(url.c_str());
}

// The worker reads the seams without a lock, so change them only while no submission is under way.
void setSeams(const Seams& seams) { gSeams = seams; }

int status() { return gStatus; }
bool sending() { return gSending != 0; }
int lastStatus() { return gLastStatus; }

// Clears the pending stamp so that the next draw does not restart the display time set here.
void setStatus(int status) {
    gStatus = status;
    gStampDue = false;
    gStatusSince = ticks();
}

void setAvailable(bool on) { gAvailable = on; }

// Waits for the worker first, since it still uses the seams, the statistics and the status values
// cleared below.
void reset() {
    while (gSending) SDL_Delay(1);
    for (HofStats::Stats& s : HofStats::playerStats) s = HofStats::Stats{};
    {
        std::lock_guard<std::mutex> hold(gStatsLock);
        gStats.clear();
    }
    gStatus = None;
    gLastStatus = 0;
    gStatusSince = 0;
    gStampDue = false;
    gClockWrong = false;
    for (int64_t& s : gLastSent) s = 0;
    gLastWave.clear();
    gAvailable = true;
    gSeams = Seams{};
}

}  // namespace OnlineHof
