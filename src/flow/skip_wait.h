#pragma once
// Lets the player cut a wait short: true once per fresh press of Space,
// Return or (with withFire) a player's fire input or the left mouse button.
#include <cstdint>

namespace SkipWait {

bool pressed(bool withFire);

// Where the skip input is read from; pressed() uses the platform's queries.
struct Input {
    bool (*keyDown)(int key);
    uint32_t (*joystickButtons)(int index);
    bool (*mouseLeftDown)();
};

// The raw skip input of this moment, read through `input`.
bool held(bool withFire, const Input& input);
// The edge rule over a raw input seen at clock `now` (ms): a press counts
// only after the input was seen released, and a pause of more than 100 ms
// between calls disarms it, so an input held from before must be let go.
bool edge(bool down, int now);

}  // namespace SkipWait
