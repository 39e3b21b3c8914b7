#pragma once
// The title's light, logo, logo glow and resting emblem put together on the
// processor into one picture of the frame's size, drawn with one plain draw
// a frame. Where drawing costs what each draw covers (SDL's software
// renderer, OpenGL on the processor) the title drawn as it asks costs
// several screens of turned, blended pictures a frame; put together here it
// costs one. With the switch off, or where it cannot be done, each call
// draws as the title asks.
#include <cstdint>

class Graphic;

namespace ComposedTitle {

// Off, the title is drawn as it asks (tests compare).
extern bool enabled;

// The emblem's parts, in the order they are drawn.
enum Part {
    LeftGlow,
    LeftSword,
    RightGlow,
    RightSword,
    Bird,
    FarShadow,
    NearShadow,
    Fighter,
    kParts
};

// Starts a title frame; true when it is put together, false when each call
// below draws at once as the title asks.
bool begin();
// Light added over (x1, y1)-(x2, y2) (corners swapped: mirrored), tinted,
// faded and turned about its centre, as the title's light adds it. It is
// added on a grid of grid x grid logical px (4 or 8), smoothed over the
// frame: it is too soft for the coarser grid to show.
void addLight(int grid, Graphic* g, float x1, float y1, float x2, float y2, uint8_t r, uint8_t gr,
              uint8_t b, uint8_t a, float degrees);
// The logo's w x h at (x, y), and its glow over (gx1, gy1)-(gx2, gy2) added
// over it, red and faded by pulse.
void placeLogo(Graphic* logo, int x, int y, int w, int h, Graphic* glow, float gx1, float gy1,
               float gx2, float gy2, uint8_t red, uint8_t pulse);
// A part of the resting emblem over (x1, y1)-(x2, y2), tinted, faded and
// turned; the glows fade each frame, the other parts keep their fade.
void placePart(Part part, Graphic* g, float x1, float y1, float x2, float y2, uint8_t r, uint8_t gr,
               uint8_t b, uint8_t a, float degrees);
// What the frame draws after the picture over (x1, y1)-(x2, y2) (logical
// px) goes under the resting emblem there, as under the emblem's own layer:
// the emblem's parts there are queued in that layer. Boxes asked for add up
// to the one about them all.
void underEmblem(float x1, float y1, float x2, float y2);
// Puts the frame's picture together and draws it.
void end();

bool composed();  // the last frame begun was put together
void reset();     // the switch on again, nothing kept

}  // namespace ComposedTitle
