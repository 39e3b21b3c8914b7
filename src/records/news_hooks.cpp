#include "records/news_hooks.h"

namespace NewsHooks {

namespace {
void none() {}
}  // namespace

void (*checkAtLogin)() = none;

}  // namespace NewsHooks
