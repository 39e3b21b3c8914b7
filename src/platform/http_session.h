#pragma once
// A small HTTP session layer with the shape of the Windows HTTP services the
// game was written against (session, connection and request handles, a URL
// splitter, time-outs, reading the body in pieces): on WinHTTP itself on
// Windows (http_session_winhttp.cpp), on libcurl elsewhere
// (http_session_curl.cpp). Both keep the same contract, which the one set
// of HTTP tests checks on each.
// Nothing is logged: bodies and headers may carry private data.
#include <cstdint>
#include <string>

namespace HttpSession {

inline constexpr size_t kMaxHost = 256;
inline constexpr size_t kMaxPath = 2048;

struct Url {
    bool secure = false;  // https
    std::string host;     // without the brackets of an IPv6 literal
    int port = 0;
    std::string path;  // path with its query, at least "/"
};

// Splits an absolute http:// or https:// URL. Fails on other schemes, an
// empty or overlong host, a bad port, an overlong path, user names in the URL,
// and on spaces or control characters anywhere.
bool crackUrl(const std::string& url, Url& out);
// The system's own splitter under crackUrl: scheme, host (an IPv6 literal may
// keep its brackets), port (the scheme's when the URL names none) and the
// path with its query; false for other schemes and a malformed port.
bool splitUrl(const std::string& url, Url& out);

// A method name that cannot change the request line: letters, '-' and '_'.
bool validMethod(const std::string& method);

// This machine itself: localhost, 127.0.0.0/8 and ::1 (also as ::ffff:127.x).
bool isLoopback(const std::string& host);

struct Session;
struct Connection;
struct Request;

// Once per process, before any worker thread makes a request; open() also
// makes sure of it.
void globalInit();

Session* open(const char* userAgent);
void setTimeouts(Session* session, int resolveMs, int connectMs, int sendMs, int receiveMs);
Connection* connect(Session* session, const std::string& host, int port);
Request* openRequest(Connection* connection, const std::string& method, const std::string& path,
                     bool secure);
// Stop taking body bytes once this many are held (the rest of the answer is
// dropped and the connection closed); without a call there is no limit.
void setReceiveLimit(Request* request, uint64_t bytes);
// headers: complete header lines, each ended by CR LF ("" for none).
bool sendRequest(Request* request, const std::string& headers, const std::string& body);
bool receiveResponse(Request* request);
int queryStatus(Request* request);
int64_t contentLength(Request* request);  // -1 when the answer announced none
// Up to size body bytes into buffer: the count read, 0 at the end of the
// data (or at the receive limit), -1 when the body was cut short or failed.
int readData(Request* request, char* buffer, int size);
void close(Request* request);
void close(Connection* connection);
void close(Session* session);

}  // namespace HttpSession
