#include "content/edition.h"

namespace Edition {

std::string dataDir(const std::string& folder) { return folder; }

}  // namespace Edition
