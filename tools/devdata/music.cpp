#include "devdata.h"

namespace DevData {

bool writeMusic(const std::string& dataDir) { return makeDirs(dataDir); }

}  // namespace DevData
