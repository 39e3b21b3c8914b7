/*
 * Numbers the keys in an unscoped enum with int as its type, so a value passes to an int parameter
 * without a cast while the namespace keeps the short names apart.
 */
#pragma once
// The older engine's key numbering (0..99), used by every key query.
namespace LegacyKey {
enum : int {
    Left = 0, Up = 1, Down = 2, Right = 3, Space = 4, LShift = 5, RShift = 6,
    Return = 7, RCtrl = 8, LCtrl = 9,
    // Names without a value count up from the one before, so F2 is 11. The explicit value closing
    // a run must match its length.
    F1 = 10, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 = 21,
    Backspace = 22, Tab = 23, Escape = 24,
    A = 25, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z = 50,
    Num0 = 51, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9 = 60,
    Kp0 = 61, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9 = 70,
    KpMultiply = 71, KpPlus, KpMinus, KpPeriod, KpDivide, Clear = 76,
    Alt = 77, LGui = 78, RGui, NumLock, ScrollLock = 81,
    Semicolon = 82, Equals, Comma, Minus, Period, Slash, Grave, LeftBracket,
    Backslash, RightBracket, Apostrophe = 92,
    End = 93, Home, Delete, Insert, PrintScreen, PageUp, PageDown = 99,
    Count = 100
};
}  // namespace LegacyKey
