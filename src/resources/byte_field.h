#pragma once
// A typed field inside a fixed byte block (the settings block, a profile).
// Reads and writes go through memcpy: the blocks are byte arrays, and a
// cast of their bytes to int or float breaks the aliasing rules.
#include <cstdint>
#include <cstring>

template <typename T>
class FieldRef {
public:
    explicit FieldRef(uint8_t* at) : mAt(at) {}
    FieldRef(const FieldRef&) = default;

    T get() const {
        T value;
        std::memcpy(&value, mAt, sizeof value);
        return value;
    }
    operator T() const { return get(); }
    uint8_t* bytes() const { return mAt; }

    FieldRef& operator=(T value) {
        std::memcpy(mAt, &value, sizeof value);
        return *this;
    }
    FieldRef& operator=(const FieldRef& other) { return *this = other.get(); }
    FieldRef& operator+=(T v) { return *this = T(get() + v); }
    FieldRef& operator-=(T v) { return *this = T(get() - v); }
    FieldRef& operator++() { return *this = T(get() + 1); }
    FieldRef& operator--() { return *this = T(get() - 1); }
    T operator++(int) {
        T old = get();
        *this = T(old + 1);
        return old;
    }
    T operator--(int) {
        T old = get();
        *this = T(old - 1);
        return old;
    }

private:
    uint8_t* mAt;
};

// What the block accessors hand out: `*Settings::intAt(key)` reads or
// writes the field as if it were a plain pointer.
template <typename T>
class FieldPtr {
public:
    explicit FieldPtr(uint8_t* at) : mAt(at) {}
    FieldRef<T> operator*() const { return FieldRef<T>(mAt); }
    uint8_t* bytes() const { return mAt; }

private:
    uint8_t* mAt;
};
