// The other device's certificate against the fingerprint lines of its
// description: matching, changed or cut digests, lines that are no
// fingerprint, algorithms known here and others, and no line at all.
#include "online/dtls_fingerprint.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using DtlsFingerprint::Fingerprint;

// Checks fingerprint lines from their text to the verdict on a certificate. Lines pass through
// readFingerprint into a list, which proves weighs against a PEM text and fingerprintFault judges
// before any certificate is there. The last test starts one step earlier, with a whole session
// description from which fingerprintsIn picks the lines that count. Each test walks a table of
// cases and names the case in its trace.
std::vector<Fingerprint> read(const std::vector<std::string>& lines) {
    std::vector<Fingerprint> out;
    for (const std::string& line : lines) out.push_back(DtlsFingerprint::readFingerprint(line));
    return out;
}

bool provesLines(const std::string& pem, const std::vector<std::string>& lines) {
    return DtlsFingerprint::proves(pem, read(lines));
}

// The cases fix the rule: at least one fingerprint of a known algorithm must match, and none of a
// known algorithm may mismatch. Unknown algorithms are passed over, so md5 neither spoils a match
// nor proves anything alone. An empty list, an empty PEM text or one that does not parse proves
// nothing.
TEST(DtlsFingerprint, ACertificateProvesItselfOnlyByTheFingerprintsItMatches) {
    const std::string pem =
        "-----BEGIN CERTIFICATE-----\n"
        "MIIBhjCCASugAwIBAgIUe+CuABpdsAnqA12UswlgNMMsxMYwCgYIKoZIzj0EAwIw\n"
        "GDEWMBQGA1UEAwwNa29ydmFudGgtdGVzdDAeFw0yNjEyMTYxOTAxNDBaFw0zNjEy\n"
        "MTMxOTAxNDBaMBgxFjAUBgNVBAMMDWtvcnZhbnRoLXRlc3QwWTATBgcqhkjOPQIB\n"
        "BggqhkjOPQMBBwNCAARtl5nSmC1QSXgkvVHj9AmkOQCeFsM+z2FNmCJCaHqsAaRO\n"
        "Iy6x5BkQjl7ymGXznc3l8iQpJSQpLqN7Dguer29/o1MwUTAdBgNVHQ4EFgQUvUkf\n"
        "qMl4vYykH9cOSeeU1x9Fk/EwHwYDVR0jBBgwFoAUvUkfqMl4vYykH9cOSeeU1x9F\n"
        "k/EwDwYDVR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNJADBGAiEAyn9yLb5G8cZy\n"
        "EQJTgOmnv96oMb8/LhVmQs64CfXEnKwCIQCEDTDDxzVQNmo7saBt8WydDvvfXeIn\n"
        "u0WawFFTNGJT5g==\n"
        "-----END CERTIFICATE-----\n";
    // As openssl x509 -fingerprint gives them for this certificate.
    const std::string sha256 =
        "51:D8:DF:60:9A:B2:28:EA:08:BB:32:AF:76:84:A8:76:2C:B8:E9:72:1F:2D:5C:E8:C7:24:CB:70:E8:38:"
        "69:0E";
    // Serves twice: as the right digest under its own name, and as a wrong one when a case labels
    // it sha-512, where 48 bytes stand in place of 64.
    const std::string sha384 =
        "24:2A:75:62:6A:C4:58:9A:6B:98:70:F2:15:F8:83:54:27:25:16:F6:89:59:E0:87:5B:CA:BF:D0:6E:99:"
        "8F:1C:13:7A:"
        "C0:18:C4:F7:AA:25:78:EA:DA:35:75:5C:2E:E1";
    const std::string sha512 =
        "AF:B3:02:42:3F:66:8D:53:7E:C4:4F:D6:C8:A9:2D:07:07:C2:96:CA:82:E8:E7:FF:6E:D1:AC:F1:1A:78:"
        "27:17:33:36:0E:"
        "D7:84:4B:E7:E1:12:71:DE:3B:57:E2:A1:F0:FD:AD:CA:E5:7D:4A:A9:91:F1:FD:26:F8:E0:7D:40:AF";
    std::string changed = sha256;
    // The digest ends in 0E, so this turns its last byte into 0F and leaves the length and form
    // intact.
    changed.back() = 'F';
    std::string lower = sha256;
    for (char& ch : lower) ch = char(std::tolower((unsigned char)ch));
    // The cut digest keeps 47 characters, which is 16 whole bytes with their 15 colons: it reads
    // well and fails only by its length. The case without colons joins the first two bytes into
    // 51d8, which cannot be read as a digest.
    struct Case {
        const char* what;
        std::string pem;
        std::vector<std::string> lines;
        bool proven;
    } cases[] = {
        {"sha-256", pem, {"sha-256 " + sha256}, true},
        {"sha-256 in lower case, the algorithm in capitals", pem, {"SHA-256 " + lower}, true},
        {"sha-384 and sha-512 beside it",
         pem,
         {"sha-256 " + sha256, "sha-384 " + sha384, "sha-512 " + sha512},
         true},
        {"one digit changed", pem, {"sha-256 " + changed}, false},
        {"a match beside a mismatch", pem, {"sha-256 " + sha256, "sha-512 " + sha384}, false},
        {"the digest cut short", pem, {"sha-256 " + sha256.substr(0, 47)}, false},
        {"no colons", pem, {"sha-256 " + lower.substr(0, 2) + lower.substr(3, 2)}, false},
        {"only an algorithm not known here",
         pem,
         {"md5 00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF"},
         false},
        {"an unknown algorithm beside a match", pem, {"md5 00:11", "sha-256 " + sha256}, true},
        {"no fingerprint", pem, {}, false},
        {"no certificate", "", {"sha-256 " + sha256}, false},
        {"a certificate that is no PEM",
         "-----BEGIN CERTIFICATE-----\n!!\n-----END CERTIFICATE-----\n",
         {"sha-256 " + sha256},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(provesLines(c.pem, c.lines), c.proven);
    }
}

// A digest is taken whole or not at all: one bad pair or separator leaves it empty, even after
// good bytes. Blanks or a carriage return at the end do no harm, and the algorithm comes back in
// lower case.
TEST(DtlsFingerprint, ALineReadsAsItsAlgorithmAndDigestOrAsNoDigest) {
    struct Case {
        const char* what;
        std::string line;
        std::string algorithm;
        std::vector<uint8_t> digest;
    } cases[] = {
        {"two bytes", "sha-256 AB:0c", "sha-256", {0xAB, 0x0C}},
        {"the algorithm in capitals, a line end left on",
         "SHA-512 ff:01\r",
         "sha-512",
         {0xFF, 0x01}},
        {"blanks after the digest", "sha-384 10:20  ", "sha-384", {0x10, 0x20}},
        {"no digest", "sha-256", "sha-256", {}},
        {"an odd digit", "sha-256 AB:C", "sha-256", {}},
        {"no colons", "sha-256 ABCD", "sha-256", {}},
        {"no hex digit", "sha-256 AG:00", "sha-256", {}},
        {"a blank for a colon", "sha-256 AB CD", "sha-256", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Fingerprint f = DtlsFingerprint::readFingerprint(c.line);
        // The algorithm is checked even where the digest is empty: fingerprintFault still needs
        // the name to tell a known algorithm from an unknown one.
        EXPECT_EQ(f.algorithm, c.algorithm);
        EXPECT_EQ(f.digest, c.digest);
    }
}

// Two faults are kept apart: no fingerprint at all, and fingerprints of unknown algorithms only.
// Here sha-1 counts as unknown, like md5. One known algorithm in any letter case is enough for no
// fault.
TEST(DtlsFingerprint, ADescriptionWithoutAFingerprintOfAKnownAlgorithmIsFaulted) {
    const char* kNone = "its description holds no fingerprint";
    const char* kUnknown = "its description holds no fingerprint of a known algorithm";
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        const char* fault;  // null: the lines may prove a certificate
    } cases[] = {
        {"no line", {}, kNone},
        {"md5 only", {"md5 00:11"}, kUnknown},
        {"sha-1 and md5", {"sha-1 00:11", "md5 00:11"}, kUnknown},
        {"sha-512 beside md5", {"md5 00:11", "sha-512 00:11"}, nullptr},
        {"sha-384 in capitals", {"SHA-384 00:11"}, nullptr},
        // An unreadable digest of a known algorithm passes here and proves nothing later.
        {"sha-256 with an unreadable digest", {"sha-256 zz"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const char* fault = DtlsFingerprint::fingerprintFault(read(c.lines));
        if (c.fault) {
            EXPECT_STREQ(fault, c.fault);
        } else {
            EXPECT_EQ(fault, nullptr);
        }
    }
}

}  // namespace

// Both backends read a description's lines through one reader: the data
// channel's media's, else the session's, whatever the line ends.
TEST(DtlsFingerprint, ADescriptionsLinesAreItsDataChannelsElseTheSessions) {
    // Holds no media line, so an attribute appended straight after it belongs to the session. Once
    // a media line follows, later attributes belong to that media.
    const std::string session = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n";
    // Carries a fingerprint of its own, which must not be taken for the data channel's.
    const std::string audio = "m=audio 9 RTP/AVP 0\r\na=fingerprint:sha-512 01:02\r\n";
    const std::string data = "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\na=mid:0\r\n";
    // The two levels are not merged: with sha-1 in the session and SHA-256 in the data channel's
    // media, only sha-256 comes back.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> algorithms;
    } cases[] = {
        {"the media's over the session's",
         session + "a=fingerprint:sha-1 00:01\r\n" + data + "a=fingerprint:SHA-256 AB:CD\r\n",
         {"sha-256"}},
        {"the session's when the media has none",
         session + "a=fingerprint:sha-384 00:01\r\n" + data,
         {"sha-384"}},
        {"not another media's", session + audio + data, {}},
        {"line feeds only, two lines",
         "v=0\nt=0 0\nm=application 9 x\na=fingerprint:sha-256 01\na=fingerprint:md5 02\n",
         {"sha-256", "md5"}},
        {"none", session + data, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> algorithms;
        for (const Fingerprint& f : DtlsFingerprint::fingerprintsIn(c.text))
            algorithms.push_back(f.algorithm);
        // Compares order as well as content, so two lines must come back as they stand in the
        // text. Digests are not compared here, which is why a byte or two is enough in the cases.
        EXPECT_EQ(algorithms, c.algorithms);
    }
}
