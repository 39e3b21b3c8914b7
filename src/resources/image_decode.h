#pragma once
// The one picture decoder: PNG, JPEG and TGA bytes to RGBA rows.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ImageDecode {

// False when the bytes are not a picture it knows; `reason` (when given)
// then says why.
bool rgba(const uint8_t* bytes, size_t size, std::vector<uint8_t>& out, int& w, int& h,
          const char** reason = nullptr);

}  // namespace ImageDecode
