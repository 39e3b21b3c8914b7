// The duel's state checks, the random trace, the desync report and the
// host's record.
#include "online/duel_check.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "game/game_state.h"
#include "play/player.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/hooks.h"

namespace NetDuel {

// Indexed by the number of the differing part, so the order must be that of HashPart.
const char* const kPartNames[HashPart::Count] = {
    "RANDOM NUMBERS", "GAME PHASE",     "PLAYER 1 POSITION", "PLAYER 2 POSITION",
    "PLAYER 1 SCORE", "PLAYER 2 SCORE", "PLAYER 1 LIVES",    "PLAYER 2 LIVES",
};

namespace {

constexpr const char* kApartText = "THE TWO GAMES RAN APART - THE DUEL WAS STOPPED";

struct Parts {
    uint32_t v[HashPart::Count];
};

// Rings of checks, ours and the other device's. The frame tables tell which frame a slot holds,
// since a later frame overwrites an earlier one with the same slot.
Parts gHashes[kRing];
uint32_t gHashFrames[kRing];
Parts gTheirs[kRing];
uint32_t gTheirFrames[kRing];

// Three words for each draw: the kind in the low 8 bits with the frame above it, then the two
// values. Draws stand in frame order.
std::vector<uint32_t> gTrace;
uint32_t gTraceFrom = 0;

std::vector<uint8_t> gRecord;
uint8_t gRecordLast[kRecordFrameSize];
bool gRecordHasLast = false;
int gRecordRepeat = 0;

// The mask picks a slot correctly only while kRing is a power of two.
size_t slotOf(uint32_t frame) { return frame & (kRing - 1); }

// receiveCheck reads the frame and the parts in this order; a change here needs the same change
// there.
void sendCheck(uint32_t e, const Parts& parts) {
    std::vector<uint8_t> m;
    Writer out(m);
    out.u8(MessageKind::Check);
    out.u32(e);
    for (uint32_t part : parts.v) out.u32(part);
    link().send(m.data(), (int)m.size());
}

// Drops the draws of frames below `frame` from the front of the trace.
void cutTrace(uint32_t frame) {
    // Moves by whole draws and stops at the first one of `frame` or later, which relies on the
    // trace being in frame order.
    size_t drop = 0;
    while (drop + 3 <= gTrace.size() && (gTrace[drop] >> 8) < frame) drop += 3;
    gTrace.erase(gTrace.begin(), gTrace.begin() + (std::ptrdiff_t)drop);
}

// Must run before another entry is added, or the repeats would be counted after it. The count fits
// its byte because recordFrame stops at 255.
void writeRepeat() {
    if (gRecordRepeat == 0) return;
    gRecord.push_back(RecordTag::Repeat);
    gRecord.push_back(uint8_t(gRecordRepeat));
    gRecordRepeat = 0;
}

void frameBody(const Input& host, const Input& guest, uint8_t body[kRecordFrameSize]) {
    std::vector<uint8_t> bytes;
    Writer out(bytes);
    out.bytes(host.keys, sizeof host.keys);
    out.i16(host.mouseX);
    out.i16(host.mouseY);
    out.u8(host.mouseButtons);
    out.i8(host.wheel);
    out.u16(guest.buttons);
    out.i16(guest.mouseX);
    out.i16(guest.mouseY);
    out.u8(guest.mouseButtons);
    // Copies exactly kRecordFrameSize bytes, so the fields written above must add up to that; a
    // new field needs a new size.
    std::memcpy(body, bytes.data(), kRecordFrameSize);
}

}  // namespace

// The product wraps at 32 bits, and the order of the words matters. A count of 0 gives the start
// value.
uint32_t fnv1a(const uint32_t* words, int count) {
    uint32_t h = 0x811C9DC5u;
    for (int i = 0; i < count; ++i) h = (h ^ words[i]) * 16777619u;
    return h;
}

void takeParts(uint32_t parts[HashPart::Count]) {
    uint32_t random[5];
    RandomGetState(random);
    parts[HashPart::Random] = fnv1a(random, 5);
    parts[HashPart::Phase] = (uint32_t)Game::phase;
    // The float's bits are taken, not a rounded value, so the smallest drift in x shows up as a
    // difference.
    parts[HashPart::Player1Position] = std::bit_cast<uint32_t>(Game::players[0].x);
    parts[HashPart::Player2Position] = std::bit_cast<uint32_t>(Game::players[1].x);
    parts[HashPart::Player1Score] = (uint32_t)Game::players[0].score;
    parts[HashPart::Player2Score] = (uint32_t)Game::players[1].score;
    parts[HashPart::Player1Lives] = (uint32_t)Game::players[0].lives;
    parts[HashPart::Player2Lives] = (uint32_t)Game::players[1].lives;
}

uint32_t stateHash() {
    uint32_t parts[HashPart::Count];
    takeParts(parts);
    return fnv1a(parts, HashPart::Count);
}

// Stores our parts before comparing, because the other device's Check may already be waiting in
// its slot. If it is not, this comparison does nothing and receiveCheck makes it later.
void checkStep(uint32_t e) {
    Parts& mine = gHashes[slotOf(e)];
    takeParts(mine.v);
    gHashFrames[slotOf(e)] = e;
    if (!isGuest) recordHash(e, fnv1a(mine.v, HashPart::Count));
    sendCheck(e, mine);
    compareHashes(e);
}

void receiveCheck(Reader& in) {
    const uint32_t frame = in.u32();
    Parts parts;
    for (uint32_t& part : parts.v) part = in.u32();
    // Tested after all the reads, so a message that is too short leaves the tables as they were.
    if (!in.ok() || duelStage != Stage::Running) return;
    // No frame has that number: it marks an empty slot, which such a Check
    // would match.
    if (frame == kEmptySlot) return;
    gTheirs[slotOf(frame)] = parts;
    gTheirFrames[slotOf(frame)] = frame;
    compareHashes(frame);
}

void compareHashes(uint32_t frame) {
    const size_t slot = slotOf(frame);
    // Goes on only when both sides hold this very frame; otherwise one half is still to come or
    // has been overwritten.
    if (gHashFrames[slot] != frame || gTheirFrames[slot] != frame) return;
    const Parts& mine = gHashes[slot];
    const Parts& theirs = gTheirs[slot];
    int differs = -1;
    // The first difference in HashPart order is the one named, even when several parts differ.
    for (int i = 0; i < HashPart::Count && differs < 0; ++i)
        if (mine.v[i] != theirs.v[i]) differs = i;
    if (differs < 0) {
        // Draws before an agreeing check cannot explain a later split. Agreement at frame 60 drops
        // those below 60 and keeps the rest; an agreement on an earlier frame that comes in late
        // changes nothing.
        if (gTraceFrom < frame) {
            cutTrace(frame);
            gTraceFrom = frame;
        }
        return;
    }
    SDL_Log("network duel: the games differ at frame %u (%s)", (unsigned)frame,
            kPartNames[differs]);
    // Built before finish is called, while the trace and its first frame still stand as they were
    // at the comparison.
    const std::vector<uint8_t> report = buildReport(frame, mine.v, theirs.v);
    link().diag(report.data(), (int)report.size());
    detail = std::string(kPartNames[differs]) + " AT FRAME " + std::to_string(frame);
    finish(kApartText, false);
}

std::vector<uint8_t> buildReport(uint32_t frame, const uint32_t mine[HashPart::Count],
                                 const uint32_t theirs[HashPart::Count]) {
    std::vector<uint8_t> report;
    // Just a reservation to avoid regrowing; the report's length comes from what is written.
    report.reserve(4 * (kReportHeaderWords + gTrace.size()));
    Writer out(report);
    out.u32(kReportMagic);
    out.u32(1);
    out.u32(isGuest ? 1 : 0);
    out.u32(frame);
    out.u32(gTraceFrom);
    out.u32((uint32_t)inputDelay);
    for (int i = 0; i < HashPart::Count; ++i) out.u32(mine[i]);
    for (int i = 0; i < HashPart::Count; ++i) out.u32(theirs[i]);
    for (uint32_t seed : startRandom) out.u32(seed);
    out.u32(Settings::kSize);
    out.bytes(Settings::raw(), Settings::kSize);
    // The count goes ahead of the words, as with the settings above, so a reader knows how far to
    // go.
    out.u32((uint32_t)gTrace.size());
    for (uint32_t word : gTrace) out.u32(word);
    return report;
}

void traceRandom(char kind, uint32_t a, uint32_t b) {
    // At 450000 words, which is 150000 draws, further ones are dropped. The draws nearest the last
    // agreement are the ones kept.
    if (gTrace.size() * 4 > kTraceLimitBytes - 4) return;
    // Kind 'A' (0x41) at frame 30 gives 0x1E41. The shift leaves 24 bits for the frame, so the
    // number holds up to 16777215.
    gTrace.push_back(uint32_t(uint8_t(kind)) | (duelFrame << 8));
    gTrace.push_back(a);
    gTrace.push_back(b);
}

void clearTrace() {
    // The hook goes first, so no draw is added after the trace is emptied.
    ResourcesHooks::randomTrace = nullptr;
    gTrace.clear();
    gTrace.shrink_to_fit();
}

const std::vector<uint32_t>& trace() { return gTrace; }
uint32_t traceFrom() { return gTraceFrom; }

void resetChecks() {
    // Zero would not do as the empty mark: slot 0 would then seem to hold a check of frame 0.
    std::fill(std::begin(gHashFrames), std::end(gHashFrames), kEmptySlot);
    std::fill(std::begin(gTheirFrames), std::end(gTheirFrames), kEmptySlot);
    gTrace.clear();
    gTraceFrom = 0;
}

void recordStart() {
    resetRecord();
    Writer out(gRecord);
    out.u8(RecordTag::Start);
    out.u16(kVersionLength);
    out.bytes(kVersion, kVersionLength);
    out.u32((uint32_t)sentStart.size());
    out.bytes(sentStart.data(), sentStart.size());
}

void recordFrame(const Input& host, const Input& guest) {
    uint8_t body[kRecordFrameSize];
    frameBody(host, guest, body);
    // 300 equal frames become a Frame, a Repeat of 255, a second Frame and a Repeat of 43.
    if (gRecordHasLast && std::memcmp(body, gRecordLast, sizeof body) == 0 && gRecordRepeat < 255) {
        ++gRecordRepeat;
        return;
    }
    writeRepeat();
    gRecord.push_back(RecordTag::Frame);
    gRecord.insert(gRecord.end(), body, body + sizeof body);
    std::memcpy(gRecordLast, body, sizeof body);
    gRecordHasLast = true;
}

// The last body is kept, so an equal frame after the hash still counts as a repeat.
void recordHash(uint32_t frame, uint32_t hash) {
    writeRepeat();
    Writer out(gRecord);
    out.u8(RecordTag::Hash);
    out.u32(frame);
    out.u32(hash);
}

// A pending repeat is not written here, so a run of equal frames can go on across a flush.
void recordFlush() {
    if (gRecord.empty()) return;
    link().record(gRecord.data(), (int)gRecord.size());
    gRecord.clear();
}

void recordEnd(bool noMessage) {
    writeRepeat();
    gRecord.push_back(RecordTag::End);
    gRecord.push_back(noMessage ? 1 : 0);
    recordFlush();
}

void resetRecord() {
    gRecord.clear();
    gRecordHasLast = false;
    gRecordRepeat = 0;
}

const std::vector<uint8_t>& pendingRecord() { return gRecord; }

}  // namespace NetDuel
