/*
 * Holds draw requests in fixed arrays until a flush turns them into Graphic calls, or into sink
 * calls when a sink is set. The queue functions check a request, append it and report it to the
 * watch; a flush walks its layer in queueing order and then empties it. Entries keep bare Graphic
 * pointers, so a picture must stay alive until its layer is flushed or discarded. All of this is
 * plain global state with no locking, so queueing and flushing must not run at the same time on
 * different threads.
 */
#include "resources/layers.h"

#include "resources/graphic.h"

namespace Render {
int clipLeft = 0;
int clipTop = 0;
int clipRight = 800;
int clipBottom = 600;
}  // namespace Render

namespace {

// Source corners in whole px, drawn at their own size with the top left at (x, y).
struct BlitEntry {
    int sx1, sy1, sx2, sy2;
    float x, y;
    Graphic* g;
};

// Both rectangles are a position and a size here; the flush turns them into the corners that
// drawStretch takes.
struct StretchEntry {
    float x, y, w, h;
    float sx, sy, sw, sh;
    Graphic* g;
};

// There is no source rectangle, because the flush stretches the whole picture over (x1, y1)-(x2,
// y2).
struct SpriteEntry {
    Graphic* g;
    float x1, y1, x2, y2;
    uint8_t r, gr, b, a;
    float degrees;
};

// Only the first count entries mean anything. Emptying a layer just sets count to 0, and the old
// entries are overwritten later.
template <typename Entry, int Capacity>
struct Layer {
    Entry entries[Capacity];
    int count = 0;
    bool full() const { return count >= Capacity; }
};

Layer<BlitEntry, Layers::kBlitCapacity> gBlit;
Layer<StretchEntry, Layers::kStretchCapacity> gStretch;
Layer<SpriteEntry, Layers::kSpriteCapacity> gSprite;
Layer<SpriteEntry, Layers::kRotatedLowCapacity> gRotatedLow;
Layer<SpriteEntry, Layers::kSpriteIntCapacity> gSpriteInt;
Layer<SpriteEntry, Layers::kRotatedCapacity> gRotated;
Layer<BlitEntry, Layers::kBlitCapacity> gBlitTop;

Layers::DrawSink gSink = nullptr;
Layers::QueueWatch gWatch = nullptr;

// A blit is not scaled, so its far corner is worked out from the source size: a source 10 to 42
// wide drawn at x 100 ends at 132.
void watchBlit(Layers::LayerId layer, const BlitEntry& e) {
    if (!gWatch) return;
    Layers::Queued q;
    q.layer = layer;
    q.g = e.g;
    q.x1 = e.x;
    q.y1 = e.y;
    q.x2 = e.x + float(e.sx2 - e.sx1);
    q.y2 = e.y + float(e.sy2 - e.sy1);
    q.sx1 = float(e.sx1);
    q.sy1 = float(e.sy1);
    q.sx2 = float(e.sx2);
    q.sy2 = float(e.sy2);
    gWatch(q);
}

void watchSprite(Layers::LayerId layer, const SpriteEntry& e) {
    if (!gWatch) return;
    Layers::Queued q;
    q.layer = layer;
    q.g = e.g;
    q.x1 = e.x1;
    q.y1 = e.y1;
    q.x2 = e.x2;
    q.y2 = e.y2;
    q.r = e.r;
    q.gr = e.gr;
    q.b = e.b;
    q.a = e.a;
    q.degrees = e.degrees;
    gWatch(q);
}

// rect is left, top, right, bottom. A right edge past 2000, a negative left edge or no width is
// refused here, unseen by the watch; a null picture or a rectangle of no height is accepted and
// reported, and only skipped by the flush.
template <typename L>
void queueBlit(L& layer, Layers::LayerId id, float x, float y, Graphic* g, const int rect[4]) {
    if (layer.full()) return;
    if (rect[2] > 2000 || rect[0] < 0 || rect[0] == rect[2]) return;
    layer.entries[layer.count] = {rect[0], rect[1], rect[2], rect[3], x, y, g};
    // The watch sees the stored entry, and count has already moved past it when the watch runs.
    watchBlit(id, layer.entries[layer.count++]);
}

template <typename L>
void queueSprite(L& layer, Layers::LayerId id, Graphic* g, float x1, float y1, float x2, float y2,
                 uint8_t r, uint8_t gr, uint8_t b, uint8_t a, float degrees) {
    if (layer.full()) return;
    layer.entries[layer.count] = {g, x1, y1, x2, y2, r, gr, b, a, degrees};
    watchSprite(id, layer.entries[layer.count++]);
}

// With a sink set the picture is not drawn at all. The sink also gets the far corner, which the
// direct call has no need of.
void drawBlit(Graphic* g, float sx1, float sy1, float sx2, float sy2, float x, float y) {
    if (gSink) {
        Layers::DrawCall call;
        call.kind = Layers::DrawCall::Blit;
        call.g = g;
        call.sx1 = sx1;
        call.sy1 = sy1;
        call.sx2 = sx2;
        call.sy2 = sy2;
        call.dx1 = x;
        call.dy1 = y;
        call.dx2 = x + (sx2 - sx1);
        call.dy2 = y + (sy2 - sy1);
        gSink(call);
        return;
    }
    g->blitAlphaRect(sx1, sy1, sx2, sy2, x, y);
}

void drawStretch(Graphic* g, float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                 float dx2, float dy2, float alpha, float degrees) {
    if (gSink) {
        Layers::DrawCall call;
        call.kind = Layers::DrawCall::Stretch;
        call.g = g;
        call.sx1 = sx1;
        call.sy1 = sy1;
        call.sx2 = sx2;
        call.sy2 = sy2;
        call.dx1 = dx1;
        call.dy1 = dy1;
        call.dx2 = dx2;
        call.dy2 = dy2;
        call.alpha = alpha;
        call.degrees = degrees;
        gSink(call);
        return;
    }
    g->stretchAlphaRect(sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2, alpha, degrees);
}

// Linear filtering is set on the picture itself and is not put back afterwards.
template <typename L>
void flushBlits(L& layer) {
    for (int i = 0; i < layer.count; ++i) {
        const BlitEntry& e = layer.entries[i];
        if (!e.g || e.sy1 == e.sy2 || e.sx1 == e.sx2) continue;
        e.g->setTextureQuality(true);
        drawBlit(e.g, float(e.sx1), float(e.sy1), float(e.sx2), float(e.sy2), e.x, e.y);
    }
    layer.count = 0;
}

// The tint stays set on the picture after the flush: a later plain blit of
// the same picture is tinted with it until something sets another colour.
template <typename L>
void flushSprites(L& layer, bool linear) {
    for (int i = 0; i < layer.count; ++i) {
        const SpriteEntry& e = layer.entries[i];
        if (!e.g) continue;
        // Without linear the picture keeps whatever filtering it was last given, perhaps by an
        // earlier layer's flush.
        if (linear) e.g->setTextureQuality(true);
        // The colour's own alpha stays 1, since the entry's alpha travels with the stretch call.
        e.g->setBlitColor(e.r / 255.0f, e.gr / 255.0f, e.b / 255.0f, 1.0f);
        drawStretch(e.g, 0, 0, float(e.g->width), float(e.g->height), e.x1, e.y1, e.x2, e.y2,
                    e.a / 255.0f, e.degrees);
    }
    layer.count = 0;
}

// Cuts the request to the clip rectangle before storing it, moving the source along with the left
// or top edge. With clipLeft 0, a blit at x -10 with sx 5 and w 40 becomes x 0, sx 15, w 30; with
// clipRight 800, one at x 780 and w 40 keeps w 20.
template <typename L>
void blitClipped(L& layer, Layers::LayerId id, int x, int y, Graphic* g, int sx, int sy, int w,
                 int h) {
    using namespace Render;
    // A blit that only touches an edge from outside has nothing to show and is dropped, which also
    // keeps the cuts below from using up the whole size.
    if (x >= clipRight || y >= clipBottom || x + w <= clipLeft || y + h <= clipTop) return;
    // A sprite over both edges is cut only at the left (top) one; the clip
    // rectangles in use are larger than anything drawn into them.
    if (x < clipLeft) {
        const int cut = clipLeft - x;
        sx += cut;
        x += cut;
        w -= cut;
    } else if (x + w >= clipRight) {
        w = clipRight - x;
    }
    if (y < clipTop) {
        const int cut = clipTop - y;
        sy += cut;
        y += cut;
        h -= cut;
    } else if (y + h >= clipBottom) {
        h = clipBottom - y;
    }
    if (layer.full()) return;
    // Tested after the cut, so a source that began left of 0 passes if the cut moved it to 0 or
    // beyond.
    if (sx + w > 2000 || sx < 0 || w == 0) return;
    layer.entries[layer.count] = {sx, sy, sx + w, sy + h, float(x), float(y), g};
    watchBlit(id, layer.entries[layer.count++]);
}

}  // namespace

void QueueBlitRect(float x, float y, Graphic* g, const int rect[4]) {
    queueBlit(gBlit, Layers::LayerId::Blit, x, y, g, rect);
}
void QueueBlitRectTop(float x, float y, Graphic* g, const int rect[4]) {
    queueBlit(gBlitTop, Layers::LayerId::BlitTop, x, y, g, rect);
}

// Unlike the blits, the source is not range-checked; a null picture takes up a place and is
// skipped by the flush.
void QueueStretchRect(float x, float y, float w, float h, Graphic* g, float sx, float sy, float sw,
                      float sh) {
    if (gStretch.full()) return;
    gStretch.entries[gStretch.count++] = {x, y, w, h, sx, sy, sw, sh, g};
    if (gWatch) {
        Layers::Queued q;
        q.layer = Layers::LayerId::Stretch;
        q.g = g;
        q.x1 = x;
        q.y1 = y;
        q.x2 = x + w;
        q.y2 = y + h;
        q.sx1 = sx;
        q.sy1 = sy;
        q.sx2 = sx + sw;
        q.sy2 = sy + sh;
        gWatch(q);
    }
}

// The last argument is ignored, here and in the two rotated variants.
void QueueSprite(Graphic* g, float x1, float y1, float x2, float y2, uint8_t r, uint8_t gr,
                 uint8_t b, uint8_t a, uint8_t) {
    queueSprite(gSprite, Layers::LayerId::Sprite, g, x1, y1, x2, y2, r, gr, b, a, 0.0f);
}

void QueueSpriteRotatedLow(Graphic* g, float x1, float y1, float x2, float y2, uint8_t r,
                           uint8_t gr, uint8_t b, uint8_t a, uint8_t, float degrees) {
    queueSprite(gRotatedLow, Layers::LayerId::RotatedLow, g, x1, y1, x2, y2, r, gr, b, a, degrees);
}

void QueueSpriteRotated(Graphic* g, float x1, float y1, float x2, float y2, uint8_t r, uint8_t gr,
                        uint8_t b, uint8_t a, uint8_t, float degrees) {
    queueSprite(gRotated, Layers::LayerId::Rotated, g, x1, y1, x2, y2, r, gr, b, a, degrees);
}

// The casts drop the fraction towards zero, so 10.9 becomes 10 and -0.5 becomes 0. The watch sees
// the whole numbers too.
void QueueSpriteInt(Graphic* g, float x1, float y1, float x2, float y2, uint8_t r, uint8_t gr,
                    uint8_t b, uint8_t a) {
    queueSprite(gSpriteInt, Layers::LayerId::SpriteInt, g, float(int(x1)), float(int(y1)),
                float(int(x2)), float(int(y2)), r, gr, b, a, 0.0f);
}

void FlushBlitLayer() { flushBlits(gBlit); }
void FlushBlitTopLayer() { flushBlits(gBlitTop); }

void FlushStretchLayer() {
    for (int i = 0; i < gStretch.count; ++i) {
        const StretchEntry& e = gStretch.entries[i];
        if (!e.g) continue;
        drawStretch(e.g, e.sx, e.sy, e.sx + e.sw, e.sy + e.sh, e.x, e.y, e.x + e.w, e.y + e.h, 1,
                    0);
    }
    gStretch.count = 0;
}

// Only the lower rotated and the integer layer ask for linear filtering; the other two sprite
// layers take the picture as it is.
void FlushSpriteLayer() { flushSprites(gSprite, false); }
void FlushRotatedLowLayer() { flushSprites(gRotatedLow, true); }
void FlushSpriteIntLayer() { flushSprites(gSpriteInt, true); }
void FlushRotatedLayer() { flushSprites(gRotated, false); }

// What is flushed later covers what came before, so this order is the stacking order and must
// match that of Layers::LayerId.
void FlushAllLayers() {
    FlushBlitLayer();
    FlushStretchLayer();
    FlushSpriteLayer();
    FlushRotatedLowLayer();
    FlushSpriteIntLayer();
    FlushRotatedLayer();
    FlushBlitTopLayer();
}

// The integer sprite layer is never dropped here; the upper rotated layer
// only on request.
void DiscardLayers(bool rotatedToo) {
    gBlit.count = 0;
    gBlitTop.count = 0;
    gStretch.count = 0;
    gSprite.count = 0;
    gRotatedLow.count = 0;
    if (rotatedToo) gRotated.count = 0;
}

// The clip rectangle is read now, not at the flush, so changing it later leaves queued blits as
// they were cut.
void BlitClipped(int x, int y, Graphic* g, int sx, int sy, int w, int h) {
    blitClipped(gBlit, Layers::LayerId::Blit, x, y, g, sx, sy, w, h);
}

void BlitClippedTop(int x, int y, Graphic* g, int sx, int sy, int w, int h) {
    blitClipped(gBlitTop, Layers::LayerId::BlitTop, x, y, g, sx, sy, w, h);
}

// Queued entries flushed afterwards land on top of this one. It goes through the sink like a
// flushed draw but not to the queue watch, and the tint stays on the picture.
void DrawGraphicTinted(Graphic* g, int x1, int y1, int x2, int y2, uint8_t r, uint8_t gr, uint8_t b,
                       uint8_t a, float degrees) {
    if (!g) return;
    g->setBlitColor(r / 255.0f, gr / 255.0f, b / 255.0f, 1.0f);
    drawStretch(g, 0, 0, float(g->width), float(g->height), float(x1), float(y1), float(x2),
                float(y2), a / 255.0f, degrees);
}

namespace Layers {
void setDrawSink(DrawSink sink) { gSink = sink; }
DrawSink drawSink() { return gSink; }
// The entry passed to the watch lives only for the call, so a watch that keeps it must copy it;
// the same goes for the sink's draw call.
void setQueueWatch(QueueWatch watch) { gWatch = watch; }
}  // namespace Layers
