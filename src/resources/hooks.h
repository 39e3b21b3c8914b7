#pragma once
// The hooks of resources/: what the folders above set at start-up where the
// pictures and settings must call up, each listed in ResourcesHookTable().
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/hook_table.h"

class Graphic;

namespace ResourcesHooks {

// The edition's folder under a base; the editions install it at start-up.
// Unset, the data folder is the base itself.
extern std::string (*editionDataDir)(const std::string& base);

// The HD pack lives with the editions, above the pictures, and installs
// these at start-up. Unset, every picture and font keeps its own pixels.
// Gives a just-loaded picture the HD pixels of the same name, if any.
extern void (*hdUpgrade)(Graphic& graphic, const std::string& name);
// RGBA pixels of the HD picture `name`, empty when there is none.
extern std::vector<uint8_t> (*hdPixels)(const std::string& name, int& width, int& height);

// Called before every draw of the game's random generator while set: the
// duel records the draws of its frames for the desync report. Unset, nothing
// is traced.
extern void (*randomTrace)(char kind, uint32_t a, uint32_t b);

}  // namespace ResourcesHooks

std::span<const HookRow> ResourcesHookTable();
