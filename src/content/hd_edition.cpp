// Stand-in HD edition: never in force, so nothing is replaced.
#include "content/hd_edition.h"

namespace HdEdition {

std::vector<uint8_t> pixels(const std::string& name, int& width, int& height) {
    (void)name; (void)width; (void)height;
    return {};
}

void upgrade(Graphic& graphic, const std::string& name) { (void)graphic; (void)name; }

std::string soundFile(const std::string& folder, const std::string& name) {
    (void)folder; (void)name;
    return "";
}

}  // namespace HdEdition
