#pragma once
// The frame driver: the current screen, the overlays, the pointer, present.
void RunFrame();
// The frames-per-second counter, drawn while the frame rate is switched on.
void DrawFps();
