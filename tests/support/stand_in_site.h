#pragma once
// The local stand-in of the game's web site (tools/site/site.py) for tests:
// started on 127.0.0.1 with a free port, ended when the object goes.
#include <string>
#include <vector>

#include "support/helper_server.h"

namespace TestSupport {

class StandInSite {
public:
    // args: extra command-line options of the stand-in (e.g. "--news", path).
    explicit StandInSite(const std::vector<std::string>& args = {});
    ~StandInSite();
    StandInSite(const StandInSite&) = delete;
    StandInSite& operator=(const StandInSite&) = delete;

    bool started() const { return mServer.port > 0; }
    int port() const { return mServer.port; }
    std::string url(const std::string& path) const;

    // Queues replies for the requests to path (and action, "" for any):
    // repliesJson is a JSON array such as [{"status":503,"body":"x"},{"status":0}].
    bool script(const std::string& path, const std::string& action, const std::string& repliesJson);
    // Every endpoint request so far, as the stand-in's JSON array text.
    std::string log();
    // The number of logged requests to path (and action, "" for any).
    int count(const std::string& path, const std::string& action = "");
    bool reset();
    // Lets every held reply ({"hold":true}) answer now.
    bool release();
    void stop();

private:
    std::string control(const std::string& method, const std::string& path,
                        const std::string& body);
    HelperServer mServer;
};

}  // namespace TestSupport
