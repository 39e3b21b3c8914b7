/*
 * Defines the function pointers through which the picture and settings code calls up into higher
 * folders, null until something installs them, and a table listing each with what holds while it
 * is unset. A caller must test a pointer for null before calling through it.
 */
#include "resources/hooks.h"

namespace ResourcesHooks {

std::string (*editionDataDir)(const std::string& base) = nullptr;
void (*hdUpgrade)(Graphic& graphic, const std::string& name) = nullptr;
std::vector<uint8_t> (*hdPixels)(const std::string& name, int& width, int& height) = nullptr;
void (*randomTrace)(char kind, uint32_t a, uint32_t b) = nullptr;

}  // namespace ResourcesHooks

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(ResourcesHooks::editionDataDir, "content",
                  "the data folder is the base folder itself"),
    KORVANTH_HOOK(ResourcesHooks::hdUpgrade, "content", "every picture keeps its own pixels"),
    KORVANTH_HOOK(ResourcesHooks::hdPixels, "content", "no font has HD pixels"),
    KORVANTH_HOOK_WHILE(ResourcesHooks::randomTrace, "online", "no draw is traced",
                        "a network duel runs"),
};
}  // namespace

// The span views a static array, so it may be kept for the whole run.
std::span<const HookRow> ResourcesHookTable() { return kHooks; }
