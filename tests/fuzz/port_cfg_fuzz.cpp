// The port.cfg reader on any text; what it reads must write out as six lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "resources/port_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PortSettings::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (PortSettings::display() < 0 || PortSettings::display() > 3) std::abort();
    std::string text = PortSettings::text();
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    // A preset name holds no line feed, so the file is always six lines.
    if (lines != 6) std::abort();
    PortSettings::displayName();
    PortSettings::money();
    return 0;
}
