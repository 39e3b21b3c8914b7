// What the session layer checks the same way on every system, around the
// system's own URL splitter and request handles.
#include "platform/http_session.h"

namespace HttpSession {

namespace {

bool isBadChar(unsigned char c) { return c <= 0x20 || c >= 0x7F; }

// The port of an authority, when it names one, is one to five digits (the
// splitters differ in what else they let through).
bool portTextOk(const std::string& authority) {
    size_t colon = authority.rfind(':');
    size_t close = authority.rfind(']');
    if (colon == std::string::npos || (close != std::string::npos && colon < close)) return true;
    std::string digits = authority.substr(colon + 1);
    if (digits.empty() || digits.size() > 5) return false;
    return digits.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool crackUrl(const std::string& text, Url& out) {
    // Spaces and control characters would end the request line or start a
    // header of their own; a user name in the URL is never the game's.
    for (char c : text)
        if (isBadChar((unsigned char)c)) return false;
    size_t sep = text.find("://");
    if (sep == std::string::npos) return false;
    size_t authEnd = text.find_first_of("/?#", sep + 3);
    std::string authority =
        text.substr(sep + 3, authEnd == std::string::npos ? std::string::npos : authEnd - sep - 3);
    if (authority.find('@') != std::string::npos || !portTextOk(authority)) return false;
    // A query right after the host ("http://host?q=1") is read as part of the
    // host by some splitters: the path's slash goes in first.
    std::string url = text;
    if (authEnd != std::string::npos && url[authEnd] != '/') url.insert(authEnd, "/");

    Url u;
    if (!splitUrl(url, u)) return false;
    if (u.host.size() >= 2 && u.host.front() == '[' && u.host.back() == ']')
        u.host = u.host.substr(1, u.host.size() - 2);
    if (u.host.empty() || u.host.size() > kMaxHost) return false;
    if (u.port < 1 || u.port > 65535) return false;
    size_t hash = u.path.find('#');
    if (hash != std::string::npos) u.path.erase(hash);
    if (u.path.empty() || u.path[0] == '?') u.path.insert(0, "/");
    if (u.path.size() > kMaxPath) return false;
    out = u;
    return true;
}

bool validMethod(const std::string& method) {
    if (method.empty() || method.size() > 32) return false;
    for (char c : method)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_'))
            return false;
    return true;
}

}  // namespace HttpSession
