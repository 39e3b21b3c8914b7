#pragma once
// F7 screenshots: the key press picks the next free "ScreenShot%03d.jpg" and
// the frame driver writes the finished frame to it, scaled to 800x600.
#include <string>

namespace Screenshot {

extern bool latch;  // armed while F7 has been seen up since the last shot

// Takes a shot on a fresh press of F7; true when it took one (the menus
// then play their click).
bool checkKey();

// Chooses the file of the next shot; written after the frame is drawn.
void save();

// Writes the pending shot, if any, from the finished render target.
void writePending();

// The folder the shots go to, ending in '/'.
std::string folder();

}  // namespace Screenshot
