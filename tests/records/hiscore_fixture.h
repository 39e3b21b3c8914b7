#pragma once
// The hall-of-fame file in a temporary data folder: empty tables before and
// after each test, the error boxes the code asks for caught, and helpers that
// pack and unpack a block as the file holds it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/hooks.h"
#include "platform/message_box.h"
#include "records/hiscore.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace HiscoreFixture {

inline constexpr size_t kBlock = 660824;

inline std::vector<uint8_t> inflate(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> out(kBlock + 16);
    uLongf got = out.size();
    if (uncompress(out.data(), &got, file.data(), file.size()) != Z_OK) return {};
    out.resize(got);
    return out;
}

inline std::vector<uint8_t> deflate(const std::vector<uint8_t>& raw) {
    uLongf n = compressBound(raw.size());
    std::vector<uint8_t> out(n);
    compress(out.data(), &n, raw.data(), raw.size());
    out.resize(n);
    return out;
}

// A block of the given size with the magic and one marked score.
inline std::vector<uint8_t> rawBlock(size_t size, const char* magic = "KORX") {
    std::vector<uint8_t> b(size, 0);
    std::memcpy(b.data(), magic, 4);
    if (size > 8 + 0x28) b[8 + 0x28] = 77;  // table 0, row 0, score 77
    return b;
}

inline std::vector<std::string> boxes;  // texts of the error boxes the code asked for
inline void recordBox(const char* title, const char* text) {
    (void)title;
    boxes.emplace_back(text);
}

struct HiscoreFile : ::testing::Test {
    TestSupport::TempDir data;
    TestSupport::EnvGuard env{"KORVANTH_DATA", data.path().c_str()};
    std::string path = data.path() + "/" + Hiscore::kFileName;
    void (*oldHook)(const char*, const char*) = nullptr;

    void SetUp() override {
        Settings::forgetBaseDataDir();
        Hiscore::frozen = false;
        Hiscore::makeEmpty();
        oldHook = PlatformHooks::messageBox;
        PlatformHooks::messageBox = recordBox;
        boxes.clear();
    }
    void TearDown() override {
        Hiscore::frozen = false;
        Hiscore::makeEmpty();
        // Forget what the last load refused, so no later save moves a file aside.
        Hiscore::loadFrom(nullptr, {});
        Hiscore::makeEmpty();
        PlatformHooks::messageBox = oldHook;
        boxes.clear();
        Settings::forgetBaseDataDir();
    }
};

}  // namespace HiscoreFixture
