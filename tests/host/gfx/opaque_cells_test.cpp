#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "host/gfx/opaque_cells.h"

namespace gfx {
namespace {

constexpr int kSmall = OpaqueCells::kSmallCellSize;

/// The rule as the class states it, a small cell at a time: a write that covers a whole cell makes it known exactly
/// when all its texels are opaque; one that covers part of it leaves it known only if it was and the part is opaque.
class Rule {
public:
    Rule(int width, int height)
        : m_width(width),
          m_height(height),
          m_columns((width + kSmall - 1) / kSmall),
          m_known(static_cast<std::size_t>(m_columns) * ((height + kSmall - 1) / kSmall), false) {}

    void Write(const Rect& rect, const std::vector<std::uint8_t>& alpha) {
        // Only the cells that the write touches.
        for (int row = rect.top / kSmall; row < (rect.bottom + kSmall - 1) / kSmall; ++row) {
            for (int column = rect.left / kSmall; column < (rect.right + kSmall - 1) / kSmall; ++column) {
                const Rect cell{column * kSmall, row * kSmall, std::min((column + 1) * kSmall, m_width),
                                std::min((row + 1) * kSmall, m_height)};
                bool touched = false, opaque = true, whole = true;
                for (int y = cell.top; y < cell.bottom; ++y) {
                    for (int x = cell.left; x < cell.right; ++x) {
                        const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                        touched |= inside;
                        whole &= inside;
                        if (inside)
                            opaque &= alpha[(y - rect.top) * rect.Width() + (x - rect.left)] == 0xFF;
                    }
                }
                const std::size_t index = row * m_columns + column;
                if (touched)
                    m_known[index] = opaque && (whole || m_known[index]);
            }
        }
    }
    bool AreOpaque(const Rect& rect) const {
        for (int row = rect.top / kSmall; row < (rect.bottom + kSmall - 1) / kSmall; ++row)
            for (int column = rect.left / kSmall; column < (rect.right + kSmall - 1) / kSmall; ++column)
                if (!m_known[row * m_columns + column])
                    return false;
        return true;
    }

private:
    int m_width;
    int m_height;
    int m_columns;
    std::vector<bool> m_known;
};

// Writes of every kind, whole cells and parts of them, opaque, see-through, mixed and glyph-like, and every answer
// after each held against the rule: on a level with part cells at its right and bottom edges, and on one wide enough
// for rows of several words of cells of either size, written and asked as widely.
TEST(OpaqueCells, KnowTheCellsThatEveryWriteLeavesOpaqueAsTheRuleSays) {
    constexpr struct { int width, height, widest; } kLevels[] = {{37, 29, 20}, {2093, 37, 700}};
    std::mt19937 random(7);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    for (const auto& [width, height, widest] : kLevels) {
        OpaqueCells cells(width, height);
        Rule rule(width, height);
        int opaqueAnswers = 0;
        for (int step = 0; step < 3000; ++step) {
            const int left = between(0, width - 1), top = between(0, height - 1);
            const Rect rect{left, top, between(left + 1, std::min(width, left + widest)),
                            between(top + 1, std::min(height, top + 20))};
            const int kind = between(0, 3);
            std::vector<std::uint8_t> texels(static_cast<std::size_t>(rect.Width()) * rect.Height() * 4);
            std::vector<std::uint8_t> alpha(static_cast<std::size_t>(rect.Width()) * rect.Height());
            for (std::size_t i = 0; i < alpha.size(); ++i) {
                alpha[i] = kind == 0   ? 0xFF
                           : kind == 1 ? static_cast<std::uint8_t>(between(0, 251))
                           : kind == 2 ? (between(0, 9) == 0 ? 0x80 : 0xFF)
                                       : static_cast<std::uint8_t>(between(0, 1) ? 0xFF : between(0, 254));
                texels[i * 4 + 3] = alpha[i];
            }
            const int pitch = rect.Width() * 4;
            cells.Write(rect, texels.data(), pitch);
            rule.Write(rect, alpha);
            for (int ask = 0; ask < 8; ++ask) {
                const int askLeft = between(0, width - 1), askTop = between(0, height - 1);
                const Rect asked{askLeft, askTop, between(askLeft + 1, std::min(width, askLeft + widest)),
                                 between(askTop + 1, height)};
                const bool opaque = rule.AreOpaque(asked);
                opaqueAnswers += opaque;
                ASSERT_EQ(cells.AreOpaque(asked), opaque)
                    << width << "x" << height << ", step " << step << " after " << rect.left << "," << rect.top << " "
                    << rect.Width() << "x" << rect.Height() << " of kind " << kind << ", asked " << asked.left << ","
                    << asked.top << " " << asked.Width() << "x" << asked.Height();
            }
        }
        EXPECT_GT(opaqueAnswers, 0) << width << "x" << height;
    }
}

}  // namespace
}  // namespace gfx
