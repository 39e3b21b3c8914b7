#pragma once
// The game's shared state as a test found it, put back when the test ends:
// the globals of the game state (Game::, players, enemies, shots, pools, the
// level buffer, pictures and samples, hooks and seams, clocks, the random
// generator, the settings block, the hall of fame) and the environment.
//
// Every test binary takes it before each test and puts it back after the
// fixture's TearDown (a listener installed by the support library), so a
// test passes or fails the same alone, in order or shuffled in one process.
//
// What there is to keep depends on the folders a program links: each folder
// has its part in tests/support/state_<folder>.cpp, which adds itself here.
// The parts run in the order of the folders (platform first), and so do
// the folders' hook installers, once before the first test.
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace GameState {

// Remembers everything as it stands now.
void take();
// Releases what the test loaded (pictures, samples, the level buffer),
// puts the file-local state of the game's components back to its
// program-start values, then every remembered global and variable.
void putBack();

// One global: how to copy it aside and how to put the copy back.
struct Kept {
    std::function<void()> take, putBack;
};

template <class T>
Kept keep(T& value) {
    if constexpr (std::is_trivially_copyable_v<T>) {
        auto bytes = std::make_shared<std::vector<unsigned char>>(sizeof(T));
        return {[&value, bytes] { std::memcpy(bytes->data(), &value, sizeof(T)); },
                [&value, bytes] { std::memcpy(&value, bytes->data(), sizeof(T)); }};
    } else if constexpr (std::is_array_v<T>) {
        using Element = std::remove_all_extents_t<T>;
        constexpr size_t n = sizeof(T) / sizeof(Element);
        Element* first = reinterpret_cast<Element*>(&value);
        auto copy = std::make_shared<std::vector<Element>>();
        return {[first, copy] { copy->assign(first, first + n); },
                [first, copy] { std::copy(copy->begin(), copy->end(), first); }};
    } else {
        auto copy = std::make_shared<T>();
        return {[&value, copy] { *copy = value; }, [&value, copy] { value = *copy; }};
    }
}

// A table that a component hands out by its first element.
template <class T, size_t N>
Kept keepTable(T* first) {
    return keep(*reinterpret_cast<T(*)[N]>(first));
}

// One folder's part. Each step may be left null. putBack runs release for
// every folder from the top one down (a higher folder lets go of what it
// laid over a lower one's), then each of the other steps for every folder
// from the bottom up: reset, the globals, behind, the environment (the
// support's own), reread.
struct Part {
    int rank = -1;                     // the folder's place in the order, platform 0
    void (*installHooks)() = nullptr;  // the hooks the folder sets at start-up
    void (*globals)(std::vector<Kept>& out) = nullptr;  // listed once, at the first take
    void (*take)() = nullptr;                           // state held behind an interface
    void (*release)() = nullptr;                        // what a test loaded
    void (*reset)() = nullptr;   // file-local state through the components' own resets
    void (*behind)() = nullptr;  // state behind an interface, after every folder's globals
    void (*reread)() = nullptr;  // what is read from the environment, once it is back
};

// Called by a folder's part while the program starts; answers true.
bool add(const Part& part);

}  // namespace GameState
