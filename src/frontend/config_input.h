#pragma once
// The input-configuration screen.
void ScreenConfigInput();

// The display name of a binding: a joystick button mask or a key. The text
// lives in one buffer per kind, overwritten by the next call of that kind,
// so a caller that keeps several names copies each.
const char* InputBindingName(int joystick, int value);

// Replaces duplicate bindings of player 0 or 1 (the later binding in the
// list gives way); true when this call replaced any. After one call the
// player has no duplicates left.
bool RemoveDuplicateKeys(int player);
