// The KORVANTH_KEYS and KORVANTH_MOUSE parsers and their frame queries.
#include "platform/input_script.h"

#include "platform/platform.h"
#include "support/test_support.h"

#include <SDL3/SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
    const bool expected[] = {false, false, false, true, true, true, false, false};
    for (int frame = 0; frame < 8; ++frame)
        EXPECT_EQ(InputScript::keyHeld(*s, frame, 4), expected[frame]) << "frame " << frame;
    EXPECT_FALSE(InputScript::keyHeld(*s, 4, 5));
}

TEST(KeyScript, ItemsAndTheirFields) {
    struct Case {
        const char* text;
        int count;
        int first, last, key;
    } cases[] = {
        {"10:16", 1, 10, 10, 16},                         // single frame
        {"30-40:16,60:16", 2, 30, 40, 16},                // first of two
        {" 7 : 9", 1, 7, 7, 9},                           // blanks before numbers
        {"7x-9:3", 1, 7, 7, 3},                           // '-' not right after F: no range
        {"5-2:1", 1, 5, 2, 1},                            // empty range
        {"-3-2:1", 1, -3, 2, 1},                          // signed frames
        {"3-:1", 1, 3, 0, 1},                             // missing G reads 0
        {"4:", 1, 4, 4, 0},                               // missing key reads 0
        {"99999999999:1", 1, 2147483647, 2147483647, 1},  // saturates
        {"", 0, 0, 0, 0},
        {",,,", 0, 0, 0, 0},
        {"abc", 0, 0, 0, 0},    // no ':': names no key
        {"3,5:4", 1, 5, 5, 4},  // the key never comes from the next item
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
    EXPECT_TRUE(InputScript::keyHeld(*s, 1, 100));  // held, but no query asks for it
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
    struct Case {
        const char* text;
        int frame;
        bool covered;
        int x, y, button;
    } cases[] = {
        {"10:100:200", 10, true, 100, 200, 0},  // move without a click
        {"5-8:1:2:0", 8, true, 1, 2, 0},
        {"5-8:1:2:3", 6, true, 1, 2, 3},
        {"5-8:1:2:3", 9, false, 0, 0, 0},
        {"4:50", 4, true, 50, 0, 0},  // missing fields read 0
        {"4", 4, true, 0, 0, 0},
        {"4:1:2,4:7:8:1", 4, true, 1, 2, 0},  // the first covering item wins
        {"1:1:1,4-6:7:8:1", 5, true, 7, 8, 1},
        {"4:-5:-6:1", 4, true, -5, -6, 1},
        {"4:1:2:1:9:9", 4, true, 1, 2, 1},  // extra fields ignored
        {"", 0, false, 0, 0, 0},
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

// Sections: each waits for its mark in the log and ends when the next starts.
TEST(ScriptMarks, SectionsFollowTheLogInOrder) {
    auto s = keys("1-2:4,~shop: opens,0-1:5,~on to level 2,3:6");
    ASSERT_EQ(s->count, 3);
    ASSERT_EQ(s->marks.count, 2);
    // Steps of (line logged on a frame, or none) and then what is held.
    struct Step {
        const char* line;
        int frame;
        bool started;
        int query;
        bool held4, held5, held6;
    };
    const Step steps[] = {
        {nullptr, 0, false, 1, true, false, false},
        {"game: on to level 2", 5, false, 6, false, false,
         false},  // the second mark waits for the first
        {"INFO: shop: opens for player 1", 10, true, 10, false, true, false},
        {nullptr, 0, false, 2, false, false, false},  // section 0 is over
        {nullptr, 0, false, 11, false, true, false},
        {nullptr, 0, false, 12, false, false, false},
        {"game: on to level 2", 20, true, 23, false, false, true},
        {"game: on to level 2", 30, false, 33, false, false, false},  // no third section
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.line ? step.line : "(no line)") + " / frame " +
                     std::to_string(step.query));
        if (step.line) {
            EXPECT_EQ(InputScript::noteLine(s->marks, step.line, step.frame), step.started);
        }
        EXPECT_EQ(InputScript::keyHeld(*s, step.query, 4), step.held4);
        EXPECT_EQ(InputScript::keyHeld(*s, step.query, 5), step.held5);
        EXPECT_EQ(InputScript::keyHeld(*s, step.query, 6), step.held6);
        EXPECT_EQ(InputScript::anyKeyHeld(*s, step.query), step.held4 || step.held5 || step.held6);
    }
}

TEST(ScriptMarks, MarkTexts) {
    struct Case {
        const char* text;
        int marks;
        const char* first;
        int items;
    } cases[] = {
        {"~game: mode 0 starts,5:4", 1, "game: mode 0 starts", 1},  // colons belong to the text
        {"  ~ both ends ,5:4", 1, " both ends ", 1},                // blanks before the '~' only
        {"~,5:4", 1, "", 1},                                        // empty: any line
        {"5~x:4", 0, "", 1},  // a '~' inside an item is no mark
        {"~a,~b,~c", 3, "a", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto s = keys(c.text);
        EXPECT_EQ(s->marks.count, c.marks);
        EXPECT_EQ(s->count, c.items);
        if (c.marks) {
            EXPECT_STREQ(s->marks.text[0], c.first);
        }
    }
    // An empty mark starts its section on the next line, whatever it says.
    auto any = keys("~,0:4");
    EXPECT_TRUE(InputScript::noteLine(any->marks, "anything", 7));
    EXPECT_TRUE(InputScript::keyHeld(*any, 7, 4));
    // A line starts one section, even when the next mark matches it too.
    auto twice = keys("~a,0-9:4,~a,0-9:5");
    EXPECT_TRUE(InputScript::noteLine(twice->marks, "a", 3));
    EXPECT_TRUE(InputScript::keyHeld(*twice, 4, 4));
    EXPECT_FALSE(InputScript::keyHeld(*twice, 4, 5));
}

TEST(ScriptMarks, HostileScriptsAreCapped) {
    // A mark longer than its field is cut.
    const std::string longText(InputScript::kMarkSize * 2, 'x');
    auto cut = keys(("~" + longText + ",0:4").c_str());
    ASSERT_EQ(cut->marks.count, 1);
    EXPECT_EQ(std::string(cut->marks.text[0]), longText.substr(0, InputScript::kMarkSize - 1));
    EXPECT_TRUE(InputScript::noteLine(cut->marks, longText.c_str(), 1));
    // Marks past the limit are dropped with every item after them.
    std::string text;
    for (int i = 0; i <= InputScript::kMaxMarks; ++i)
        text += "~m" + std::to_string(i) + ",0:" + std::to_string(i % 90) + ",";
    auto many = keys(text.c_str());
    EXPECT_EQ(many->marks.count, InputScript::kMaxMarks);
    EXPECT_EQ(many->count, InputScript::kMaxMarks);
    EXPECT_EQ(many->items[many->count - 1].section, InputScript::kMaxMarks);
    // Lines past the last mark change nothing.
    auto none = keys("3:4");
    EXPECT_FALSE(InputScript::noteLine(none->marks, "anything", 1));
    EXPECT_FALSE(InputScript::noteLine(none->marks, nullptr, 1));
    EXPECT_TRUE(InputScript::keyHeld(*none, 3, 4));
}

TEST(ScriptMarks, MouseSectionsHandBackToTheRealMouse) {
    auto s = mouse("0-100:1:2,~go,0-5:7:8:1");
    ASSERT_EQ(s->count, 2);
    ASSERT_NE(InputScript::mouseAt(*s, 3), nullptr);
    EXPECT_EQ(InputScript::mouseAt(*s, 3)->x, 1);
    EXPECT_TRUE(InputScript::noteLine(s->marks, "go", 50));
    EXPECT_EQ(InputScript::mouseAt(*s, 49), nullptr);
    const InputScript::MouseItem* item = InputScript::mouseAt(*s, 55);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->x, 7);
    EXPECT_EQ(item->y, 8);
    EXPECT_NE(item->button, 0);
    EXPECT_EQ(InputScript::mouseAt(*s, 56), nullptr);
}

// The process's scripts watch the log while they wait on it, and only the
// main thread's lines count.
class ScriptLog : public ::testing::Test {
protected:
    void TearDown() override {
        keysVar.reset();
        InputScript::reloadFromEnvironment();
    }
    std::unique_ptr<TestSupport::EnvGuard> keysVar;
};

int logFromThread(void*) {
    SDL_Log("script test: from a thread");
    return 0;
}

TEST_F(ScriptLog, OnlyTheMainThreadsLinesStartASection) {
    SDL_LogOutputFunction before = nullptr;
    void* beforeData = nullptr;
    SDL_GetLogOutputFunction(&before, &beforeData);
    keysVar = std::make_unique<TestSupport::EnvGuard>("KORVANTH_KEYS", "~script test: from,0-2:4");
    InputScript::reloadFromEnvironment();
    const int frame = (int)Platform::frameCounter();
    EXPECT_FALSE(InputScript::keyHeld(InputScript::keys(), frame, 4));
    SDL_Thread* thread = SDL_CreateThread(logFromThread, "script-log", nullptr);
    ASSERT_NE(thread, nullptr);
    SDL_WaitThread(thread, nullptr);
    EXPECT_FALSE(InputScript::keyHeld(InputScript::keys(), frame, 4));
    SDL_Log("script test: from the main thread");
    EXPECT_TRUE(InputScript::keyHeld(InputScript::keys(), frame, 4));
    EXPECT_TRUE(InputScript::keyHeld(InputScript::keys(), frame + 2, 4));
    EXPECT_FALSE(InputScript::keyHeld(InputScript::keys(), frame + 3, 4));

    // Without marks the output installed before is back.
    keysVar.reset();
    InputScript::reloadFromEnvironment();
    SDL_LogOutputFunction after = nullptr;
    void* afterData = nullptr;
    SDL_GetLogOutputFunction(&after, &afterData);
    EXPECT_EQ(after, before);
    EXPECT_EQ(afterData, beforeData);
}

}  // namespace

// A key down when the screen changes is no press until it has been seen up;
// the key as it is still reads down, and a key pressed after the change is
// a press at once.
class UsedKeys : public ::testing::Test {
protected:
    void TearDown() override {
        keysVar.reset();
        mouseVar.reset();
        InputScript::reloadFromEnvironment();
        Platform::forgetUsedKeys();
    }
    void hold(const char* script) {
        keysVar.reset();  // puts the variable back before it is set again
        keysVar = std::make_unique<TestSupport::EnvGuard>("KORVANTH_KEYS", script);
        InputScript::reloadFromEnvironment();
    }
    std::unique_ptr<TestSupport::EnvGuard> keysVar, mouseVar;
};

TEST_F(UsedKeys, AKeyHeldAcrossAScreenChangeIsNoPressUntilSeenUp) {
    const int c = 27, left = 0, d = 28;
    hold("0-100000:27,0-100000:0");
    Platform::markHeldKeysUsed();
    EXPECT_FALSE(Platform::isKeyDown(c));
    EXPECT_TRUE(Platform::heldKeyDown(c));
    EXPECT_FALSE(Platform::isKeyDown(left));
    EXPECT_TRUE(Platform::heldKeyDown(left));
    hold("0-100000:27,0-100000:0,0-100000:28");
    EXPECT_TRUE(Platform::isKeyDown(d));
    EXPECT_FALSE(Platform::isKeyDown(c));
    // C let go and pressed again between two reads of it: the pump saw it up.
    hold("0-100000:0");
    Platform::processEvents();
    hold("0-100000:27,0-100000:0");
    EXPECT_TRUE(Platform::isKeyDown(c));
    EXPECT_FALSE(Platform::isKeyDown(left));
    // Read up, the key is fresh again.
    hold("");
    EXPECT_FALSE(Platform::isKeyDown(left));
    hold("0-100000:0");
    EXPECT_TRUE(Platform::isKeyDown(left));
}

// The left mouse button shares the mark: held across the change it is no
// press, though it still reads held; seen up, the next press counts.
TEST_F(UsedKeys, TheMouseButtonHeldAcrossAScreenChangeIsNoPressUntilSeenUp) {
    auto mouse = [&](const char* script) {
        mouseVar.reset();
        mouseVar = std::make_unique<TestSupport::EnvGuard>("KORVANTH_MOUSE", script);
        InputScript::reloadFromEnvironment();
    };
    mouse("0-100000:10:10:1");
    EXPECT_TRUE(Platform::freshMouseLeftDown());
    Platform::markHeldKeysUsed();
    EXPECT_FALSE(Platform::freshMouseLeftDown());
    EXPECT_TRUE(Platform::isMouseLeftDown());
    // Let go and pressed again between two reads: the pump saw it up.
    mouse("0-100000:10:10");
    Platform::processEvents();
    mouse("0-100000:10:10:1");
    EXPECT_TRUE(Platform::freshMouseLeftDown());
}
