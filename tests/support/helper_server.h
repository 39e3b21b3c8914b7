#pragma once
// The Python helper servers of the tests (the HTTP test server, the stand-in
// of the site): each listens on 127.0.0.1 only, prints its port on its first
// line and ends when its stdin closes.
//
// Where the test program can start them (Linux) it does, one per fixture.
// A Windows test program under wine cannot start a Linux program with pipes,
// so the Linux side that starts the program starts each server first and
// names its port in KORVANTH_TEST_<NAME>_PORT, with the same arguments as
// here (tools/wine_http_test.sh): the Windows form only reads that port.
#include <string>
#include <vector>

namespace TestSupport {

struct HelperServer {
    int port = 0;       // 0 when the server could not be started or found
    long process = -1;  // the started process, -1 when none was started here
    int input = -1;     // its stdin, closed to end it
};

// argv: the program and its arguments (python(), the script, its options).
HelperServer startHelper(const char* name, const std::vector<std::string>& argv);
void stopHelper(HelperServer& server);

// A port on 127.0.0.1 that nothing listens on.
int closedPort();

// The Windows build runs under wine, whose system libraries fall short of
// Windows' in a few places the tests name.
bool underWine();

}  // namespace TestSupport
