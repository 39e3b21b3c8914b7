#include "resources/layers.h"

namespace Render {
int clipLeft = 0;
int clipTop = 0;
int clipRight = 800;
int clipBottom = 600;
}  // namespace Render

void QueueBlitRect(float, float, Graphic*, const int[4]) { }
void QueueBlitRectTop(float, float, Graphic*, const int[4]) { }
void QueueStretchRect(float, float, float, float, Graphic*, float, float, float, float) { }
void QueueSprite(Graphic*, float, float, float, float, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t) { }
void QueueSpriteRotatedLow(Graphic*, float, float, float, float, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, float) { }
void QueueSpriteRotated(Graphic*, float, float, float, float, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, float) { }
void QueueSpriteInt(Graphic*, float, float, float, float, uint8_t, uint8_t, uint8_t, uint8_t) { }
void FlushBlitLayer() { }
void FlushStretchLayer() { }
void FlushSpriteLayer() { }
void FlushRotatedLowLayer() { }
void FlushSpriteIntLayer() { }
void FlushRotatedLayer() { }
void FlushBlitTopLayer() { }
void FlushAllLayers() { }
void DiscardLayers(bool) { }
void BlitClipped(int, int, Graphic*, int, int, int, int) { }
void BlitClippedTop(int, int, Graphic*, int, int, int, int) { }
void DrawGraphicTinted(Graphic*, int, int, int, int, uint8_t, uint8_t, uint8_t, uint8_t, float) { }
namespace Layers {
void setDrawSink(DrawSink) { }
}  // namespace Layers
