#pragma once
// What the title draws otherwise where drawing costs what each draw covers:
// on every renderer (OpenGL too may run on the processor) its light drawn
// small and stretched over the frame, and its resting emblem and logo glow
// copied upright, only their lit parts, from pictures kept at the size they
// show; on SDL's software renderer its sparks too. With the switch off each
// call draws as the title asks and nothing is kept.
#include <cstdint>

class Graphic;

namespace SoftwareTitle {

// Off, the title is drawn at full size as it asks (tests compare).
extern bool enabled;

// The light drawn at once between these goes to a target a quarter of the
// screen's size each way, added to the frame at endLight().
void beginLight();
void endLight();
// Inside those: the idle flares between these go to a target an eighth of
// the screen's size each way, added to the quarter-size one.
void beginFlares();
void endFlares();
bool lightWasSmall();        // the last light drawn went through the small target
bool lightWasAddedByHand();  // and was stretched and added to the frame by hand

// The emblem's parts, each kept on its own.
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
// g over (x1, y1)-(x2, y2), tinted, faded and turned, queued in the upper
// rotated layer; while the part rests (keeps its size and angle) as a
// picture kept of it, upright.
void queueEmblemPart(Part part, bool resting, Graphic* g, float x1, float y1, float x2, float y2,
                     uint8_t r, uint8_t gr, uint8_t b, uint8_t a, float degrees);
// The logo's glow over (x1, y1)-(x2, y2) in the sprite layer, red and faded by pulse.
void queueLogoGlow(Graphic* g, float x1, float y1, float x2, float y2, uint8_t red, uint8_t pulse);
// The logo glow queued last was added to the frame by hand when it was drawn.
bool logoGlowWasAddedByHand();
// Spark slot's streak g over (x - half, y - half)-(x + half, y + half),
// tinted, faded and turned, drawn at once.
void drawSpark(int slot, Graphic* g, float x, float y, float half, uint8_t r, uint8_t gr, uint8_t b,
               uint8_t a, float degrees);

void reset();  // the switch on again

}  // namespace SoftwareTitle
