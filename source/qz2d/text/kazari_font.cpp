/*
 * Keeps one decorated text with its font, colour and place, and draws it through a FontSet. The
 * text may follow a placeholder clip of a layer: UpdateFromClip copies the clip's position, scale,
 * rotation, colour and box, and Draw works from these copies. Draw narrows the text to the box if
 * asked, may replace scaling by larger glyphs, and lets a marquee scroll a text that is too wide.
 * A change of text or font drops the measured extent, which is found again when next needed.
 */
#include "qz2d/text/kazari_font.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

#include "host/gfx/rects.h"
#include "host/vem/vem.h"
#include "platform/text/characters.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "qz2d/text/tag_values.h"

using namespace QZ2D;

namespace {

int Scaled(int length, float scale) {
    return qz2d::ToPixel(static_cast<float>(length) * scale);
}

gfx::Rect Edges(const Rect& rect) {
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

/// Draws the text, `width` wide, centred at each of `xs`, cut to the window.
void DrawInWindow(FontSet& font, Priority priority, const std::string& text, int width, const gfx::Rect& window,
                  std::initializer_list<float> xs, float y, qz2d::TextOptions options) {
    const float half = static_cast<float>(width) / 2;
    options.clip = {window.left, window.top, window.Width(), window.Height()};
    for (const float x : xs) {
        // Skips a copy that lies wholly outside: a text 200 wide centred at -100 ends at 0 and is
        // not drawn in a window whose left edge is 0. This holds only for centred text.
        if (x + half > static_cast<float>(window.left) && x - half < static_cast<float>(window.right))
            font.DrawText(x, y, priority, text, options);
    }
}

/// The text with the size of every size tag multiplied; empty when it has none.
std::string RaiseSizes(std::string_view text, float factor) {
    constexpr std::string_view kSizeTag = "[sz:";
    std::string raised;
    bool anyRaised = false;
    // In Shift-JIS the second byte of a character can equal '[', so a plain byte search could find
    // a tag inside a character.
    for (std::size_t at = platform::FindSjis(text, kSizeTag); at != std::string_view::npos;
         at = platform::FindSjis(text, kSizeTag)) {
        std::size_t end = at + kSizeTag.size();
        int size = 0;
        for (; end < text.size() && qz2d::IsDigit(text[end]); ++end)
            size = qz2d::AppendDigit(size, text[end]);
        raised.append(text.substr(0, at + kSizeTag.size()));
        // With a factor of 1.5, "[sz:16]" becomes "[sz:24]". A tag without digits is copied as it
        // is and does not count as raised.
        if (end > at + kSizeTag.size()) {
            raised.append(std::to_string(qz2d::ToPixel(static_cast<float>(size) * factor)));
            anyRaised = true;
        }
        text.remove_prefix(end);
    }
    raised.append(text);
    return anyRaised ? raised : std::string();
}

}  // namespace

void CKazariFont::Setup(Priority priority, std::string_view text, float x, float y, const ColorF& color,
                        const std::optional<qz2d::Marquee>& marquee) {
    SetFont(FontEx::GetDefaultFont());
    SetText(text);
    SetMarquee(marquee);
    m_priority = priority;
    m_position = {x, y};
    m_color = color;
}

void CKazariFont::SetupOnClip(const CLayerBase* layer, std::string_view clipName, Priority priority,
                              std::string_view text, const ColorF& color, bool fitWidth,
                              const std::optional<qz2d::Marquee>& marquee) {
    Setup(priority, text, 0, 0, color, marquee);
    SetLayer(layer);
    SetClipName(clipName);
    m_fitWidth = fitWidth;
    // Until an update has found the placeholder the text has no place, and would flash in the screen's corner.
    m_bound = !layer;
}

void CKazariFont::SetLayer(const CLayerBase* layer) {
    m_layer = layer;
    m_placeholder.Unbind();
}

void CKazariFont::SetClipName(std::string_view clipName) {
    m_clipName = clipName;
    // FindPlaceholder compares the root and the tree version but not the name, so a binding under
    // the old name has to go here.
    m_placeholder.Unbind();
}

void CKazariFont::SetFont(FontSet& font) {
    m_font = &font;
    m_extent.reset();
}

void CKazariFont::SetText(std::string_view text) {
    m_text = platform::CutToBytes(text, kMaxTextBytes);
    m_extent.reset();
    // TextAtScale raises only by scales above 1, so 0 matches none of them and the raised text is
    // built anew.
    m_raisedBy = 0;
}

int CKazariFont::SetTextF(const char* format, ...) {
    // With room for the whole of a character that lies across the limit.
    char text[kMaxTextBytes + 2] = "";
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    SetText(text);
    // This is the length of the whole formatted text, which may be more than was kept, or negative
    // if formatting failed.
    return length;
}

const qz2d::TextBounds& CKazariFont::GetTextExtent() {
    if (!m_extent)
        m_extent = m_font ? m_font->Measure(m_text) : qz2d::TextBounds{0, 0, 0, 0};
    return *m_extent;
}

const qz2d::TextBounds& CKazariFont::MeasureText() {
    if (m_font)
        m_extent = m_font->LayoutText(m_text).bounds;
    return GetTextExtent();
}

void CKazariFont::LoadGlyphs(std::string_view text) const {
    if (m_font)
        m_font->LayoutText(text);
}

void CKazariFont::SetMarquee(const std::optional<qz2d::Marquee>& marquee) {
    m_marquee = marquee;
    RestartMarquee();
}

void CKazariFont::RestartMarquee() {
    // Speed 2 and pause 60 give -120. DrawMarquee adds the speed at each draw, so the count takes
    // 60 draws to reach 0, and the text rests until it is past that.
    m_scrollPosition = m_marquee ? -qz2d::ToPixel(m_marquee->speed * m_marquee->pause) : 0;
}

bool CKazariFont::UpdateFromClip() {
    if (!m_layer)
        return false;
    // A hidden layer counts like a missing placeholder: the text becomes unbound and Draw shows
    // nothing.
    CMovieClip* clip = m_layer->IsShown() ? FindPlaceholder() : nullptr;
    m_bound = clip != nullptr;
    if (!m_bound)
        return false;

    clip->SetVisible(false);
    const vem::ScreenPlacement placement = clip->GetScreenPlacement();
    m_position = {static_cast<float>(RoundPixel(placement.position.x)),
                  static_cast<float>(RoundPixel(placement.position.y))};
    m_scale = placement.scale;
    m_rotation = placement.rotation;
    m_opacityPercent = GraphicUtility::GetAlphaPercent(placement.multiply);
    m_color = m_takeClipColor ? placement.multiply : ColorF{m_color.r, m_color.g, m_color.b, placement.multiply.a};

    const PointF pivot = placement.pivot;
    m_box = Box{{Scaled(static_cast<int>(placement.local.Width()), m_scale.x),
                 Scaled(static_cast<int>(placement.local.Height()), m_scale.y)},
                {pivot.x * m_scale.x, pivot.y * m_scale.y}};
    return true;
}

CMovieClip* CKazariFont::FindPlaceholder() {
    const vem::ClipId root = m_layer->RootClip().Id();
    const std::optional<std::uint32_t> treeVersion = vem_clip_tree_version(root);
    if (!treeVersion)
        return nullptr;
    // The search by name is repeated only when the root or its tree has changed.
    if (m_placeholder.IsBound() && root == m_placeholderRoot && *treeVersion == m_placeholderTreeVersion)
        return &m_placeholder;
    m_placeholder.Unbind();
    if (!m_placeholder.Bind(root, m_clipName))
        return nullptr;
    m_placeholderRoot = root;
    m_placeholderTreeVersion = *treeVersion;
    return &m_placeholder;
}

void CKazariFont::FitToBox() {
    const qz2d::TextBounds& extent = GetTextExtent();
    const float width = extent.IsEmpty() ? 0 : static_cast<float>(extent.right) * m_scale.x;
    // Only ever narrows, and repeating it without an update changes nothing: a text 200 wide in a
    // box of 100 halves the scale, after which the width is 100 and the factor 1.
    if (width != 0)
        m_scale.x *= std::min(static_cast<float>(m_box->size.width) / width, 1.0f);
}

PointF CKazariFont::GetAnchorOffset() const {
    if (!m_box)
        return {};
    const auto toEdge = [](std::uint32_t mode, std::uint32_t start, std::uint32_t end, int length, float pivot) {
        // The position is the clip's pivot, so this is the way from there to the aligned edge.
        // With a length of 200 and a pivot of 50, the start gives -50 and the end 150; any other
        // mode stays on the pivot.
        const float offset = mode == start ? -pivot : mode == end ? static_cast<float>(length) - pivot : 0;
        return static_cast<float>(qz2d::ToPixel(offset));
    };
    using namespace TextAlign;
    return {toEdge(m_align & kHorizontalMask, kLeft, kRight, m_box->size.width, m_box->pivot.x),
            toEdge(m_align & kVerticalMask, kTop, kBottom, m_box->size.height, m_box->pivot.y)};
}

std::string_view CKazariFont::TextAtScale(PointF& scale) {
    scale = m_scale;
    // Glyphs rasterised at the larger size replace stretched ones, but tags carry a single size,
    // so both scales must be equal. At scale 1.5 a text of size 16 is drawn as size 24 at scale 1.
    // A marquee keeps the plain text, since DrawMarquee draws and measures that one.
    if (!m_sharpWhenRaised || m_marquee || m_scale.x != m_scale.y || m_scale.x <= 1)
        return m_text;
    if (m_raisedBy != m_scale.x) {
        m_raisedText = RaiseSizes(m_text, m_scale.x);
        m_raisedBy = m_scale.x;
    }
    if (m_raisedText.empty())
        return m_text;
    scale = {1, 1};
    return m_raisedText;
}

void CKazariFont::Draw() {
    if (!m_visible || !m_bound || !m_font)
        return;
    // Comes before TextAtScale, which reads the scale that this may change.
    if (m_fitWidth && m_box)
        FitToBox();
    PointF scale;
    const std::string_view text = TextAtScale(scale);
    const qz2d::TextOptions options{
        .hAlign = TextAlign::Horizontal(m_align),
        .vAlign = TextAlign::Vertical(m_align),
        .scaleX = scale.x,
        .scaleY = scale.y,
        .rotation = m_rotation,
        .color = {m_color.r, m_color.g, m_color.b, m_color.a * static_cast<float>(m_opacityPercent) / 100},
        .colorOffset = m_colorOffset,
        .clip = m_clipRect.value_or(Rect{}),
    };
    const PointF anchor = GetAnchorOffset();
    const float y = m_position.y + m_offset.y + anchor.y;
    if (!m_marquee || !DrawMarquee(y, options))
        m_font->DrawText(m_position.x + m_offset.x + anchor.x, y, m_priority, text, options);
}

bool CKazariFont::DrawMarquee(float y, qz2d::TextOptions options) {
    const qz2d::Marquee& marquee = *m_marquee;
    const int boxWidth = marquee.boxWidth >= 1 ? marquee.boxWidth : m_box ? std::max(m_box->size.width, 0) : 0;
    const int textWidth = Scaled(GetTextExtent().Width(), m_scale.x);
    const int textHeight = Scaled(GetTextExtent().Height(), m_scale.y);
    if (textWidth <= boxWidth)
        return false;

    const int period = textWidth + marquee.gap;
    const int travelled = m_scrollPosition > 0 ? m_scrollPosition % (boxWidth + textWidth) : 0;
    // Once the text has travelled a whole period, its second copy stands where the first began, so
    // the jump back is not seen. With text 300, gap 40 and speed 2 the period is 340, and the
    // restart comes within less than 2 pixels of it.
    if (m_scrollPosition > 0 && static_cast<float>(std::abs(period - travelled)) < marquee.speed)
        RestartMarquee();
    // Stepped once per draw, even if the window below turns out empty. This draw still uses the
    // distance taken before the step.
    m_scrollPosition = qz2d::ToPixel(static_cast<float>(m_scrollPosition) + marquee.speed);

    gfx::Rect window = Edges({qz2d::ToPixel(m_position.x - static_cast<float>(boxWidth / 2)),
                              qz2d::ToPixel(m_position.y - static_cast<float>(textHeight)), boxWidth, 2 * textHeight});
    if (m_clipRect)
        window = gfx::Intersection(window, Edges(*m_clipRect));
    // True although nothing shows, because after false Draw would draw the text without the
    // window.
    if (window.IsEmpty())
        return true;

    options.hAlign = Anchor::Center;
    // The left end fades only while the text is away from its start, so that a resting text shows whole there.
    options.fadeLeft = std::max(std::min({marquee.fade, travelled, period - travelled}), 0);
    options.fadeRight = marquee.fade;
    // At rest the text's left end meets the box's: text 300 and box 200 give 150 - 100 = 50, so
    // the text reaches from x - 100 to x + 200. The second copy follows one period to the right.
    const int shift = textWidth / 2 - boxWidth / 2 - travelled;
    const float x = m_position.x + m_offset.x;
    DrawInWindow(*m_font, m_priority, m_text, textWidth, window,
                 {x + static_cast<float>(shift + period), x + static_cast<float>(shift)}, y, options);
    return true;
}
