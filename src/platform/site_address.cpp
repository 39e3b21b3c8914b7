/*
 * The address is looked up on each call, so nothing is cached.
 */
#include "platform/site_address.h"

#include <cstdlib>

namespace SiteAddress {

std::string base() {
    const char* env = std::getenv("KORVANTH_SITE_URL");
    if (env && *env) return env;
    return kBuiltIn;
}

}  // namespace SiteAddress
