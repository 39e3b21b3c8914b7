// The session layer on Windows' own HTTP services: each call is the WinHTTP
// call of the same name, with the system's proxy settings and the system's
// certificate checks.
#include "platform/http_session.h"

#include "platform/ascii.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <winhttp.h>

#include <cstring>

namespace HttpSession {

struct Session {
    HINTERNET handle = nullptr;
    int receiveMs = 8000;
};

struct Connection {
    Session* session = nullptr;
    HINTERNET handle = nullptr;
    bool loopback = false;
};

struct Request {
    HINTERNET handle = nullptr;
};

namespace {

// The callers pass ASCII; anything else goes over as UTF-8.
std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring out(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), out.data(), n);
    return out;
}

std::string narrow(const wchar_t* text, DWORD length) {
    std::string out;
    if (!text || length == 0) return out;
    int n = WideCharToMultiByte(CP_UTF8, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    out.resize(size_t(n > 0 ? n : 0));
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, int(length), out.data(), n, nullptr, nullptr);
    return out;
}

// A header of the answer as text ("" when it has none).
std::string headerText(HINTERNET request, DWORD query) {
    DWORD bytes = 0;
    WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                        &bytes, WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || bytes == 0) return {};
    std::wstring buffer(bytes / sizeof(wchar_t) + 1, L'\0');
    if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, buffer.data(), &bytes,
                             WINHTTP_NO_HEADER_INDEX))
        return {};
    return narrow(buffer.data(), bytes / sizeof(wchar_t));
}

}  // namespace

// This machine itself: localhost, 127.0.0.0/8 and ::1 (also as ::ffff:127.x).
bool isLoopback(const std::string& host) {
    if (Ascii::equalsNoCase(host, "localhost")) return true;
    unsigned char a[16];
    if (InetPtonA(AF_INET, host.c_str(), a) == 1) return a[0] == 127;
    if (InetPtonA(AF_INET6, host.c_str(), a) != 1) return false;
    static const unsigned char kLoop6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(a, kLoop6, 16) == 0 || (std::memcmp(a, kMapped, 12) == 0 && a[12] == 127);
}

bool splitUrl(const std::string& url, Url& out) {
    std::wstring wide = widen(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // Non-zero lengths with no buffers: the pieces point into `wide`.
    parts.dwSchemeLength = DWORD(-1);
    parts.dwHostNameLength = DWORD(-1);
    parts.dwUrlPathLength = DWORD(-1);
    parts.dwExtraInfoLength = DWORD(-1);
    parts.dwUserNameLength = DWORD(-1);
    parts.dwPasswordLength = DWORD(-1);
    if (wide.empty() || !WinHttpCrackUrl(wide.c_str(), DWORD(wide.size()), 0, &parts)) return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return false;
    if (parts.dwUserNameLength > 0 || parts.dwPasswordLength > 0) return false;
    Url u;
    u.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    u.host = narrow(parts.lpszHostName, parts.dwHostNameLength);
    u.port = parts.nPort;
    u.path = narrow(parts.lpszUrlPath, parts.dwUrlPathLength) +
             narrow(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    out = u;
    return true;
}

void globalInit() {}

Session* open(const char* userAgent) {
    std::wstring agent = widen(userAgent ? userAgent : "");
    HINTERNET handle = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                   WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    // Systems before Windows 8.1 know only the configured default proxy.
    if (!handle)
        handle = WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (!handle) return nullptr;
    auto* s = new Session;
    s->handle = handle;
    return s;
}

void setTimeouts(Session* s, int resolveMs, int connectMs, int sendMs, int receiveMs) {
    if (!s) return;
    WinHttpSetTimeouts(s->handle, resolveMs, connectMs, sendMs, receiveMs);
    s->receiveMs = receiveMs;
}

Connection* connect(Session* s, const std::string& host, int port) {
    if (!s || host.empty() || port < 1 || port > 65535) return nullptr;
    HINTERNET handle = WinHttpConnect(s->handle, widen(host).c_str(), INTERNET_PORT(port), 0);
    if (!handle) return nullptr;
    auto* c = new Connection;
    c->session = s;
    c->handle = handle;
    c->loopback = isLoopback(host);
    return c;
}

Request* openRequest(Connection* c, const std::string& method, const std::string& path,
                     bool secure) {
    if (!c || !validMethod(method) || path.empty() || path[0] != '/') return nullptr;
    // No flags but the secure one: the system's certificate checks stay whole.
    HINTERNET handle = WinHttpOpenRequest(c->handle, widen(method).c_str(), widen(path).c_str(),
                                          nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                          secure ? WINHTTP_FLAG_SECURE : 0);
    if (!handle) return nullptr;
    // The wait for the answer's head has a time-out of its own (90 s unless
    // set): a server that never answers must be given up as soon as one
    // that stalls in the body.
    DWORD headWait = DWORD(c->session->receiveMs);
    if (!WinHttpSetOption(handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headWait,
                          sizeof headWait)) {
        WinHttpCloseHandle(handle);
        return nullptr;
    }
    // A proxy is for the outside world; traffic to this machine (the local
    // stand-in of the site above all) never takes it.
    if (c->loopback) {
        WINHTTP_PROXY_INFO direct{};
        direct.dwAccessType = WINHTTP_ACCESS_TYPE_NO_PROXY;
        if (!WinHttpSetOption(handle, WINHTTP_OPTION_PROXY, &direct, sizeof direct)) {
            WinHttpCloseHandle(handle);
            return nullptr;
        }
    }
    auto* r = new Request;
    r->handle = handle;
    return r;
}

// WinHTTP hands the body out in the pieces asked for: the caller's limit is
// all that is needed.
void setReceiveLimit(Request*, uint64_t) {}

bool sendRequest(Request* r, const std::string& headers, const std::string& body) {
    if (!r || body.size() > 0xFFFFFFFFu) return false;
    std::wstring lines = widen(headers);
    DWORD size = DWORD(body.size());
    return WinHttpSendRequest(
               r->handle, lines.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : lines.c_str(),
               DWORD(lines.size()), body.empty() ? WINHTTP_NO_REQUEST_DATA : (LPVOID)body.data(),
               size, size, 0) != FALSE;
}

bool receiveResponse(Request* r) { return r && WinHttpReceiveResponse(r->handle, nullptr); }

int queryStatus(Request* r) {
    if (!r) return 0;
    DWORD status = 0, size = sizeof status;
    if (!WinHttpQueryHeaders(r->handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return 0;
    return int(status);
}

int64_t contentLength(Request* r) {
    if (!r) return -1;
    // As text: the number form of the query holds 32 bits only.
    std::string text = headerText(r->handle, WINHTTP_QUERY_CONTENT_LENGTH);
    if (text.empty() || text.size() > 18) return -1;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

int readData(Request* r, char* buffer, int size) {
    if (!r || !buffer || size <= 0) return -1;
    // Only what has arrived: a read of more may wait for bytes a stalled
    // server never sends and then lose those it had.
    DWORD ready = 0;
    if (!WinHttpQueryDataAvailable(r->handle, &ready)) return -1;
    if (ready == 0) return 0;
    DWORD read = 0;
    if (!WinHttpReadData(r->handle, buffer, ready < DWORD(size) ? ready : DWORD(size), &read))
        return -1;
    return int(read);
}

void close(Request* r) {
    if (!r) return;
    WinHttpCloseHandle(r->handle);
    delete r;
}

void close(Connection* c) {
    if (!c) return;
    WinHttpCloseHandle(c->handle);
    delete c;
}

void close(Session* s) {
    if (!s) return;
    WinHttpCloseHandle(s->handle);
    delete s;
}

}  // namespace HttpSession
