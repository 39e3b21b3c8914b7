#include "resources/splash.h"

bool ShowSplash(const Pac&, const char*) { return false; }
void ShowSplash(Graphic&) { }

namespace Splash {
Fade start(uint32_t now) { Fade f; f.holdUntil = now + 750; return f; }
bool step(Fade&, uint32_t, bool) { return false; }
}  // namespace Splash

namespace QirSplash {
bool show(const std::string&) { return false; }
}  // namespace QirSplash
