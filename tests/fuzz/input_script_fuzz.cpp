// The KORVANTH_KEYS and KORVANTH_MOUSE parsers on any text, and the frame
// queries on what they read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input_script.h"

namespace {

InputScript::KeyScript gKeys;
InputScript::MouseScript gMouse;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);   // stops at an inner NUL when parsed
    InputScript::parseKeys(text.c_str(), gKeys);
    InputScript::parseMouse(text.c_str(), gMouse);
    if (gKeys.count < 0 || gKeys.count > InputScript::kMaxItems) std::abort();
    if (gMouse.count < 0 || gMouse.count > InputScript::kMaxItems) std::abort();
    for (int i = 0; i < gKeys.count && i < 64; ++i) {
        const InputScript::KeyItem& item = gKeys.items[i];
        if (item.first <= item.last && !InputScript::keyHeld(gKeys, item.first, item.key)) std::abort();
        InputScript::anyKeyHeld(gKeys, item.last);
    }
    for (int i = 0; i < gMouse.count && i < 64; ++i) {
        const InputScript::MouseItem& item = gMouse.items[i];
        const InputScript::MouseItem* hit = InputScript::mouseAt(gMouse, item.first);
        if (item.first <= item.last && (!hit || hit > &item)) std::abort();
    }
    return 0;
}
