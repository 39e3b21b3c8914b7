// The duel's signalling through the game's web site: hosting a room with the
// offer, joining one with the answer, the list of open rooms, the host's
// timers (playing, watched, the record feed), the close notice and the desync
// report. Every request runs on a detached worker; results reach the game
// thread only through the link's globals, under linkLock and for the current
// generation. Nothing here logs a request: the tokens stay off the log.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "online/net_link_state.h"
#include "platform/site_address.h"
#include "online/text_tools.h"
#include "platform/http.h"

namespace NetLink {

namespace {

constexpr size_t kFeedBytes = 30000;
constexpr size_t kReportBytes = 600000;
// Of the record, what the site already holds is freed in pieces this big.
constexpr uint64_t kRecordFreeStep = 64 * 1024;

Timing& gTiming = *new Timing;

using TextTools::jsonQuote;
using TextTools::jsonValue;

std::string value(const Http::Response& r, const char* key) {
    return jsonValue(r.body, key, 0, r.body.size());
}

std::string field(const char* key, const std::string& text) {
    return std::string("\"") + key + "\":" + jsonQuote(text);
}

Http::Response post(const std::string& body) {
    return Http::request("POST", siteUrl(), body, "Content-Type: application/json");
}

Http::Response get(const std::string& query) {
    return Http::request("GET", siteUrl() + "?" + query, "", "");
}

std::string q(const std::string& text) { return TextTools::urlComponent(text); }

// The failure of a host, poll, room or answer request.
void reportFailure(int generation, const Http::Response& r) {
    std::string message = r.status == 0 ? "NO CONNECTION TO THE SITE" : value(r, "message");
    fail(generation, TextTools::upper(message, 70));
}

void sleepMs(int ms) { SDL_Delay(Uint32(std::max(ms, 0))); }

// An unsigned decimal number of at most 19 digits; false for anything else.
bool readSize(const std::string& text, uint64_t& out) {
    if (text.empty() || text.size() > 19) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + uint64_t(c - '0');
    }
    out = v;
    return true;
}

std::string feedBody(const std::string& code, const std::string& token, uint64_t at,
                     const uint8_t* data, size_t n) {
    return "{\"action\":\"feed\"," + field("code", code) + "," + field("token", token) +
           ",\"at\":" + std::to_string(at) + ",\"data\":\"" + TextTools::base64(data, n) + "\"}";
}

// The site's answer to a feed: the position it now holds, when usable.
bool fedSize(const Http::Response& r, uint64_t at, uint64_t end, uint64_t& size) {
    if (r.status != 200) return false;
    uint64_t s = 0;
    if (!readSize(value(r, "size"), s)) return false;
    if (s < at || s > end) return false;
    size = s;
    return true;
}

// Both devices, once the site holds the answer: the link opens within its
// time-out or ends in Failed, so neither player waits on a link that the
// other device refused or that never came.
void awaitOpen(int generation, int waiting) {
    const Timing& t = timing();
    for (int i = 0; i < t.joinPasses; ++i) {
        if (!current(generation)) return;
        if (state() != waiting) return;
        sleepMs(t.joinMs);
    }
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    if (current(generation) && linkState == waiting) {
        linkError = "NO CONNECTION TO THE OTHER DEVICE";
        linkState = Failed;
    }
}

// Host worker

void hostWorker(int generation, std::string name, bool isPublic) {
    std::string error;
    PeerRef peer = newPeer(generation, error);
    Rtc::Channel* duel = duelChannel(peer, error);
    Rtc::Channel* chat = duel ? chatChannel(peer, error) : nullptr;
    if (!peer || !duel || !chat || !peer.backend()->makeOffer(peer.get(), error)) {
        if (peer) peer.backend()->close(peer.get());
        fail(generation, error.empty() ? "THE DUEL LINK COULD NOT BE SET UP" : error);
        return;
    }
    if (!adopt(generation, peer, duel, chat)) return;
    std::string offer = gatheredDescription(peer);
    if (!current(generation)) return;
    std::string body = "{\"action\":\"host\"," + field("name", name) + "," + field("offer", offer) +
                       ",\"public\":" + (isPublic ? "true" : "false") + "}";
    Http::Response r = post(body);
    if (r.status != 201) {
        reportFailure(generation, r);
        return;
    }
    std::string code = value(r, "code"), token = value(r, "token");
    if (!usableCode(code) || token.empty()) {
        std::string message = TextTools::upper(value(r, "message"), 70);
        fail(generation, message.empty() ? "THE SITE GAVE NO ROOM CODE" : message);
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(linkLock);
        if (!current(generation)) return;
        roomCode = code;
        siteToken = token;
    }
    // The host waits for its guest without a limit: until the site answers
    // with a failure status or the link is closed.
    const Timing& t = timing();
    std::string query = "action=poll&code=" + q(code) + "&token=" + q(token);
    std::string answer;
    for (;;) {
        if (!current(generation)) return;
        r = get(query);
        if (!current(generation)) return;
        if (r.status != 200) {
            reportFailure(generation, r);
            return;
        }
        answer = value(r, "answer");
        if (!answer.empty() && answer != "null") break;
        sleepMs(t.pollMs);
    }
    if (!current(generation)) return;
    if (!peer.backend()->setAnswer(peer.get(), answer, error)) {
        fail(generation, error.empty() ? "THE OTHER DEVICE'S ANSWER WAS REFUSED" : error);
        return;
    }
    awaitOpen(generation, Hosting);
}

// Join worker

void joinWorker(int generation, std::string code) {
    Http::Response r = get("action=room&code=" + q(code));
    if (!current(generation)) return;
    if (r.status != 200) {
        reportFailure(generation, r);
        return;
    }
    std::string offer = value(r, "offer");
    std::string error;
    PeerRef peer = newPeer(generation, error);
    Rtc::Channel* chat = chatChannel(peer, error);
    if (!peer || !chat) {
        if (peer) peer.backend()->close(peer.get());
        fail(generation, error);
        return;
    }
    if (!adopt(generation, peer, nullptr, chat)) return;
    {
        std::lock_guard<std::recursive_mutex> lock(linkLock);
        if (!current(generation)) return;
        roomCode = code;
    }
    if (!peer.backend()->acceptOffer(peer.get(), offer, error)) {
        fail(generation, error.empty() ? "THE HOST'S OFFER WAS REFUSED" : error);
        return;
    }
    std::string answer = gatheredDescription(peer);
    if (!current(generation)) return;
    r = post("{\"action\":\"answer\"," + field("code", code) + "," + field("answer", answer) + "}");
    if (r.status != 200) {
        reportFailure(generation, r);
        return;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(linkLock);
        if (!current(generation)) return;
        guestSiteToken = value(r, "gtoken");
    }
    awaitOpen(generation, Joining);
}

// Host timers

// Under linkLock: drops what the site holds from the front of the record.
void freeFedRecord() {
    uint64_t held = recordSent - recordBase;
    if (recordSent <= recordBase || held < kRecordFreeStep) return;
    duelRecord.erase(duelRecord.begin(), duelRecord.begin() + std::ptrdiff_t(held));
    recordBase = recordSent;
}

void hostTimers(int generation) {
    const Timing& t = timing();
    for (uint64_t k = 0;; ++k) {
        std::string code, token;
        {
            std::lock_guard<std::recursive_mutex> lock(linkLock);
            if (!current(generation) || linkState != Open) return;
            code = roomCode;
            token = siteToken;
        }
        if (k % 60 == 0)
            post("{\"action\":\"playing\"," + field("code", code) + "," + field("token", token) +
                 "}");
        if (k % 5 == 0) {
            Http::Response r = get("action=watched&code=" + q(code) + "&token=" + q(token));
            std::lock_guard<std::recursive_mutex> lock(linkLock);
            if (current(generation) && r.status == 200) isWatched = value(r, "watch") == "true";
        }
        std::string body;
        uint64_t at = 0, end = 0;
        {
            std::lock_guard<std::recursive_mutex> lock(linkLock);
            end = recordBase + duelRecord.size();
            if (current(generation) && isWatched && recordSent < end) {
                at = recordSent;
                size_t n = size_t(std::min<uint64_t>(kFeedBytes, end - at));
                body = feedBody(code, token, at, duelRecord.data() + (at - recordBase), n);
            }
        }
        if (!body.empty()) {
            Http::Response r = post(body);
            std::lock_guard<std::recursive_mutex> lock(linkLock);
            uint64_t size = 0;
            // A reply without a usable size leaves the position: the same
            // bytes go again next pass.
            if (current(generation) &&
                fedSize(r, recordBase, recordBase + duelRecord.size(), size)) {
                recordSent = size;
                freeFedRecord();
            }
        }
        sleepMs(t.timerMs);
        if (!current(generation)) return;
    }
}

// Game list

// The list text of a list reply (see NetLink::text(2)).
std::string listText(const std::string& body) {
    std::string lines;
    size_t start = body.find('{', 1);
    while (start != std::string::npos) {
        size_t end = body.find('}', start);
        if (end == std::string::npos) break;
        std::string code = jsonValue(body, "code", start, end);
        std::string name = jsonValue(body, "name", start, end);
        if (usableCode(code)) {
            if (!lines.empty()) lines += '\n';
            lines += code + "|" + TextTools::upper(name, 24);
            if (jsonValue(body, "public", start, end) == "true" &&
                jsonValue(body, "local", start, end) != "true")
                lines += "|P";
        }
        start = body.find('{', start + 1);
    }
    return lines;
}

void listWorker() {
    for (;;) {
        {
            std::lock_guard<std::recursive_mutex> lock(linkLock);
            if (!listening) return;
        }
        Http::Response r = get("action=list");
        std::string lines = r.status == 200 && !r.body.empty() ? listText(r.body) : std::string();
        {
            std::lock_guard<std::recursive_mutex> lock(linkLock);
            if (!listening) return;
            if (r.status == 200) roomList = lines;
        }
        sleepMs(timing().listMs);
    }
}

// Close notice

void closeNotice(std::string code, std::string token, std::string guestToken, uint64_t at,
                 std::vector<uint8_t> tail) {
    // The tail in pieces, each from where the site says it stands; a reply
    // that does not move forward ends it.
    const uint64_t start = at, end = at + tail.size();
    size_t pieces = tail.size() / kFeedBytes + 2;
    while (at < end && pieces-- > 0) {
        size_t n = size_t(std::min<uint64_t>(kFeedBytes, end - at));
        Http::Response r = post(feedBody(code, token, at, tail.data() + (at - start), n));
        uint64_t size = 0;
        if (!fedSize(r, at + 1, end, size)) break;
        at = size;
    }
    const Http::Response r = post("{\"action\":\"close\"," + field("code", code) + "," +
                                  field("token", token) + "," + field("gtoken", guestToken) + "}");
    // The device's last word to the site: automated duels wait for it.
    SDL_Log("network duel: the close notice went to the site (status %d)", r.status);
}

void diagWorker(std::string code, std::string token, std::string guestToken, std::string data) {
    post("{\"action\":\"diag\"," + field("code", code) + "," + field("token", token) + "," +
         field("gtoken", guestToken) +
         ",\"gz\":false,\"ua\":\"PC app\",\"build\":\"app\",\"data\":\"" + data + "\"}");
}

}  // namespace

Timing& timing() { return gTiming; }

bool usableCode(const std::string& code) {
    if (code.empty() || code.size() > kMaxCode) return false;
    for (char c : code)
        if (c == '|' || (unsigned char)c < 0x20 || c == 0x7F) return false;
    return true;
}

std::string siteUrl() { return SiteAddress::base() + "/api/duel.php"; }

void startHostWorker(int generation, const std::string& name, bool isPublic) {
    std::thread(hostWorker, generation, name, isPublic).detach();
}

void startJoinWorker(int generation, const std::string& code) {
    std::thread(joinWorker, generation, code).detach();
}

void startHostTimers(int generation) {
    if (!current(generation)) return;
    std::thread(hostTimers, generation).detach();
}

void refreshList() { std::thread(listWorker).detach(); }

void startCloseNotice(const std::string& code, const std::string& token,
                      const std::string& guestToken, uint64_t at, std::vector<uint8_t> tail) {
    std::thread(closeNotice, code, token, guestToken, at, std::move(tail)).detach();
}

void host(const std::string& name, bool isPublic) {
    close();
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    int generation = linkGeneration.load();
    linkState = Hosting;
    startHostWorker(generation, name, isPublic);
}

void join(const std::string& code) {
    close();
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    int generation = linkGeneration.load();
    if (!usableCode(code)) {
        // A code the site could not have given never leaves this device.
        linkError = "NO GAME HAS THAT CODE";
        linkState = Failed;
        return;
    }
    linkState = Joining;
    startJoinWorker(generation, code);
}

void listen(bool on) {
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    if (on && !listening) {
        listening = true;
        refreshList();
    } else if (!on) {
        listening = false;
        roomList.clear();
    }
}

void record(const uint8_t* data, int len) {
    if (!data || len <= 0) return;
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    freeFedRecord();
    if (recordFull) return;
    if (recordBase + duelRecord.size() - recordSent + uint64_t(len) > kRecordLimit) {
        recordFull = true;
        SDL_Log("network duel: the duel record is full; the rest of the duel is not recorded");
        return;
    }
    duelRecord.insert(duelRecord.end(), data, data + len);
}

void diag(const uint8_t* data, int len) {
    std::string code, token, guestToken;
    {
        std::lock_guard<std::recursive_mutex> lock(linkLock);
        code = roomCode;
        token = siteToken;
        guestToken = guestSiteToken;
    }
    if (code.empty() || !data || len < 0) return;
    std::string encoded = TextTools::base64(data, std::min<uint64_t>(uint64_t(len), kReportBytes));
    std::thread(diagWorker, code, token, guestToken, std::move(encoded)).detach();
}

std::string text(int which) {
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    switch (which) {
        case 0:
            return roomCode;
        case 1:
            return linkError;
        case 2:
            return roomList;
        case 4:
            return "PC";
        case 5: {
            const char* t = std::getenv("KORVANTH_DUEL_TEST");
            if (!t || testAsked.exchange(true)) return {};
            return t;
        }
        default:
            return {};
    }
}

}  // namespace NetLink
