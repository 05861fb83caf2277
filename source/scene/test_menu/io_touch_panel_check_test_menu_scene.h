#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "qz2d/layers/primitives.h"
#include "qz2d/text/font_set.h"
#include "scene/test_menu/test_menu_base.h"

namespace test_menu {

/// The touch panel's range cut into cells of 48 pixels, at least one each way, that remember being touched.
class TouchHitGrid {
public:
    static constexpr int kCellSize = 48;

    TouchHitGrid(int touchWidth, int touchHeight);

    /// A point outside the range marks the cell at its edge.
    void Mark(int x, int y);
    bool IsMarked(int column, int row) const { return m_cells[static_cast<std::size_t>(row * m_columns + column)]; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    int GetTouchWidth() const { return m_touchWidth; }
    int GetTouchHeight() const { return m_touchHeight; }

private:
    int m_touchWidth;
    int m_touchHeight;
    int m_columns;
    int m_rows;
    std::vector<bool> m_cells;
};

}  // namespace test_menu

/// "TOUCH PANEL CHECK": every cell of the panel turns green once touched, and each touch shows a cross and its id,
/// on a half-size view on the main screen and a full-size one on the sub screen.
class CIOTouchPanelCheckTestMenuScene final : public CBaseTestMenuScene {
public:
    /// Shows the grid and the current touches in a rectangle of a screen.
    class CTouchVisualizer {
    public:
        struct Target {
            unsigned group;
            QZ2D::Priority priority;
            int x, y, width, height;
        };

        explicit CTouchVisualizer(const Target& target);
        ~CTouchVisualizer();
        CTouchVisualizer(const CTouchVisualizer&) = delete;
        CTouchVisualizer& operator=(const CTouchVisualizer&) = delete;

        void Update();
        void Draw();

    private:
        Target m_target;
        QZ2D::CBoxFillPrim m_boxes;
        FontSet m_font;
        test_menu::TouchHitGrid m_grid;
    };

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    std::vector<std::shared_ptr<CTouchVisualizer>> m_visualizers;
};
