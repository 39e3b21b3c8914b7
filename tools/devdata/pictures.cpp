#include "devdata.h"

namespace DevData {

void addPictures(PackEntries& pack) { (void)pack; }

}  // namespace DevData
