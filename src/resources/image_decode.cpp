/*
 * Turns a whole encoded picture in memory into four bytes a pixel through stb_image, whatever
 * channels it had; on failure the output is left empty and the size zero.
 */
#include "resources/image_decode.h"

#include <stb/stb_image.h>

#include <climits>

namespace ImageDecode {

bool rgba(const uint8_t* bytes, size_t size, std::vector<uint8_t>& out, int& w, int& h,
          const char** reason) {
    out.clear();
    w = h = 0;
    // stb takes the length as an int, so a larger buffer is refused before the cast.
    if (!bytes || size == 0 || size > size_t(INT_MAX)) {
        if (reason) *reason = "no picture data";
        return false;
    }
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
    if (!pixels) {
        if (reason) *reason = stbi_failure_reason();
        w = h = 0;
        return false;
    }
    out.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace ImageDecode
