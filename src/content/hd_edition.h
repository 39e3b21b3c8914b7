#pragma once
// The HD pack: larger pictures and sounds laid over the base edition's.
#include <cstdint>
#include <string>
#include <vector>

class Graphic;

namespace HdEdition {

// RGBA pixels of the HD picture `name`, empty when there is none.
std::vector<uint8_t> pixels(const std::string& name, int& width, int& height);
// Replaces the graphic's texture with the HD picture of that name, if any.
void upgrade(Graphic& graphic, const std::string& name);
// Full path of the HD loose sound for `name` in `folder`, "" when none.
std::string soundFile(const std::string& folder, const std::string& name);

}  // namespace HdEdition
