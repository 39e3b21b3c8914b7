// Two game processes duel on this machine through the local stand-in site
// and the loopback link: one hosts from the duel menu, the other joins with
// the code the site gave; they play two minutes in lockstep, talk in the
// chat with the quick phrases, and the host's quit brings both back to the
// title. The host's record at the site must be well formed. A second run
// makes one device run apart on purpose: both stop with the desync message
// and the site holds their reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "online/duel_chat.h"
#include "online/text_tools.h"
#include "platform/http.h"
#include "records/hiscore.h"
#include "online/duel_games.h"
#include "online/listed_code.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

namespace {

using TestSupport::RunResult;
using TestSupport::StandInSite;
using TestSupport::TempDir;

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers the game runs several times slower: the same run
// over half a minute of play checks the duel's memory use just as well.
constexpr int kPlayFrames = 1800;
#else
constexpr int kPlayFrames = 7200;  // two minutes at 60 frames a second
#endif

using DuelGames::contains;

std::vector<std::string> gameArgs() { return {KORVANTH_BINARY, KORVANTH_GAMEDATA}; }

std::vector<uint8_t> fromBase64(const std::string& text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = value(c);
        if (v < 0) continue;
        bits = (bits << 6) | uint32_t(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(uint8_t(bits >> count));
        }
    }
    return out;
}

// What the stand-in kept of the room: the fed record and the reports, each
// Base64 in the JSON of its state page.
struct Kept {
    std::vector<uint8_t> record;
    std::vector<std::vector<uint8_t>> reports;
};

Kept keptBy(const StandInSite& site) {
    Kept kept;
    // A download: the state page outgrows the limit of a plain request.
    TempDir dir;
    Http::Response r;
    if (Http::download(site.url("/_duel/state"), dir.file("state.json"), 64u << 20)) {
        const std::vector<uint8_t> bytes = TestSupport::readFile(dir.file("state.json"));
        r.body.assign(bytes.begin(), bytes.end());
    }
    kept.record = fromBase64(TextTools::jsonValue(r.body, "record", 0, r.body.size()));
    const size_t list = r.body.find("\"reports\": [");
    if (list == std::string::npos) return kept;
    const size_t end = r.body.find(']', list);
    size_t at = r.body.find('"', list + 12);
    while (at != std::string::npos && at < end) {
        const size_t close = r.body.find('"', at + 1);
        kept.reports.push_back(fromBase64(r.body.substr(at + 1, close - at - 1)));
        at = r.body.find('"', close + 1);
    }
    return kept;
}

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// Walks the record's entries; an empty text when it is well formed.
struct RecordWalk {
    std::string fault;
    int frames = 0;  // Frame entries plus their repeats
    int hashes = 0;
    int end = -1;  // the End entry's byte
};

RecordWalk walkRecord(const std::vector<uint8_t>& r) {
    RecordWalk w;
    auto fail = [&w](const std::string& why, size_t at) {
        w.fault = why + " at byte " + std::to_string(at);
        return w;
    };
    if (r.size() < 13 || r[0] != 'S' || r[1] != 6 || r[2] != 0 ||
        std::memcmp(&r[3], "1.35-1", 6) != 0)
        return fail("no Start entry", 0);
    const uint32_t n = u32(r, 9);
    if (n < 1626 || 13 + size_t(n) > r.size() || r[13] != 'S')
        return fail("a Start message that does not fit", 9);
    size_t at = 13 + n;
    uint32_t lastHash = 0;
    bool frameSeen = false;
    while (at < r.size()) {
        const uint8_t tag = r[at];
        if (w.end >= 0) return fail("an entry after the End", at);
        if (tag == 'F') {
            if (at + 27 > r.size()) return fail("a cut Frame", at);
            frameSeen = true;
            ++w.frames;
            at += 27;
        } else if (tag == 'R') {
            if (at + 2 > r.size() || r[at + 1] == 0 || !frameSeen) return fail("a bad Repeat", at);
            w.frames += r[at + 1];
            at += 2;
        } else if (tag == 'H') {
            if (at + 9 > r.size()) return fail("a cut Hash", at);
            const uint32_t frame = u32(r, at + 1);
            if (frame % 30 != 0 || frame <= lastHash)
                return fail("a Hash of frame " + std::to_string(frame), at);
            lastHash = frame;
            ++w.hashes;
            at += 9;
        } else if (tag == 'E') {
            if (at + 2 > r.size()) return fail("a cut End", at);
            w.end = r[at + 1];
            at += 2;
        } else {
            return fail("an unknown tag " + std::to_string(tag), at);
        }
    }
    if (w.end < 0) return fail("no End entry", at);
    return w;
}

// With KORVANTH_WRITE_SEEDS naming a folder, what the two devices sent each
// other in the duel becomes the seeds of the duel's fuzz target (see
// tests/fuzz/duel_poll_fuzz.cpp for the form): what the guest got (Hello,
// Ping, the Start exactly as the host sent it, the host's first inputs) and
// what the host got (Hello, five Pongs, Accept, the guest's first inputs),
// each handed over whole and once more as chunks with the chat lines said:
//   KORVANTH_WRITE_SEEDS=tests/fuzz/seeds/duel_poll build/release/tests/test_online
//     --gtest_filter='DuelRun.TwoGamesPlayTwoMinutesInLockstep*'
// The inputs come from the host's record, whose Frame entries hold both
// devices' inputs of every frame.
void writeSeeds(const std::vector<uint8_t>& record) {
    const char* folder = std::getenv("KORVANTH_WRITE_SEEDS");
    if (!folder || !*folder || record.size() < 13) return;
    const uint32_t startSize = u32(record, 9);
    const std::vector<uint8_t> start(record.begin() + 13, record.begin() + 13 + startSize);
    const std::vector<uint8_t> hello = {'H', 6, 0, '1', '.', '3', '5', '-', '1'};
    std::vector<std::vector<uint8_t>> hostInputs, guestInputs;
    std::vector<uint8_t> last;
    auto addFrame = [&](const uint8_t* f) {
        const uint32_t frame = uint32_t(hostInputs.size()) + 1;
        std::vector<uint8_t> host = {'I', uint8_t(frame), uint8_t(frame >> 8), 0, 0};
        host.insert(host.end(), f, f + 20);  // keys, mouse x, y, buttons, wheel
        std::vector<uint8_t> guest = {'I', uint8_t(frame), uint8_t(frame >> 8), 0, 0};
        guest.insert(guest.end(), f + 20, f + 27);  // buttons, mouse x, y, buttons
        hostInputs.push_back(host);
        guestInputs.push_back(guest);
    };
    for (size_t at = 13 + startSize; at < record.size() && hostInputs.size() < 90;) {
        const uint8_t tag = record[at];
        if (tag == 'F' && at + 27 <= record.size()) {
            last.assign(record.begin() + at + 1, record.begin() + at + 27);
            addFrame(last.data());
            at += 27;
        } else if (tag == 'R' && at + 2 <= record.size() && !last.empty()) {
            for (int i = 0; i < record[at + 1]; ++i) addFrame(last.data());
            at += 2;
        } else if (tag == 'H') {
            at += 9;
        } else {
            break;
        }
    }
    auto seed = [&](const char* name, uint8_t form, std::vector<std::vector<uint8_t>> messages,
                    const std::vector<std::string>& chat) {
        const bool chunks = (form & 0x80) != 0;
        std::vector<uint8_t> out = {form};
        auto add = [&out](const std::vector<uint8_t>& m, uint16_t flag) {
            out.push_back(uint8_t(m.size()));
            out.push_back(uint8_t((m.size() >> 8) | flag));
            out.insert(out.end(), m.begin(), m.end());
        };
        for (std::vector<uint8_t>& m : messages) {
            if (chunks) m.insert(m.begin(), 0);  // one whole chunk
            add(m, 0);
        }
        for (const std::string& text : chat)
            add(std::vector<uint8_t>(text.begin(), text.end()), 0x80);
        EXPECT_TRUE(TestSupport::writeFile(std::string(folder) + "/" + name, out)) << name;
    };
    std::vector<std::vector<uint8_t>> toGuest = {hello, {'P'}, start};
    toGuest.insert(toGuest.end(), hostInputs.begin(), hostInputs.end());
    std::vector<std::vector<uint8_t>> toHost = {hello, {'p'}, {'p'}, {'p'}, {'p'}, {'p'}, {'A'}};
    toHost.insert(toHost.end(), guestInputs.begin(), guestInputs.end());
    seed("guest_recorded", 0x01, toGuest, {});
    seed("guest_recorded_chunks", 0x81, toGuest,
         {NetLink::nameMessage("HOST"), NetLink::lineMessage("GOOD GAME")});
    seed("host_recorded", 0x00, toHost, {});
    seed("host_recorded_chunks", 0x80, toHost,
         {NetLink::nameMessage("GUEST"), NetLink::lineMessage("READY")});
}

struct Duel : DuelGames::Run {
    Kept kept;
};

// Both games on this Linux build, with the link backend given; the guest's
// edition and environment as given, and what both take besides.
Duel runDuel(StandInSite& site, const DuelGames::Script& script, int safetyMs,
             const std::vector<std::string>& guestExtra = {}, const char* guestEdition = "--prael",
             const std::string& backend = "tcp", const std::vector<std::string>& bothExtra = {}) {
    std::vector<std::string> guestEnv = bothExtra;
    guestEnv.insert(guestEnv.end(), guestExtra.begin(), guestExtra.end());
    const DuelGames::Side host{gameArgs(), "--prael", backend, bothExtra};
    const DuelGames::Side guest{gameArgs(), guestEdition, backend, guestEnv};
    Duel duel;
    static_cast<DuelGames::Run&>(duel) = DuelGames::runDuel(site, host, guest, script, safetyMs);
    duel.kept = keptBy(site);
    return duel;
}

// Two minutes of a duel over the link backend, as the first run below
// describes it.
void playTwoMinutes(StandInSite& site, const std::string& backend,
                    const std::vector<std::string>& bothExtra = {}) {
    const Duel duel = runDuel(site, DuelGames::talkAndQuit(kPlayFrames), 600000, {}, "--prael",
                              backend, bothExtra);
    DuelGames::expectPlayedAndTalked(duel, kPlayFrames);

    const RecordWalk walk = walkRecord(duel.kept.record);
    EXPECT_EQ(walk.fault, "") << duel.kept.record.size() << " record bytes";
    EXPECT_EQ(walk.end, 1);
    EXPECT_GE(walk.frames, kPlayFrames);
    EXPECT_GE(walk.hashes, kPlayFrames / 30);
    if (backend == "tcp" && walk.fault.empty()) writeSeeds(duel.kept.record);
}

TEST(DuelRun, TwoGamesPlayTwoMinutesInLockstepTalkAndEndAtTheTitleWithAWellFormedRecord) {
    StandInSite site;
    ASSERT_TRUE(site.started());
    playTwoMinutes(site, "tcp");
}

// The rows of a hall-of-fame file's NORMAL table: name (trailing blanks
// cut) and score; empty when the file does not read.
std::vector<std::pair<std::string, int64_t>> normalTable(const std::vector<uint8_t>& file) {
    std::vector<std::pair<std::string, int64_t>> rows;
    if (file.empty() || !Hiscore::unpack(file.data(), file.size())) return rows;
    for (int i = 0; i < Hiscore::kEntries; ++i) {
        const Hiscore::Entry& e = Hiscore::entry(Hiscore::Normal, i);
        std::string name(e.name, strnlen(e.name, sizeof e.name));
        while (!name.empty() && name.back() == ' ') name.pop_back();
        rows.emplace_back(name, e.score);
    }
    return rows;
}

// A retired duel's name entry: the host types player one's name while the
// guest steers, presses Escape and Return; the guest types player two's
// while the host types and presses Escape. Both names go into both devices'
// files, whose tables end alike, and Space on the title afterwards starts a
// game of one player on either device.
TEST(DuelRun, EachPlayerTypesHisOwnNameAndSpaceAfterTheDuelStartsAGameOfOne) {
    StandInSite site;
    ASSERT_TRUE(site.started());
    const std::string start = std::string(DuelGames::kDuelStarts) + ",";
    const std::string one = "~hall of fame: player 1 is asked for a name,";
    const std::string two = "~hall of fame: player 2 is asked for a name,";
    const std::string after = "~network duel: the duel ended,";
    // Escape, Down, Return retire through the quit dialog; Space skips the
    // count and the winner.
    const std::string retire = ",2100-2104:24,2115-2119:2,2130-2134:7,2200-2204:4,2260-2264:4,";
    DuelGames::Script script;
    script.hostKeys = start + DuelGames::playKeys(20, 2000) + retire + one +
                      "60-63:25,70-73:26,90-93:7," + two + "20-23:27,110-113:24,120-123:7," +
                      after + "60-63:4";
    script.guestKeys = start + DuelGames::playKeys(20, 2000) + "," + one +
                       "5-8:0,12-15:0,19-22:3,26-29:1,40-43:24,50-53:7," + two +
                       "130-133:28,140-143:29,160-163:7," + after + "60-63:4";
    script.after = "game: mode ";
    DuelGames::Side side;
    side.program = gameArgs();
    const DuelGames::Run duel = DuelGames::runDuel(site, side, side, script, 300000);
    ASSERT_EQ(duel.code.size(), 4u);
    for (const RunResult* r : {&duel.host, &duel.guest}) {
        SCOPED_TRACE(r == &duel.host ? "host" : "guest");
        ASSERT_FALSE(r->timedOut) << r->output;
        EXPECT_FALSE(contains(r->output, "the games differ")) << r->output;
        EXPECT_TRUE(contains(r->output, "hall of fame: player 1 enters table 1")) << r->output;
        EXPECT_TRUE(contains(r->output, "hall of fame: player 2 enters table 1")) << r->output;
        // The first game after the duel is the one Space started: of one
        // player, from the first level, with no demo before it.
        const std::string later = r->output.substr(r->output.find("network duel: the duel ended"));
        const size_t game = later.find("game: mode ");
        ASSERT_NE(game, std::string::npos) << later;
        EXPECT_EQ(later.substr(game, later.find('\n', game) - game),
                  "game: mode 0 starts at level 1")
            << later;
        EXPECT_FALSE(contains(later, "game: mode 2 starts")) << later;
    }
    const auto host = normalTable(duel.hostHall);
    const auto guest = normalTable(duel.guestHall);
    ASSERT_EQ(host.size(), size_t(Hiscore::kEntries));
    EXPECT_EQ(guest, host);
    std::vector<std::string> names;
    for (const auto& [name, score] : host)
        if (score > 0) names.push_back(name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"AB", "DE"}));
}

// Every candidate line of a description names 127.0.0.1, and it has some.
::testing::AssertionResult onlyLoopbackCandidates(const std::string& sdp) {
    int candidates = 0;
    for (size_t at = sdp.find("a=candidate:"); at != std::string::npos;
         at = sdp.find("a=candidate:", at + 1)) {
        const std::string line = sdp.substr(at, sdp.find('\n', at) - at);
        if (!contains(line, " 127.0.0.1 "))
            return ::testing::AssertionFailure() << "off this machine: " << line;
        ++candidates;
    }
    if (candidates == 0) return ::testing::AssertionFailure() << "no candidate in:\n" << sdp;
    return ::testing::AssertionSuccess();
}

// The same duel over WebRTC (webrtcbin) on 127.0.0.1 without STUN: both
// descriptions the site carried offer this machine's loopback address only.
TEST(DuelRun, TwoGamesPlayTwoMinutesOverWebRtcOnThisMachineOnly) {
    TempDir logDir;
    const std::string logFile = logDir.file("site.log");
    StandInSite site({"--log", logFile});
    ASSERT_TRUE(site.started());
    // This one duel plays in real time, as players' do: its subject is the
    // link under a steady 60 frames a second, which the frame clock skips.
    playTwoMinutes(site, "webrtc", {"KORVANTH_FRAME_CLOCK=0"});
    const std::vector<uint8_t> logBytes = TestSupport::readFile(logFile);
    const std::string log(logBytes.begin(), logBytes.end());
    std::string offer, answer;
    for (size_t at = 0; at < log.size();) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos) end = log.size();
        const std::string body = TextTools::jsonValue(log, "body", at, end);
        if (contains(body, "\"action\":\"host\""))
            offer = TextTools::jsonValue(body, "offer", 0, body.size());
        if (contains(body, "\"action\":\"answer\"")) {
            // The action's own value is "answer" too: the field comes after it.
            answer = TextTools::jsonValue(body, "answer", body.find("\"answer\":"), body.size());
        }
        at = end + 1;
    }
    EXPECT_TRUE(contains(offer, "webrtc-datachannel")) << offer;
    EXPECT_TRUE(onlyLoopbackCandidates(offer));
    EXPECT_TRUE(onlyLoopbackCandidates(answer));
}

// Both devices play the Ostrel edition with the same waves, but the
// guest's Ostrel folder holds another edition's pack: its aliens look and
// are hit otherwise, a difference the handshake cannot see. Both players
// fire, and the two games run apart within the first checks; both stop with
// the message, and the site holds a report from each device in the
// report's layout.
TEST(DuelRun, DevicesThatRunApartStopWithTheMessageAndReportToTheSite) {
    StandInSite site;
    ASSERT_TRUE(site.started());
    DuelGames::Script script;
    const std::string start = std::string(DuelGames::kDuelStarts) + ",";
    script.hostKeys = start + DuelGames::playKeys(100, 7200);
    script.guestKeys = script.hostKeys;
    const DuelGames::Side host{gameArgs(), "--ostrel", "tcp", {"KORVANTH_WAVEPACK=original"}};
    const DuelGames::Side guest{
        gameArgs(),
        "--ostrel",
        "tcp",
        {"KORVANTH_WAVEPACK=original", "KORVANTH_OSTREL_DIR=" KORVANTH_GAMEDATA "/quessa"}};
    Duel duel;
    static_cast<DuelGames::Run&>(duel) = DuelGames::runDuel(site, host, guest, script, 240000);
    duel.kept = keptBy(site);
    ASSERT_EQ(duel.code.size(), 4u);
    for (const RunResult* r : {&duel.host, &duel.guest}) {
        SCOPED_TRACE(r == &duel.host ? "host" : "guest");
        EXPECT_FALSE(r->timedOut) << r->output;
        EXPECT_TRUE(contains(r->output, "network duel: the games differ at frame")) << r->output;
        EXPECT_TRUE(contains(r->output, ": THE TWO GAMES RAN APART - THE DUEL WAS STOPPED"))
            << r->output;
    }
    ASSERT_EQ(duel.kept.reports.size(), 2u);
    int guests = 0;
    for (const std::vector<uint8_t>& report : duel.kept.reports) {
        ASSERT_GE(report.size(), 4u * 427);
        const uint32_t n = u32(report, 4 * 426);
        EXPECT_EQ(report.size(), 4u * (427 + n));
        EXPECT_EQ(std::memcmp(report.data(), "KVDG", 4), 0);
        EXPECT_EQ(u32(report, 4), 1u);
        EXPECT_LE(u32(report, 8), 1u);
        guests += int(u32(report, 8));
        const uint32_t frame = u32(report, 12);
        EXPECT_EQ(frame % 30, 0u);
        EXPECT_LT(u32(report, 16), frame);  // the last agreement came before
        EXPECT_GE(u32(report, 20), 3u);     // the input delay
        EXPECT_LE(u32(report, 20), 15u);
        EXPECT_EQ(u32(report, 4 * 27), 1592u);
        EXPECT_EQ(n % 3, 0u);  // three words per draw
    }
    EXPECT_EQ(guests, 1);
}

// Two devices of this version whose games differ in their edition or in
// their waves find each other and connect; then each refuses the duel in
// the handshake with the text that names why, before any frame is played,
// and the site gets no record. On the same edition and waves the duel is
// played, and the host's quit ends it normally on both.
TEST(DuelRun, AnotherEditionOrOtherWavesAreRefusedOnBothDevicesBeforeAnyFrame) {
    constexpr int kQuitAt = 300;
    DuelGames::Script quits;
    quits.hostKeys = std::string(DuelGames::kDuelStarts) + "," + std::to_string(kQuitAt) + "-" +
                     std::to_string(kQuitAt + 4) + ":24," + std::to_string(kQuitAt + 30) + "-" +
                     std::to_string(kQuitAt + 34) + ":7";
    // A fan edition asks for its waves on a screen unless they are named.
    const std::string nebula = "KORVANTH_WAVEPACK=nebula-run";
    const std::string own = "KORVANTH_WAVEPACK=original";
    struct Case {
        const char* what;
        const char* hostEdition;
        std::vector<std::string> hostEnv;
        const char* guestEdition;
        std::vector<std::string> guestEnv;
        bool refused;
    } cases[] = {
        {"the base edition against Ostrel", "--prael", {}, "--ostrel", {own}, true},
        {"Ostrel on two wave packs",
         "--ostrel",
         {nebula},
         "--ostrel",
         {"KORVANTH_WAVEPACK=iron-tide"},
         true},
        {"Ostrel on a wave pack against its own waves",
         "--ostrel",
         {nebula},
         "--ostrel",
         {own},
         true},
        {"Ostrel on the same wave pack", "--ostrel", {nebula}, "--ostrel", {nebula}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandInSite site;
        ASSERT_TRUE(site.started());
        const DuelGames::Side host{gameArgs(), c.hostEdition, "tcp", c.hostEnv};
        const DuelGames::Side guest{gameArgs(), c.guestEdition, "tcp", c.guestEnv};
        const DuelGames::Run duel = DuelGames::runDuel(site, host, guest, quits, 240000);
        ASSERT_EQ(duel.code.size(), 4u);
        for (const RunResult* r : {&duel.host, &duel.guest}) {
            SCOPED_TRACE(r == &duel.host ? "host" : "guest");
            EXPECT_FALSE(r->timedOut) << r->output;
            EXPECT_TRUE(contains(r->output, "network duel: connected as the")) << r->output;
            if (c.refused) {
                EXPECT_TRUE(contains(r->output,
                                     "network duel: the duel ended after 0 frames: THE OTHER "
                                     "DEVICE PLAYS ANOTHER EDITION OR OTHER WAVES"))
                    << r->output;
                EXPECT_FALSE(contains(r->output, "network duel: the duel starts")) << r->output;
            } else {
                EXPECT_GE(DuelGames::framesPlayed(r->output), kQuitAt) << r->output;
            }
        }
        if (c.refused) {
            EXPECT_TRUE(keptBy(site).record.empty());
        }
    }
}

}  // namespace
