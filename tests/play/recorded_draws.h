#pragma once
// Records what the blit layers would draw, with the tint each draw carried,
// so that drawing code can be checked without a renderer.
#include <cmath>
#include <vector>

#include "resources/graphic.h"
#include "resources/layers.h"

namespace RecordedDraws {

struct Draw {
    Layers::DrawCall call;
    int r, g, b;   // the picture's tint at the draw, 0..255
    int a;         // the draw's alpha, 0..255
};

inline std::vector<Draw>& draws() {
    static std::vector<Draw> gDraws;
    return gDraws;
}

inline void record(const Layers::DrawCall& call) {
    const Graphic* g = call.g;
    auto byte = [](float v) { return int(std::lround(v * 255.0f)); };
    Draw d{call, 255, 255, 255, byte(call.alpha)};
    if (g && g->tinted) d.r = byte(g->tintR), d.g = byte(g->tintG), d.b = byte(g->tintB);
    draws().push_back(d);
}

// Installs the recorder for its lifetime, with every layer empty.
struct Recorder {
    Recorder() {
        Layers::setDrawSink(record);
        DiscardLayers(true);
        FlushSpriteIntLayer();
        draws().clear();
    }
    ~Recorder() {
        DiscardLayers(true);
        FlushSpriteIntLayer();
        Layers::setDrawSink(nullptr);
        draws().clear();
    }
    // Flushes every layer into the record and hands it over.
    std::vector<Draw> flush() {
        draws().clear();
        FlushAllLayers();
        return draws();
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
};

}  // namespace RecordedDraws
