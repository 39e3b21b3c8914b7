#pragma once
// The error box for faults the player must see (a missing data pack, a
// record file that cannot be written). The box is modal: a headless run or a
// test would wait on it for ever, so the higher layers that know they run
// unattended take the text through PlatformHooks::messageBox instead.
namespace Platform {

// One log line with the text, then the box or the hook.
void showErrorBox(const char* text);

}  // namespace Platform
