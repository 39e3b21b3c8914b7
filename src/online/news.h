#pragma once
// The online news feed.
#include <cstdint>

#include "resources/byte_field.h"

namespace News {

FieldPtr<int16_t> setting();           // in the settings block: 0 not asked, 1 off, 2 on
void askToEnable();
void askAtTitle();             // the title's first frame asks once
void drawLine();

}  // namespace News
