// The HTTP client against a small local server (tests/platform/http_server.py)
// and the stand-in of the game's site (tools/site), both bound to 127.0.0.1;
// no other address is contacted. The same tests run on the libcurl build and
// on the WinHTTP build under wine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/http.h"
#include "platform/http_session.h"
#include "platform/sha256.h"
#include "support/helper_server.h"
#include "support/test_support.h"

using namespace TestSupport;

namespace {

std::string pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 7 + 3) % 251);
    return s;
}

std::string readText(const std::string& path) {
    std::vector<uint8_t> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

class HttpServer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string script = std::string(KORVANTH_SOURCE_DIR) + "/tests/platform/http_server.py";
        std::vector<std::string> argv = {python(), script};
        if (mTlsPem) {
            argv.push_back("--tls");
            argv.push_back(mTlsPem);
        }
        mServer = startHelper(mTlsPem ? "HTTPS" : "HTTP", argv);
        mPort = mServer.port;
        ASSERT_GT(mPort, 0) << "the test server did not start";
        Http::init();
    }

    void TearDown() override {
        Http::setTimeouts(Http::Timeouts{});
        stopHelper(mServer);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }

    // Keeps any proxy of the environment out of the way of 127.0.0.1.
    EnvGuard mNoProxy{"no_proxy", "127.0.0.1"};
    EnvGuard mNoProxyUpper{"NO_PROXY", "127.0.0.1"};
    const char* mTlsPem = nullptr;  // certificate and key: the server speaks https
    HelperServer mServer;
    int mPort = 0;
};

// The same server behind a self-signed certificate made for 127.0.0.1 and
// localhost (tests/platform/fixtures/self_signed.pem, valid until 2126).
class HttpsServer : public HttpServer {
protected:
    HttpsServer()
        : mPem(std::string(KORVANTH_SOURCE_DIR) + "/tests/platform/fixtures/self_signed.pem") {
        mTlsPem = mPem.c_str();
    }
    std::string mPem;
};

}  // namespace

TEST(HttpUrl, CrackTable) {
    struct Case {
        const char* url;
        bool ok;
        bool secure;
        const char* host;
        int port;
        const char* path;
    };
    const Case cases[] = {
        {"http://example.org", true, false, "example.org", 80, "/"},
        {"https://example.org", true, true, "example.org", 443, "/"},
        {"HTTPS://Example.org/A/b.php?x=1&y=2", true, true, "Example.org", 443, "/A/b.php?x=1&y=2"},
        {"http://host:8080/p", true, false, "host", 8080, "/p"},
        {"https://host:1/", true, true, "host", 1, "/"},
        {"http://host:65535", true, false, "host", 65535, "/"},
        {"http://host?q=1", true, false, "host", 80, "/?q=1"},
        {"http://host/p#frag", true, false, "host", 80, "/p"},
        {"http://host#top", true, false, "host", 80, "/"},
        {"http://[::1]:81/x", true, false, "::1", 81, "/x"},
        {"http://[::1]/", true, false, "::1", 80, "/"},
        {"ftp://host/", false, false, "", 0, ""},
        {"host/path", false, false, "", 0, ""},
        {"http:/host", false, false, "", 0, ""},
        {"http://", false, false, "", 0, ""},
        {"http:///path", false, false, "", 0, ""},
        {"http://host:0/", false, false, "", 0, ""},
        {"http://host:65536/", false, false, "", 0, ""},
        {"http://host:80x/", false, false, "", 0, ""},
        {"http://host:/", false, false, "", 0, ""},
        {"http://host:+80/", false, false, "", 0, ""},
        {"http://user:pw@host/", false, false, "", 0, ""},
        {"http://ho st/", false, false, "", 0, ""},
        {"http://host/a b", false, false, "", 0, ""},
        {"http://host/a\r\nX-Evil: 1", false, false, "", 0, ""},
        {"http://[::1/", false, false, "", 0, ""},
        {"", false, false, "", 0, ""},
    };
    for (const Case& c : cases) {
        HttpSession::Url u;
        bool ok = HttpSession::crackUrl(c.url, u);
        // Wine's WinHttpCrackUrl refuses IPv6 literals (Windows' takes them);
        // the game's addresses are host names.
        if (!ok && underWine() && std::string(c.url).find('[') != std::string::npos) continue;
        EXPECT_EQ(ok, c.ok) << c.url;
        if (!ok || !c.ok) continue;
        EXPECT_EQ(u.secure, c.secure) << c.url;
        EXPECT_EQ(u.host, c.host) << c.url;
        EXPECT_EQ(u.port, c.port) << c.url;
        EXPECT_EQ(u.path, c.path) << c.url;
    }
}

TEST(HttpUrl, LengthLimits) {
    HttpSession::Url u;
    EXPECT_TRUE(HttpSession::crackUrl("http://" + std::string(256, 'h') + "/", u));
    EXPECT_FALSE(HttpSession::crackUrl("http://" + std::string(257, 'h') + "/", u));
    EXPECT_TRUE(HttpSession::crackUrl("http://h/" + std::string(2047, 'p'), u));
    EXPECT_FALSE(HttpSession::crackUrl("http://h/" + std::string(2048, 'p'), u));
}

TEST(HttpUrl, UnparsableGivesStatusZero) {
    Http::Response r = Http::request("GET", "not a url", "", "");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpServer, StatusCodesAndBodies) {
    for (int code : {200, 201, 404, 500}) {
        Http::Response r = Http::request("GET", url("/status/" + std::to_string(code)), "", "");
        EXPECT_EQ(r.status, code);
        EXPECT_EQ(r.body, "status " + std::to_string(code));
    }
    EXPECT_EQ(Http::request("GET", url("/redirect/status/201"), "", "").status, 201);
}

// A redirect that cannot be followed to its end is a failure before any
// response: the 3xx head of a hop is never handed out as the answer.
TEST_F(HttpServer, RedirectsThatFailGiveStatusZero) {
    for (const char* path : {"/away/1/status/200", "/loop"}) {
        Http::Response r = Http::request("GET", url(path), "", "");
        EXPECT_EQ(r.status, 0) << path;
        EXPECT_TRUE(r.body.empty()) << path << ": " << r.body;
    }
}

TEST_F(HttpServer, MethodHeadersAndBodyReachTheServer) {
    Http::Response r = Http::request("POST", url("/echo?a=1"), std::string("pay\0load", 8),
                                     "X-One: 1\nX-Two: two");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body.rfind("POST\n/echo?a=1\n", 0), 0u) << r.body;
    EXPECT_NE(r.body.find("\nX-One: 1\n"), std::string::npos);
    EXPECT_NE(r.body.find("\nX-Two: two\n"), std::string::npos);
    EXPECT_NE(r.body.find("\nUser-Agent: Korvanth/1.35\n"), std::string::npos);
    EXPECT_NE(r.body.find("\nContent-Length: 8\n"), std::string::npos);
    EXPECT_EQ(r.body.find("Content-Type"), std::string::npos) << "no type the caller did not give";
    EXPECT_EQ(r.body.find("Expect"), std::string::npos);
    EXPECT_EQ(r.body.substr(r.body.size() - 10), std::string("\n\npay\0load", 10));

    // One line ended by a line feed: that one header and nothing else.
    r = Http::request("GET", url("/echo"), "", "X-Only: yes\n");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body.rfind("GET\n/echo\n", 0), 0u);
    EXPECT_NE(r.body.find("\nX-Only: yes\n"), std::string::npos);
    EXPECT_EQ(r.body.find("Accept"), std::string::npos);

    r = Http::request("PUT", url("/echo"), "x", "Content-Type: text/plain");
    EXPECT_NE(r.body.find("PUT\n"), std::string::npos);
    EXPECT_NE(r.body.find("\nContent-Type: text/plain\n"), std::string::npos);

    // A method that would change the request line is refused before sending.
    EXPECT_EQ(Http::request("GET /x HTTP/1.0\r\n", url("/echo"), "", "").status, 0);
}

TEST_F(HttpServer, RequestBodyStopsNearTheLimit) {
    for (const char* path : {"/size/100000", "/chunked/100000"}) {
        Http::Response r = Http::request("GET", url(path), "", "");
        EXPECT_EQ(r.status, 200);
        EXPECT_GE(r.body.size(), 65536u) << path;
        EXPECT_LE(r.body.size(), 66559u) << path;
        EXPECT_EQ(r.body, pattern(r.body.size())) << path;
    }
    EXPECT_EQ(Http::request("GET", url("/size/65535"), "", "").body, pattern(65535));
}

TEST_F(HttpServer, DownloadChecksLimitAndStatus) {
    TempDir dir;
    std::string target = dir.file("pack.kvz");
    EXPECT_FALSE(Http::download(url("/size/1001"), target, 1000));
    EXPECT_FALSE(fileExists(target));
    EXPECT_FALSE(fileExists(target + ".part"));

    EXPECT_TRUE(Http::download(url("/size/1000"), target, 1000));
    EXPECT_EQ(readText(target), pattern(1000));

    EXPECT_TRUE(Http::download(url("/chunked/200000"), target, 300000));
    EXPECT_EQ(readText(target), pattern(200000));

    EXPECT_FALSE(Http::download(url("/status/404"), target, 1000));
    EXPECT_EQ(readText(target), pattern(200000)) << "a failed download keeps the old file";

    // The larger limit of a download does not outlive it.
    EXPECT_LE(Http::request("GET", url("/size/300000"), "", "").body.size(), 66559u);
}

TEST_F(HttpServer, CutOffBodyNeverReplacesTheFile) {
    TempDir dir;
    std::string target = dir.file("pack.kvz");
    ASSERT_TRUE(writeText(target, "the good copy"));
    std::vector<const char*> paths = {"/cut/5000/3000", "/cut/5000/0"};
    // Wine's WinHTTP ends a chunked body at a closed connection as if it were
    // complete; nothing above it can tell the difference.
    if (!underWine()) paths.push_back("/chunkcut/3000");
    for (const char* path : paths) {
        EXPECT_FALSE(Http::download(url(path), target, 100000)) << path;
        EXPECT_EQ(readText(target), "the good copy") << path;
        EXPECT_FALSE(fileExists(target + ".part")) << path;
    }
    // request keeps what it read, with the status.
    Http::Response r = Http::request("GET", url("/cut/5000/3000"), "", "");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, pattern(3000));
}

TEST_F(HttpServer, ClosedPortGivesStatusZero) {
    std::string closed = "http://127.0.0.1:" + std::to_string(closedPort()) + "/status/200";
    Http::Response r = Http::request("GET", closed, "", "");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.empty());
    TempDir dir;
    EXPECT_FALSE(Http::download(closed, dir.file("x"), 100));
    EXPECT_FALSE(fileExists(dir.file("x")));
}

TEST_F(HttpServer, ReceiveTimeOuts) {
    Http::setTimeouts({5000, 5000, 300, 300});
    auto start = std::chrono::steady_clock::now();
    Http::Response r = Http::request("GET", url("/slowhead/4000"), "", "");
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    EXPECT_EQ(r.status, 0);
    EXPECT_LT(ms, 3000);

    // Stalled half-way through the body: the status and the first half stay,
    // and a download of it fails.
    r = Http::request("GET", url("/slowbody/4000"), "", "");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, pattern(1000));
    TempDir dir;
    EXPECT_FALSE(Http::download(url("/slowbody/4000"), dir.file("x"), 5000));
    EXPECT_FALSE(fileExists(dir.file("x")));

    // A wait shorter than the time-out is fine.
    Http::setTimeouts({5000, 5000, 3000, 3000});
    EXPECT_EQ(Http::request("GET", url("/slowhead/200"), "", "").body, "late");
    EXPECT_EQ(Http::timeouts().receiveMs, 3000);
    Http::setTimeouts(Http::Timeouts{});
    EXPECT_EQ(Http::timeouts().resolveMs, 5000);
    EXPECT_EQ(Http::timeouts().connectMs, 5000);
    EXPECT_EQ(Http::timeouts().sendMs, 8000);
    EXPECT_EQ(Http::timeouts().receiveMs, 8000);
}

TEST_F(HttpServer, ThreadsKeepTheirOwnLimit) {
    TempDir dir;
    std::vector<std::thread> threads;
    bool downloaded[2] = {};
    size_t requested[2] = {};
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            downloaded[i] =
                Http::download(url("/size/150000"), dir.file("d" + std::to_string(i)), 150000);
            requested[i] = Http::request("GET", url("/size/150000"), "", "").body.size();
        });
    }
    for (auto& t : threads) t.join();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(downloaded[i]);
        EXPECT_EQ(readText(dir.file("d" + std::to_string(i))), pattern(150000));
        EXPECT_LE(requested[i], 66559u);
    }
}

// A proxy named in the environment is never used for this machine: with every
// proxy variable naming a closed port and no exception list, requests to the
// loopback names still reach the server.
TEST_F(HttpServer, LoopbackNeverTakesTheProxy) {
    std::string proxy = "http://127.0.0.1:" + std::to_string(closedPort());
    EnvGuard noProxy{"no_proxy", nullptr}, noProxyUpper{"NO_PROXY", nullptr};
    EnvGuard http{"http_proxy", proxy.c_str()}, https{"https_proxy", proxy.c_str()},
        httpsUpper{"HTTPS_PROXY", proxy.c_str()}, all{"all_proxy", proxy.c_str()},
        allUpper{"ALL_PROXY", proxy.c_str()};
    for (const char* host : {"127.0.0.1", "localhost", "LocalHost"}) {
        SCOPED_TRACE(host);
        std::string target = "http://" + std::string(host) + ":" + std::to_string(mPort);
        Http::Response r = Http::request("GET", target + "/status/201", "", "");
        EXPECT_EQ(r.status, 201);
        EXPECT_EQ(r.body, "status 201");
        TempDir dir;
        EXPECT_TRUE(Http::download(target + "/size/1000", dir.file("x"), 1000));
    }
}

// Certificates are checked: a server whose certificate no trusted authority
// signed gives no response at all, whatever its name matches.
TEST_F(HttpsServer, SelfSignedCertificateGivesStatusZero) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        std::string target = "https://" + std::string(host) + ":" + std::to_string(mPort);
        Http::Response r = Http::request("GET", target + "/status/200", "", "");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.body.empty());
        r = Http::request("POST", target + "/echo", "secret=1", "");
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.body.empty()) << "nothing of the answer is handed out";
        TempDir dir;
        EXPECT_FALSE(Http::download(target + "/size/1000", dir.file("x"), 1000));
        EXPECT_FALSE(fileExists(dir.file("x")));
    }
}

namespace {

// The stand-in of the game's site with the build's hall-of-fame key and one
// wave set (tests/platform/fixtures/wavesets): the requests the game makes,
// as the game makes them, answered by the site's own endpoints.
class HttpSite : public ::testing::Test {
protected:
    void SetUp() override {
        mSite =
            startHelper("SITE", {python(), std::string(KORVANTH_SOURCE_DIR) + "/tools/site/site.py",
                                 "--hof-key-file", KORVANTH_HOF_KEY_FILE, "--wavesets",
                                 std::string(KORVANTH_SOURCE_DIR) + kSets});
        ASSERT_GT(mSite.port, 0) << "the stand-in site did not start";
        Http::init();
    }
    void TearDown() override { stopHelper(mSite); }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(mSite.port) + path;
    }

    // The build's key as bytes (the file holds it as hexadecimal text).
    static std::string hofKey() {
        std::string hex = readText(KORVANTH_HOF_KEY_FILE), key;
        for (size_t i = 0; i + 1 < hex.size() && hex[i] != '\n'; i += 2)
            key += char(std::stoi(hex.substr(i, 2), nullptr, 16));
        return key;
    }

    static std::string signedHeaders(const std::string& body) {
        return "Content-Type: application/json\nX-Korvanth-Key: 1\nX-Korvanth-Signature: " +
               Sha256::hmacHex(hofKey(), body);
    }

    static constexpr const char* kSets = "/tests/platform/fixtures/wavesets";
    EnvGuard mNoProxy{"no_proxy", "127.0.0.1"};
    EnvGuard mNoProxyUpper{"NO_PROXY", "127.0.0.1"};
    HelperServer mSite;
};

}  // namespace

// The site takes an entry only with a signature of its exact bytes.
TEST_F(HttpSite, HallOfFameSubmissionIsSignedAndChecked) {
    std::string name = "HTTP" + std::to_string(std::time(nullptr) % 100000);
    std::string body = "{\"table\":2,\"name\":\"" + name +
                       "\",\"score\":4711,\"ts\":" + std::to_string(std::time(nullptr)) + "}";
    struct Case {
        const char* what;
        std::string body, headers;
        int status;
        const char* answer;
    };
    std::string forged = body;
    forged.replace(forged.find("4711"), 4, "9711");
    const Case cases[] = {
        {"a new entry", body, signedHeaders(body), 201, "{\"ok\":true,\"count\":1}"},
        {"the same entry again", body, signedHeaders(body), 200, "{\"ok\":true,\"repeat\":true}"},
        {"a changed score", forged, signedHeaders(body), 401, "{\"error\":\"signature\"}"},
        {"no key id", body, "Content-Type: application/json\n", 401, "{\"error\":\"key\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Http::Response r = Http::request("POST", url("/api/hof.php"), c.body, c.headers);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.answer);
    }
}

TEST_F(HttpSite, NewsAndWaveSetList) {
    Http::Response news = Http::request("GET", url("/api/news.php"), "", "");
    EXPECT_EQ(news.status, 200);
    EXPECT_EQ(news.body.rfind("NEWS1:001 ", 0), 0u) << news.body;
    EXPECT_NE(news.body.find("\nLINK1:https://"), std::string::npos);

    Http::Response list = Http::request("GET", url("/api/wavesets.php?index=1&format=txt"), "", "");
    EXPECT_EQ(list.status, 200);
    // id, name, author, stamp, size, address: the one set of the fixture.
    EXPECT_EQ(list.body.rfind("tiny-set\t", 0), 0u) << list.body;
    EXPECT_NE(list.body.find("\t3000\t/wavesets/tiny-set.pac\n"), std::string::npos) << list.body;
    EXPECT_EQ(Http::request("GET", url("/api/wavesets.php"), "", "").status, 400);
}

// A download replaces the kept copy only with a whole answer of 200 within
// its limit; every refusal leaves the kept copy as it was.
TEST_F(HttpSite, WaveSetDownloadReplacesTheKeptCopyOnlyWhenWhole) {
    const std::string pack = readText(std::string(KORVANTH_SOURCE_DIR) + kSets + "/tiny-set.pac");
    ASSERT_EQ(pack.size(), 3000u);
    TempDir dir;
    const std::string kept = dir.file("tiny-set.pac");
    ASSERT_TRUE(writeText(kept, "the kept copy"));

    struct Case {
        const char* what;
        const char* path;
        uint64_t limit;
        const char* script;  // a reply the site gives first, "" for none
    };
    const Case refused[] = {
        {"larger than the limit", "/wavesets/tiny-set.pac", 2999, ""},
        {"no such set", "/wavesets/other.pac", 100000, ""},
        {"the site is busy", "/wavesets/tiny-set.pac", 100000,
         "{\"path\":\"/wavesets/tiny-set.pac\",\"replies\":[{\"status\":503,\"body\":\"busy\"}]}"},
        {"the connection drops", "/wavesets/tiny-set.pac", 100000,
         "{\"path\":\"/wavesets/tiny-set.pac\",\"replies\":[{\"status\":0}]}"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        if (*c.script) {
            ASSERT_EQ(Http::request("POST", url("/_site/script"), c.script, "").body, "{}");
        }
        EXPECT_FALSE(Http::download(url(c.path), kept, c.limit));
        EXPECT_EQ(readText(kept), "the kept copy");
        EXPECT_FALSE(fileExists(kept + ".part"));
    }

    EXPECT_TRUE(Http::download(url("/wavesets/tiny-set.pac"), kept, 3000));
    EXPECT_EQ(readText(kept), pack);
}
