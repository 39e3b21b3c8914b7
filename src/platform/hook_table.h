#pragma once
// A hook is a function pointer (or a record of them) of a lower layer that a
// higher layer sets at start-up, where the lower one must call up. Each
// folder declares its hooks in <folder>/hooks.h and lists them all in one
// table (<Folder>HookTable() in its hooks.cpp), one row each: its name, the
// folder whose Install<Folder>Hooks() sets it, and what the lower folder does
// while it holds its stand-in. A check walks the folders after InstallHooks(),
// so a hook start-up forgets, or a table leaves out, is found.
#include <cstring>
#include <span>
#include <type_traits>

struct HookRow {
    const char* name;
    const char* owner;
    const char* whileUnset;
    bool (*isSet)();  // false while the hook holds the value it started with
    void (*unset)();  // puts that value back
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
    HookRow { #hook, owner, whileUnset, hookIsSet < hook>, hookUnset < hook> }
