/*
 * Runs one HTTP exchange per call over HttpSession and, for a download, stores the body as a file.
 * exchange opens session, connection and request, reads the body in pieces and closes all three
 * again. request passes on just the response, while download also checks status, size and
 * completeness before it replaces the target. The body limit belongs to the calling thread; the
 * timeouts are shared by all threads.
 */
#include "platform/http.h"

#include <atomic>

#include <SDL3/SDL.h>

#include "platform/http_session.h"

namespace Http {

namespace {

constexpr uint64_t kDefaultLimit = 65536;
constexpr int kPiece = 1024;
constexpr const char* kUserAgent = "Korvanth/1.35";

thread_local uint64_t gLimit = kDefaultLimit;

// Read when an exchange starts, so a change applies to later exchanges and not to one under way.
std::atomic<int> gResolveMs{5000}, gConnectMs{5000}, gSendMs{8000}, gReceiveMs{8000};

// Each header line gets its CR LF; a final line feed adds no empty header.
std::string headerLines(const std::string& text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.append(text, start, end - start);
        out += "\r\n";
        // Steps past the line feed: "A: 1\nB: 2\n" ends with start at the text's size, so no third
        // line is added.
        start = end + 1;
    }
    return out;
}

struct Exchange {
    Response response;
    bool complete = false;   // the body was read to its end without error
    int64_t announced = -1;  // Content-Length, -1 when none
};

Exchange exchange(const std::string& method, const std::string& url, const std::string& body,
                  const std::string& headers) {
    Exchange x;
    HttpSession::Url u;
    if (!HttpSession::crackUrl(url, u)) return x;

    HttpSession::Session* session = HttpSession::open(kUserAgent);
    HttpSession::setTimeouts(session, gResolveMs, gConnectMs, gSendMs, gReceiveMs);
    HttpSession::Connection* connection = HttpSession::connect(session, u.host, u.port);
    HttpSession::Request* request =
        connection ? HttpSession::openRequest(connection, method, u.path, u.secure) : nullptr;
    if (request) {
        HttpSession::setReceiveLimit(request, gLimit);
        if (HttpSession::sendRequest(request, headerLines(headers), body) &&
            HttpSession::receiveResponse(request)) {
            x.response.status = HttpSession::queryStatus(request);
            x.announced = HttpSession::contentLength(request);
            char piece[kPiece];
            for (;;) {
                // Stopping here leaves complete false, since the end of the body was not seen.
                if (x.response.body.size() >= gLimit) break;
                int n = HttpSession::readData(request, piece, kPiece);
                if (n <= 0) {
                    // Zero marks the end of the body, a negative count a failed read.
                    x.complete = n == 0;
                    break;
                }
                x.response.body.append(piece, size_t(n));
            }
        }
    }
    // Closed in reverse order of opening, as the request was opened from the connection and the
    // connection from the session.
    HttpSession::close(request);
    HttpSession::close(connection);
    HttpSession::close(session);
    return x;
}

}  // namespace

void init() { HttpSession::globalInit(); }

Response request(const std::string& method, const std::string& url, const std::string& body,
                 const std::string& headers) {
    return exchange(method, url, body, headers).response;
}

bool download(const std::string& url, const std::string& path, uint64_t limit) {
    // One byte more than allowed, so a body of exactly limit bytes can still be read to its end,
    // while a longer one shows by its size. UINT64_MAX is kept as it is, because adding one would
    // wrap to 0.
    gLimit = limit == UINT64_MAX ? limit : limit + 1;
    Exchange x = exchange("GET", url, {}, {});
    // Put back at once, so later plain requests on this thread get the default limit again.
    gLimit = kDefaultLimit;

    const std::string& body = x.response.body;
    if (x.response.status != 200 || body.size() > limit) return false;
    // A body cut short (a failed read, or fewer bytes than announced) must not
    // replace a good copy.
    if (!x.complete) return false;
    if (x.announced >= 0 && uint64_t(x.announced) != body.size()) return false;

    // Written beside the target and then renamed, so a failed write leaves the old file untouched.
    std::string part = path + ".part";
    if (!SDL_SaveFile(part.c_str(), body.data(), body.size())) {
        SDL_RemovePath(part.c_str());
        return false;
    }
    if (!SDL_RenamePath(part.c_str(), path.c_str())) {
        SDL_RemovePath(part.c_str());
        return false;
    }
    return true;
}

void setTimeouts(const Timeouts& t) {
    gResolveMs = t.resolveMs;
    gConnectMs = t.connectMs;
    gSendMs = t.sendMs;
    gReceiveMs = t.receiveMs;
}

Timeouts timeouts() { return {gResolveMs, gConnectMs, gSendMs, gReceiveMs}; }

}  // namespace Http
