/*
 * Turns switch states and key counters into the commands of the developer pages, and draws their
 * shared texts. The key tests compare a key's current count with fixed values and remember
 * nothing, so a page that misses a frame can miss a press or a repeat. Page text goes to the
 * static font set and is dropped while that set is not created; the help line goes to the font
 * manager instead.
 */
#include "scene/developer/page_controls.h"

#include <cstdarg>
#include <string>

#include "framework/key_table.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/text/font_ex.h"

namespace developer {

namespace {

using IOUtility::Switch;

constexpr std::int32_t kHeldCount = 3;
/// The count grows before the scenes run, so they first see a key down at 2.
constexpr std::int32_t kFirstSeenCount = 2;
constexpr std::int32_t kFirstRepeatCount = 18;
constexpr std::int32_t kRepeatPeriod = 12;
constexpr int kHelpX = 30;
constexpr int kHelpY = 30;

}  // namespace

// Either button may go down last. Testing both only for being held would stay true for as long as
// they are down and could close the list right after a page.
bool IsBackCombination() {
    return (IOUtility::IsHeld(Switch::FxL) && IOUtility::IsTriggered(Switch::FxR)) ||
           (IOUtility::IsHeld(Switch::FxR) && IOUtility::IsTriggered(Switch::FxL));
}

bool IsStartTriggered() {
    return IOUtility::IsTriggered(Switch::Start);
}

bool IsKeyHeld(std::uint32_t code) {
    return framework::GetKeyTable().GetCounter(code) >= kHeldCount;
}

bool IsKeyPressed(std::uint32_t code) {
    return framework::GetKeyTable().GetCounter(code) == kFirstSeenCount;
}

bool IsKeyRepeatTick(std::uint32_t code) {
    const std::int32_t count = framework::GetKeyTable().GetCounter(code);
    // True at counts 18, 30, 42 and so on. The lower bound is needed because a count of 6 gives
    // -12, which also divides evenly.
    return count >= kFirstRepeatCount && (count - kFirstRepeatCount) % kRepeatPeriod == 0;
}

int ArrowStep() {
    if (IsKeyRepeatTick(VirtualKey::kRight))
        return 1;
    return IsKeyRepeatTick(VirtualKey::kLeft) ? -1 : 0;
}

int CursorStep() {
    if (IOUtility::IsTriggeredOrRepeated(Switch::BtB))
        return 1;
    return IOUtility::IsTriggeredOrRepeated(Switch::BtA) ? -1 : 0;
}

int WrapIndex(int value, int count) {
    if (count <= 0)
        return 0;
    // The remainder takes the sign of `value`: with 5 rows, -1 stays -1 and becomes 4, while 5
    // becomes 0.
    const int remainder = value % count;
    return remainder < 0 ? remainder + count : remainder;
}

const char* RowMark(bool current) {
    return current ? "-> " : "　"_sjis;
}

void DrawBackHelp() {
    FontManager::PrintEx(kHelpX, kHelpY, kRed, FontManager::kDefaultFont, TextAlign::kLeft, "%s",
                         "Press BACKSPACE or FX-L+FX-R to back to parent.");
}

void DrawPageText(int x, int y, const char* text, const QZ2D::ColorF& color, QZ2D::Priority priority) {
    FontSet& font = FontEx::GetStaticFontSet();
    if (!font.IsCreated())
        return;
    qz2d::TextOptions options;
    options.color = color;
    font.DrawText(static_cast<float>(x), static_cast<float>(y), priority, text, options);
}

// Always draws in the default colour and priority; for others, format the text first and call
// DrawPageText.
void DrawPageTextF(int x, int y, const char* format, ...) {
    std::string text;
    va_list arguments;
    va_start(arguments, format);
    FormatStringV(text, format, arguments);
    va_end(arguments);
    DrawPageText(x, y, text.c_str());
}

}  // namespace developer
