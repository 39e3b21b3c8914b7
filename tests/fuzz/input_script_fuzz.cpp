// The KORVANTH_KEYS and KORVANTH_MOUSE parsers on any text, and the frame
// queries on what they read, before and after a log line starts a section.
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
    std::string text(reinterpret_cast<const char*>(data),
                     size);  // stops at an inner NUL when parsed
    InputScript::parseKeys(text.c_str(), gKeys);
    InputScript::parseMouse(text.c_str(), gMouse);
    if (gKeys.count < 0 || gKeys.count > InputScript::kMaxItems) std::abort();
    if (gMouse.count < 0 || gMouse.count > InputScript::kMaxItems) std::abort();
    for (const InputScript::Marks* marks : {&gKeys.marks, &gMouse.marks})
        if (marks->count < 0 || marks->count > InputScript::kMaxMarks) std::abort();
    // Section 0 is in force until a line starts the next.
    for (int i = 0; i < gKeys.count && i < 64; ++i) {
        const InputScript::KeyItem& item = gKeys.items[i];
        if (item.section == 0 && item.first <= item.last &&
            !InputScript::keyHeld(gKeys, item.first, item.key))
            std::abort();
        InputScript::anyKeyHeld(gKeys, item.last);
    }
    for (int i = 0; i < gMouse.count && i < 64; ++i) {
        const InputScript::MouseItem& item = gMouse.items[i];
        const InputScript::MouseItem* hit = InputScript::mouseAt(gMouse, item.first);
        if (item.section == 0 && item.first <= item.last && (!hit || hit > &item)) std::abort();
    }
    // The script's own text as a logged line starts at most one section.
    const int before = gKeys.marks.section;
    InputScript::noteLine(gKeys.marks, text.c_str(), 1000);
    if (gKeys.marks.section < before || gKeys.marks.section > before + 1) std::abort();
    const int since = gKeys.marks.since;
    for (int i = 0; i < gKeys.count && i < 64; ++i) {
        const InputScript::KeyItem& item = gKeys.items[i];
        if (item.section != gKeys.marks.section || item.first > item.last ||
            item.first > INT32_MAX - since)
            continue;
        if (!InputScript::keyHeld(gKeys, since + item.first, item.key)) std::abort();
    }
    return 0;
}
