#include "online/dtls_fingerprint.h"

#include <glib.h>

#include <cctype>

#include "platform/ascii.h"
#include "platform/sha256.h"

namespace DtlsFingerprint {

namespace {

// The first certificate of a PEM text, as DER; empty when there is none.
std::vector<uint8_t> firstCertificate(const std::string& pem) {
    const std::string begin = "-----BEGIN CERTIFICATE-----", end = "-----END CERTIFICATE-----";
    size_t from = pem.find(begin);
    if (from == std::string::npos) return {};
    from += begin.size();
    size_t to = pem.find(end, from);
    if (to == std::string::npos) return {};
    std::string text = pem.substr(from, to - from);
    for (char ch : text)
        if (!(std::isalnum((unsigned char)ch) || ch == '+' || ch == '/' || ch == '=' ||
              std::isspace((unsigned char)ch)))
            return {};
    gsize size = 0;
    guchar* der = g_base64_decode(text.c_str(), &size);
    std::vector<uint8_t> out(der, der + size);
    g_free(der);
    return out;
}

bool knownAlgorithm(const std::string& algorithm) {
    return algorithm == "sha-256" || algorithm == "sha-384" || algorithm == "sha-512";
}

// The digest of der by a fingerprint's algorithm; false for an algorithm
// not known here.
bool hashOf(const std::string& algorithm, const std::vector<uint8_t>& der,
            std::vector<uint8_t>& out) {
    if (algorithm == "sha-256") {
        out.resize(Sha256::kDigestSize);
        Sha256::digest(der.data(), der.size(), out.data());
        return true;
    }
    GChecksumType type;
    if (algorithm == "sha-384")
        type = G_CHECKSUM_SHA384;
    else if (algorithm == "sha-512")
        type = G_CHECKSUM_SHA512;
    else
        return false;
    GChecksum* sum = g_checksum_new(type);
    g_checksum_update(sum, der.data(), gssize(der.size()));
    gsize size = size_t(g_checksum_type_get_length(type));
    out.resize(size);
    g_checksum_get_digest(sum, out.data(), &size);
    out.resize(size);
    g_checksum_free(sum);
    return true;
}

}  // namespace

// Why a description's fingerprints can prove no certificate; null when one
// of them may.
const char* fingerprintFault(const std::vector<Fingerprint>& fingerprints) {
    if (fingerprints.empty()) return "its description holds no fingerprint";
    for (const Fingerprint& f : fingerprints)
        if (knownAlgorithm(f.algorithm)) return nullptr;
    return "its description holds no fingerprint of a known algorithm";
}

// "sha-256 AB:CD:..." as an algorithm and its bytes (case-insensitive hex,
// two digits per byte, colons between).
Fingerprint readFingerprint(const std::string& line) {
    Fingerprint f;
    size_t blank = line.find(' ');
    f.algorithm = Ascii::lower(line.substr(0, blank));
    if (blank == std::string::npos) return f;
    std::string hex = line.substr(blank + 1);
    while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\r')) hex.pop_back();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 3) {
        if (i + 2 > hex.size() || !std::isxdigit((unsigned char)hex[i]) ||
            !std::isxdigit((unsigned char)hex[i + 1]) || (i + 2 < hex.size() && hex[i + 2] != ':'))
            return f;
        bytes.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    f.digest = std::move(bytes);
    return f;
}

// True when the certificate matches every fingerprint line of an
// algorithm known here, and there is at least one such line.
bool proves(const std::string& pem, const std::vector<Fingerprint>& fingerprints) {
    std::vector<uint8_t> der = firstCertificate(pem);
    if (der.empty()) return false;
    int checked = 0;
    for (const Fingerprint& f : fingerprints) {
        std::vector<uint8_t> digest;
        if (!hashOf(f.algorithm, der, digest)) continue;
        if (digest != f.digest) return false;
        ++checked;
    }
    return checked > 0;
}

}  // namespace DtlsFingerprint
