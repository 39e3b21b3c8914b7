#pragma once
// The news line as the play field sees it, which the online services set at
// start-up. Unset, nothing is drawn.
namespace PlayNewsHooks {

extern void (*drawLine)();  // News::drawLine

}  // namespace PlayNewsHooks
