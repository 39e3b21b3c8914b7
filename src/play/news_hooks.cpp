#include "play/news_hooks.h"

namespace NewsHooks {

namespace {
void none() {}
}  // namespace

void (*drawLine)() = none;

}  // namespace NewsHooks
