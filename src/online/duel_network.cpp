/*
 * Builds the configuration of a new peer from environment variables, with built-in STUN servers as
 * the fallback. peerConfig splits each variable into items, checks every item on its own and logs
 * and skips the bad ones, so one wrong entry does not spoil the rest.
 */
#include "online/duel_network.h"

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/loopback_socket.h"

namespace DuelNetwork {

namespace {

// Null, as from an unset variable, counts as empty text. " a, ,b" gives "a" and "b".
std::vector<std::string> items(const char* text) {
    std::vector<std::string> out;
    std::string all = text ? text : "";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string::npos) end = all.size();
        std::string item = all.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.erase(0, 1);
        while (!item.empty() && item.back() == ' ') item.pop_back();
        if (!item.empty()) out.push_back(item);
        start = end + 1;
    }
    return out;
}

// "stun:host:port" with a host of letters, digits, dots and dashes.
bool stunServer(const std::string& s) {
    if (s.compare(0, 5, "stun:") != 0) return false;
    size_t colon = s.rfind(':');
    // Rejects an empty host, an empty port and a port of more than five digits; the 6 includes the
    // colon itself.
    if (colon <= 5 || colon + 1 >= s.size() || s.size() - colon > 6) return false;
    for (size_t i = 5; i < colon; ++i) {
        char c = s[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-'))
            return false;
    }
    for (size_t i = colon + 1; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool numericAddress(const std::string& a) { return LoopbackSocket::isNumericAddress(a); }

bool on(const char* name) {
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "1") == 0;
}

}  // namespace

Rtc::PeerConfig peerConfig() {
    Rtc::PeerConfig config;
    const char* stun = std::getenv("KORVANTH_DUEL_STUN");
    // A variable that is set but empty means no servers, not the defaults.
    std::vector<std::string> servers =
        stun ? items(stun) : std::vector<std::string>{kStunServers[0], kStunServers[1]};
    int n = 0;
    if (!on("KORVANTH_DUEL_NO_STUN")) {
        for (const std::string& s : servers) {
            if (!stunServer(s)) {
                SDL_Log("network duel: \"%s\" is no STUN server (stun:host:port)", s.c_str());
                continue;
            }
            // Rejected entries take no place, and valid ones after the second are dropped without
            // a log line.
            if (n < 2) config.stunServers[n++] = s;
        }
    }
    std::string addresses;
    for (const std::string& a : items(std::getenv("KORVANTH_DUEL_ADDRESSES"))) {
        if (!numericAddress(a)) {
            SDL_Log("network duel: \"%s\" is no numeric local address", a.c_str());
            continue;
        }
        // Joined again with commas, without blanks.
        addresses += (addresses.empty() ? "" : ",") + a;
    }
    config.localAddress = addresses;
    config.iceTcp = false;
    return config;
}

}  // namespace DuelNetwork
