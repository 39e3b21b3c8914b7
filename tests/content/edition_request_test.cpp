// The edition asked for by KORVANTH_EDITION and the command line.
#include "content/edition.h"

#include "resources/pac.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::EnvGuard;

// Sets or, for null, unsets the variable for the length of the call. The program name goes in
// front because the options start at argv[1].
int requestedWith(const char* env, std::vector<const char*> args) {
    EnvGuard edition("KORVANTH_EDITION", env);
    args.insert(args.begin(), "korvanth");
    return Edition::requested((int)args.size(), const_cast<char**>(args.data()));
}

TEST(EditionRequest, EnvironmentThenOptionsLastWins) {
    struct Case {
        const char* env;
        std::vector<const char*> args;
        int expected;
    };
    // The environment value is taken in either case and also as "Ostrelle"; an option has to be
    // lower case with its dashes, so "--HD" and "hd" count for nothing. Any valid option beats the
    // environment, and of "--hd" and "--prael" the later one wins.
    const Case cases[] = {
        {nullptr, {}, -1},
        {"HD", {}, Edition::kHd},
        {"Ostrelle", {}, Edition::kOstrel},
        {"ostrel", {}, Edition::kOstrel},
        {"quessa", {}, Edition::kQuessa},
        {"prael", {}, Edition::kPrael},
        {"unknown", {}, -1},
        {"hd", {"--quessa"}, Edition::kQuessa},
        {nullptr, {"--hd", "--test", "--prael"}, Edition::kPrael},
        {nullptr, {"--HD", "hd"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        EXPECT_EQ(requestedWith(c.env, c.args), c.expected);
    }
}

TEST(EditionRequest, WithoutEditionDataEveryKindPlaysTheBaseEdition) {
    Pac pack;
    // The pack was never opened and the folder has no edition data, so each request ends at the
    // base edition, 0.
    for (int kind : {-1, 0, 1, 2, 3}) EXPECT_EQ(Edition::choose(pack, "/games/kv", kind), 0);
    EXPECT_EQ(Edition::dataDir("/data/"), "/data/");
    EXPECT_FALSE(Edition::switchAsked());
    Edition::askSwitch();
    EXPECT_TRUE(Edition::switchAsked());
    EXPECT_FALSE(Edition::switchAsked());  // reading clears the request
}

}  // namespace
