// The KORVANTH_KEYS and KORVANTH_MOUSE parsers and their frame queries.
#include "platform/input_script.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using InputScript::KeyScript;
using InputScript::MouseScript;

// The scripts are large fixed records; keep them off the stack.
std::unique_ptr<KeyScript> keys(const char* text) {
    auto script = std::make_unique<KeyScript>();
    InputScript::parseKeys(text, *script);
    return script;
}

std::unique_ptr<MouseScript> mouse(const char* text) {
    auto script = std::make_unique<MouseScript>();
    InputScript::parseMouse(text, *script);
    return script;
}

TEST(KeyScript, RangeHoldsTheKeyOnlyInItsFrames) {
    auto s = keys("3-5:4");
    const bool expected[] = { false, false, false, true, true, true, false, false };
    for (int frame = 0; frame < 8; ++frame)
        EXPECT_EQ(InputScript::keyHeld(*s, frame, 4), expected[frame]) << "frame " << frame;
    EXPECT_FALSE(InputScript::keyHeld(*s, 4, 5));
}

TEST(KeyScript, ItemsAndTheirFields) {
    struct Case { const char* text; int count; int first, last, key; } cases[] = {
        { "10:16", 1, 10, 10, 16 },           // single frame
        { "30-40:16,60:16", 2, 30, 40, 16 },  // first of two
        { " 7 : 9", 1, 7, 7, 9 },             // blanks before numbers
        { "7x-9:3", 1, 7, 7, 3 },             // '-' not right after F: no range
        { "5-2:1", 1, 5, 2, 1 },              // empty range
        { "-3-2:1", 1, -3, 2, 1 },            // signed frames
        { "3-:1", 1, 3, 0, 1 },               // missing G reads 0
        { "4:", 1, 4, 4, 0 },                 // missing key reads 0
        { "99999999999:1", 1, 2147483647, 2147483647, 1 },   // saturates
        { "", 0, 0, 0, 0 },
        { ",,,", 0, 0, 0, 0 },
        { "abc", 0, 0, 0, 0 },                // no ':': names no key
        { "3,5:4", 1, 5, 5, 4 },              // the key never comes from the next item
    };
    for (const Case& c : cases) {
        auto s = keys(c.text);
        ASSERT_EQ(s->count, c.count) << c.text;
        if (!c.count) continue;
        EXPECT_EQ(s->items[0].first, c.first) << c.text;
        EXPECT_EQ(s->items[0].last, c.last) << c.text;
        EXPECT_EQ(s->items[0].key, c.key) << c.text;
    }
    EXPECT_EQ(keys(nullptr)->count, 0);
}

TEST(KeyScript, AnyKeyCountsOnlyRealKeyNumbers) {
    auto s = keys("1:100,2:-1,3:99,4:0");
    EXPECT_FALSE(InputScript::anyKeyHeld(*s, 1));
    EXPECT_FALSE(InputScript::anyKeyHeld(*s, 2));
    EXPECT_TRUE(InputScript::anyKeyHeld(*s, 3));
    EXPECT_TRUE(InputScript::anyKeyHeld(*s, 4));
    EXPECT_FALSE(InputScript::anyKeyHeld(*s, 5));
    EXPECT_TRUE(InputScript::keyHeld(*s, 1, 100));   // held, but no query asks for it
}

TEST(KeyScript, OverlongScriptsAreCapped) {
    std::string text;
    for (int i = 0; i < InputScript::kMaxItems + 50; ++i) text += std::to_string(i) + ":4,";
    auto s = keys(text.c_str());
    EXPECT_EQ(s->count, InputScript::kMaxItems);
    EXPECT_TRUE(InputScript::keyHeld(*s, InputScript::kMaxItems - 1, 4));
    EXPECT_FALSE(InputScript::keyHeld(*s, InputScript::kMaxItems, 4));
}

TEST(MouseScript, ClickCoversItsFrameOnly) {
    auto s = mouse("10:100:200:1");
    EXPECT_EQ(InputScript::mouseAt(*s, 9), nullptr);
    const InputScript::MouseItem* item = InputScript::mouseAt(*s, 10);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->x, 100);
    EXPECT_EQ(item->y, 200);
    EXPECT_NE(item->button, 0);
    EXPECT_EQ(InputScript::mouseAt(*s, 11), nullptr);
}

TEST(MouseScript, ItemsAndTheirFields) {
    struct Case { const char* text; int frame; bool covered; int x, y, button; } cases[] = {
        { "10:100:200", 10, true, 100, 200, 0 },     // move without a click
        { "5-8:1:2:0", 8, true, 1, 2, 0 },
        { "5-8:1:2:3", 6, true, 1, 2, 3 },
        { "5-8:1:2:3", 9, false, 0, 0, 0 },
        { "4:50", 4, true, 50, 0, 0 },               // missing fields read 0
        { "4", 4, true, 0, 0, 0 },
        { "4:1:2,4:7:8:1", 4, true, 1, 2, 0 },       // the first covering item wins
        { "1:1:1,4-6:7:8:1", 5, true, 7, 8, 1 },
        { "4:-5:-6:1", 4, true, -5, -6, 1 },
        { "4:1:2:1:9:9", 4, true, 1, 2, 1 },         // extra fields ignored
        { "", 0, false, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        auto s = mouse(c.text);
        const InputScript::MouseItem* item = InputScript::mouseAt(*s, c.frame);
        ASSERT_EQ(item != nullptr, c.covered) << c.text;
        if (!item) continue;
        EXPECT_EQ(item->x, c.x) << c.text;
        EXPECT_EQ(item->y, c.y) << c.text;
        EXPECT_EQ(item->button, c.button) << c.text;
    }
    EXPECT_EQ(mouse(nullptr)->count, 0);
}

TEST(MouseScript, FieldsNeverComeFromTheNextItem) {
    auto s = mouse("3:10,5:20:30:1");
    const InputScript::MouseItem* item = InputScript::mouseAt(*s, 3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->x, 10);
    EXPECT_EQ(item->y, 0);
    EXPECT_EQ(item->button, 0);
}

}  // namespace
