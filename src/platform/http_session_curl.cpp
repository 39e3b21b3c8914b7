/*
 * Runs one HTTP exchange per Request on its own libcurl easy handle. The whole transfer happens
 * inside sendRequest: curl's callbacks fill the Request with header marks, body bytes and progress
 * times, and receiveResponse, queryStatus, contentLength and readData afterwards only look at what
 * was kept. Sessions and connections hold plain settings, no socket. A Request points to its
 * Connection and that to its Session without owning them, so both must stay alive until the
 * transfer is over.
 */
#include "platform/http_session.h"

#include "platform/ascii.h"

#include <arpa/inet.h>

#include <chrono>
#include <cstring>
#include <mutex>

#include <curl/curl.h>

namespace HttpSession {

// The time-outs are read when a request is sent and while it runs, so setTimeouts also reaches
// requests opened earlier but not yet sent.
struct Session {
    std::string userAgent;
    int resolveMs = 5000, connectMs = 5000, sendMs = 8000, receiveMs = 8000;
};

struct Connection {
    Session* session = nullptr;
    std::string host;
    int port = 0;
};

// Serves a single sendRequest: the header list, the held body and the marks start from these
// defaults and are not reset there.
struct Request {
    Connection* connection = nullptr;
    CURL* easy = nullptr;
    // Owned here. curl keeps only the pointer, so the list has to live until the transfer is done;
    // close frees it.
    curl_slist* headerList = nullptr;
    std::string method, url;
    bool secure = false;
    uint64_t limit = UINT64_MAX;
    std::string data;  // body bytes received and not yet read
    // Bytes handed out stay in data; the unread rest is data.size() - readPos.
    size_t readPos = 0;
    bool connected = false;    // the request reached the server
    bool headersDone = false;  // a final (non-1xx) response head arrived
    bool sawLocation = false;  // the head being read names a redirect target
    bool capped = false;       // the receive limit ended the transfer
    CURLcode result = CURLE_OK;
    int64_t headerBytes = 0;
    // No real total is negative, so the first onProgress call always sees a change and starts the
    // clock.
    int64_t lastProgress = -1;
    int64_t lastProgressAt = 0;
};

namespace {

std::once_flag gInitOnce;

// The steady clock only serves for differences; a change of the system's time cannot stretch or
// cut a time-out.
int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Five digits keep value at 99999 or less, so the sum cannot overflow before the range check:
// "00080" gives 80, "65536" fails. port is written only on success.
bool parsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}

// The header name of a line, lower-cased ("" when the line has no colon).
std::string headerName(const std::string& line) {
    size_t colon = line.find(':');
    if (colon == std::string::npos) return {};
    return Ascii::lower(line.substr(0, colon));
}

// curl calls this once per header line, the status line and the closing blank line included, for
// each response of a redirect chain. Returning anything but n would abort the transfer.
size_t onHeader(char* text, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    size_t n = size * count;
    r->headerBytes += int64_t(n);
    // A status line opens a new head, so what an interim answer or an earlier hop left behind must
    // not count for this one.
    if (n >= 5 && std::memcmp(text, "HTTP/", 5) == 0) {
        r->headersDone = false;
        r->sawLocation = false;
    }
    if (headerName(std::string(text, n)) == "location") r->sawLocation = true;
    if ((n == 2 && text[0] == '\r' && text[1] == '\n') || (n == 1 && text[0] == '\n')) {
        long code = 0;
        curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &code);
        // A redirect with a target is only a hop: curl goes on to the next.
        bool hop = code >= 300 && code < 400 && r->sawLocation;
        // A 100 leaves the mark off, as does a 302 with a Location; a 200, a 304 or a 302 without
        // a Location sets it.
        if (code >= 200 && !hop) r->headersDone = true;
    }
    return n;
}

// Keeps at most limit bytes. With a limit of 100, 90 held and 30 arriving, room is 10: ten are
// appended, capped is set and the short count makes curl stop. A body that ends exactly at the
// limit never sets capped.
size_t onBody(char* bytes, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    size_t n = size * count;
    uint64_t room = r->limit > r->data.size() ? r->limit - r->data.size() : 0;
    size_t take = room < n ? size_t(room) : n;
    r->data.append(bytes, take);
    if (take < n) r->capped = true;  // a short count ends the transfer
    return take;
}

// curl calls this when the connection stands and the request is about to go out. Restarting the
// clock here keeps the time spent resolving and connecting out of the send and receive time-outs.
int onConnected(void* user, char*, char*, int, int) {
    auto* r = static_cast<Request*>(user);
    r->connected = true;
    r->lastProgressAt = nowMs();
    return CURL_PREREQFUNC_OK;
}

// The send and receive time-outs: the longest time without any byte moving
// once the connection stands (resolving and connecting have their own).
int onProgress(void* user, curl_off_t, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* r = static_cast<Request*>(user);
    // Header bytes are added so that a head arriving slowly counts as movement too.
    int64_t progress = int64_t(dlNow) + int64_t(ulNow) + r->headerBytes;
    int64_t now = nowMs();
    if (progress != r->lastProgress) {
        r->lastProgress = progress;
        r->lastProgressAt = now;
    }
    if (!r->connected) return 0;
    const Session* s = r->connection->session;
    // With 400 of 1000 upload bytes sent, the send time-out applies; once all are out, or with
    // nothing to upload, the receive time-out does.
    int limit = (ulTotal > 0 && ulNow < ulTotal) ? s->sendMs : s->receiveMs;
    // A non-zero return makes curl abort. At a limit of 8000, exactly 8000 ms of silence still
    // passes and 8001 does not.
    return now - r->lastProgressAt > limit ? 1 : 0;
}

// On failure curl_slist_append returns null and leaves the old list as it was, so list keeps its
// value and close can still free it. ok is only ever lowered, which lets the caller check once at
// the end.
void appendHeader(curl_slist*& list, const std::string& line, bool& ok) {
    curl_slist* grown = curl_slist_append(list, line.c_str());
    if (!grown)
        ok = false;
    else
        list = grown;
}

// Header lines for curl; also takes away the headers curl would add on its
// own that the game's requests never carried.
bool buildHeaders(Request* r, const std::string& text, bool hasBody) {
    bool ok = true;
    bool hasAccept = false, hasExpect = false, hasType = false;
    size_t start = 0;
    // Takes lines ended by LF or CR LF and skips empty ones: "A: 1\r\n\r\nB: 2" gives two entries.
    // curl adds the line ends itself, so they must not be left in the text.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        // For a last line without a line feed this steps past the end of text, which ends the
        // loop.
        start = end + 1;
        if (line.empty()) continue;
        std::string name = headerName(line);
        hasAccept |= name == "accept";
        hasExpect |= name == "expect";
        hasType |= name == "content-type";
        appendHeader(r->headerList, line, ok);
    }
    // A name with nothing after its colon tells curl to leave out its own header of that name. A
    // header the caller gave is left alone.
    if (!hasAccept) appendHeader(r->headerList, "Accept:", ok);
    if (!hasExpect) appendHeader(r->headerList, "Expect:", ok);
    if (hasBody && !hasType) appendHeader(r->headerList, "Content-Type:", ok);
    return ok;
}

}  // namespace

// This machine itself: localhost, 127.0.0.0/8 and ::1 (also as ::ffff:127.x).
bool isLoopback(const std::string& host) {
    if (Ascii::equalsNoCase(host, "localhost")) return true;
    unsigned char a[16];
    if (inet_pton(AF_INET, host.c_str(), a) == 1) return a[0] == 127;
    if (inet_pton(AF_INET6, host.c_str(), a) != 1) return false;
    static const unsigned char kLoop6[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(a, kLoop6, 16) == 0 || (std::memcmp(a, kMapped, 12) == 0 && a[12] == 127);
}

bool splitUrl(const std::string& url, Url& out) {
    size_t sep = url.find("://");
    if (sep == std::string::npos) return false;
    std::string scheme = url.substr(0, sep);
    Url u;
    if (Ascii::equalsNoCase(scheme, "http"))
        u.secure = false;
    else if (Ascii::equalsNoCase(scheme, "https"))
        u.secure = true;
    else
        return false;
    u.port = u.secure ? 443 : 80;

    size_t authStart = sep + 3;
    size_t authEnd = url.find_first_of("/?#", authStart);
    if (authEnd == std::string::npos) authEnd = url.size();
    std::string authority = url.substr(authStart, authEnd - authStart);

    std::string portText;
    bool hasPort = false;
    // The colons inside the brackets belong to the address, so a port is looked for only behind
    // the closing one.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        u.host = authority.substr(1, close - 1);
        std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return false;
            hasPort = true;
            portText = rest.substr(1);
        }
        if (u.host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) return false;
    } else {
        // The first colon splits, so "a:b:80" leaves "b:80" as port text and fails in parsePort.
        // Without a colon substr takes the whole authority.
        size_t colon = authority.find(':');
        u.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            hasPort = true;
            portText = authority.substr(colon + 1);
        }
        if (u.host.find_first_of("[]\\") != std::string::npos) return false;
    }
    // hasPort tells "host:" from "host": the first has an empty port and is refused, the second
    // keeps the scheme's default.
    if (hasPort && !parsePort(portText, u.port)) return false;
    u.path = url.substr(authEnd);
    out = u;
    return true;
}

void globalInit() {
    // call_once lets open run on several threads: one does the set-up, the others wait for it.
    std::call_once(gInitOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

Session* open(const char* userAgent) {
    globalInit();
    auto* s = new Session;
    s->userAgent = userAgent ? userAgent : "";
    return s;
}

void setTimeouts(Session* s, int resolveMs, int connectMs, int sendMs, int receiveMs) {
    if (!s) return;
    s->resolveMs = resolveMs;
    s->connectMs = connectMs;
    s->sendMs = sendMs;
    s->receiveMs = receiveMs;
}

// Nothing goes over the network here; a host that cannot be reached shows only in sendRequest.
Connection* connect(Session* s, const std::string& host, int port) {
    if (!s || host.empty() || port < 1 || port > 65535) return nullptr;
    auto* c = new Connection;
    c->session = s;
    c->host = host;
    c->port = port;
    return c;
}

Request* openRequest(Connection* c, const std::string& method, const std::string& path,
                     bool secure) {
    // The path is joined right behind the port number, so without its leading slash it would run
    // into the digits.
    if (!c || !validMethod(method) || path.empty() || path[0] != '/') return nullptr;
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    auto* r = new Request;
    r->connection = c;
    r->easy = easy;
    r->method = method;
    r->secure = secure;
    bool literal6 = c->host.find(':') != std::string::npos;
    r->url = std::string(secure ? "https://" : "http://") + (literal6 ? "[" : "") + c->host +
             (literal6 ? "]" : "") + ":" + std::to_string(c->port) + path;
    return r;
}

// Works only before sendRequest, which takes in the whole body.
void setReceiveLimit(Request* r, uint64_t bytes) {
    if (r) r->limit = bytes;
}

// True means that a connection stood, not that the exchange succeeded: a missing head shows in
// receiveResponse, a broken body in readData.
bool sendRequest(Request* r, const std::string& headers, const std::string& body) {
    if (!r) return false;
    const Session* s = r->connection->session;
    CURL* e = r->easy;
    if (!buildHeaders(r, headers, !body.empty())) return false;
    curl_easy_setopt(e, CURLOPT_URL, r->url.c_str());
    curl_easy_setopt(e, CURLOPT_USERAGENT, s->userAgent.c_str());
    // Requests may run on several threads, and signals would act on the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects as the Windows services follow them: never from https to http.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, r->secure ? "https" : "http,https");
    // Keeps curl from folding "/../" and "/./" out of the path.
    curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // A proxy named in the environment is for the outside world; traffic to
    // this machine (the local stand-in of the site above all) never takes it.
    if (isLoopback(r->connection->host)) curl_easy_setopt(e, CURLOPT_PROXY, "");
    // curl has one time-out for resolving and connecting together, so the two are added: 5000 +
    // 5000 gives 10000 ms.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(s->resolveMs) + long(s->connectMs));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, r->headerList);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, r);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, r);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, onConnected);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, r);
    // curl calls the progress function only with this switched off; without it the idle time-outs
    // would not work.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, r);
    // NOBODY also tells curl not to wait for a body, which a HEAD answer announces but does not
    // carry.
    if (r->method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (!body.empty() || r->method == "POST") {
        // The size must be set before COPYPOSTFIELDS, which copies that many bytes at once;
        // otherwise curl would measure the text and stop at the first zero byte.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
        // Post fields turn the request into a POST; this changes only the method word, for
        // instance to PUT.
        if (r->method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r->method.c_str());
    } else if (r->method != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r->method.c_str());
    }
    // libcurl pushes the whole exchange through the callbacks; the answer is
    // held here (bounded by the receive limit) and handed out by readData.
    r->result = curl_easy_perform(e);
    // A redirect from https to http is not followed: like the Windows
    // services, the redirect itself is then the answer.
    if (r->result == CURLE_UNSUPPORTED_PROTOCOL && r->sawLocation) r->headersDone = true;
    if (!r->headersDone) r->data.clear();  // a failed hop leaves no answer
    return r->connected;
}

// Does not wait: the head has arrived, or failed to, by the time sendRequest returns.
bool receiveResponse(Request* r) { return r && r->headersDone; }

int queryStatus(Request* r) {
    // Without this check the code of an interim answer or of a hop that led nowhere would pass for
    // the final status.
    if (!r || !r->headersDone) return 0;
    long code = 0;
    curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &code);
    return int(code);
}

int64_t contentLength(Request* r) {
    if (!r || !r->headersDone) return -1;
    curl_off_t length = -1;
    if (curl_easy_getinfo(r->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return int64_t(length);
}

// Bytes that arrived before a failure are handed out first, and only then comes -1. Ten held bytes
// read in fours give 4, 4, 2 and then 0 after a complete transfer.
int readData(Request* r, char* buffer, int size) {
    if (!r || !buffer || size <= 0) return -1;
    if (r->readPos < r->data.size()) {
        size_t n = r->data.size() - r->readPos;
        if (n > size_t(size)) n = size_t(size);
        std::memcpy(buffer, r->data.data() + r->readPos, n);
        r->readPos += n;
        return int(n);
    }
    // Stopping at the receive limit leaves an error in result, yet counts as a normal end.
    if (r->capped || r->result == CURLE_OK) return 0;
    return -1;
}

void close(Request* r) {
    if (!r) return;
    // The handle goes first because it still refers to the header list.
    if (r->easy) curl_easy_cleanup(r->easy);
    curl_slist_free_all(r->headerList);
    delete r;
}

void close(Connection* c) { delete c; }
void close(Session* s) { delete s; }

}  // namespace HttpSession
