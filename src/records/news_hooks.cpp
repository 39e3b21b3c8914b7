/*
 * Starts the login news hook as a callable no-op, not null.
 */
#include "records/news_hooks.h"

namespace RecordsNewsHooks {

namespace {
void none() {}
}  // namespace

void (*checkAtLogin)() = none;

}  // namespace RecordsNewsHooks
