// The a=fingerprint lines of a session description, read on every platform:
// what the other device's certificate must match, and why a description
// holds nothing it could.
#include <cctype>

#include "online/dtls_fingerprint.h"
#include "platform/ascii.h"

namespace DtlsFingerprint {

namespace {

// The values of the "a=<name>:" lines from line `from` up to the next "m="
// line (or the end).
std::vector<std::string> attributes(const std::vector<std::string>& lines, size_t from,
                                    const std::string& name) {
    std::vector<std::string> out;
    // The colon belongs to the match, so a longer attribute name that starts with `name` is not
    // taken.
    const std::string head = "a=" + name + ":";
    // The first line is let through even when it starts with "m=", since fingerprintsIn starts on
    // the media line itself; without that the section would end before it began.
    for (size_t i = from; i < lines.size() && (i == from || lines[i].compare(0, 2, "m=") != 0); ++i)
        if (lines[i].compare(0, head.size(), head) == 0)
            out.push_back(lines[i].substr(head.size()));
    return out;
}

// Takes "\n" and "\r\n" endings alike: "a\r\nb\n" gives "a" and "b", with no empty line after the
// last break.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

}  // namespace

bool knownAlgorithm(const std::string& algorithm) {
    return algorithm == "sha-256" || algorithm == "sha-384" || algorithm == "sha-512";
}

// One known algorithm is enough here, whether or not its digest could be read. The texts are
// literals, so the caller frees nothing.
const char* fingerprintFault(const std::vector<Fingerprint>& fingerprints) {
    if (fingerprints.empty()) return "its description holds no fingerprint";
    for (const Fingerprint& f : fingerprints)
        if (knownAlgorithm(f.algorithm)) return nullptr;
    return "its description holds no fingerprint of a known algorithm";
}

Fingerprint readFingerprint(const std::string& line) {
    Fingerprint f;
    size_t blank = line.find(' ');
    f.algorithm = Ascii::lower(line.substr(0, blank));
    if (blank == std::string::npos) return f;
    std::string hex = line.substr(blank + 1);
    while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\r')) hex.pop_back();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 3) {
        // A pair needs two hex digits, then a colon unless the text ends there. "AB:CD" gives 0xAB
        // and 0xCD; "AB:C" fails at i = 3, because 5 is past its length of 4.
        if (i + 2 > hex.size() || !std::isxdigit((unsigned char)hex[i]) ||
            !std::isxdigit((unsigned char)hex[i + 1]) || (i + 2 < hex.size() && hex[i + 2] != ':'))
            return f;
        bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    // Set after the last pair has passed, so a bad line keeps an empty digest instead of half of
    // one.
    f.digest = std::move(bytes);
    return f;
}

std::vector<Fingerprint> fingerprintsIn(const std::string& description) {
    const std::vector<std::string> lines = linesOf(description);
    std::vector<std::string> found;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, 14, "m=application ") == 0) {
            // The search stops at the first application section, even when it holds no
            // fingerprint.
            found = attributes(lines, i, "fingerprint");
            break;
        }
    if (found.empty()) found = attributes(lines, 0, "fingerprint");
    std::vector<Fingerprint> out;
    for (const std::string& line : found) out.push_back(readFingerprint(line));
    return out;
}

}  // namespace DtlsFingerprint
