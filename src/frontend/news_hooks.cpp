/*
 * Points each news hook at an empty function, so that none starts out null.
 */
#include "frontend/news_hooks.h"

namespace FrontendNewsHooks {

namespace {
void none() {}
void noInput(int, int) {}
}  // namespace

void (*menuInput)(int pressedButton, int clickedButton) = noInput;
void (*askToEnable)() = none;
void (*enable)() = none;
void (*askAtTitle)() = none;

}  // namespace FrontendNewsHooks
