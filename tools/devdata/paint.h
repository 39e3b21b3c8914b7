#pragma once
// A small raster library for the development pictures: a float RGBA canvas
// (straight alpha), shapes with soft edges, gradients, glow, value noise,
// text through stb_truetype and the encoders of the pack's picture formats.
// Everything is deterministic: no clocks, no global random state.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Paint {

inline constexpr float kPi = 3.14159265f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
// 0xRRGGBB as an opaque colour.
Rgba hex(uint32_t rgb, float a = 1);
Rgba mix(Rgba x, Rgba y, float t);
Rgba scaled(Rgba c, float k);  // colour times k, alpha kept
Rgba withAlpha(Rgba c, float a);
float clamp01(float v);
float smooth(float e0, float e1, float x);  // smoothstep

// Painters work in the picture's own pixels, the size the game thinks of it
// in (w x h); a canvas holds k x k pixels for each of them. Every shape below
// takes those coordinates and paints each of the canvas's k x k pixels, and a
// shader gets the pixel's centre in them too, so the same drawing code paints
// the HD pack's picture at twice the resolution. Only `at`, `inside`, `over`
// and `addLight` address the canvas's own pixels (pw x ph).
struct Canvas {
    int w = 0, h = 0;
    int k = 1;
    std::vector<Rgba> px;

    Canvas() = default;
    // perPixel 0: the resolution in force on this thread.
    Canvas(int width, int height, Rgba fill = {}, int perPixel = 0);
    int pw() const { return w * k; }
    int ph() const { return h * k; }
    Rgba& at(int x, int y) { return px[size_t(y) * size_t(pw()) + size_t(x)]; }
    Rgba at(int x, int y) const { return px[size_t(y) * size_t(pw()) + size_t(x)]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < pw() && y < ph(); }
};

// The canvases made on this thread while an AtResolution lives hold k x k
// pixels for each of theirs (1 otherwise).
int resolution();
struct AtResolution {
    explicit AtResolution(int k);
    ~AtResolution();
    AtResolution(const AtResolution&) = delete;
    AtResolution& operator=(const AtResolution&) = delete;
    int before;
};

// Compositing of one pixel: source over (straight alpha) and additive light.
void over(Canvas& c, int x, int y, Rgba s, float coverage = 1);
void addLight(Canvas& c, int x, int y, Rgba s, float amount = 1);

// A shader painted over the pixels of a rectangle: fn(px, py) gets the
// pixel centre in canvas coordinates and returns the colour laid over it.
using Shader = std::function<Rgba(float x, float y)>;
inline Shader flat(Rgba c) {
    return [c](float, float) { return c; };
}
void shade(Canvas& c, int x0, int y0, int x1, int y1, const Shader& fn);
void shadeAdd(Canvas& c, int x0, int y0, int x1, int y1, const Shader& fn);

void fillRect(Canvas& c, float x, float y, float w, float h, Rgba col);
void clearRect(Canvas& c, int x, int y, int w, int h);
void vGradient(Canvas& c, float x, float y, float w, float h, Rgba top, Rgba bottom);
void hGradient(Canvas& c, float x, float y, float w, float h, Rgba left, Rgba right);

struct Pt {
    float x, y;
};
// n points on an ellipse round (cx, cy), turned by `angle`.
std::vector<Pt> ovalPoints(float cx, float cy, float rx, float ry, float angle, int n);
// Points given round (0, 0) scaled by s, mirrored when `mirror` is -1,
// turned and moved to (cx, cy).
std::vector<Pt> placed(const std::vector<Pt>& pts, float cx, float cy, float s, float angle = 0,
                       float mirror = 1);
// Filled polygon, 4x4 supersampled edges. A non-null fn colours each pixel.
void polygon(Canvas& c, const std::vector<Pt>& pts, Rgba col);
void polygonShaded(Canvas& c, const std::vector<Pt>& pts, const Shader& fn);
// Ellipse with an edge that fades over `soft` pixels.
void ellipse(Canvas& c, float cx, float cy, float rx, float ry, Rgba col, float soft = 1);
void ring(Canvas& c, float cx, float cy, float r, float width, Rgba col, float soft = 1);
void line(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgba col);
// Additive soft light: intensity (1 - d/r)^falloff.
void glow(Canvas& c, float cx, float cy, float r, Rgba col, float falloff = 2);
void glowLine(Canvas& c, float x0, float y0, float x1, float y1, float r, Rgba col,
              float falloff = 2);

// A lit sphere at (nx, ny) of the unit disc: base colour, light from the
// upper left, `surface` brightening it; clear outside the disc.
Rgba sphere(float nx, float ny, Rgba base, float surface = 0.5f);

// Value noise in 0..1 on a lattice of integer points, and its fractal sum.
float noise(float x, float y, uint32_t seed);
float fbm(float x, float y, uint32_t seed, int octaves = 4);
// Deterministic hash-based random numbers for scattering things.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    uint32_t next();
    float uniform(float lo, float hi);
    int range(int lo, int hi);  // lo..hi-1
};

// Copies src over dst with its top-left at (x, y); scaled blit stretches src
// into the rectangle by bilinear sampling.
void blit(Canvas& dst, const Canvas& src, int x, int y, float alpha = 1);
void blitScaled(Canvas& dst, const Canvas& src, float x, float y, float w, float h,
                float alpha = 1);
Canvas crop(const Canvas& src, int x, int y, int w, int h);
// Every pixel with alpha turned into a flat colour (silhouettes, shadows).
Canvas silhouette(const Canvas& src, Rgba col);
// A dark rim one picture pixel wide around the opaque parts.
void outline(Canvas& c, Rgba col, float threshold = 0.5f);
// Box blur of the whole canvas, radius in the picture's pixels (for glows and shadows).
Canvas blurred(const Canvas& src, int radius);
// Keeps what of c lies on the pixels of `mask` (same size), alpha times alpha.
void clipTo(Canvas& c, const Canvas& mask);
// Lights the edges of c's shape as a raised plate lit from the upper left: a
// band `radius` picture pixels wide turns towards `light` where it faces the
// light and darkens where it faces away.
void bevel(Canvas& c, int radius, Rgba light, float shadow = 0.5f);

// Text: one TrueType face loaded from disk; glyph drawing with the baseline
// at y. Text boxes squeeze glyphs horizontally to fit a width.
struct Font {
    std::vector<uint8_t> data;
    std::vector<uint8_t> info;  // stbtt_fontinfo storage
    bool ok = false;
};
const Font& font(const char* file);  // by file name under the DejaVu folder, loaded once
inline const Font& bold() { return font("DejaVuSans-Bold.ttf"); }
// Scale that gives capital letters the given height in pixels.
float capScale(const Font& f, float capHeight);
// Draws one glyph; returns its advance. maxWidth > 0 squeezes wider glyphs.
// sharpen > 1 steepens the anti-aliased edge for tiny sizes.
float glyph(Canvas& c, const Font& f, int codepoint, float x, float baseline, float scale,
            const Shader& colour, float maxWidth = 0, float sharpen = 1);
float textWidth(const Font& f, const std::string& text, float scale);
// Text centred on cx (or starting at x when centred is false).
void text(Canvas& c, const Font& f, const std::string& s, float x, float baseline, float capHeight,
          Rgba col, bool centred = true);
void textShaded(Canvas& c, const Font& f, const std::string& s, float x, float baseline,
                float capHeight, const Shader& colour, bool centred = true);
// Text centred in the box (x, y, w, h) with its capitals centred vertically,
// squeezed to the box width when wider, nothing outside the box.
void textBox(Canvas& c, const Font& f, const std::string& s, float x, float y, float w, float h,
             float capHeight, const Shader& colour, float sharpen = 1);

// Encoders. Pixels are rounded to 8 bits once, in toBytes.
std::vector<uint8_t> toBytes(const Canvas& c);
std::vector<uint8_t> encodePng(const Canvas& c);
std::vector<uint8_t> encodeJpg(const Canvas& c, int quality = 92);
std::vector<uint8_t> encodeTga(const Canvas& c);
// The encoder chosen by the file name's extension (.png, .jpg, .tga).
std::vector<uint8_t> encodeFor(const std::string& name, const Canvas& c);
// Hit mask: 1 for each pixel whose 8-bit alpha is 128 or more, row by row.
std::vector<uint8_t> hitMask(const Canvas& c);

}  // namespace Paint
