#include "online/dtls_fingerprint.h"

#include <glib.h>

#include <cctype>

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
