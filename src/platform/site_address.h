#pragma once
// The address of the game's web site. The built-in one is a reserved name,
// so a game that is not pointed at a site on purpose reaches nobody's server.
#include <string>

namespace SiteAddress {

// Scheme and host without a trailing "/"; paths are appended to it.
inline constexpr const char* kBuiltIn = "https://korvanth.invalid";

// KORVANTH_SITE_URL when it is set and not empty, else the built-in address
// (the wave-set list, relative downloads and the duel signalling use it).
std::string base();

}  // namespace SiteAddress
