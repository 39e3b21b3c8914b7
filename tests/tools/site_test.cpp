// The local stand-in of the game's web site: scripted replies, dropped
// connections and the request log that the online tests rely on.
#include <gtest/gtest.h>

#include "platform/http.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

using TestSupport::StandInSite;

namespace {

class Site : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mSite.started()) << "the stand-in did not start";
        Http::init();
    }
    TestSupport::EnvGuard mNoProxy{"no_proxy", "127.0.0.1"};
    StandInSite mSite;
};

TEST_F(Site, ScriptedRepliesComeInOrderThenTheEndpointAnswers) {
    ASSERT_TRUE(
        mSite.script("/api/nothing.php", "", R"([{"status":503,"body":"busy"},{"status":0}])"));
    struct Case {
        int status;
        const char* body;
    };
    // Two scripted replies for three requests: 503, then status 0, a dropped connection that the
    // client reports as status 0 with an empty body. The third finds the script used up and gets
    // the endpoint's own 404.
    const Case cases[] = {{503, "busy"}, {0, ""}, {404, "{\"error\":\"unknown\"}"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Http::Response r = Http::request("GET", mSite.url("/api/nothing.php?x=1"), "", "");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
    }
    // The dropped request counts and is logged too.
    EXPECT_EQ(mSite.count("/api/nothing.php"), 3);
    std::string log = mSite.log();
    EXPECT_NE(log.find("\"status\": 0"), std::string::npos) << log;
    EXPECT_NE(log.find("\"x\": \"1\""), std::string::npos) << log;
}

TEST_F(Site, ScriptsMatchTheActionOfQueryFormOrJson) {
    ASSERT_TRUE(mSite.script(
        "/api/a.php", "host",
        R"([{"status":201,"body":"q"},{"status":202,"body":"f"},{"status":203,"body":"j"}])"));
    // Another action must not use up a scripted reply: had "list" taken the 201, the next request
    // would get 202.
    EXPECT_EQ(Http::request("GET", mSite.url("/api/a.php?action=list"), "", "").status, 404);
    EXPECT_EQ(Http::request("GET", mSite.url("/api/a.php?action=host"), "", "").status, 201);
    EXPECT_EQ(Http::request("POST", mSite.url("/api/a.php"), "action=host&b=2",
                            "Content-Type: application/x-www-form-urlencoded")
                  .status,
              202);
    EXPECT_EQ(Http::request("POST", mSite.url("/api/a.php"), R"({"action":"host"})",
                            "Content-Type: application/json")
                  .status,
              203);
    // Four requests were sent, but the count for "host" leaves out the "list" one.
    EXPECT_EQ(mSite.count("/api/a.php", "host"), 3);
    ASSERT_TRUE(mSite.reset());
    EXPECT_EQ(mSite.log(), "[]");
}

}  // namespace
