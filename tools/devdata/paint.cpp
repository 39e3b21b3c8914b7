/*
 * Paints shapes, text and other pictures into a Canvas and packs the result as PNG, JPEG or TGA
 * bytes. Rectangles, gradients, ellipses, rings and lines hand a colour function to shade, and
 * glows hand theirs to shadeAdd; these two map picture coordinates to canvas pixels and composite
 * through over or addLight. Polygons and glyphs work out their own coverage and call over
 * directly. Colours stay straight-alpha floats between steps, so code that averages pixels
 * premultiplies first and divides afterwards. The encoders start from toBytes, which clamps and
 * rounds to 8 bits. A canvas reads the thread's resolution when it is made, so an AtResolution has
 * to be alive by then.
 */
#include "paint.h"

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace Paint {

// The top 8 bits of v are ignored; alpha comes from a alone. 0x3060C0 gives 48, 96 and 192 over
// 255, about 0.19, 0.38 and 0.75.
Rgba hex(uint32_t v, float a) {
    return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f,
            a};
}

// Blends alpha along with the colour and does not clamp t, so callers keep it in 0..1 themselves.
Rgba mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

// Does not clamp: a k above 1 can push a channel past 1, and it stays there until toBytes cuts it
// off.
Rgba scaled(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Rgba withAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The two edges must differ, as their difference is the divisor. With e0 above e1 the ramp falls
// instead of rising.
float smooth(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

namespace {
// One value per thread, so painters on different threads can work at different resolutions.
thread_local int gResolution = 1;
}

int resolution() { return gResolution; }
// Values below 1 count as 1. The old value is kept in before, so nested scopes restore correctly
// as long as they end in reverse order.
AtResolution::AtResolution(int k) : before(gResolution) { gResolution = k < 1 ? 1 : k; }
AtResolution::~AtResolution() { gResolution = before; }

// The size of px uses the member k, which works because k is declared before px in the class.
// Neither side may be negative, since the casts to size_t would turn it into a huge count.
Canvas::Canvas(int width, int height, Rgba fill, int perPixel)
    : w(width),
      h(height),
      k(perPixel > 0 ? perPixel : gResolution),
      px(size_t(width) * size_t(k) * size_t(height) * size_t(k), fill) {}

// An empty canvas of the same size and resolution.
static Canvas like(const Canvas& c) { return Canvas(c.w, c.h, {}, c.k); }

// An edge that is anti-aliasing only (a pixel or less) stays one canvas pixel
// wide at any resolution; a wider one is part of the drawing and keeps its width.
static float edgeWidth(const Canvas& c, float soft) {
    // The floor of 0.5 keeps the result above zero, because callers divide by it. At k = 2 a soft
    // of 1 becomes 0.5 picture pixels, which is one canvas pixel, while a soft of 3 stays 3.
    soft = std::max(soft, 0.5f);
    return soft <= 1 ? soft / float(c.k) : soft;
}

// Pixels outside the canvas are ignored, so callers may paint across the border. Coverage
// multiplies the colour's own alpha.
void over(Canvas& c, int x, int y, Rgba s, float coverage) {
    if (!c.inside(x, y)) return;
    const float sa = clamp01(s.a * coverage);
    if (sa <= 0) return;
    Rgba& d = c.at(x, y);
    // Both colours are weighted by their alpha and the sum is divided by the new alpha to get back
    // to straight colour. Over a clear pixel, a source at alpha 0.5 keeps its full colour and
    // gives alpha 0.5; over an opaque one it mixes half and half.
    const float outA = sa + d.a * (1 - sa);
    if (outA <= 0) return;
    d.r = (s.r * sa + d.r * d.a * (1 - sa)) / outA;
    d.g = (s.g * sa + d.g * d.a * (1 - sa)) / outA;
    d.b = (s.b * sa + d.b * d.a * (1 - sa)) / outA;
    d.a = outA;
}

// The strength is the colour's alpha times amount, and zero or less changes nothing.
void addLight(Canvas& c, int x, int y, Rgba s, float amount) {
    if (!c.inside(x, y)) return;
    const float k = s.a * amount;
    if (k <= 0) return;
    Rgba& d = c.at(x, y);
    // Light adds to the premultiplied colour; the alpha follows the brightest channel
    // so that the picture also works drawn with source alpha.
    float pr = d.r * d.a + s.r * k, pg = d.g * d.a + s.g * k, pb = d.b * d.a + s.b * k;
    // White light of strength 0.25 on a clear pixel gives alpha 0.25 and colour 1. On an opaque
    // pixel the alpha stays 1 and the channels saturate at 1.
    const float na = std::min(1.f, std::max({d.a, pr, pg, pb}));
    if (na <= 0) return;
    d.r = std::min(1.f, pr / na);
    d.g = std::min(1.f, pg / na);
    d.b = std::min(1.f, pb / na);
    d.a = na;
}

// A box in canvas pixels, clipped to the canvas.
static void clampBox(const Canvas& c, int& x0, int& y0, int& x1, int& y1) {
    x0 = std::max(0, x0);
    y0 = std::max(0, y0);
    x1 = std::min(c.pw(), x1);
    y1 = std::min(c.ph(), y1);
}

// The centre of canvas pixel i in the picture's coordinates.
static float centre(const Canvas& c, int i) { return (float(i) + 0.5f) / float(c.k); }

// The box is in picture pixels with x1 and y1 exclusive. It is scaled to canvas pixels before
// clipping, so fn runs only for pixels that exist, once for each. A colour with alpha 0 leaves the
// pixel alone, which is how shapes cut themselves out of their box.
void shade(Canvas& c, int x0, int y0, int x1, int y1, const Shader& fn) {
    x0 *= c.k, y0 *= c.k, x1 *= c.k, y1 *= c.k;
    clampBox(c, x0, y0, x1, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) over(c, x, y, fn(centre(c, x), centre(c, y)));
}

// The same walk as shade, but the result is added as light and its alpha acts as the strength.
void shadeAdd(Canvas& c, int x0, int y0, int x1, int y1, const Shader& fn) {
    x0 *= c.k, y0 *= c.k, x1 *= c.k, y1 *= c.k;
    clampBox(c, x0, y0, x1, y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) addLight(c, x, y, fn(centre(c, x), centre(c, y)));
}

// Floor and ceil widen the box to every pixel the rectangle touches; the shader then fades the
// partly covered ones.
void fillRect(Canvas& c, float x, float y, float w, float h, Rgba col) {
    shade(c, int(std::floor(x)), int(std::floor(y)), int(std::ceil(x + w)), int(std::ceil(y + h)),
          [&](float px, float py) {
              // The share of the canvas pixel the rectangle covers.
              const float half = 0.5f / float(c.k), n = float(c.k);
              // The overlap of pixel and rectangle, times n to make it a share. With k = 1, x =
              // 10.5 and w = 2, pixels 10 and 12 get 0.5 and pixel 11 gets 1.
              const float cx = clamp01((std::min(px + half, x + w) - std::max(px - half, x)) * n);
              const float cy = clamp01((std::min(py + half, y + h) - std::max(py - half, y)) * n);
              return withAlpha(col, col.a * cx * cy);
          });
}

// Writes the pixels directly, because compositing a clear colour through over would change
// nothing.
void clearRect(Canvas& c, int x, int y, int w, int h) {
    for (int j = y * c.k; j < (y + h) * c.k; ++j)
        for (int i = x * c.k; i < (x + w) * c.k; ++i)
            if (c.inside(i, j)) c.at(i, j) = {};
}

// Works on whole pixels: fractions of the box are cut off, not faded. Colours are taken at pixel
// centres, so with h = 4 and k = 1 the rows get 0.125, 0.375, 0.625 and 0.875. The lower limit of
// 1 avoids a division by zero.
void vGradient(Canvas& c, float x, float y, float w, float h, Rgba top, Rgba bottom) {
    shade(c, int(x), int(y), int(x + w), int(y + h),
          [&](float, float py) { return mix(top, bottom, clamp01((py - y) / std::max(1.f, h))); });
}

// The same as vGradient, running from left to right.
void hGradient(Canvas& c, float x, float y, float w, float h, Rgba left, Rgba right) {
    shade(c, int(x), int(y), int(x + w), int(y + h),
          [&](float px, float) { return mix(left, right, clamp01((px - x) / std::max(1.f, w))); });
}

// Where the polygon's edges cross the row at y, in order: a point of the
// row lies inside (even-odd) when an odd number of crossings lie to its
// right. Worked out once a row of samples instead of once a sample.
static void crossings(const std::vector<Pt>& p, float y, std::vector<float>& out) {
    // Clearing keeps the vector's storage, so a caller that reuses it row after row rarely
    // allocates.
    out.clear();
    // The edge from the last point back to the first is included through j. Comparing with > on
    // both ends counts a corner lying exactly on the row consistently, and leaves out horizontal
    // edges, whose height would be a zero divisor.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > y) != (p[j].y > y))
            out.push_back((p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x);
    // insideRow searches by halves and relies on this order.
    std::sort(out.begin(), out.end());
}

// Counts the crossings to the right of x and tests whether the count is odd. For a row of {10,
// 20}, x = 15 has one and is inside; x = 5 has two and x = 25 none, so both are outside.
static bool insideRow(const std::vector<float>& row, float x) {
    return (row.end() - std::upper_bound(row.begin(), row.end(), x)) & 1;
}

// Fewer than three points paint nothing. Where an outline overlaps itself the even-odd rule leaves
// a hole.
void polygonShaded(Canvas& c, const std::vector<Pt>& pts, const Shader& fn) {
    if (pts.size() < 3) return;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const Pt& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float n = float(c.k);
    int x0 = int(std::floor(minX * n)), y0 = int(std::floor(minY * n)),
        x1 = int(std::ceil(maxX * n)) + 1, y1 = int(std::ceil(maxY * n)) + 1;
    clampBox(c, x0, y0, x1, y1);
    std::vector<float> rows[4];  // 4 x 4 samples a pixel
    for (int y = y0; y < y1; ++y) {
        // The four sample rows lie at 1/8, 3/8, 5/8 and 7/8 of the pixel's height, divided by n to
        // match the points' coordinates. They serve all pixels of the row.
        for (int sy = 0; sy < 4; ++sy) crossings(pts, (y + (sy + 0.5f) / 4) / n, rows[sy]);
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += insideRow(rows[sy], (x + (sx + 0.5f) / 4) / n) ? 1 : 0;
            // The colour is taken once, at the pixel's centre, and only the coverage comes from
            // the samples: 8 hits of 16 lay it on at half strength.
            if (hits) over(c, x, y, fn(centre(c, x), centre(c, y)), hits / 16.f);
        }
    }
}

void polygon(Canvas& c, const std::vector<Pt>& pts, Rgba col) {
    polygonShaded(c, pts, [&](float, float) { return col; });
}

// A radius of zero or less paints nothing, which also protects the divisions by rx and ry.
void ellipse(Canvas& c, float cx, float cy, float rx, float ry, Rgba col, float soft) {
    if (rx <= 0 || ry <= 0) return;
    soft = edgeWidth(c, soft);
    shade(c, int(cx - rx - soft) - 1, int(cy - ry - soft) - 1, int(cx + rx + soft) + 2,
          int(cy + ry + soft) + 2, [&](float x, float y) {
              // Scaling by the radii turns the ellipse into a unit circle; the distance from that
              // rim is then scaled by the smaller radius. This is exact for a circle and an
              // estimate otherwise: with radii 40 and 20, a point 4 pixels beyond the long end
              // counts as 2.
              const float dx = (x - cx) / rx, dy = (y - cy) / ry;
              const float d =
                  (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);  // px outside the rim
              // Coverage is one half on the rim itself and falls from 1 to 0 across soft pixels
              // centred there.
              return withAlpha(col, col.a * clamp01(0.5f - d / soft));
          });
}

// r is the middle of the band, so r = 10 with width 4 covers distances 8 to 12. The margin e
// includes the soft edge, so that the box does not cut it off.
void ring(Canvas& c, float cx, float cy, float r, float width, Rgba col, float soft) {
    soft = edgeWidth(c, soft);
    const float e = r + width / 2 + soft + 1;
    shade(c, int(cx - e), int(cy - e), int(cx + e) + 1, int(cy + e) + 1, [&](float x, float y) {
        const float d = std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2;
        return withAlpha(col, col.a * clamp01(0.5f - d / soft));
    });
}

// Projects the point on the segment and clamps to its ends, which makes lines and glows end round.
// A segment of no length is treated as a point.
static float segmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    const float vx = x1 - x0, vy = y1 - y0;
    const float len2 = vx * vx + vy * vy;
    const float t = len2 > 0 ? clamp01(((px - x0) * vx + (py - y0) * vy) / len2) : 0;
    return std::hypot(px - (x0 + vx * t), py - (y0 + vy * t));
}

// The distance is multiplied by the resolution, so the edge fades over one canvas pixel however
// fine the canvas is. Equal end points give a dot.
void line(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgba col) {
    const float e = width / 2 + 2;
    shade(c, int(std::min(x0, x1) - e), int(std::min(y0, y1) - e), int(std::max(x0, x1) + e) + 1,
          int(std::max(y0, y1) + e) + 1, [&](float x, float y) {
              const float d = (segmentDistance(x, y, x0, y0, x1, y1) - width / 2) * float(c.k);
              return withAlpha(col, col.a * clamp01(0.5f - d));
          });
}

// r has to be above 0, as it divides the distance. Halfway out with falloff 2 the light is at a
// quarter of its strength. The test on t keeps pow away from negative bases beyond the radius.
void glow(Canvas& c, float cx, float cy, float r, Rgba col, float falloff) {
    shadeAdd(c, int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2,
             [&](float x, float y) {
                 const float t = 1 - std::hypot(x - cx, y - cy) / r;
                 return withAlpha(col, t > 0 ? col.a * std::pow(t, falloff) : 0);
             });
}

// Like glow, but measured from the nearest point of the segment, so the brightness is even along
// the line.
void glowLine(Canvas& c, float x0, float y0, float x1, float y1, float r, Rgba col, float falloff) {
    shadeAdd(c, int(std::min(x0, x1) - r) - 1, int(std::min(y0, y1) - r) - 1,
             int(std::max(x0, x1) + r) + 2, int(std::max(y0, y1) + r) + 2, [&](float x, float y) {
                 const float t = 1 - segmentDistance(x, y, x0, y0, x1, y1) / r;
                 return withAlpha(col, t > 0 ? col.a * std::pow(t, falloff) : 0);
             });
}

// Unsigned arithmetic wraps by definition, so negative coordinates work too. The shifts fold high
// bits into the low ones, and noise uses only the low 16.
static uint32_t hash(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Blends the values of the four surrounding lattice points. Floor instead of a plain cast keeps fx
// and fy in 0..1 for negative coordinates as well.
float noise(float x, float y, uint32_t seed) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float fx = x - xi, fy = y - yi;
    // The smoothstep weights are flat at both ends, which hides the lattice lines a straight blend
    // would show.
    const float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    auto val = [&](int i, int j) { return float(hash(xi + i, yi + j, seed) & 0xFFFF) / 65535.f; };
    const float a = val(0, 0) + (val(1, 0) - val(0, 0)) * u;
    const float b = val(0, 1) + (val(1, 1) - val(0, 1)) * u;
    return a + (b - a) * v;
}

float fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += noise(x, y, seed + uint32_t(i) * 101u) * amp;
        norm += amp;
        // A factor slightly off 2 keeps the lattices of successive octaves from lining up.
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// A xorshift step: the whole sequence follows from s, and a state of zero would stay zero.
uint32_t Rng::next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// Uses 24 bits, which a float holds exactly, so the factor runs from 0 to just below 1.
float Rng::uniform(float lo, float hi) {
    return lo + (hi - lo) * float(next() & 0xFFFFFF) / float(0x1000000);
}

// An empty range returns lo and does not advance the sequence. range(3, 7) gives 3 plus a
// remainder of 0 to 3.
int Rng::range(int lo, int hi) { return hi <= lo ? lo : lo + int(next() % uint32_t(hi - lo)); }

// Canvases of equal resolution are copied pixel for pixel without resampling; otherwise src is
// stretched so that it keeps its size in picture pixels.
void blit(Canvas& dst, const Canvas& src, int x, int y, float alpha) {
    if (src.k != dst.k) {
        blitScaled(dst, src, float(x), float(y), float(src.w), float(src.h), alpha);
        return;
    }
    for (int j = 0; j < src.ph(); ++j)
        for (int i = 0; i < src.pw(); ++i)
            over(dst, x * dst.k + i, y * dst.k + j, src.at(i, j), alpha);
}

// Takes a position in the source's canvas pixels; the source must hold at least one pixel for the
// clamps to have a valid range.
static Rgba sample(const Canvas& s, float x, float y) {
    // Bilinear on premultiplied colour so transparent neighbours do not darken edges.
    x -= 0.5f;
    // Pixel centres lie at half positions, so the shift makes x = 2.5, y = 2.5 read pixel (2, 2)
    // alone.
    y -= 0.5f;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    Rgba acc;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // Neighbours beyond the border repeat the edge pixel, so a stretched picture does not
            // fade at its sides.
            const int sx = std::clamp(x0 + i, 0, s.pw() - 1),
                      sy = std::clamp(y0 + j, 0, s.ph() - 1);
            const float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const Rgba p = s.at(sx, sy);
            acc.r += p.r * p.a * wgt;
            acc.g += p.g * p.a * wgt;
            acc.b += p.b * p.a * wgt;
            acc.a += p.a * wgt;
        }
    // Back to straight colour; a fully clear result has nothing to divide and stays zero.
    if (acc.a > 0) {
        acc.r /= acc.a;
        acc.g /= acc.a;
        acc.b /= acc.a;
    }
    return acc;
}

// A width or height of zero or less paints nothing. Centres outside the exact rectangle return a
// clear colour, since the box was widened to whole pixels.
void blitScaled(Canvas& dst, const Canvas& src, float x, float y, float w, float h, float alpha) {
    if (w <= 0 || h <= 0) return;
    shade(dst, int(std::floor(x)), int(std::floor(y)), int(std::ceil(x + w)), int(std::ceil(y + h)),
          [&](float px, float py) {
              if (px < x || py < y || px > x + w || py > y + h) return Rgba{};
              Rgba s = sample(src, (px - x) / w * float(src.pw()), (py - y) / h * float(src.ph()));
              s.a *= alpha;
              return s;
          });
}

// Takes the resolution from src, not from the thread, so pixels copy one to one. Parts of the
// rectangle beyond src stay clear.
Canvas crop(const Canvas& src, int x, int y, int w, int h) {
    Canvas out(w, h, {}, src.k);
    const int k = src.k;
    for (int j = 0; j < out.ph(); ++j)
        for (int i = 0; i < out.pw(); ++i)
            if (src.inside(x * k + i, y * k + j)) out.at(i, j) = src.at(x * k + i, y * k + j);
    return out;
}

// Keeps the shape's soft edges, because the source's alpha scales that of col.
Canvas silhouette(const Canvas& src, Rgba col) {
    Canvas out = like(src);
    for (size_t i = 0; i < src.px.size(); ++i) out.px[i] = withAlpha(col, col.a * src.px[i].a);
    return out;
}

// Reads from a copy, so that rim pixels already written do not count as shape and make the rim
// grow.
void outline(Canvas& c, Rgba col, float threshold) {
    Canvas copy = c;
    const int r = c.k;
    for (int y = 0; y < c.ph(); ++y)
        for (int x = 0; x < c.pw(); ++x) {
            if (copy.at(x, y).a >= threshold) continue;
            float best = 0;
            // The window is square, so a pixel that touches the shape only at a corner gets a rim
            // too.
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (copy.inside(x + dx, y + dy))
                        best = std::max(best, copy.at(x + dx, y + dy).a);
            if (best >= threshold) {
                Rgba o = col;
                o.a *= best;
                // The rim goes beneath what is already there.
                Rgba top = copy.at(x, y);
                // The pixel is replaced by the rim and its old, fainter content is laid back on
                // top, which blends the anti-aliased edge into the rim.
                c.at(x, y) = o;
                over(c, x, y, top);
            }
        }
}

// Pairs pixels by index, so both canvases need the same size and resolution. Colours are
// untouched.
void clipTo(Canvas& c, const Canvas& mask) {
    for (size_t i = 0; i < c.px.size() && i < mask.px.size(); ++i) c.px[i].a *= mask.px[i].a;
}

// Uses the blurred alpha as a height map and shades each visible pixel by its slope.
void bevel(Canvas& c, int radius, Rgba light, float shadow) {
    const Canvas soft = blurred(c, radius);
    const int k = c.k, w = c.pw(), h = c.ph();
    // Positions beyond the canvas read the nearest edge pixel, so the slope can be taken at the
    // border.
    auto cover = [&](int x, int y) {
        return soft.at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)).a;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba& p = c.at(x, y);
            if (p.a <= 0) continue;
            // The coverage rises inwards over 2 * radius pixels: its slope,
            // scaled to 1 across that band, is the plate's tilt.
            const float gx = (cover(x + k, y) - cover(x - k, y)) * float(radius);
            // On a straight edge with k = 1 and radius 3 the blurred alpha rises by 1/7 a pixel,
            // so the difference over two pixels times 3 is about 0.86.
            const float gy = (cover(x, y + k) - cover(x, y - k)) * float(radius);
            // Projects the slope on the diagonal from upper left to lower right. It is positive
            // where coverage grows in that direction, at upper left edges, which turn towards
            // light; negative ones darken.
            const float facing = std::clamp((gx + gy) * 0.7071f, -1.f, 1.f);
            const float a = p.a;
            p = facing > 0 ? mix(p, light, facing * light.a) : scaled(p, 1 + facing * shadow);
            // mix blends alpha as well, so the old value is put back to keep the shape's outline.
            p.a = a;
        }
}

// A box blur splits into a horizontal and a vertical pass, which reads 2 * (2r + 1) pixels for
// each result instead of (2r + 1) squared.
Canvas blurred(const Canvas& src, int radius) {
    Canvas tmp = like(src), out = like(src);
    radius *= src.k;
    const float n = float(2 * radius + 1);
    auto pass = [&](const Canvas& in, Canvas& o, bool horizontal) {
        for (int y = 0; y < in.ph(); ++y)
            for (int x = 0; x < in.pw(); ++x) {
                Rgba acc;
                for (int k = -radius; k <= radius; ++k) {
                    const int sx = horizontal ? x + k : x, sy = horizontal ? y : y + k;
                    // Pixels outside count as clear: they are skipped, but n still includes them,
                    // so shapes fade towards the border.
                    if (!in.inside(sx, sy)) continue;
                    const Rgba p = in.at(sx, sy);
                    // Weighting by alpha keeps the colour of clear pixels out of the average.
                    acc.r += p.r * p.a;
                    acc.g += p.g * p.a;
                    acc.b += p.b * p.a;
                    acc.a += p.a;
                }
                if (acc.a > 0) {
                    acc.r /= acc.a;
                    acc.g /= acc.a;
                    acc.b /= acc.a;
                }
                // Only alpha is divided by the window. With radius 1, one opaque pixel among three
                // gives alpha 1/3 in its own colour.
                acc.a /= n;
                o.at(x, y) = acc;
            }
    };
    pass(src, tmp, true);
    pass(tmp, out, false);
    return out;
}

// ---- text ----

const Font& font(const char* file) {
    // Fonts stay loaded until the program ends, so the references handed out remain valid.
    static std::map<std::string, std::unique_ptr<Font>> gFonts;
    auto it = gFonts.find(file);
    if (it != gFonts.end()) return *it->second;
    auto f = std::make_unique<Font>();
    const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + file;
    if (FILE* fp = std::fopen(path.c_str(), "rb")) {
        std::fseek(fp, 0, SEEK_END);
        const long size = std::ftell(fp);
        std::fseek(fp, 0, SEEK_SET);
        if (size > 0) {
            f->data.resize(size_t(size));
            // A short read counts as no file, so the parser does not see half a font.
            if (std::fread(f->data.data(), 1, f->data.size(), fp) != f->data.size())
                f->data.clear();
        }
        std::fclose(fp);
    }
    // Raw bytes serve as storage for stb's struct, which keeps that type out of the header.
    f->info.resize(sizeof(stbtt_fontinfo));
    if (!f->data.empty()) {
        auto* info = reinterpret_cast<stbtt_fontinfo*>(f->info.data());
        // The struct keeps a pointer into data, which therefore must not be resized or replaced
        // afterwards.
        f->ok = stbtt_InitFont(info, f->data.data(),
                               stbtt_GetFontOffsetForIndex(f->data.data(), 0)) != 0;
    }
    if (!f->ok) std::fprintf(stderr, "devdata: cannot load font %s\n", path.c_str());
    // A failed load is stored too, with ok false: the message appears once, and later text calls
    // with this font draw nothing.
    return *gFonts.emplace(file, std::move(f)).first->second;
}

static const stbtt_fontinfo* infoOf(const Font& f) {
    return reinterpret_cast<const stbtt_fontinfo*>(f.info.data());
}

// Measures the box of 'H' in font units: if it is 1400 high, a capHeight of 14 gives 0.01. Without
// a usable box the scale is 1, which avoids a zero divisor.
float capScale(const Font& f, float capHeight) {
    if (!f.ok) return 1;
    int x0, y0, x1, y1;
    if (!stbtt_GetCodepointBox(infoOf(f), 'H', &x0, &y0, &x1, &y1) || y1 <= y0) return 1;
    return capHeight / float(y1 - y0);
}

// The advance returned is in picture pixels, so callers can add it to their pen. An unloaded font
// draws nothing and returns 0.
float glyph(Canvas& c, const Font& f, int codepoint, float x, float baseline, float scale,
            const Shader& colour, float maxWidth, float sharpen) {
    if (!f.ok) return 0;
    const stbtt_fontinfo* info = infoOf(f);
    int advance, lsb;
    stbtt_GetCodepointHMetrics(info, codepoint, &advance, &lsb);
    // The glyph is drawn in canvas pixels: every length times the resolution.
    // The baseline stays on the picture's pixel rows, so that text sits where
    // it sits at the base size.
    const float n = float(c.k);
    x *= n;
    // Rounded first and multiplied after: a baseline of 10.4 at k = 2 gives row 20, not 21.
    const int baseRow = int(std::lround(baseline)) * c.k;
    maxWidth *= n;
    const float sy = scale * n;
    float sx = sy;
    int bx0, by0, bx1, by1;
    stbtt_GetCodepointBitmapBox(info, codepoint, sx, sy, &bx0, &by0, &bx1, &by1);
    // Only the horizontal scale shrinks, so the letter keeps its height: 12 pixels wide with 9
    // allowed gives 0.75. The box is asked for again because its width has changed.
    if (maxWidth > 0 && bx1 - bx0 > maxWidth) {
        sx = sy * maxWidth / float(bx1 - bx0);
        stbtt_GetCodepointBitmapBox(info, codepoint, sx, sy, &bx0, &by0, &bx1, &by1);
    }
    const int gw = bx1 - bx0, gh = by1 - by0;
    if (gw > 0 && gh > 0) {
        std::vector<uint8_t> bmp(size_t(gw) * size_t(gh));
        // The fraction of the pen position goes into the rasteriser, so letters need not snap to
        // whole pixels and their spacing stays even.
        const float fracX = x - std::floor(x);
        stbtt_MakeCodepointBitmapSubpixel(info, bmp.data(), gw, gh, gw, sx, sy, fracX, 0,
                                          codepoint);
        const int ox = int(std::floor(x)) + bx0, oy = baseRow + by0;
        for (int j = 0; j < gh; ++j)
            for (int i = 0; i < gw; ++i) {
                float cov = bmp[size_t(j) * size_t(gw) + size_t(i)] / 255.f;
                // Steepens the coverage around one half: with sharpen 2, 0.25 becomes 0, 0.5 stays
                // and 0.75 becomes 1.
                if (sharpen != 1) cov = clamp01((cov - 0.5f) * sharpen + 0.5f);
                if (cov <= 0) continue;
                over(c, ox + i, oy + j, colour(centre(c, ox + i), centre(c, oy + j)), cov);
            }
    }
    // Uses sx, so a squeezed glyph also moves the pen less.
    return advance * sx / n;
}

// Each byte is taken as one code point, so characters of several UTF-8 bytes are not joined. No
// kerning is added, which matches how textShaded moves its pen.
float textWidth(const Font& f, const std::string& s, float scale) {
    if (!f.ok) return 0;
    float w = 0;
    for (unsigned char ch : s) {
        int advance, lsb;
        stbtt_GetCodepointHMetrics(infoOf(f), ch, &advance, &lsb);
        w += advance * scale;
    }
    return w;
}

// The colour function gets positions on the canvas, not in the letter, so a gradient runs through
// the whole string.
void textShaded(Canvas& c, const Font& f, const std::string& s, float x, float baseline,
                float capHeight, const Shader& colour, bool centred) {
    const float scale = capScale(f, capHeight);
    float pen = centred ? x - textWidth(f, s, scale) / 2 : x;
    for (unsigned char ch : s) pen += glyph(c, f, ch, pen, baseline, scale, colour);
}

void text(Canvas& c, const Font& f, const std::string& s, float x, float baseline, float capHeight,
          Rgba col, bool centred) {
    textShaded(
        c, f, s, x, baseline, capHeight, [&](float, float) { return col; }, centred);
}

// Draws into a canvas of its own, whose borders cut off what sticks out, then lays it on c at a
// whole pixel position.
void textBox(Canvas& c, const Font& f, const std::string& s, float x, float y, float w, float h,
             float capHeight, const Shader& colour, float sharpen) {
    const int bw = int(std::ceil(w)), bh = int(std::ceil(h));
    if (bw <= 0 || bh <= 0 || !f.ok) return;
    float scale = capScale(f, capHeight);
    const float natural = textWidth(f, s, scale);
    // Leaves one pixel spare: text 50 wide in a box of 41 is squeezed by 40 / 50 = 0.8. Text that
    // fits keeps its width.
    const float squeeze = natural > w - 1 && natural > 0 ? (w - 1) / natural : 1;
    // The same resolution as c, so that blit copies the letters without resampling.
    Canvas box(bw, bh, {}, c.k);
    float pen = (w - natural * squeeze) / 2;
    // Capitals of height 10 in a box of 20 get the baseline at 15 and fill 5 to 15.
    const float baseline = (h + capHeight) / 2;
    const float ox = std::floor(x), oy = std::floor(y);
    // Shifts positions in the box back to those on c, so a gradient lines up with what surrounds
    // the text.
    const Shader local = [&](float px, float py) { return colour(px + ox, py + oy); };
    for (unsigned char ch : s) {
        int advance, lsb;
        stbtt_GetCodepointHMetrics(infoOf(f), ch, &advance, &lsb);
        const float adv = advance * scale * squeeze;
        // The glyph is limited to its squeezed advance plus half a pixel; the pen moves by adv,
        // not by the value glyph returns.
        glyph(box, f, ch, pen, baseline, scale, local, adv + 0.5f, sharpen);
        pen += adv;
    }
    blit(c, box, int(ox), int(oy));
}

// ---- encoders ----

std::vector<uint8_t> toBytes(const Canvas& c) {
    std::vector<uint8_t> out(c.px.size() * 4);
    auto q = [](float v) { return uint8_t(std::lround(clamp01(v) * 255.f)); };
    for (size_t i = 0; i < c.px.size(); ++i) {
        const Rgba& p = c.px[i];
        const uint8_t a = q(p.a);
        out[i * 4 + 0] = a ? q(p.r) : 0;
        out[i * 4 + 1] = a ? q(p.g) : 0;
        out[i * 4 + 2] = a ? q(p.b) : 0;
        out[i * 4 + 3] = a;
    }
    return out;
}

// stb hands over the file in pieces, so each is added at the end; ctx has to point to the output
// vector.
static void append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Writes pw x ph pixels, so a canvas at resolution 2 gives a picture twice as wide and high.
std::vector<uint8_t> encodePng(const Canvas& c) {
    std::vector<uint8_t> out;
    const std::vector<uint8_t> px = toBytes(c);
    stbi_write_png_to_func(append, &out, c.pw(), c.ph(), 4, px.data(), c.pw() * 4);
    return out;
}

std::vector<uint8_t> encodeJpg(const Canvas& c, int quality) {
    // JPEG has no alpha: flatten over black first.
    std::vector<uint8_t> px = toBytes(c), rgb(c.px.size() * 3);
    // Multiplies by alpha in whole numbers and cuts off the rest: 200 at alpha 128 becomes 100.
    for (size_t i = 0; i < c.px.size(); ++i)
        for (int k = 0; k < 3; ++k)
            rgb[i * 3 + size_t(k)] = uint8_t(px[i * 4 + size_t(k)] * px[i * 4 + 3] / 255);
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(append, &out, c.pw(), c.ph(), 3, rgb.data(), quality);
    return out;
}

std::vector<uint8_t> encodeTga(const Canvas& c) {
    // 32-bit true-colour TGA, run-length packed (stb_image reads both forms).
    std::vector<uint8_t> out;
    const std::vector<uint8_t> px = toBytes(c);
    stbi_write_tga_to_func(append, &out, c.pw(), c.ph(), 4, px.data());
    return out;
}

// Compares the end of the name with case, and any other ending falls through to TGA. The length
// test protects names shorter than the extension.
std::vector<uint8_t> encodeFor(const std::string& name, const Canvas& c) {
    auto ends = [&](const char* ext) {
        const size_t n = std::char_traits<char>::length(ext);
        return name.size() >= n && name.compare(name.size() - n, n, ext) == 0;
    };
    if (ends(".png")) return encodePng(c);
    if (ends(".jpg")) return encodeJpg(c);
    return encodeTga(c);
}

// Works on the rounded bytes, so the mask agrees with the alpha the encoders write. It has one
// entry for each canvas pixel, not for each picture pixel.
std::vector<uint8_t> hitMask(const Canvas& c) {
    const std::vector<uint8_t> px = toBytes(c);
    std::vector<uint8_t> mask(c.px.size());
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = px[i * 4 + 3] >= 128 ? 1 : 0;
    return mask;
}

// Rebuilds the depth nz from the position in the disc to get a surface normal. At the centre
// lambert is 0.67, so with surface 0.5 the base colour is scaled by about 0.82.
Rgba sphere(float nx, float ny, Rgba base, float surface) {
    const float d2 = nx * nx + ny * ny;
    if (d2 > 1) return {};
    const float nz = std::sqrt(1 - d2);
    const float lambert = clamp01(-0.5f * nx - 0.55f * ny + 0.67f * nz);
    // The high power confines the highlight to a small spot on the upper left.
    const float spec = std::pow(clamp01(-0.4f * nx - 0.45f * ny + 0.8f * nz), 24.f);
    Rgba c = scaled(base, (0.25f + 0.85f * lambert) * (0.8f + 0.4f * surface));
    c = mix(c, rgb(1, 1, 1), spec * 0.6f);
    // Alpha fades to 0 over the last thirtieth of the radius, which smooths the rim.
    c.a = clamp01((1 - std::sqrt(d2)) * 30);
    return c;
}

// The angle is in radians and, as y points down, a positive one turns clockwise. The first point
// is not repeated at the end, because the polygon code closes the outline itself.
std::vector<Pt> ovalPoints(float cx, float cy, float rx, float ry, float angle, int n) {
    std::vector<Pt> pts;
    const float ca = std::cos(angle), sa = std::sin(angle);
    for (int i = 0; i < n; ++i) {
        const float t = 2 * kPi * float(i) / float(n);
        const float x = rx * std::cos(t), y = ry * std::sin(t);
        pts.push_back({cx + x * ca - y * sa, cy + x * sa + y * ca});
    }
    return pts;
}

// Scaling and mirroring come before the turn, so a mirrored shape still turns in the same
// direction. With s = 3, mirror = -1 and no turn, (2, 0) lands at (cx - 6, cy).
std::vector<Pt> placed(const std::vector<Pt>& pts, float cx, float cy, float s, float angle,
                       float mirror) {
    std::vector<Pt> out;
    const float c = std::cos(angle), sn = std::sin(angle);
    for (const Pt& p : pts) {
        const float x = p.x * s * mirror, y = p.y * s;
        out.push_back({cx + x * c - y * sn, cy + x * sn + y * c});
    }
    return out;
}

}  // namespace Paint
