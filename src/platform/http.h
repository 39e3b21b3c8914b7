#pragma once
// The game's one small synchronous HTTP layer: one call makes one request and
// waits for the whole answer. Any failure before a response gives status 0.
// Calls may run on several threads at once.
#include <cstdint>
#include <string>

namespace Http {

struct Response {
    int status = 0;    // HTTP status code, 0 when no response came
    std::string body;  // bytes; reading stops near this thread's limit
};

// Once at start-up, before any thread makes a request.
void init();

// headers: header lines separated by line feeds, empty for none.
Response request(const std::string& method, const std::string& url, const std::string& body,
                 const std::string& headers);

// GETs url into path; true only for status 200, a complete body of at most
// limit bytes, and a successful rename of path + ".part" over path.
bool download(const std::string& url, const std::string& path, uint64_t limit);

// The time-outs of every request. The game keeps the defaults; tests shorten
// them so that a stalled server is noticed quickly.
struct Timeouts {
    int resolveMs = 5000;
    int connectMs = 5000;
    int sendMs = 8000;
    int receiveMs = 8000;
};
void setTimeouts(const Timeouts& timeouts);
Timeouts timeouts();

}  // namespace Http
