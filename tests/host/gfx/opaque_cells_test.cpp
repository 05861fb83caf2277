#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "host/gfx/opaque_cells.h"

namespace gfx {
namespace {

constexpr int kWidth = 37, kHeight = 29;  // part cells at the right and bottom edges
constexpr int kSmall = OpaqueCells::kSmallCellSize;
constexpr int kColumns = (kWidth + kSmall - 1) / kSmall, kRows = (kHeight + kSmall - 1) / kSmall;

/// The rule as the class states it, a small cell at a time: a write that covers a whole cell makes it known exactly
/// when all its texels are opaque; one that covers part of it leaves it known only if it was and the part is opaque.
class Rule {
public:
    void Write(const Rect& rect, const std::vector<std::uint8_t>& alpha) {
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const Rect cell{column * kSmall, row * kSmall, std::min((column + 1) * kSmall, kWidth),
                                std::min((row + 1) * kSmall, kHeight)};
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
                const std::size_t index = row * kColumns + column;
                if (touched)
                    m_known[index] = opaque && (whole || m_known[index]);
            }
        }
    }
    bool AreOpaque(const Rect& rect) const {
        for (int row = rect.top / kSmall; row < (rect.bottom + kSmall - 1) / kSmall; ++row)
            for (int column = rect.left / kSmall; column < (rect.right + kSmall - 1) / kSmall; ++column)
                if (!m_known[row * kColumns + column])
                    return false;
        return true;
    }

private:
    std::vector<bool> m_known = std::vector<bool>(kColumns * kRows, false);
};

// Writes of every kind, whole cells and parts of them, opaque, see-through, mixed and glyph-like, and every answer
// after each held against the rule.
TEST(OpaqueCells, KnowTheCellsThatEveryWriteLeavesOpaqueAsTheRuleSays) {
    std::mt19937 random(7);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    OpaqueCells cells(kWidth, kHeight);
    Rule rule;
    for (int step = 0; step < 3000; ++step) {
        const int left = between(0, kWidth - 1), top = between(0, kHeight - 1);
        const Rect rect{left, top, between(left + 1, std::min(kWidth, left + 20)),
                        between(top + 1, std::min(kHeight, top + 20))};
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
            const int askLeft = between(0, kWidth - 1), askTop = between(0, kHeight - 1);
            const Rect asked{askLeft, askTop, between(askLeft + 1, kWidth), between(askTop + 1, kHeight)};
            ASSERT_EQ(cells.AreOpaque(asked), rule.AreOpaque(asked))
                << "step " << step << " after " << rect.left << "," << rect.top << " " << rect.Width() << "x"
                << rect.Height() << " of kind " << kind << ", asked " << asked.left << "," << asked.top << " "
                << asked.Width() << "x" << asked.Height();
        }
    }
}

}  // namespace
}  // namespace gfx
