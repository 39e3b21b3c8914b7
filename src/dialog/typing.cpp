// The typing helpers shared by the dialogs' text inputs and the name entry.
#include "dialog/typing.h"

#include "platform/legacy_key.h"
#include "platform/platform.h"

namespace {

// Space starts armed; every other key is armed by the first frame with no
// typing key held.
uint8_t gLatch[LegacyKey::Count] = {0, 0, 0, 0, 1};
// Stands in for the latch of a key number outside the table, so a caller can still write through
// the reference without touching a real latch.
uint8_t gOutOfRange;

// The typing keys in the order they are scanned.
constexpr int kScanOrder[] = {
    LegacyKey::Num0,  LegacyKey::Num1,  LegacyKey::Num2,   LegacyKey::Num3,   LegacyKey::Num4,
    LegacyKey::Num5,  LegacyKey::Num6,  LegacyKey::Num7,   LegacyKey::Num8,   LegacyKey::Num9,
    LegacyKey::A,     LegacyKey::B,     LegacyKey::C,      LegacyKey::D,      LegacyKey::E,
    LegacyKey::F,     LegacyKey::G,     LegacyKey::H,      LegacyKey::I,      LegacyKey::J,
    LegacyKey::K,     LegacyKey::L,     LegacyKey::M,      LegacyKey::N,      LegacyKey::O,
    LegacyKey::P,     LegacyKey::Q,     LegacyKey::R,      LegacyKey::S,      LegacyKey::T,
    LegacyKey::U,     LegacyKey::V,     LegacyKey::W,      LegacyKey::X,      LegacyKey::Y,
    LegacyKey::Z,     LegacyKey::Up,    LegacyKey::Down,   LegacyKey::Left,   LegacyKey::Right,
    LegacyKey::LCtrl, LegacyKey::RCtrl, LegacyKey::LShift, LegacyKey::RShift, LegacyKey::Kp0,
    LegacyKey::Kp1,   LegacyKey::Kp2,   LegacyKey::Kp3,    LegacyKey::Kp4,    LegacyKey::Kp5,
    LegacyKey::Kp6,   LegacyKey::Kp7,   LegacyKey::Kp8,    LegacyKey::Kp9,    LegacyKey::Space,
    LegacyKey::Alt,   LegacyKey::Tab,   LegacyKey::LGui,
};
// Ten digits, 26 letters, 4 arrows, 4 Ctrl and Shift keys, 10 keypad digits and the 4 keys from
// Space on make 58.
static_assert(sizeof kScanOrder / sizeof kScanOrder[0] == 58);

}  // namespace

// The range tests need the letters, the digits and the keypad digits to be numbered in unbroken
// ascending runs. Letters come out in upper case, whatever Shift does.
char KeyToChar(int key) {
    if (key >= LegacyKey::A && key <= LegacyKey::Z) return char('A' + (key - LegacyKey::A));
    if (key >= LegacyKey::Num0 && key <= LegacyKey::Num9)
        return char('0' + (key - LegacyKey::Num0));
    if (key >= LegacyKey::Kp0 && key <= LegacyKey::Kp9) return char('0' + (key - LegacyKey::Kp0));
    switch (key) {
        case LegacyKey::Space:
            return ' ';
        case LegacyKey::KpPeriod:
        case LegacyKey::Period:
            return '.';
        case LegacyKey::Comma:
            return ',';
        default:
            return 0;
    }
}

// The table order decides when several keys are held: with Num1 and A both down, Num1 is returned.
int ScanHeldKey(bool (*held)(int key)) {
    for (int key : kScanOrder)
        if (held(key)) return key;
    return -1;
}

int ScanHeldKey() { return ScanHeldKey(Platform::isKeyDown); }

void ResetTypeLatches() {
    for (uint8_t& latch : gLatch) latch = 0;
    // Written after the loop, which has just cleared this entry as well.
    gLatch[LegacyKey::Space] = 1;
}

// Returns the latch itself, so the caller both tests and changes it through the reference.
uint8_t& TypeLatch(int key) {
    if (key < 0 || key >= LegacyKey::Count) return gOutOfRange;
    return gLatch[key];
}
