#include "devdata.h"

namespace DevData {

bool writeSamples(const std::string& dataDir) { return makeDirs(dataDir); }

}  // namespace DevData
