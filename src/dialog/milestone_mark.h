#pragma once
// The unlit milestone marker: a light grey copy of the interface sheet's
// marker, built once per edition from div.tga.
#include <cstdint>

class Graphic;

namespace MilestoneMark {

// The 7x11 grey marker, or null when the pack is not open, the sheet is
// missing, undecodable or too small, or the picture could not be made.
Graphic* unlit();

// Frees the marker; the next unlit() builds it again from the pack.
void reset();

// The grey level of a source pixel's red value: 168 up to 61, 255 from 184,
// a straight ramp between.
uint8_t greyOf(uint8_t red);

}  // namespace MilestoneMark
