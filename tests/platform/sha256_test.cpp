// SHA-256, HMAC-SHA256 and PBKDF2 against the published examples and against
// outputs of Python's hashlib and hmac for inputs at the padding edges.
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Writes two lowercase digits for each byte, the high half first, to match the expected strings.
// The bytes must be unsigned: a negative char would give a negative index into the digits.
std::string hex(const unsigned char* p, size_t n) {
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += kHex[p[i] >> 4];
        s += kHex[p[i] & 15];
    }
    return s;
}

// The length is passed on its own, so zero bytes in the input are hashed like the others. The
// digest is 32 bytes long, which makes 64 digits.
std::string digestHex(const std::string& bytes) {
    unsigned char out[32];
    Sha256::digest(bytes.data(), bytes.size(), out);
    return hex(out, 32);
}

// The same bytes the Python side made: x = x * 1103515245 + 12345 (mod 2^32),
// each byte bits 16..23 of x.
std::string pattern(size_t n, uint32_t seed) {
    std::string out;
    uint32_t x = seed;
    for (size_t i = 0; i < n; ++i) {
        // Unsigned 32-bit arithmetic wraps, which is the modulus the sequence needs. From seed 0,
        // x becomes 12345 and gives the byte 0x00, then 3554416254 (0xD3DC167E) and gives 0xDC. A
        // change here would invalidate the expected values of all the tests that use pattern().
        x = x * 1103515245u + 12345u;
        out += char((x >> 16) & 0xFF);
    }
    return out;
}

// The bytes 1, 2, ..., n.
std::string counting(int n) {
    std::string out;
    for (int i = 1; i <= n; ++i) out += char(i);
    return out;
}

// The inputs differ in how they fill the 64-byte blocks: the empty one is padding alone, the 56
// letters need a second block for their length, and the million letters fill exactly 15625 blocks,
// so their padding has one to itself.
TEST(Sha256, PublishedDigests) {
    struct Case {
        std::string input;
        const char* expected;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        // The trace shows the size and not the text, which may be a million letters long.
        SCOPED_TRACE(c.input.size());
        EXPECT_EQ(digestHex(c.input), c.expected);
    }
}

// 55 bytes pad into one block, 56 and 63 into two, 64 is a whole block and
// a block of padding; 119 and 120 sit at the same edge one block later.
TEST(Sha256, DigestsAtThePaddingEdges) {
    // The padding adds at least nine bytes, one marker and eight for the length. So 55 + 9 = 64
    // just fits one block and 56 + 9 = 65 does not; likewise 119 + 9 = 128 fits two blocks and 120
    // needs a third.
    struct Case {
        size_t size;
        const char* expected;
    };
    const Case cases[] = {
        {55, "c328bd5ac731491a6e0841bbe1320d121953d93553fc55961517afd1657bbbb6"},
        {56, "ebe225967c55fe2104a451f5014492b5f45c1f7e160754327d079cf1cf068d2a"},
        {63, "6db2891a3d11598367f56b6c0f7a0754b266acc9376acba42b5bbbb23adc1335"},
        {64, "eef38c882a0ebf49593b26b3da51fbca013e54620dc3cc64f13f1e765c5d1bc4"},
        {65, "804ebe767de23e6b7341ca85621e032a7bec04f6be90d30058c4ff6485421fe8"},
        {119, "566162a6eed819fb66cc8013e7ab6f6df02ddf8b6c9f9624ba5d8702c96b2285"},
        {120, "08f09e466dc951d7a36fcb39fc7097723a6708fd14dcdcb6ef70359751f9ec25"},
        {1000, "c265f772dde9e7601079969f2ed90d7bc835391cce5b0ec58284e64e7b81b2bd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The size is also the seed, so the shorter inputs are not mere beginnings of the longer
        // ones.
        EXPECT_EQ(digestHex(pattern(c.size, uint32_t(c.size))), c.expected);
    }
}

// The keys of 131 bytes are longer than SHA-256's block, so HMAC hashes them first; the shorter
// ones are filled up with zeros.
TEST(Sha256, HmacOfTheRfc4231Examples) {
    struct Case {
        std::string key, message;
        const char* expected;
    };
    const Case cases[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {counting(25), std::string(50, '\xcd'),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {std::string(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The "
         "key needs "
         "to be hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 20));
        EXPECT_EQ(Sha256::hmacHex(c.key, c.message), c.expected);
    }
}

// Keys below, at and above the 64-byte block, messages at the padding edges.
TEST(Sha256, HmacAtTheKeyAndPaddingEdges) {
    struct Case {
        // A key of 64 bytes is used as it is, while one of 65 is replaced by its 32-byte digest.
        // The message is hashed behind a full block made from the key, so its sizes meet the same
        // padding edges as in a plain digest. The empty key and the empty message are covered too.
        size_t keySize, messageSize;
        const char* expected;
    };
    const Case cases[] = {
        {0, 55, "2d7c89cdcabdadbe585f06d5e75d899013f690fa0c3acbf842f63c115b93398d"},
        {1, 56, "5d5da1405dd3cb7945f71c438241cf8d6057dd8fd3f924ac304fb92a07efb8ae"},
        {63, 63, "ba8b36e0cd54ddf3f9e8d37c13e6c7786a0afee3bb658b769f5b8f0536e76382"},
        {64, 64, "9aca243ab7b2290bc1856c0d5b2bf7dba0ad013e4080c58bbbc82634446c3c25"},
        {65, 65, "52d6f7a7824b02e1c93d76e61553789a9829ccf02bdd54ada3493ab3c74ea327"},
        {200, 1000, "45fa389358402a430fe349d1086910a372fc928240d6f14e3a784b2bdbf5f4c1"},
        {32, 0, "dedff93ed53b0c1900a01cf7a01fe4f5b637c2cda2c56484afedfc9098aa239f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keySize << " / " << c.messageSize);
        // Separate seed ranges give the key and the message different bytes even where their sizes
        // are equal, so mixing up the two arguments would change the result.
        std::string key = pattern(c.keySize, uint32_t(1000 + c.keySize));
        std::string message = pattern(c.messageSize, uint32_t(2000 + c.messageSize));
        EXPECT_EQ(Sha256::hmacHex(key, message), c.expected);
        unsigned char raw[32];
        // The form that writes raw bytes must agree with the one that returns text.
        Sha256::hmac(key.data(), key.size(), message.data(), message.size(), raw);
        EXPECT_EQ(hex(raw, 32), c.expected);
    }
}

// The cases vary one part each of the derivation: a single round and a thousand, an empty
// password, and one of 70 bytes, which is longer than HMAC's block and so is hashed first.
TEST(Sha256, Pbkdf2) {
    struct Case {
        std::string password, salt;
        uint32_t iterations;
        // Output is made in pieces of 32 bytes. A size of 64 needs two, and 48 takes the second
        // one in part, its first 16 bytes, so the cut at the end is tested as well.
        size_t size;
        const char* expected;
    };
    const Case cases[] = {
        // The published example of scrypt's paper for PBKDF2-HMAC-SHA256.
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39"
         "d77ef317c71b845b1e30bd509112041d3a19783"},
        {pattern(8, 3008), pattern(16, 4016), 1, 32,
         "099e217f493a6e8e88916692ef2a61b38a0b10b625e81be184e108b20ecca536"},
        {pattern(15, 3015), pattern(16, 4016), 1000, 32,
         "b99de91089718f229c58fc404b1d8d1f537cabeb89d58b9ce1ba2012f66678fc"},
        {"", pattern(16, 4016), 2, 48,
         "9cccd2db24c7d262683a798d412ae3b533dc7afd6f9140270fd845ccb559d5c934b2e946cfdce0b6c30695c52"
         "10bef3c"},
        {pattern(70, 3070), pattern(8, 4008), 3, 64,
         "31bd8064fe76262a501388e073973b3750fd2224d4d29f79838e86e54844f48aea6672c15edb822636566a908"
         "c041dcb2fc5a0e1e187ad51cea1fb89fc635e3b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.password.size() << " x " << c.iterations);
        // The buffer has exactly the size asked for, and that size also tells pbkdf2 how much to
        // write.
        std::vector<unsigned char> out(c.size);
        Sha256::pbkdf2(c.password.data(), c.password.size(), c.salt.data(), c.salt.size(),
                       c.iterations, out.data(), out.size());
        EXPECT_EQ(hex(out.data(), out.size()), c.expected);
    }
}

}  // namespace
