#include "resources/splash.h"
#include "resources/image_decode.h"
#include "resources/file_bytes.h"

#include <SDL3/SDL.h>

#include "platform/platform.h"
#include "resources/graphic.h"
#include "resources/pac.h"

namespace Splash {

Fade start(uint32_t now) {
    Fade fade;
    fade.holdUntil = now + 750;
    return fade;
}

// The picture fades in by 1.3 a frame, holds until the time has passed,
// then fades out by 0.77 a frame. A fresh press and release ends it at once;
// an input held since before the splash counts only once released.
bool step(Fade& fade, uint32_t now, bool inputDown) {
    const bool passed = int32_t(now - fade.holdUntil) > 0;
    if (passed && fade.v < 0.02f) return false;
    if (!inputDown && fade.pressed) return false;
    fade.v *= fade.f;
    if (passed && fade.v > 20.0f) {
        fade.v = 1.0f;
        fade.f = 0.77f;
    }
    fade.pressed = fade.pressed || (inputDown && !fade.heldFromStart);
    fade.heldFromStart = fade.heldFromStart && inputDown;
    return true;
}

}  // namespace Splash

void ShowSplash(Graphic& graphic) {
    Splash::Fade fade = Splash::start(uint32_t(Platform::getMilliseconds()));
    for (;;) {
        Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
        graphic.blitAlphaRectFx(0, 0, 800, 600, 0, 0, 0.0f, 1.0f, fade.level());
        if (!Splash::step(fade, uint32_t(Platform::getMilliseconds()), Platform::anyInputDown()))
            break;
        Platform::flipBackBuffer();
        Platform::processEvents();
    }
}

bool ShowSplash(const Pac& pac, const char* name) {
    Graphic graphic;
    if (!graphic.load(pac, name)) return false;
    ShowSplash(graphic);
    return true;
}

namespace QirSplash {

bool show(const std::string& installDir) {
    const std::string path = installDir + "/data/divodorozev_new.jpg";
    std::vector<uint8_t> bytes, pixels;
    int w = 0, h = 0;
    if (!FileBytes::read(path, bytes) ||
        !ImageDecode::rgba(bytes.data(), bytes.size(), pixels, w, h))
        return false;
    Graphic graphic;
    if (!graphic.loadPixels(pixels.data(), w, h)) return false;
    ShowSplash(graphic);
    return true;
}

}  // namespace QirSplash
