#pragma once
// The per-frame dispatcher: samples mouse and clock, plays what is due and
// routes the frame by game phase. False ends the main loop.
bool UpdateMenuInput();
