#include "resources/graphic.h"

Graphic::~Graphic() { }
bool Graphic::load(const Pac&, const std::string&) { return false; }
bool Graphic::loadPixels(const uint8_t*, int, int) { return false; }
bool Graphic::loadHdPixels(const uint8_t*, int, int) { return false; }
bool Graphic::replaceTexture(const uint8_t*, int, int) { return false; }
void Graphic::release() { }
void Graphic::setTextureQuality(bool) { }
void Graphic::setAlphaMode(int) { }
void Graphic::setBlitColor(float, float, float, float) { }
Graphic::Rect Graphic::texRect(float x, float y, float w, float h) const { return {x, y, w, h}; }
void Graphic::applyBlend() { }
void Graphic::blitAlphaRect(float, float, float, float, float, float) { }
void Graphic::stretchAlphaRect(float, float, float, float, float, float, float, float, float, float) { }
void Graphic::blitAlphaRectFx(float, float, float, float, short, short, float, float, float) { }
SDL_Renderer* Graphic::renderer() { return nullptr; }
void Graphic::useRenderer(SDL_Renderer*) { }
