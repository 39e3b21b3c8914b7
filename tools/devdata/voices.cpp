#include "devdata.h"

namespace DevData {

bool writeVoices(const std::string& dataDir) { return makeDirs(dataDir); }

}  // namespace DevData
