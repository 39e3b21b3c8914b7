#pragma once
// The input-configuration screen.
void ScreenConfigInput();

// The display name of a binding: a joystick button mask or a key. The text
// lives in one buffer per kind, overwritten by the next call of that kind,
// so a caller that keeps several names copies each.
const char* InputBindingName(int joystick, int value);
