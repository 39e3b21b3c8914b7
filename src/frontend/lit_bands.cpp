/*
 * Finds the columns in which a picture is lit, band by band, and draws only those stretches of it.
 * The pixels come from a surface, or from a render target read back into one, and the spans found
 * are later cut to the source rectangle and drawn one by one. Bands describe the pixels as they
 * were when read, so a picture that changes must be read again or its newly lit parts stay
 * undrawn. For pictures drawn over many frames a table of 64 slots keeps the bands and reads them
 * anew when the texture or its drawings count differs.
 */
#include "frontend/lit_bands.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "resources/graphic.h"

namespace LitBands {

bool find(Bands& out, const SDL_Surface& pixels, int rows, int faintest) {
    const SDL_PixelFormatDetails* d = SDL_GetPixelFormatDetails(pixels.format);
    if (!d || d->bytes_per_pixel != 4 || pixels.w <= 0 || pixels.h <= 0) return false;
    const uint32_t lit = d->Amask ? d->Amask : d->Rmask | d->Gmask | d->Bmask;
    auto shows = [&](uint32_t p) {
        return (p & d->Rmask) >> d->Rshift > uint32_t(faintest) ||
               (p & d->Gmask) >> d->Gshift > uint32_t(faintest) ||
               (p & d->Bmask) >> d->Bshift > uint32_t(faintest);
    };
    // Raises the band height until kMaxBands bands cover the picture, which keeps k inside the
    // arrays. A picture 1200 high asked for in rows of 16 gets max(16, 19) = 19, which makes 64
    // bands.
    rows = std::max(rows, (pixels.h + kMaxBands - 1) / kMaxBands);
    out = Bands{};
    out.w = pixels.w;
    out.h = pixels.h;
    out.rows = rows;
    out.count = (pixels.h + rows - 1) / rows;
    std::vector<uint8_t> column(size_t(pixels.w) + 2);
    for (int k = 0; k < out.count; ++k) {
        // column[x + 1]: texel x is lit in a row the band's draw reaches.
        std::fill(column.begin(), column.end(), 0);
        const int y1 = std::max(0, k * rows - 1), y2 = std::min(pixels.h, (k + 1) * rows + 1);
        for (int y = y1; y < y2; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(pixels.pixels) + size_t(y) * size_t(pixels.pitch));
            for (int x = 0; x < pixels.w; ++x)
                if ((row[x] & lit) && (faintest == 0 || shows(row[x]))) column[size_t(x) + 1] = 1;
        }
        int& n = out.spans[k];
        int x = 0;
        while (x < pixels.w) {
            if (!column[size_t(x) + 1]) {
                ++x;
                continue;
            }
            // With columns 10 to 20 and 30 to 40 lit, the 9 clear ones between stay under kMinGap
            // and the run goes on. It stops 12 clear columns after 40, the trim below takes end
            // back to 41, and the widened span is [9, 42).
            int end = x + 1;
            // The run, and the next ones while the clear gap between is small.
            for (int gap = 0; end < pixels.w && gap < kMinGap; ++end)
                gap = column[size_t(end) + 1] ? 0 : gap + 1;
            while (end > x + 1 && !column[size_t(end)]) --end;
            const int a = std::max(0, x - 1), b = std::min(pixels.w, end + 1);
            // Once a band has kMaxSpans spans, a further run stretches the last one to its own
            // end. Clear columns are then drawn too, but no lit one is lost.
            if (n > 0 && (n == kMaxSpans || a <= out.end[k][n - 1])) {
                out.end[k][n - 1] = b;
            } else {
                out.first[k][n] = a;
                out.end[k][n] = b;
                ++n;
            }
            x = end;
        }
    }
    return true;
}

bool read(Bands& out, SDL_Renderer* r, SDL_Texture* texture, int rows, int faintest) {
    SDL_Texture* back = SDL_GetRenderTarget(r);
    SDL_Surface* pixels =
        SDL_SetRenderTarget(r, texture) ? SDL_RenderReadPixels(r, nullptr) : nullptr;
    SDL_SetRenderTarget(r, back);
    const bool found = pixels && find(out, *pixels, rows, faintest);
    SDL_DestroySurface(pixels);
    return found;
}

// The frame may be offset but not scaled: a logical size of 800 x 600 shown as 800 x 600 at whole
// coordinates passes, shown as 1200 x 900 it fails. A failed query counts as no.
bool texelForPixel(SDL_Renderer* r, const SDL_FRect& src, const SDL_FRect& dst) {
    auto whole = [](float v) { return v == std::floor(v); };
    if (src.w != dst.w || src.h != dst.h || !whole(src.x) || !whole(src.y) || !whole(src.w) ||
        !whole(src.h) || !whole(dst.x) || !whole(dst.y))
        return false;
    float sx = 0, sy = 0;
    int w = 0, h = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    if (!SDL_GetRenderScale(r, &sx, &sy) || sx != 1 || sy != 1 ||
        !SDL_GetRenderLogicalPresentation(r, &w, &h, &mode))
        return false;
    if (mode == SDL_LOGICAL_PRESENTATION_DISABLED) return true;
    SDL_FRect shown{};
    return SDL_GetRenderLogicalPresentationRect(r, &shown) && shown.w == float(w) &&
           shown.h == float(h) && whole(shown.x) && whole(shown.y);
}

void draw(const Bands& bands, SDL_Renderer* r, SDL_Texture* texture, const SDL_FRect& src,
          const SDL_FRect& dst) {
    if (src.w <= 0 || src.h <= 0) return;
    // Texel for pixel a smooth draw samples each texel at its centre, which
    // a plain draw does too, where OpenGL on the processor fills faster.
    SDL_ScaleMode mode = SDL_SCALEMODE_NEAREST;
    const bool plain = SDL_GetTextureScaleMode(texture, &mode) && mode != SDL_SCALEMODE_NEAREST &&
                       texelForPixel(r, src, dst) &&
                       SDL_SetTextureScaleMode(texture, SDL_SCALEMODE_NEAREST);
    const float sx = dst.w / src.w, sy = dst.h / src.h;
    for (int k = 0; k < bands.count; ++k) {
        // Bands meet at k * rows without overlapping, so a blended or added texture covers no row
        // twice. The widening in find only decides which columns count as lit.
        const float y1 = std::max(src.y, float(k * bands.rows)),
                    y2 = std::min(src.y + src.h, float((k + 1) * bands.rows));
        if (y2 <= y1) continue;
        for (int i = 0; i < bands.spans[k]; ++i) {
            const float x1 = std::max(src.x, float(bands.first[k][i])),
                        x2 = std::min(src.x + src.w, float(bands.end[k][i]));
            if (x2 <= x1) continue;
            const SDL_FRect from{x1, y1, x2 - x1, y2 - y1};
            // A span from 10 to 30 of a source 100 wide at x 0, drawn 200 wide at x 50, lands at
            // 50 + 10 * 2 = 70 and is 40 wide.
            const SDL_FRect to{dst.x + (x1 - src.x) * sx, dst.y + (y1 - src.y) * sy, (x2 - x1) * sx,
                               (y2 - y1) * sy};
            SDL_RenderTexture(r, texture, &from, &to);
        }
    }
    if (plain) SDL_SetTextureScaleMode(texture, mode);
}

namespace {

// What drawKept has read: the title's kept pictures, its sparks among them.
struct Kept {
    const Graphic* g = nullptr;
    // The properties id is compared, not the texture's address, which a later texture can be given
    // again.
    SDL_PropertiesID texture = 0;  // what they were read from
    uint32_t drawings = 0;
    bool ok = false;
    Bands bands;
};
Kept gKept[64];
int gNext = 0;

}  // namespace

bool drawKept(const Graphic& g, const SDL_FRect& src, const SDL_FRect& dst) {
    SDL_Renderer* r = Graphic::renderer();
    if (!r || !g.texture) return false;
    const SDL_PropertiesID id = SDL_GetTextureProperties(g.texture);
    Kept* k = nullptr;
    for (Kept& each : gKept)
        if (each.g == &g) k = &each;
    if (!k) {
        // Slots are reused in turn, so a 65th picture takes the slot filled first, and that one is
        // read again at its next draw.
        k = &gKept[gNext];
        gNext = (gNext + 1) % int(std::size(gKept));
        *k = Kept{};
        k->g = &g;
    }
    if (k->texture != id || k->drawings != g.drawings) {
        k->texture = id;
        k->drawings = g.drawings;
        k->ok = read(k->bands, r, g.texture, 16);
    }
    // A failed read is remembered as well and not tried again until the texture or drawings
    // changes. False means nothing was drawn.
    if (!k->ok) return false;
    draw(k->bands, r, g.texture, src, dst);
    return true;
}

void forgetKept() {
    for (Kept& k : gKept) k = Kept{};
    gNext = 0;
}

}  // namespace LitBands
