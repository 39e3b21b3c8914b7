// The implementations of the stb libraries the game and its data tool use.
// They are compiled here, with the project's own flags, rather than taken
// from a prebuilt library, so the sanitizer and fuzz builds instrument the
// decoders that read pictures and samples from a pack. Built as C, so the
// functions keep C names (the saved game declares stb's zlib compressor).
// A picture wider or taller than this is refused before its pixels are
// allocated (the largest HD sheet is far smaller), so a forged header cannot
// ask for gigabytes.
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
// stb_vorbis is one file: without STB_VORBIS_HEADER_ONLY it is the whole
// decoder. It comes last, as it leaves short macro names behind.
#include <stb/stb_vorbis.c>
