#include "platform/http.h"

namespace Http {
Response request(const std::string&, const std::string&, const std::string&, const std::string&) {
  return {};
}
bool download(const std::string&, const std::string&, uint64_t) { return false; }
}  // namespace Http
