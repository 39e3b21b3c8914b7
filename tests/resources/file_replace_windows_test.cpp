// Saving over a file that another program holds open on Windows (a virus
// scanner, a sync tool, an editor) without letting it be renamed over: the
// save waits a moment for it, and fails as before when it never lets go.
#include "resources/atomic_file.h"

#include "platform/utf16.h"
#include "support/log_capture.h"
#include "support/test_support.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string textOf(const std::string& path) {
    const std::vector<uint8_t> bytes = TestSupport::readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// Opened as such programs open a file: reading, sharing reading and writing
// but not deletion, which a rename over it needs.
HANDLE holdOpen(const std::string& path) {
    return CreateFileW(Utf16::of(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(FileReplaceWindows, ASaveWaitsBrieflyForAProgramHoldingTheFile) {
    struct Case {
        int letGoAfterMs;  // -1: held until the save has given up
        bool saved;
    };
    const Case cases[] = {{120, true}, {300, true}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letGoAfterMs);
        TestSupport::TempDir dir;
        const std::string path = dir.file("KorVanth.inf");
        ASSERT_TRUE(TestSupport::writeText(path, "old"));
        HANDLE held = holdOpen(path);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        std::thread letGo;
        if (c.letGoAfterMs >= 0)
            letGo = std::thread([held, ms = c.letGoAfterMs] {
                Sleep(DWORD(ms));
                CloseHandle(held);
            });
        TestSupport::LogCapture log;
        const Uint64 start = SDL_GetTicks();
        const bool ok = AtomicFile::write(path, "new", 3);
        const Uint64 took = SDL_GetTicks() - start;
        if (letGo.joinable())
            letGo.join();
        else
            CloseHandle(held);

        EXPECT_EQ(ok, c.saved);
        EXPECT_EQ(textOf(path), c.saved ? "new" : "old");
        EXPECT_FALSE(TestSupport::fileExists(path + ".tmp"));
        if (c.saved) {
            EXPECT_TRUE(log.lines.empty());
        } else {
            EXPECT_GE(took, 400u);
            EXPECT_LT(took, 3000u);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(
                log.lines[0].rfind("ERROR: Could not write " + path + ": could not rename", 0), 0u)
                << log.lines[0];
        }
    }
}

}  // namespace
