// The test support's running of programs (TestSupport::run and runUntil),
// on a copy of this program playing the child (the DISABLED_ cases). It
// sits with the lowest folder's tests, which run on Linux and under wine.
#include "support/test_support.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;

std::vector<std::string> child(const char* name) {
    return TestSupport::ownCase(std::string("RunProgramChild.") + name);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// --- child cases -------------------------------------------------------

TEST(RunProgramChild, DISABLED_WritesAndExits) {
    const char* given = std::getenv("KORVANTH_TEST_GIVEN");
    const char* inherited = std::getenv("KORVANTH_TEST_INHERITED");
    std::printf("given=%s inherited=%s removed=%s\n", given ? given : "(none)",
                inherited ? inherited : "(none)",
                std::getenv("KORVANTH_TEST_REMOVED") ? "no" : "yes");
    std::fflush(stdout);
    std::fputs("on the error stream\n", stderr);
    std::fflush(stderr);
    // A relative name lands in the working folder the run gave.
    FILE* f = std::fopen("here.txt", "wb");
    if (f) std::fclose(f);
    std::exit(given ? std::atoi(given) : 99);
}

TEST(RunProgramChild, DISABLED_WaitsToBeStopped) {
    std::puts("ready");
    std::fflush(stdout);
    for (;;) SDL_Delay(1000);
}

// --- cases ------------------------------------------------------------------

TEST(RunProgram, PassesEnvironmentAndFolderAndGivesOutputAndExitCode) {
    TestSupport::TempDir work;
    TestSupport::EnvGuard inherited{"KORVANTH_TEST_INHERITED", "kept"};
    TestSupport::EnvGuard removed{"KORVANTH_TEST_REMOVED", "there"};
    const RunResult r =
        TestSupport::run(child("DISABLED_WritesAndExits"),
                         {"KORVANTH_TEST_GIVEN=7", "KORVANTH_TEST_REMOVED"}, work.path(), 60000);
    EXPECT_EQ(r.exitCode, 7) << r.output;
    EXPECT_EQ(r.signal, 0);
    EXPECT_FALSE(r.timedOut);
    EXPECT_TRUE(has(r.output, "given=7 inherited=kept removed=yes")) << r.output;
    EXPECT_TRUE(has(r.output, "on the error stream")) << r.output;
    EXPECT_TRUE(TestSupport::fileExists(work.file("here.txt")));
}

// How each way of ending a child that would run forever shows in the result:
// it never ended normally, and only the safety net sets timedOut. The times
// leave a child under wine the second it takes to start and say "ready".
TEST(RunProgram, EndsAWaitingChildByTheTimeOutTheStopOrTheEvent) {
    struct Case {
        const char* name;
        int timeoutMs, termAfterMs;
        bool untilReady, timedOut;
    };
    const Case cases[] = {
        {"the time-out", 2500, 0, false, true},
        {"the stop at a time", 60000, 2500, false, false},
        {"the event", 60000, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir work;
        const auto start = std::chrono::steady_clock::now();
        const RunResult r =
            c.untilReady ? TestSupport::runUntil(
                               child("DISABLED_WaitsToBeStopped"), {}, work.path(), c.timeoutMs,
                               [](const std::string& out) { return has(out, "ready"); })
                         : TestSupport::run(child("DISABLED_WaitsToBeStopped"), {}, work.path(),
                                            c.timeoutMs, c.termAfterMs);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(r.exitCode, -1) << r.output;
        EXPECT_EQ(r.timedOut, c.timedOut) << r.output;
        EXPECT_TRUE(has(r.output, "ready")) << r.output;
        EXPECT_LT(took, std::chrono::seconds(30));
#ifndef _WIN32
        EXPECT_EQ(r.signal, c.timedOut ? SIGKILL : SIGTERM);
#endif
    }
}

TEST(RunProgram, AProgramThatIsNotThereGivesMinusOne) {
    TestSupport::TempDir work;
    const RunResult r = TestSupport::run({work.file("no-such-program")}, {}, work.path(), 20000);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_FALSE(r.timedOut);
}

}  // namespace
