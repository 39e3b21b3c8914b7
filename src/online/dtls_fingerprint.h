#pragma once
// The other device's DTLS certificate against the a=fingerprint lines of its
// session description: the duel link on webrtcbin checks the certificate
// itself, as webrtcbin's DTLS takes any. The lines are read, and refused
// when none could prove a certificate, the same way on every platform.
#include <cstdint>
#include <string>
#include <vector>

namespace DtlsFingerprint {

// One a=fingerprint line of the other device's description: the hash of the
// certificate it will show, by the algorithm named.
struct Fingerprint {
    std::string algorithm;        // lower case
    std::vector<uint8_t> digest;  // empty when the line is not readable
};

// "sha-256 AB:CD:..." as an algorithm and its bytes (case-insensitive hex,
// two digits per byte, colons between).
Fingerprint readFingerprint(const std::string& line);

// The fingerprint lines of a whole description: those of its data
// channel's media, else the session's.
std::vector<Fingerprint> fingerprintsIn(const std::string& description);

bool knownAlgorithm(const std::string& algorithm);  // sha-256, sha-384, sha-512

// Why a description's fingerprints can prove no certificate; null when one
// of them may.
const char* fingerprintFault(const std::vector<Fingerprint>& fingerprints);

// Linux only: true when the first certificate of a PEM text matches every fingerprint
// line of an algorithm known here (sha-256, sha-384, sha-512), and there is
// at least one such line.
bool proves(const std::string& pem, const std::vector<Fingerprint>& fingerprints);

}  // namespace DtlsFingerprint
