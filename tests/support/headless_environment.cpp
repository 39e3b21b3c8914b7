// Every test process runs headless unless the caller chose otherwise: SDL's
// offscreen video with the software renderer, the dummy audio driver and a
// hidden window. Set before main, so SDL sees it when it first reads the
// environment. The hall-of-fame address and the site's (the wave-set list
// and its downloads) are a closed port of this machine, so that no test
// (nor a game it starts) reaches for the built-in site. A duel's link offers
// only 127.0.0.1 and asks no STUN server, and GStreamer keeps its plugin
// registry in the build folder, not the user's cache. The games run on the
// frame clock, so that a script's frame N is the same moment of the game on
// any machine however busy; a test whose subject is real time says so.
#include "test_support.h"

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment() {
        TestSupport::setEnv("SDL_VIDEO_DRIVER", "offscreen", false);
        TestSupport::setEnv("SDL_RENDER_DRIVER", "software", false);
        TestSupport::setEnv("SDL_AUDIO_DRIVER", "dummy", false);
        TestSupport::setEnv("KORVANTH_BACKGROUND", "1", false);
        TestSupport::setEnv("KORVANTH_FRAME_CLOCK", "1", false);
        TestSupport::setEnv("KORVANTH_HOF_URL", "http://127.0.0.1:1/api/hof.php", false);
        TestSupport::setEnv("KORVANTH_SITE_URL", "http://127.0.0.1:1", false);
        TestSupport::setEnv("KORVANTH_DUEL_NO_STUN", "1", false);
        TestSupport::setEnv("KORVANTH_DUEL_ADDRESSES", "127.0.0.1", false);
        TestSupport::setEnv("GST_REGISTRY", KORVANTH_GST_REGISTRY, false);
    }
};

const HeadlessEnvironment gHeadless;

}  // namespace
