#pragma once
// Where drawing costs what each draw covers (OpenGL on the processor, SDL's
// software renderer), a picture that is mostly clear costs its whole box
// although only its lit part changes the frame: a sword turned across its
// box, a glow about a logo, light that reaches part of the screen. Drawn in
// bands of rows, each only over the columns where it is lit, it draws the
// same pixels at a fraction of the cost.
#include <SDL3/SDL.h>

#include <cstdint>

class Graphic;

namespace LitBands {

inline constexpr int kMaxBands = 64;
inline constexpr int kMaxSpans = 4;  // lit runs of columns a band
// Clear columns fewer than this between two lit runs are drawn with them:
// a draw's own cost outweighs theirs.
inline constexpr int kMinGap = 12;

// The lit columns of a picture, band by band: band k's rows (rows k * rows
// to (k + 1) * rows) are lit in columns [first, end) of its spans, widened
// by a texel each way and taking in the rows next to the band, which a
// smooth stretch reaches.
struct Bands {
    int w = 0, h = 0;  // texels
    int rows = 1;      // a band's height in texels
    int count = 0;
    int spans[kMaxBands] = {};
    int first[kMaxBands][kMaxSpans] = {}, end[kMaxBands][kMaxSpans] = {};
};

// Where the pixels are lit: those with alpha where they have it, else
// those with any colour (an opaque picture that is only ever added), or
// any colour brighter than faintest, which stretched adds no more than it.
// A band is rows high, or higher when the picture needs more than
// kMaxBands. False when the pixels are not in four bytes a pixel.
bool find(Bands& out, const SDL_Surface& pixels, int rows, int faintest = 0);

// The render target texture's pixels read back and found as above; the
// renderer keeps drawing where it drew before. False when they cannot be read.
bool read(Bands& out, SDL_Renderer* r, SDL_Texture* texture, int rows, int faintest = 0);

// Whether dst shows src texel for pixel, each on whole pixels of the frame.
bool texelForPixel(SDL_Renderer* r, const SDL_FRect& src, const SDL_FRect& dst);

// Draws src of texture over dst as SDL_RenderTexture would, with the
// blend, tint and filtering the texture has, only over the lit bands.
void draw(const Bands& bands, SDL_Renderer* r, SDL_Texture* texture, const SDL_FRect& src,
          const SDL_FRect& dst);

// For a kept picture that is drawn many frames unchanged: its drawnByHand,
// which reads its bands once per texture and drawing and draws through them.
bool drawKept(const Graphic& g, const SDL_FRect& src, const SDL_FRect& dst);
void forgetKept();  // drops what drawKept has read

}  // namespace LitBands
