/*
 * Gives each hook a default that returns false or does nothing, so none starts out null.
 */
#include "frontend/online_hof_hooks.h"

namespace FrontendOnlineHofHooks {

namespace {
bool no() { return false; }
void noY(int) {}
}  // namespace

bool (*submitAll)() = no;
void (*drawStatus)(int y) = noY;
bool (*available)() = no;
bool (*clockWrong)() = no;
void (*openPage)(int table) = noY;

}  // namespace FrontendOnlineHofHooks
