#include "devdata.h"

namespace DevData {

void addFonts(PackEntries& pack) { (void)pack; }

}  // namespace DevData
