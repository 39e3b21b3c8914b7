#pragma once
// The input-configuration screen.
void ScreenConfigInput();
