#pragma once
// The error box for faults the player must see (a missing data pack, a
// record file that cannot be written). The box is modal: a headless run or a
// test would wait on it for ever, so the higher layers that know they run
// unattended install a hook that takes the text instead.
namespace Platform {

using MessageBoxHook = void (*)(const char* title, const char* text);

// Null: show the box (or, without a screen to show it on, only the log line).
extern MessageBoxHook messageBoxHook;

// One log line with the text, then the box or the hook.
void showErrorBox(const char* text);

}  // namespace Platform
