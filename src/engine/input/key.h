#pragma once
// Key: the keyboard keys the game and its tools react to, named by where they sit on a US layout so WASD and
// the arrows work on any layout. KeyName/ParseKey give the names used in input scripts ("Left", "Space").
#include <optional>
#include <string_view>

namespace Engine {

// X-list so the enum and its script names can never drift apart.
#define TWINROLL_KEYS(ENTRY)                                                                        \
    ENTRY(Unknown) ENTRY(A) ENTRY(B) ENTRY(C) ENTRY(D) ENTRY(E) ENTRY(F) ENTRY(G) ENTRY(H) ENTRY(I) \
    ENTRY(J) ENTRY(K) ENTRY(L) ENTRY(M) ENTRY(N) ENTRY(O) ENTRY(P) ENTRY(Q) ENTRY(R) ENTRY(S)       \
    ENTRY(T) ENTRY(U) ENTRY(V) ENTRY(W) ENTRY(X) ENTRY(Y) ENTRY(Z) ENTRY(Digit0) ENTRY(Digit1)      \
    ENTRY(Digit2) ENTRY(Digit3) ENTRY(Digit4) ENTRY(Digit5) ENTRY(Digit6) ENTRY(Digit7)             \
    ENTRY(Digit8) ENTRY(Digit9) ENTRY(F1) ENTRY(F2) ENTRY(F3) ENTRY(F4) ENTRY(F5) ENTRY(F6)         \
    ENTRY(F7) ENTRY(F8) ENTRY(F9) ENTRY(F10) ENTRY(F11) ENTRY(F12) ENTRY(Left) ENTRY(Right)         \
    ENTRY(Up) ENTRY(Down) ENTRY(Space) ENTRY(Tab) ENTRY(Return) ENTRY(Escape) ENTRY(Backspace)      \
    ENTRY(Delete) ENTRY(Insert) ENTRY(Home) ENTRY(End) ENTRY(PageUp) ENTRY(PageDown)                \
    ENTRY(LeftShift) ENTRY(RightShift) ENTRY(LeftCtrl) ENTRY(RightCtrl) ENTRY(LeftAlt)              \
    ENTRY(RightAlt) ENTRY(Minus) ENTRY(Equals) ENTRY(LeftBracket) ENTRY(RightBracket)               \
    ENTRY(Semicolon) ENTRY(Quote) ENTRY(Comma) ENTRY(Period) ENTRY(Slash) ENTRY(Backslash)          \
    ENTRY(Backquote) ENTRY(Keypad0) ENTRY(Keypad1) ENTRY(Keypad2) ENTRY(Keypad3) ENTRY(Keypad4)     \
    ENTRY(Keypad5) ENTRY(Keypad6) ENTRY(Keypad7) ENTRY(Keypad8) ENTRY(Keypad9) ENTRY(KeypadEnter)   \
    ENTRY(KeypadPlus) ENTRY(KeypadMinus) ENTRY(Back) /* the phone's system back key */

enum class Key {
#define TWINROLL_KEY_ENUM(name) name,
    TWINROLL_KEYS(TWINROLL_KEY_ENUM)
#undef TWINROLL_KEY_ENUM
    Count
};

constexpr int KEY_COUNT = static_cast<int>(Key::Count);

// "Left", "Digit1", "Space", ...
std::string_view KeyName(Key key);
// Accepts the names KeyName gives, in any letter case, and a lone digit for DigitN ("1" is Digit1).
std::optional<Key> ParseKey(std::string_view name);

}  // namespace Engine
