#pragma once
// Editions: the base edition, the HD pack and the two fan editions.
#include <string>

namespace Edition {

// The folder with the sub-folder of the edition in force appended
// ("" for the base edition).
std::string dataDir(const std::string& folder);

}  // namespace Edition
