#pragma once
// A hook is a function pointer (or a record of them) of a lower layer that a
// higher layer sets at start-up, where the lower one must call up. Each
// folder declares its hooks in <folder>/hooks.h and lists them all in one
// table (<Folder>HookTable() in its hooks.cpp), one row each: its name, the
// folder that sets it, what the lower folder does while it holds its
// stand-in, and, for a hook that is set only for a while (a test run, a
// duel) rather than by Install<Folder>Hooks(), when that is. A check walks
// the folders after InstallHooks(), so a hook start-up forgets, or a table
// leaves out, is found.
#include <cstring>
#include <span>
#include <type_traits>

struct HookRow {
    const char* name;
    const char* owner;
    const char* whileUnset;
    bool (*isSet)();       // false while the hook holds the value it started with
    void (*unset)();       // puts that value back
    const char* setWhile;  // null: set at start-up; else while what it says
};

// The value a hook held when the program started: its stand-in. Hooks are
// constant-initialised, so this copy is taken before anything sets them.
template <auto& hook>
struct HookStandIn {
    static inline const std::remove_cvref_t<decltype(hook)> value = hook;
};

template <auto& hook>
bool hookIsSet() {
    return std::memcmp(&hook, &HookStandIn<hook>::value, sizeof hook) != 0;
}

template <auto& hook>
void hookUnset() {
    hook = HookStandIn<hook>::value;
}

#define KORVANTH_HOOK(hook, owner, whileUnset) \
    HookRow { #hook, owner, whileUnset, hookIsSet < hook>, hookUnset < hook>, nullptr }
// A hook its owner sets only while `setWhile` holds, and puts back after.
#define KORVANTH_HOOK_WHILE(hook, owner, whileUnset, setWhile) \
    HookRow { #hook, owner, whileUnset, hookIsSet < hook>, hookUnset < hook>, setWhile }
