#include "support/helper_server.h"

#include <winsock2.h>
#include <windows.h>

#include <cstdlib>

namespace TestSupport {

HelperServer startHelper(const char* name, const std::vector<std::string>&) {
    HelperServer server;
    std::string key = std::string("KORVANTH_TEST_") + name + "_PORT";
    if (const char* port = std::getenv(key.c_str())) server.port = std::atoi(port);
    return server;
}

// The server belongs to the Linux side that started it.
void stopHelper(HelperServer& server) { server.port = 0; }

// Only named in the helpers' command lines, which the Linux side runs
// (tools/wine_http_test.sh picks its own Python).
const char* python() { return "python3"; }

// Bound once, then closed.
int closedPort() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return 1;
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    closesocket(s);
    WSACleanup();
    return ntohs(a.sin_port);
}

bool underWine() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace TestSupport
