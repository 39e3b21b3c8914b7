#pragma once
// The duel's state checks, desync report and the host's duel record. Every
// 30th frame both devices take eight state-hash parts, send them and compare
// them with the other's; the host records both inputs and the hashes for
// the site's spectators. Game thread only.
#include <cstdint>
#include <vector>

#include "online/net_duel_state.h"

namespace NetDuel {

inline constexpr int kCheckEvery = 30;
inline constexpr uint32_t kEmptySlot = 0xFFFFFFFFu;
inline constexpr size_t kTraceLimitBytes = 1800000;
inline constexpr int kRecordFrameSize = 26;
inline constexpr uint32_t kReportMagic = 0x4744564Bu;  // "KVDG" read as a little-endian word
inline constexpr int kReportHeaderWords = 427;
extern const char* const kPartNames[HashPart::Count];

// FNV-1a over whole 32-bit words.
uint32_t fnv1a(const uint32_t* words, int count);
void takeParts(uint32_t parts[HashPart::Count]);
uint32_t stateHash();  // over the parts taken now

// The check step at boundary e (not 0, a multiple of 30).
void checkStep(uint32_t e);
// A Check message; the reader stands after the kind byte.
void receiveCheck(Reader& in);
void compareHashes(uint32_t frame);

// The random trace: three words per draw.
void traceRandom(char kind, uint32_t a, uint32_t b);
void clearTrace();  // the hook off and the trace emptied
const std::vector<uint32_t>& trace();
uint32_t traceFrom();  // the frame of the last agreeing check
// Resets the check tables and the trace at a duel start.
void resetChecks();

// The host's record.
void recordStart();  // the Start entry, when Accept arrives
void recordFrame(const Input& host, const Input& guest);
void recordHash(uint32_t frame, uint32_t hash);
void recordFlush();  // hands the unsent bytes to the transport
// The end of a running duel on the host: a pending Repeat, the End entry
// (1 when no message ends it) and the unsent bytes to the transport.
void recordEnd(bool noMessage);
void resetRecord();                           // tests: the record empty
const std::vector<uint8_t>& pendingRecord();  // bytes not yet handed over

// The desync report of frame F with the other device's parts.
std::vector<uint8_t> buildReport(uint32_t frame, const uint32_t mine[HashPart::Count],
                                 const uint32_t theirs[HashPart::Count]);

}  // namespace NetDuel
