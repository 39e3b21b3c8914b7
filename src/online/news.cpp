// Stand-in news feed: the setting lives in the settings block; no question
// is asked and no line is drawn.
#include "online/news.h"

#include "resources/settings.h"

namespace News {

FieldPtr<int16_t> setting() { return Settings::shortAt(Settings::newsSetting); }
void askToEnable() { }
void askAtTitle() { }
void drawLine() { }

}  // namespace News
