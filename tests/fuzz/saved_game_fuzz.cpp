// The saved-game reader on any bytes: as a whole file (the zlib stream and
// its length), and as a snapshot whose bytes from a chosen offset on are the
// input, which reaches the range checks and the restore.
#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/game.h"
#include "flow/game_phases.h"
#include "flow/saved_game.h"
#include "play/enemy.h"
#include "play/player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> valid = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        std::memset(&Game::players, 0, sizeof Game::players);
        std::memset(&Enemies::enemies, 0, sizeof Enemies::enemies);
        Game::current = 0;
        Game::mode = Game::Mode::Single;
        Game::savedMode = -1;
        std::vector<uint8_t> image = SaveGame::snapshot();
        const int64_t magic = 0x594453;
        std::memcpy(image.data(), &magic, 8);
        std::memcpy(image.data() + SaveGame::kEndMarkerAt, &SaveGame::kEndMarker, 4);
        return image;
    }();
    std::vector<uint8_t> image;
    if (SaveGame::unpack(data, size, image)) SaveGame::restore(image);

    if (size < 4) return 0;
    uint32_t at;
    std::memcpy(&at, data, 4);
    image = valid;
    const size_t offset = at % image.size();
    const size_t n = std::min(size - 4, image.size() - offset);
    std::memcpy(image.data() + offset, data + 4, n);
    SaveGame::restore(image);
    return 0;
}
