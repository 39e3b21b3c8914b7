#include "play/news_hooks.h"

namespace PlayNewsHooks {

namespace {
void none() {}
}  // namespace

void (*drawLine)() = none;

}  // namespace PlayNewsHooks
