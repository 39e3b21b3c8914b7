#include "devdata.h"

namespace DevData {

void addLevels(PackEntries& pack) { (void)pack; }

}  // namespace DevData
