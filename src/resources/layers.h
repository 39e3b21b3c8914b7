#pragma once
// The blit layers: drawing code queues sprites into seven fixed-size layers
// and the frame driver flushes them in a fixed order, so what lies above what
// is settled by the layer, not by the order in which the game's code runs.
// A full layer drops further requests silently.
#include <cstdint>

class Graphic;

namespace Render {

// The clip rectangle of the clipped blits and the text; right and bottom
// are exclusive.
extern int clipLeft;
extern int clipTop;
extern int clipRight;
extern int clipBottom;

}  // namespace Render

void QueueBlitRect(float x, float y, Graphic* g, const int rect[4]);
void QueueBlitRectTop(float x, float y, Graphic* g, const int rect[4]);
void QueueStretchRect(float x, float y, float w, float h, Graphic* g, float sx, float sy, float sw,
                      float sh);
void QueueSprite(Graphic* g, float x1, float y1, float x2, float y2, uint8_t r, uint8_t gr,
                 uint8_t b, uint8_t a, uint8_t extra);
void QueueSpriteRotatedLow(Graphic* g, float x1, float y1, float x2, float y2, uint8_t r,
                           uint8_t gr, uint8_t b, uint8_t a, uint8_t extra, float degrees);
void QueueSpriteRotated(Graphic* g, float x1, float y1, float x2, float y2, uint8_t r, uint8_t gr,
                        uint8_t b, uint8_t a, uint8_t extra, float degrees);
void QueueSpriteInt(Graphic* g, float x1, float y1, float x2, float y2, uint8_t r, uint8_t gr,
                    uint8_t b, uint8_t a);

void FlushBlitLayer();
void FlushStretchLayer();
void FlushSpriteLayer();
void FlushRotatedLowLayer();
void FlushSpriteIntLayer();
void FlushRotatedLayer();
void FlushBlitTopLayer();
void FlushAllLayers();
void DiscardLayers(bool rotatedToo);

void BlitClipped(int x, int y, Graphic* g, int sx, int sy, int w, int h);
void BlitClippedTop(int x, int y, Graphic* g, int sx, int sy, int w, int h);

// Drawn at once, not queued.
void DrawGraphicTinted(Graphic* g, int x1, int y1, int x2, int y2, uint8_t r, uint8_t gr, uint8_t b,
                       uint8_t a, float degrees);

namespace Layers {

constexpr int kBlitCapacity = 1999;
constexpr int kStretchCapacity = 149;
constexpr int kSpriteCapacity = 1499;
constexpr int kRotatedLowCapacity = 999;
constexpr int kSpriteIntCapacity = 149;
constexpr int kRotatedCapacity = 19;

// One draw a flush makes. Blit draws use source (sx1, sy1)-(sx2, sy2) at
// (dx1, dy1); stretch draws fill (dx1, dy1)-(dx2, dy2) with alpha and degrees.
struct DrawCall {
    enum Kind : uint8_t { Blit, Stretch };
    Kind kind = Blit;
    Graphic* g = nullptr;
    float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    float dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
    float alpha = 1, degrees = 0;
};

// Where flushed entries go: null (the default) draws them through Graphic;
// tools and tests can record them instead. Picture state (tint, filtering)
// is set on the picture either way.
using DrawSink = void (*)(const DrawCall& call);
void setDrawSink(DrawSink sink);
DrawSink drawSink();  // null when draws go through Graphic

// The layers in their flush order.
enum class LayerId : uint8_t { Blit, Stretch, Sprite, RotatedLow, SpriteInt, Rotated, BlitTop };

// One request as a layer accepted it (dropped requests are not seen). Blit
// layers fill the source rectangle and (x1, y1), the stretch layer both
// rectangles, sprite layers the destination rectangle, tint and degrees.
struct Queued {
    LayerId layer = LayerId::Blit;
    Graphic* g = nullptr;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    float sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
    uint8_t r = 255, gr = 255, b = 255, a = 255;
    float degrees = 0;
};

// Called for every accepted request while set, so tests can check what a
// frame asked to draw, in which layer and tint, without flushing anything.
using QueueWatch = void (*)(const Queued& entry);
void setQueueWatch(QueueWatch watch);

}  // namespace Layers
