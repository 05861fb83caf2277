/*
 * Runs a line of notice text across the screen from right to left, over and over, with an optional
 * box of its own. Setup loads the notice and its starting position, Scroll advances it once per
 * frame, and Draw shows the box and the text. A width of 0 marks that there is no notice, and both
 * Scroll and Draw then return at once. The text itself sits in the shared rich text label, which
 * Initialize has to prepare first.
 */
#include "ui/overlays/notice_ticker.h"

#include <algorithm>
#include <cstdio>

#include "gamedata/service/extend_game_data.h"
#include "platform/frame_pacer.h"
#include "platform/screen.h"
#include "platform/text/characters.h"
#include "qz2d/immortal.h"
#include "qz2d/text/font_set.h"
#include "qz2d/text/rich_text_label.h"
#include "qz2d/text/tag_values.h"

namespace {

constexpr int kTickerNoticeKind = 6;
constexpr QZ2D::Priority kTickerPriority = 25;
constexpr QZ2D::Priority kTextPriority = kTickerPriority + 1;
constexpr QZ2D::Priority kBoxPriority = kTickerPriority + 3;
constexpr std::size_t kMaxTextBytes = 1024;

void EmptyFullGlyphCache(FontSet& font) {
    constexpr int kUsageLimit = 7500;
    if (!font.IsFullerThan(kUsageLimit))
        return;
    // The reset drops the picture glyphs along with the rest, so they are registered again
    // straight away.
    font.ResetGlyphs();
    font.RegisterPictureGlyphs();
}

}  // namespace

namespace ui {

void NoticeTicker::Initialize() {
    CRichTextLabel& label = qz2d::GetRichTextLabel();
    label.Setup();
    label.SetXShift(kTextPriority);
    label.GetTextObject()->SetPriority(kTextPriority);
    label.GetTextObject()->SetAlign(TextAlign::kLeft | TextAlign::kTop);
    Setup(false);
}

void NoticeTicker::Release() {
    Setup(false);
    qz2d::GetRichTextLabel().Reset();
}

void NoticeTicker::Setup(bool show) {
    constexpr float kSpeedUnit = 0.01f;
    CRichTextLabel& label = qz2d::GetRichTextLabel();
    const ExtendEntry* entry = show && label.GetFontSet() ? GetExtendEntry(kTickerNoticeKind, 0) : nullptr;
    // Being switched off, having no font set and having no entry all end here. Clearing the
    // pattern makes the next Setup treat even the same notice as new.
    if (!entry) {
        label.SetText({});
        m_pattern.clear();
        m_width = 0;
        m_box.Destroy();
        return;
    }
    const std::string shown = ExpandTickerText(entry->param_str_1, entry->param_str_3);
    // The same notice runs on from scene to scene, but its pictures may have gone with one.
    if (entry->param_str_1 == m_pattern)
        return label.SetText(shown);

    m_pattern = entry->param_str_1;
    // Done before the new text is set, so that the reset cannot take away glyphs which that text
    // has just brought in.
    EmptyFullGlyphCache(*label.GetFontSet());
    label.SetText(shown);
    label.SetVisible(true);
    m_y = entry->param_num_2;
    m_speed = static_cast<float>(entry->param_num_4) * kSpeedUnit;
    m_width = std::clamp(entry->param_num_3, 0, qz2d::kFarthestPixel);
    // A width of 0 in the entry asks for measuring. The text measured is the pattern filled with
    // param_str_4, not the param_str_3 used for display.
    if (m_width == 0)
        m_width = label.GetFontSet()->Measure(ExpandTickerText(m_pattern, entry->param_str_4)).Width();
    // A notice that fits starts centred: on a screen 1080 wide, a width of 480 gives position 780,
    // and Scroll puts the text at x 300. A wider one starts at 0, just beyond the right edge.
    m_position =
        m_width <= platform::kMainScreenWidth ? static_cast<float>((m_width + platform::kMainScreenWidth) / 2) : 0;
    SetUpBox(entry->param_str_2);
}

void NoticeTicker::SetUpBox(const std::string& description) {
    int x = 0, y = 0, width = 0, height = 0;
    unsigned color = 0;
    m_box.Destroy();
    // A positive width needs the first three fields; a missing height or color stays 0.
    if (std::sscanf(description.c_str(), "%6d,%6d,%6d,%6d,%x", &x, &y, &width, &height, &color) < 1 || width <= 0)
        return;
    m_box.Create(kBoxPriority, 1);
    m_box.Clear();
    m_box.AddBox(x, y, width, height, QZ2D::MakeColorFromARGB(color));
    m_box.Commit();
    m_box.SetVisible(false);
}

void NoticeTicker::Scroll() {
    if (m_width == 0)
        return;
    // The speed is meant per frame at 60 Hz, so at 120 Hz each step is half as long and the pace
    // stays the same.
    m_position += m_speed * CFramePacer::kRate60Hz / static_cast<float>(GetDisplayRefreshRate().Rate());
    // One lap takes the text from just beyond the right edge to just beyond the left. Subtracting
    // the lap, rather than going back to 0, keeps the overshoot and so the even motion.
    if (const auto lap = static_cast<float>(m_width + platform::kMainScreenWidth); m_position > lap)
        m_position -= lap;
    qz2d::GetRichTextLabel().SetPosition(qz2d::ToPixel(platform::kMainScreenWidth - m_position), m_y);
}

void NoticeTicker::Draw(bool visible) {
    if (m_width == 0)
        return;
    m_box.SetVisible(visible);
    if (visible)
        qz2d::GetRichTextLabel().Draw();
}

NoticeTicker& GetNoticeTicker() {
    static auto& ticker = QZ2D::MakeImmortal<NoticeTicker>();
    return ticker;
}

void EnterPhase(ApplicationPhase phase) {
    gamedata::SetApplicationPhase(phase);
    // Any phase but Attract clears the notice, so coming back to Attract starts it from its first
    // position.
    GetNoticeTicker().Setup(phase == ApplicationPhase::Attract);
}

std::string ExpandTickerText(std::string_view pattern, std::string_view argument) {
    std::string text;
    bool argumentUsed = false;
    while (!pattern.empty()) {
        std::size_t taken = 2;
        if (pattern.starts_with("%%")) {
            text += '%';
        } else if (pattern.starts_with("%s") && !argumentUsed) {
            text += argument;
            argumentUsed = true;
        } else {
            text += pattern.front();
            taken = 1;
        }
        pattern.remove_prefix(taken);
    }
    // The limit applies to the expanded text, so a long argument counts towards it too.
    return std::string(platform::CutToBytes(text, kMaxTextBytes));
}

}  // namespace ui
