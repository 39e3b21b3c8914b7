#pragma once
// The room code the stand-in site lists once a host has registered its game;
// "" when none shows within a minute. For the duel runs of two processes.
#include <chrono>
#include <string>
#include <thread>

#include "online/text_tools.h"
#include "platform/http.h"
#include "support/stand_in_site.h"

inline std::string listedCode(const TestSupport::StandInSite& site) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        const Http::Response r =
            Http::request("GET", site.url("/api/duel.php?action=list"), "", "");
        const std::string code = TextTools::jsonValue(r.body, "code", 0, r.body.size());
        if (r.status == 200 && !code.empty()) return code;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}
