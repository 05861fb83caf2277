#pragma once

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#include "host/gfx/vertex.h"
#include "qz2d/render/draw_callbacks.h"
#include "qz2d/text/font_set.h"
#include "qz2d/text/markup_parser.h"

namespace qz2d {

class GlyphCache;
struct GlyphStrips;

/// The texts that a font set is to draw in this frame, by priority. It takes all of its memory at once.
class TextQueue {
public:
    using Character = FontRenderScriptParser::Character;

    explicit TextQueue(int recordCapacity);

    /// Where the next text is laid out.
    std::span<Character> FreeRecords() { return {m_records.get() + m_recordsUsed, m_recordCapacity - m_recordsUsed}; }
    /// Takes that many of the free records as a text whose point (0, 0) lands on `origin`. Strips made of those
    /// records, where there are any, spare the drawing their glyphs.
    void Add(QZ2D::Priority priority, int recordCount, QZ2D::PointF origin, const TextOptions& options,
             std::shared_ptr<const GlyphStrips> strips = nullptr);
    void Clear();

    void Draw(QZ2D::Priority priority, GlyphCache& glyphs, bool accumulateAlpha);
    /// May be asked without the set's lock; a text that another thread adds meanwhile may or may not count.
    bool HasCommands(QZ2D::Priority priority) const {
        return priority <= QZ2D::kBackPriority && m_hasCommands[priority].load(std::memory_order_relaxed);
    }
    /// The same, for each priority.
    const QZ2D::LevelFlags& GetCommandPriorities() const { return m_hasCommands; }
    /// Whether nothing was added since the last Clear. May be asked without the set's lock, as HasCommands.
    bool IsEmpty() const { return m_empty.load(std::memory_order_relaxed); }

private:
    struct Command {
        QZ2D::Priority priority;
        QZ2D::PointF origin;
        TextOptions options;
        std::span<const Character> records;
        std::shared_ptr<const GlyphStrips> strips;
    };

    /// Whether the command's own strips may be drawn: they were made under the glyphs' present metrics.
    static bool HasCurrentStrips(const Command& command, const GlyphCache& glyphs);
    void BuildVertices(const Command& command, const GlyphCache& glyphs);
    void Flush(const TextOptions& options);

    const std::size_t m_recordCapacity;
    std::unique_ptr<Character[]> m_records;
    std::size_t m_recordsUsed = 0;
    std::vector<Command> m_commands;
    QZ2D::LevelFlags m_hasCommands{};
    std::atomic<bool> m_empty = true;
    std::vector<gfx::TexturedVertex> m_vertices;
    std::vector<gfx::TexturedVertex> m_strips;  ///< Of the text being drawn, where it brought none.
};

/// Scales a point, turns it about (0, 0) and moves it.
class TextTransform {
public:
    TextTransform(float scaleX, float scaleY, float radians, QZ2D::PointF move = {});
    QZ2D::PointF operator()(QZ2D::PointF point) const;

private:
    float m_scaleX, m_scaleY;
    float m_sine, m_cosine;
    QZ2D::PointF m_move;
};

}  // namespace qz2d
