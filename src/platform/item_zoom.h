#pragma once
// The viewport that makes the render scale grow by a factor about one logical
// point, keeping that point where it was on screen.

namespace ItemZoom {

struct View {
    int x = 0, y = 0, w = 0, h = 0;
};

// `scale` is the render scale in force, `view` the viewport in force; the
// zoomed render scale is factor x scale. Coordinates round half away from zero.
View viewport(const View& view, float x, float y, float scale, float factor);

}  // namespace ItemZoom
