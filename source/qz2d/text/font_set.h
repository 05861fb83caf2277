#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "host/gfx/types.h"
#include "qz2d/render/draw_callbacks.h"
#include "qz2d/text/text_types.h"

namespace qz2d {

/// How FontSet::DrawText places and tints a text.
struct TextOptions {
    /// Which point of the text's bounds lands on the position.
    QZ2D::Anchor hAlign = QZ2D::Anchor::Start;
    QZ2D::Anchor vAlign = QZ2D::Anchor::Start;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;  ///< Radians, about that point.
    QZ2D::ColorF color = vem::kWhite;
    QZ2D::ColorF colorOffset = {};
    QZ2D::Rect clip = {};  ///< All zero for none.
    /// Pixels inside the clip's left and right edges over which the text fades out; 0 cuts it hard.
    int fadeLeft = 0, fadeRight = 0;
};

}  // namespace qz2d

/// Draws decorated text with sixteen font slots, whose glyphs it caches as chips of one texture. Until it is
/// created every operation does nothing and gives nothing.
///
/// A load thread may create a set, or measure and lay out with one, while frames are drawn. Create and Release must
/// not overlap another use of the same set.
class FontSet {
public:
    struct Layout {
        int records = 0;
        qz2d::TextBounds bounds;
        bool newGlyphs = false;
    };

    /// `capacity` is the number of glyphs that it can cache.
    explicit FontSet(int capacity);
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    /// `records` glyphs can be drawn in a frame. All slots start empty.
    void Create(int records, int textureWidth, int textureHeight);
    void Release();
    bool IsCreated() const { return m_work != nullptr; }

    /// Forgets every cached glyph and picture.
    void SetFont(int slot, std::string_view faceName, qz2d::Charset charset = qz2d::Charset::ShiftJis);
    void ResetGlyphs();
    /// Makes a picture the glyph of a code at one size. False when that glyph is cached already or there is no room.
    bool RegisterExChip(int slot, int size, std::uint32_t code, int width, int height, int pitch,
                        std::span<const std::uint8_t> coverage);
    /// Registers the game's picture glyphs in the slot.
    void RegisterPictureGlyphs(int slot = 0);

    qz2d::TextBounds Measure(std::string_view text);
    /// Also rasterises the glyphs that are not cached yet.
    Layout LayoutText(std::string_view text);
    /// Queues a text for the next drawing of the set's group. A priority above 200 queues nothing.
    void DrawText(float x, float y, QZ2D::Priority priority, std::string_view text,
                  const qz2d::TextOptions& options = {});

    /// Moves the set to the group whose drawing shows its texts; at first that is the main screen.
    void AttachDrawCallbacks(unsigned group);
    void DetachDrawCallbacks();
    /// For an off-screen target: alpha then adds up, where otherwise the largest is kept.
    void SetAccumulateAlpha(bool accumulate) { m_accumulateAlpha = accumulate; }
    /// Draws the queued texts of one priority into the current target.
    void DrawPriority(QZ2D::Priority priority);
    /// Discards the queued texts.
    void EndFrame();
    /// From any thread: makes the room that the set's first cached layouts take, which its first draws would.
    void PrepareLayouts();
    /// From any thread: rasterises the glyphs of the text that the set has not cached, so that a layout that meets
    /// them later only gives them their chips. Where they lie in the set's texture is left to that layout.
    void PrepareGlyphs(std::string_view text);

    /// From any thread: makes the texture of the glyphs cached so far, or makes it taller, where the next draw would,
    /// and hands it to the device's loader, so that the frame which draws next only sends the glyphs added since. A
    /// texture made already is written the glyphs added to it since, so that the frame which draws next only hands
    /// their rows to the device. Nothing while the screens are not drawn, where it would wait in memory for a shot.
    void PrepareTexture();
    /// From any thread: makes the texture that the set's glyphs would grow into next, twice as tall, for a page that
    /// is about to lay out more than fits; the draw after the glyphs that outgrow the texture then takes it. It holds
    /// its storage until then or until `DropTallerTexture`. Made while the screens are not drawn too, where the page
    /// that asks for it shows the texture itself, so that the frame which first fetches it writes only the chips
    /// added since.
    void PrepareTallerTexture();
    void DropTallerTexture();
    /// Makes the texture at least that many rows tall from its next fetch on, for a set whose glyphs are known to
    /// fill them: the glyph that would outgrow the rows filled so far then makes no taller texture in the frame that
    /// lays it out.
    void ReserveTextureRows(int rows);
    /// Whether the next draw finds the texture made at its height, as `PrepareTexture` leaves it.
    bool IsTextureMade() const;

    /// The texture that holds the cached glyphs, given those that it lacks; null before Create.
    gfx::TexturePtr GetChipTexture() const;
    /// In hundredths of a percent.
    int GetTextureUsagePercent() const;
    int GetCharacterMemoryUsagePercent() const;
    int GetCachedCount() const;
    int GetCapacity() const { return m_capacity; }
    /// Whether either usage is above the limit, in hundredths of a percent.
    bool IsFullerThan(int limit) const;
    /// Logs both usages behind the prefix.
    void LogUsage(const char* category, const char* prefix = "") const;

private:
    struct Work;

    const int m_capacity;
    unsigned m_group = QZ2D::kMainScreenGroup;
    bool m_accumulateAlpha = false;
    std::unique_ptr<Work> m_work;
    QZ2D::DrawHook m_drawHook;
    QZ2D::DrawHook m_endHook;
};

namespace qz2d {

/// A font set of one face that belongs to no screen, shared by all that draw one kind of text: made when the first
/// asks for it and gone with the last, whose memory the background worker gives back. Main thread only.
class SharedFontSet {
public:
    struct Desc {
        int glyphs = 0;
        QZ2D::Size chipTexture;
        std::string_view face;
        bool accumulateAlpha = false;
    };

    explicit SharedFontSet(Desc desc) : m_desc(desc) {}
    std::shared_ptr<FontSet> Get();

private:
    const Desc m_desc;
    std::weak_ptr<FontSet> m_font;
};

}  // namespace qz2d
