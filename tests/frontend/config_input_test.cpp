// The display names of key and joystick-button bindings.
#include <gtest/gtest.h>

#include "frontend/config_input.h"

namespace {

TEST(BindingNames, KeysAndButtons) {
    const struct {
        int joystick, value;
        const char* name;
    } kCases[] = {
        {0, 64, "NUMPAD 3     "}, {1, 8, "BUTTON 4"},      {0, -1, "UNDEFINED    "},
        {0, 25, "A            "}, {0, 60, "9            "}, {0, 9, "LEFT CTRL    "},
        {0, 78, "LEFT WINDOW  "}, {0, 7, "UNDEFINED    "}, {0, 100, "UNDEFINED    "},
        {1, 1, "BUTTON 1"},       {1, 1 << 14, "BUTTON 15"},   {1, 3, "UNDEFINED"},
        {1, 1 << 15, "UNDEFINED"}, {1, 0, "UNDEFINED"},    {1, -1, "UNDEFINED"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(InputBindingName(c.joystick, c.value), c.name);
    }
}

}  // namespace
