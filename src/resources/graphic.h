#pragma once
// One picture of the game: a GPU texture, the logical size the game thinks
// of it in, a texture-to-logical scale (so HD pictures can stand in for base
// pictures without any drawing code changing), a blit colour and a blend mode.
#include <cstdint>
#include <string>
#include <vector>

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
        bool operator==(const Rect&) const = default;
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
    uint32_t applyBlend();  // the SDL_BlendMode now set; invalid when none could be

    void blitAlphaRect(float sx1, float sy1, float sx2, float sy2, float x, float y);
    void stretchAlphaRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                          float dx2, float dy2, float alpha, float degrees);
    void blitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short x, short y,
                         float degrees, float scale, float alpha);

    // The renderer textures are made for and drawn with: the game window's,
    // unless a tool or test has put another in its place (null puts it back).
    static SDL_Renderer* renderer();
    static void useRenderer(SDL_Renderer* renderer);
    // From the current render target's coordinates to its pixels: the render
    // scale times the logical presentation's stretch, if there is one.
    static void pixelScale(float& sx, float& sy);
    // A texture's pixel format (an SDL_PixelFormat); 0, unknown, when there is none.
    static uint32_t textureFormat(SDL_Texture* texture);
    // SDL's software renderer, which costs what each draw covers.
    static bool softwareRenderer(SDL_Renderer* renderer);
    // The part of the picture outside which every pixel is clear (alpha
    // zero), in logical px: drawn with any blend, nothing of the picture
    // lands outside it (give or take the smoothing of a stretch). The whole
    // picture when it is not known.
    Rect litRect() const;

    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool tinted = false;
    float tintR = 1.0f, tintG = 1.0f, tintB = 1.0f;
    float alpha = 1.0f;
    int alphaMode = Normal;
    Rect litTexels{0, 0, -1, -1};  // of the texture; a negative size when not known
    // Counts the kept pictures drawn into this one's texture, so that one
    // made from it knows it is out of date although the texture is the same.
    uint32_t drawings = 0;
};

// A picture drawn once from another at the pixel size it covers on the
// screen, kept while nothing it is made from changes. A software renderer
// makes and clears a scratch surface the size of the destination for every
// tinted, blended or clipped stretch and for every turned quad, and that
// costs more than the drawing; a kept picture drawn at its own size is a
// plain copy. (A GPU renderer draws either as fast; there it only holds one
// more texture.) What is kept belongs to the renderer it was made on: when
// that renderer goes it is only forgotten, never touched.
class KeptPicture {
public:
    // The whole source drawn into a clear box of w x h (logical px), at
    // drawnW x drawnH in its middle (the box's size when 0), turned by
    // degrees, tinted by r, g, b and faded by a. The blend and any further
    // tint come when the kept picture is drawn. An opaque one has its alpha
    // multiplied into its colour over black, for pictures that are only
    // ever added: a software renderer adds those about twice as fast. Only
    // part of the source (logical px) is drawn when part has a size.
    struct Recipe {
        int w = 0, h = 0;
        float drawnW = 0, drawnH = 0;
        float degrees = 0;
        uint8_t r = 255, g = 255, b = 255, a = 255;
        bool opaque = false;
        Graphic::Rect part{};
        bool operator==(const Recipe&) const = default;
    };

    KeptPicture() = default;
    ~KeptPicture();
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    // The picture of from by recipe for the current render target, made now
    // when what is kept was made from anything else (another picture or
    // texture, recipe, renderer or pixel size); null when none can be made.
    Graphic* get(Graphic* from, const Recipe& recipe);
    // A kept render target of w x h pixels on the current renderer, for a
    // pass drawn afresh each frame; its contents are the caller's. An opaque
    // one has no alpha where the renderer offers that (a software renderer
    // adds such a picture to the screen about twice as fast). A format
    // (SDL_PixelFormat) the renderer offers is taken instead of its own: a
    // picture filled by the processor is copied as it lies in the one its
    // driver keeps.
    SDL_Texture* target(int w, int h, bool opaque = false, uint32_t format = 0);
    void forget();  // drops what is kept

    // What get() hands out; no texture when nothing is kept. Its lit part
    // is where the source's lit part landed in the box, on whole px.
    Graphic picture;

private:
    static void rendererGone(void* renderer, void* kept);
    void own(SDL_Renderer* renderer);
    bool make(Graphic* from, const Recipe& recipe, int w, int h);
    SDL_Texture* keep(int w, int h, bool opaque, uint32_t format = 0);

    SDL_Renderer* renderer_ = nullptr;
    uint32_t rendererId_ = 0, sourceId_ = 0;  // property ids: unique while the objects live
    uint32_t sourceDrawings_ = 0;
    const Graphic* from_ = nullptr;
    Recipe recipe_;
    int pixelW_ = 0, pixelH_ = 0;
    bool opaque_ = false;
    uint32_t format_ = 0;
    bool drawn_ = false;  // the target holds the recipe's picture
};
