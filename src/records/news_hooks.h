#pragma once
// The news check a login starts, which the online services set at start-up.
// Unset, nothing is fetched.
namespace RecordsNewsHooks {

extern void (*checkAtLogin)();  // News::checkAtLogin

}  // namespace RecordsNewsHooks
