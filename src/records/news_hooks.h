#pragma once
// The news check a login starts, which the online services set at start-up.
// Unset, nothing is fetched.
namespace NewsHooks {

extern void (*checkAtLogin)();  // News::checkAtLogin

}  // namespace NewsHooks
