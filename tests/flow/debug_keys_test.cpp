// Debug and test mode switches from the command line and the environment.
#include "flow/debug_keys.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::EnvGuard;

void readArgs(std::vector<const char*> args) {
    args.insert(args.begin(), "korvanth");
    DebugKeys::readArguments((int)args.size(), const_cast<char**>(args.data()));
}

// Runs first: test mode is sticky once an argument asked for it.
TEST(DebugKeys, LevelIgnoredOutsideTestMode) {
    EnvGuard level("KORVANTH_LEVEL", "40");
    readArgs({});
    EXPECT_FALSE(DebugKeys::testMode());
    EXPECT_EQ(DebugKeys::startLevel(), 1);
}

TEST(DebugKeys, DebugOverrideFromEnvironmentAndOption) {
    struct Case { const char* env; bool option; bool expected; };
    const Case cases[] = {
        {nullptr, false, false}, {"0", false, false}, {"0", true, true}, {"1", false, true},
        {"-3", false, true}, {"abc", false, false}, {"7x", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        EnvGuard debug("KORVANTH_DEBUG", c.env);
        if (c.option) readArgs({"/games/kv", "--debug"});
        else readArgs({"/games/kv"});
        EXPECT_EQ(DebugKeys::enabled(), c.expected);
    }
}

TEST(DebugKeys, StartLevelInTestMode) {
    readArgs({"--test"});
    ASSERT_TRUE(DebugKeys::testMode());
    struct Case { const char* value; int expected; };
    const Case cases[] = {
        {nullptr, 1}, {"25", 25}, {"1", 1}, {"999", 999}, {"1000", 1}, {"0", 1}, {"-5", 1}, {"abc", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EnvGuard level("KORVANTH_LEVEL", c.value);
        EXPECT_EQ(DebugKeys::startLevel(), c.expected);
    }
}

}  // namespace
