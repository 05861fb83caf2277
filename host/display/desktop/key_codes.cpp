/*
 * Maps an SDL key to a virtual-key code, first by its symbol if that is a Latin letter, then by
 * searching a table of scan code runs.
 */
#include "host/display/desktop/key_codes.h"

#include "host/display/keys.h"

namespace display {
namespace {

/// `count` keys whose scan codes and virtual-key codes both run on from these.
struct KeyRun {
    SDL_Scancode first;
    int code;
    int count = 1;
};

// Both zeros have rows of their own, because SDL's scan codes put 0 after 9 while the virtual-key
// codes put it before 1. Left and right modifiers share a code, as do the two Enter keys.
constexpr KeyRun kKeys[] = {
    {SDL_SCANCODE_A, 'A', 26},
    {SDL_SCANCODE_1, '1', 9},
    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_KP_1, vk::kNumPad0 + 1, 9},
    {SDL_SCANCODE_KP_0, vk::kNumPad0},
    {SDL_SCANCODE_F1, vk::kF1, 12},
    {SDL_SCANCODE_BACKSPACE, vk::kBackspace},
    {SDL_SCANCODE_TAB, vk::kTab},
    {SDL_SCANCODE_RETURN, vk::kEnter},
    {SDL_SCANCODE_KP_ENTER, vk::kEnter},
    {SDL_SCANCODE_LSHIFT, vk::kShift},
    {SDL_SCANCODE_RSHIFT, vk::kShift},
    {SDL_SCANCODE_LCTRL, vk::kControl},
    {SDL_SCANCODE_RCTRL, vk::kControl},
    {SDL_SCANCODE_LALT, vk::kAlt},
    {SDL_SCANCODE_RALT, vk::kAlt},
    {SDL_SCANCODE_PAUSE, vk::kPause},
    {SDL_SCANCODE_ESCAPE, vk::kEscape},
    {SDL_SCANCODE_SPACE, vk::kSpace},
    {SDL_SCANCODE_PAGEUP, vk::kPageUp},
    {SDL_SCANCODE_PAGEDOWN, vk::kPageDown},
    {SDL_SCANCODE_END, vk::kEnd},
    {SDL_SCANCODE_HOME, vk::kHome},
    {SDL_SCANCODE_LEFT, vk::kLeft},
    {SDL_SCANCODE_UP, vk::kUp},
    {SDL_SCANCODE_RIGHT, vk::kRight},
    {SDL_SCANCODE_DOWN, vk::kDown},
    {SDL_SCANCODE_INSERT, vk::kInsert},
    {SDL_SCANCODE_DELETE, vk::kDelete},
    {SDL_SCANCODE_KP_MULTIPLY, vk::kMultiply},
    {SDL_SCANCODE_KP_PLUS, vk::kAdd},
    {SDL_SCANCODE_KP_MINUS, vk::kSubtract},
    {SDL_SCANCODE_KP_PERIOD, vk::kDecimal},
    {SDL_SCANCODE_KP_DIVIDE, vk::kDivide},
};

}  // namespace

int ToVirtualKey(const SDL_Keysym& key) {
    // A Latin letter goes by what is printed on the key, every other key by its place.
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return 'A' + (key.sym - SDLK_a);
    // The letter run is reached only when the symbol is not a Latin letter, as a layout in another
    // script may give; the key in the place of A then still yields 'A'.
    for (const KeyRun& run : kKeys) {
        // For F5 the offset from F1 is 4, within the run of 12, so the result is kF1 + 4.
        const int offset = key.scancode - run.first;
        if (offset >= 0 && offset < run.count)
            return run.code + offset;
    }
    return 0;
}

}  // namespace display
