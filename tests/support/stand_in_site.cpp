#include "support/stand_in_site.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/test_support.h"

namespace TestSupport {

StandInSite::StandInSite(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {python(),
                                     std::string(KORVANTH_SOURCE_DIR) + "/tools/site/site.py"};
    argv.insert(argv.end(), args.begin(), args.end());
    mServer = startHelper("SITE", argv);
}

// A test may call stop itself, and then stopHelper runs on the same mServer a second time here.
StandInSite::~StandInSite() { stop(); }

void StandInSite::stop() { stopHelper(mServer); }

std::string StandInSite::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(mServer.port) + path;
}

// One HTTP/1.0 exchange on the control paths; the answer's body, "" on failure.
std::string StandInSite::control(const std::string& method, const std::string& path,
                                 const std::string& body) {
    // Without a port nothing is sent: the "" makes script, reset and release return false and
    // count return 0.
    if (mServer.port <= 0) return "";
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return "";
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(mServer.port));
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        std::string request =
            method + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n" +
            "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n\r\n" + body;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return, where SIGPIPE
        // would end the whole test program. A short send counts as a failure and leaves the answer
        // empty.
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
            char buffer[65536];
            // An HTTP/1.0 server closes the connection after its reply, so reading until recv
            // gives 0 collects the whole answer without parsing a length.
            ssize_t n;
            while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, size_t(n));
        }
    }
    close(fd);
    // The status line is not looked at, so an error page's body comes back like any other; callers
    // tell success by comparing with "{}".
    size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? "" : answer.substr(end + 4);
}

bool StandInSite::script(const std::string& path, const std::string& action,
                         const std::string& repliesJson) {
    // The strings go in unescaped, so path and action must already be valid inside JSON quotes,
    // and repliesJson must be a complete JSON value.
    std::string body =
        "{\"path\":\"" + path + "\",\"action\":\"" + action + "\",\"replies\":" + repliesJson + "}";
    return control("POST", "/_site/script", body) == "{}";
}

std::string StandInSite::log() { return control("GET", "/_site/log", ""); }

bool StandInSite::reset() { return control("POST", "/_site/reset", "") == "{}"; }

bool StandInSite::release() { return control("POST", "/_site/release", "") == "{}"; }

int StandInSite::count(const std::string& path, const std::string& action) {
    // The log is the stand-in's own JSON: each entry holds "path": "<path>"
    // followed by "query" and "action"; counting the pair is enough here.
    std::string text = log();
    std::string key = "\"path\": \"" + path + "\"";
    int n = 0;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        if (action.empty()) {
            ++n;
            continue;
        }
        // An action counts only if it stands before the next entry's path. With /a "x" followed by
        // /b "y", count("/a", "y") finds "y" beyond /b's path and gives 0. The last entry has no
        // next path, so there any match counts.
        size_t next = text.find("\"path\": \"", at + 1);
        size_t found = text.find("\"action\": \"" + action + "\"", at);
        if (found != std::string::npos && (next == std::string::npos || found < next)) ++n;
    }
    return n;
}

}  // namespace TestSupport
