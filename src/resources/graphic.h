#pragma once
// One picture of the game: a GPU texture, the logical size the game thinks
// of it in, a texture-to-logical scale (so HD pictures can stand in for base
// pictures without any drawing code changing), a blit colour and a blend mode.
#include <cstdint>
#include <string>

class Pac;
struct SDL_Renderer;
struct SDL_Texture;

class Graphic {
public:
    // Each mode blends colour and alpha with the same factors, added.
    enum AlphaMode : int {
        SrcAlphaDstAlpha = 0,  // src alpha, dst alpha
        Normal = 1,            // src alpha, 1 - src alpha
        Premultiplied = 2,     // one, 1 - src alpha
        Darken = 3,            // zero, 1 - src alpha
        Additive = 4,          // src alpha, one
        Copy = 5,              // one, zero
        InvSrcAlphaOne = 6,    // 1 - src alpha, one
    };

    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
    };

    Graphic() = default;
    ~Graphic();
    Graphic(const Graphic&) = delete;
    Graphic& operator=(const Graphic&) = delete;

    bool load(const Pac& pac, const std::string& name);
    bool loadPixels(const uint8_t* rgba, int w, int h);
    bool loadHdPixels(const uint8_t* rgba, int w, int h);
    bool replaceTexture(const uint8_t* rgba, int w, int h);
    void release();

    void setTextureQuality(bool linear);
    void setAlphaMode(int mode);
    void setBlitColor(float r, float g, float b, float a);
    Rect texRect(float x, float y, float w, float h) const;
    void applyBlend();

    void blitAlphaRect(float sx1, float sy1, float sx2, float sy2, float x, float y);
    void stretchAlphaRect(float sx1, float sy1, float sx2, float sy2,
                          float dx1, float dy1, float dx2, float dy2,
                          float alpha, float degrees);
    void blitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short x, short y,
                         float degrees, float scale, float alpha);

    // The renderer textures are made for and drawn with: the game window's,
    // unless a tool or test has put another in its place (null puts it back).
    static SDL_Renderer* renderer();
    static void useRenderer(SDL_Renderer* renderer);

    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool tinted = false;
    float tintR = 1.0f, tintG = 1.0f, tintB = 1.0f;
    float alpha = 1.0f;
    int alphaMode = Normal;
};
