#pragma once
// Full-screen splash pictures with their fade in and out, and the maker
// splash shown first at start-up.
#include <cstdint>
#include <string>

class Graphic;
class Pac;

// Shows the pack picture; false when it does not load (nothing shown).
bool ShowSplash(const Pac& pac, const char* name);
void ShowSplash(Graphic& graphic);

namespace Splash {

// The fade of one splash, stepped once per frame after drawing at level().
struct Fade {
    uint32_t holdUntil = 0;  // ms
    float v = 0.02f;
    float f = 1.3f;
    bool heldFromStart = true;
    bool pressed = false;
    float level() const { return v < 1.0f ? v : 1.0f; }
};
Fade start(uint32_t now);
// Advances the fade; false when the splash ends.
bool step(Fade& fade, uint32_t now, bool inputDown);

}  // namespace Splash

namespace QirSplash {

// Shows the loose maker splash of the install folder; false when it is
// missing or does not decode.
bool show(const std::string& installDir);

}  // namespace QirSplash
