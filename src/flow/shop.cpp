// Stand-in shop: it holds no pictures yet.
#include "flow/shop.h"

namespace Shop {
bool left = true;
int itemCode = 83;
void releasePictures() { }
}  // namespace Shop
