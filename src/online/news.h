#pragma once
// The online news feed.
#include <cstdint>

namespace News {

int16_t* setting();           // in the settings block: 0 not asked, 1 off, 2 on
void askToEnable();
void drawLine();

}  // namespace News
