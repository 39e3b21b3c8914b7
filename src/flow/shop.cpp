// Stand-in shop: it holds no pictures yet.
#include "flow/shop.h"

namespace Shop {
void releasePictures() { }
}  // namespace Shop
