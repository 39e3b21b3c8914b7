// Every test process runs headless unless the caller chose otherwise: SDL's
// offscreen video with the software renderer, the dummy audio driver and a
// hidden window. Set before main, so SDL sees it when it first reads the
// environment. The hall-of-fame address and the site's (the wave-set list
// and its downloads) are a closed port of this machine, so that no test
// (nor a game it starts) reaches for the built-in site. A duel's link offers
// only 127.0.0.1 and asks no STUN server, and GStreamer keeps its plugin
// registry in the build folder, not the user's cache.
#include <cstdlib>

namespace {

struct HeadlessEnvironment {
    HeadlessEnvironment() {
        setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIO_DRIVER", "dummy", 0);
        setenv("KORVANTH_BACKGROUND", "1", 0);
        setenv("KORVANTH_HOF_URL", "http://127.0.0.1:1/api/hof.php", 0);
        setenv("KORVANTH_SITE_URL", "http://127.0.0.1:1", 0);
        setenv("KORVANTH_DUEL_NO_STUN", "1", 0);
        setenv("KORVANTH_DUEL_ADDRESSES", "127.0.0.1", 0);
        setenv("GST_REGISTRY", KORVANTH_GST_REGISTRY, 0);
    }
};

const HeadlessEnvironment gHeadless;

}  // namespace
