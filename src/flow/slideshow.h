#pragma once
// The mission-complete slideshow of every 100th level: a modal loop of its
// own that fades the ending pictures in and out under the scrolling end text.
#include <cstdint>

class Graphic;

// Runs the slideshow until the player leaves it; sets Game::phase to
// MissionComplete and leaves it so (the caller puts its phase back).
void ShowMissionComplete();

namespace Slideshow {

inline constexpr int kPictureCount = 12;
struct Picture {
    const char* file;
    float peak;  // brightness at the top of the fade, 0..255
};
extern const Picture kPictures[kPictureCount];
extern const char* const kEndText;  // centred lines 25 px apart

inline constexpr uint32_t kHoldMs = 15000;         // a picture's time from its load
inline constexpr uint32_t kLastHoldMs = 86400000;  // the last picture stays a day
inline constexpr uint32_t kHelpMs = 8000;          // the help lines' time
inline constexpr float kTextStart = 610.0f;        // y of the text's first line

// What the loop reads and where its frames go; the platform's by default.
// Tests drive the loop through their own.
struct Io {
    int (*clock)();  // ms
    bool (*keyDown)(int legacyKey);
    bool (*mouseLeftDown)();
    bool (*mouseRightDown)();
    Graphic* (*loadPicture)(
        const char* name);  // a new picture the loop deletes; null when it fails
    void (*drawPicture)(Graphic* picture, float alpha);
    void (*endFrame)();  // flush, present and pump the events
    bool (*stop)();      // the run must end (test mode's deadline)
};
// Null puts the platform's back.
void setIo(const Io* io);

}  // namespace Slideshow
