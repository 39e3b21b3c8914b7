#include "play/news_hooks.h"

#include "resources/settings.h"

namespace News {

FieldPtr<int16_t> setting() { return Settings::shortAt(Settings::newsSetting); }

}  // namespace News

namespace NewsHooks {

namespace {
void none() {}
void noInput(int, int) {}
}  // namespace

void (*drawLine)() = none;
void (*menuInput)(int pressedButton, int clickedButton) = noInput;
void (*askToEnable)() = none;
void (*enable)() = none;
void (*checkAtLogin)() = none;
void (*askAtTitle)() = none;

}  // namespace NewsHooks
