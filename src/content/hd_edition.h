#pragma once
// The HD pack: pictures at a larger pixel size under the base pictures'
// names (data/korvanth-hd.pac), and loose sounds under data/hd/. While it is
// in force every picture loaded keeps its logical size but draws from the
// HD pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Graphic;
class Pac;

namespace HdEdition {

// The install folder's HD pack opened into a pack of its own; null when it
// is missing or does not open.
std::unique_ptr<Pac> openPac(const std::string& installDir);
// Installs `pack` (or none), releasing the one held before.
void use(std::unique_ptr<Pac> pack, const std::string& installDir);
bool active();
// The HD pack's entry, empty without an HD pack or such an entry.
std::vector<uint8_t> read(const std::string& name);
// RGBA pixels of the HD picture `name`, empty when there is none or it does
// not decode (one log line then); width and height are written on success.
std::vector<uint8_t> pixels(const std::string& name, int& width, int& height);
// The same for the picture of any pack (the choice screen reads the HD pack
// before it is in force).
std::vector<uint8_t> pixelsOf(const Pac& pack, const std::string& name, int& width, int& height);
// Gives a just-loaded picture the HD pixels of the same name, if any.
void upgrade(Graphic& graphic, const std::string& name);
// Full path of the HD loose sound for `name` in `folder` ("samples",
// "voices", "music"): the .wav, else the .ogg, "" when neither is a file.
std::string soundFile(const std::string& folder, const std::string& name);

}  // namespace HdEdition
