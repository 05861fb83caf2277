#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "qz2d/layers/movie_clip.h"
#include "qz2d/text/display_object.h"
#include "qz2d/text/text_types.h"

class FontSet;

namespace qz2d {

struct TextOptions;

/// How a text that is wider than its box scrolls.
struct Marquee {
    float speed = 2;   ///< Pixels for each drawn frame.
    float pause = 90;  ///< Frames of rest at the start of each pass.
    int gap = 40;      ///< Between the text's end and its repeated start.
    int boxWidth = 0;  ///< Below 1, the placeholder's.
    int fade = 0;      ///< Pixels over which the text fades out at the box's ends while it scrolls; 0 cuts it.
};

}  // namespace qz2d

/// A decorated text that stands in for a placeholder clip, or at a position of its own. Its owner calls Update and
/// Draw every frame, and keeps the layer alive.
class CKazariFont : public CDisplayObjectBase {
public:
    static constexpr std::size_t kMaxTextBytes = 1023;

    /// Both take the main screen's font set.
    void Setup(QZ2D::Priority priority, std::string_view text = {}, float x = 0, float y = 0,
               const QZ2D::ColorF& color = vem::kWhite, const std::optional<qz2d::Marquee>& marquee = {});
    void SetupOnClip(const QZ2D::CLayerBase* layer, std::string_view clipName, QZ2D::Priority priority,
                     std::string_view text = {}, const QZ2D::ColorF& color = vem::kWhite, bool fitWidth = false,
                     const std::optional<qz2d::Marquee>& marquee = {});

    void SetText(std::string_view text);
    /// Keeps room for a text of that many bytes, so that a text that changes while it is shown allocates nothing.
    void ReserveText(std::size_t bytes) { m_text.reserve(bytes); }
    /// Gives the length that the text would have uncut.
    [[gnu::format(printf, 2, 3)]] int SetTextF(const char* format, ...);
    const std::string& GetText() const { return m_text; }
    /// Unscaled; measured once for each text.
    const qz2d::TextBounds& GetTextExtent();
    /// The same, and caches the text's glyphs.
    const qz2d::TextBounds& MeasureText();
    /// Caches the glyphs of another text in the font set, such as every figure that a rolling number will show, so
    /// that none is rasterised while it rolls.
    void LoadGlyphs(std::string_view text) const;

    void SetFont(FontSet& font);
    void SetLayer(const QZ2D::CLayerBase* layer);
    void SetClipName(std::string_view clipName);
    void SetPriority(QZ2D::Priority priority) { m_priority = priority; }
    void SetVisible(bool visible) { m_visible = visible; }
    /// TextAlign bits; centred at first.
    void SetAlign(std::uint32_t align) { m_align = align; }
    void SetOffset(float x, float y) { m_offset = {x, y}; }
    /// Narrows a text that is wider than its placeholder.
    void SetFitWidth(bool fitWidth) { m_fitWidth = fitWidth; }
    /// Starts it anew, with its pause.
    void SetMarquee(const std::optional<qz2d::Marquee>& marquee);
    const std::optional<qz2d::Marquee>& GetMarquee() const { return m_marquee; }
    void RestartMarquee();
    void SetClipRect(const std::optional<QZ2D::Rect>& rect) { m_clipRect = rect; }
    const std::optional<QZ2D::Rect>& GetClipRect() const { return m_clipRect; }
    void SetColorOffset(const QZ2D::ColorF& offset) { m_colorOffset = offset; }
    /// Without it an update takes only the placeholder's alpha.
    void SetTakeClipColor(bool take) { m_takeClipColor = take; }
    /// Sets a text that its placeholder raises evenly at the raised size, so that it stays sharp; otherwise the glyphs
    /// of its own size are stretched. Only the sizes that its markup gives are raised.
    void SetSharpWhenRaised(bool sharp) { m_sharpWhenRaised = sharp; }

    /// An update that finds the placeholder overwrites these.
    void SetPosition(float x, float y) { m_position = {x, y}; }
    void SetScale(float x, float y) { m_scale = {x, y}; }
    void SetRotation(float radians) { m_rotation = radians; }
    void SetColor(const QZ2D::ColorF& color) { m_color = color; }
    void SetOpacityPercent(int percent) { m_opacityPercent = percent; }

    QZ2D::PointF GetPosition() const { return m_position; }
    QZ2D::PointF GetOffset() const { return m_offset; }
    QZ2D::PointF GetScale() const { return m_scale; }
    const QZ2D::ColorF& GetColor() const { return m_color; }
    bool IsVisible() const { return m_visible; }
    bool IsBound() const { return m_bound; }

    /// Hides the placeholder and takes its place, scale, angle and colour.
    bool UpdateFromClip() override;
    void Draw() override;

private:
    /// The placeholder's box on the screen: its size, and where the pivot lies in it.
    struct Box {
        QZ2D::Size size;
        QZ2D::PointF pivot;
    };

    /// The placeholder on the layer, searched for by its name only where the layer's clips have changed since the
    /// last search found it. Null where it is missing.
    QZ2D::CMovieClip* FindPlaceholder();
    void FitToBox();
    /// The text to draw, and the scale to draw it at.
    std::string_view TextAtScale(QZ2D::PointF& scale);
    QZ2D::PointF GetAnchorOffset() const;
    /// False, with nothing drawn, when the text fits its box.
    bool DrawMarquee(float y, qz2d::TextOptions options);

    FontSet* m_font = nullptr;
    std::string m_text;
    std::optional<qz2d::TextBounds> m_extent;
    /// The text with its sizes raised by the factor, while it is drawn raised.
    std::string m_raisedText;
    float m_raisedBy = 0;

    const QZ2D::CLayerBase* m_layer = nullptr;
    std::string m_clipName;
    /// What the last search found, and the version of the layer's tree then: see vem_clip_tree_version.
    QZ2D::CMovieClip m_placeholder;
    vem::ClipId m_placeholderRoot = vem::ClipId::Unbound;
    std::uint32_t m_placeholderTreeVersion = 0;
    std::optional<Box> m_box;

    QZ2D::PointF m_position;
    QZ2D::PointF m_offset;
    QZ2D::PointF m_scale{1, 1};
    float m_rotation = 0;
    QZ2D::Priority m_priority = 0;
    QZ2D::ColorF m_color = vem::kWhite;
    QZ2D::ColorF m_colorOffset;
    int m_opacityPercent = 100;
    std::uint32_t m_align = TextAlign::kCentered;
    std::optional<QZ2D::Rect> m_clipRect;
    std::optional<qz2d::Marquee> m_marquee;
    int m_scrollPosition = 0;
    bool m_visible = true;
    bool m_bound = true;
    bool m_takeClipColor = true;
    bool m_fitWidth = false;
    bool m_sharpWhenRaised = false;
};

/// The names under which the widgets know it. Every one of them hides its placeholder at each update.
using CULKazariFont = CKazariFont;
using CULKazariFontMcOff = CKazariFont;
