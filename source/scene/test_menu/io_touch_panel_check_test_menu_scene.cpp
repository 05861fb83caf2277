/*
 * Paints the panel's cells and current touches twice, once per view, and lists the touch
 * coordinates as text. Each visualizer owns its boxes, font and hit grid; Update marks the cells
 * under the present touches, and Draw rebuilds the boxes from the grid and the touches. Marks last
 * as long as the visualizers, which OnAttach makes and OnDetach drops, so entering the page again
 * starts with an unmarked grid.
 */
#include "scene/test_menu/io_touch_panel_check_test_menu_scene.h"

#include <algorithm>
#include <string>

#include "qz2d/font/font_manager.h"
#include "qz2d/types.h"
#include "qzio/hub/device_hub.h"
#include "qzio/touch/touch_manager.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using Visualizer = CIOTouchPanelCheckTestMenuScene::CTouchVisualizer;

const char* const kHelp[] = {"", "START BUTTON = EXIT", "SERVICE BUTTON = EXIT", nullptr};

constexpr Visualizer::Target kMainView{QZ2D::kMainScreenGroup, 30, 100, 100, 960, 540};
constexpr Visualizer::Target kSubView{QZ2D::kSubScreenGroup, 20, 0, 0, 1920, 1080};

constexpr int kBoxCapacity = 32768;
constexpr int kFontCapacity = 256;
constexpr int kFontTexture = 1024;
constexpr int kFrame = 2;
constexpr QZ2D::ColorF kTouched{0, 1, 0, 1};
constexpr QZ2D::ColorF kUntouched{0.25f, 0.25f, 0.25f, 1};
constexpr QZ2D::ColorF kContact{0, 0, 1, 1};
constexpr int kCrossLength = 80;
constexpr int kCrossWidth = 8;
constexpr int kTouchListX = 600;

auto& TouchManager() {
    return IO::GetDeviceHub().GetTouchManager();
}

}  // namespace

// A 1920 by 1080 panel gives 40 columns and 22 rows, since 1080 / 48 is cut from 22.5. The lower
// limit of 1 keeps later divisions by the size or the counts from dividing by zero when the panel
// reports 0.
TouchHitGrid::TouchHitGrid(int touchWidth, int touchHeight)
    : m_touchWidth(std::max(touchWidth, 1)),
      m_touchHeight(std::max(touchHeight, 1)),
      m_columns(std::max(touchWidth / kCellSize, 1)),
      m_rows(std::max(touchHeight / kCellSize, 1)),
      m_cells(static_cast<std::size_t>(m_columns * m_rows), false) {}

void TouchHitGrid::Mark(int x, int y) {
    // Scales by the cell count and not by 48, so a part cell left over is spread over the others.
    // For 40 cells over 1920, 1919 gives 39, and 1920 gives 40, which the clamp brings back to 39.
    // The product is taken in 64 bits, where two ints can't overflow.
    const auto cell = [](int at, int cells, int range) {
        return std::clamp(static_cast<int>(static_cast<std::int64_t>(at) * cells / range), 0, cells - 1);
    };
    const int column = cell(x, m_columns, m_touchWidth);
    const int row = cell(y, m_rows, m_touchHeight);
    m_cells[static_cast<std::size_t>(row * m_columns + column)] = true;
}

Visualizer::CTouchVisualizer(const Target& target)
    : m_target(target),
      m_font(kFontCapacity),
      m_grid(TouchManager().GetScreenSize().width, TouchManager().GetScreenSize().height) {
    m_boxes.Create(target.priority, kBoxCapacity);
    m_boxes.SetGroup(target.group);
    m_font.Create(kFontCapacity, kFontTexture, kFontTexture);
    m_font.SetFont(0, FontFace::kBold);
    m_font.AttachDrawCallbacks(target.group);
}

// The draw callbacks go first, as they would otherwise still be attached to a released font.
Visualizer::~CTouchVisualizer() {
    m_font.DetachDrawCallbacks();
    m_font.Release();
    m_boxes.Destroy();
}

void Visualizer::Update() {
    for (const auto& touch : TouchManager().LockTouches())
        m_grid.Mark(touch->GetX(), touch->GetY());
}

void Visualizer::Draw() {
    const Target& t = m_target;
    const int columns = m_grid.GetColumns();
    const int rows = m_grid.GetRows();
    const int touchWidth = m_grid.GetTouchWidth();
    const int touchHeight = m_grid.GetTouchHeight();
    m_boxes.Clear();
    // Reaches 2 pixels past the view on each side: for the main view it starts at 98, 98 and is
    // 964 by 544.
    m_boxes.AddBox(t.x - kFrame, t.y - kFrame, t.width + 2 * kFrame, t.height + 2 * kFrame, TestMenuColor::kNormal);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Goes from cell to panel to view, so the cells line up with the touches scaled below.
            // On a 1920-wide panel column 3 begins at 144, which the 960-wide main view puts at
            // 100 + 72 = 172.
            const int x = t.x + t.width * (touchWidth * column / columns) / touchWidth;
            const int y = t.y + t.height * (touchHeight * row / rows) / touchHeight;
            // The extra pixel covers the rounding: 22 rows in 540 pixels start 24 or 25 apart,
            // while 540 / 22 gives 24.
            m_boxes.AddBox(x, y, t.width / columns + 1, t.height / rows + 1,
                           m_grid.IsMarked(column, row) ? kTouched : kUntouched);
        }
    }
    for (const auto& touch : TouchManager().LockTouches()) {
        const int px = t.x + touch->GetX() * t.width / touchWidth;
        const int py = t.y + touch->GetY() * t.height / touchHeight;
        const QZ2D::ColorF& color = touch->IsPressed() ? kContact : TestMenuColor::kNormal;
        m_boxes.AddBox(px - kCrossWidth / 2, py - kCrossLength / 2, kCrossWidth, kCrossLength, color);
        m_boxes.AddBox(px - kCrossLength / 2, py - kCrossWidth / 2, kCrossLength, kCrossWidth, color);
        m_font.DrawText(static_cast<float>(px), static_cast<float>(py - kCrossLength / 2), t.priority,
                        "[b:1][sz:20][ol:3][olc:000]" + std::to_string(touch->GetId()));
    }
    m_boxes.Commit();
}

bool CIOTouchPanelCheckTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("I/O CHECK");
    SetCaption("TOUCH PANEL CHECK");
    SetHelpLines(kHelp);
    m_visualizers = {std::make_shared<CTouchVisualizer>(kMainView), std::make_shared<CTouchVisualizer>(kSubView)};
    return true;
}

void CIOTouchPanelCheckTestMenuScene::OnDetach() {
    // Destroying the visualizers here detaches their font callbacks and destroys their boxes
    // before the base scene detaches.
    m_visualizers.clear();
    CBaseTestMenuScene::OnDetach();
}

void CIOTouchPanelCheckTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    for (const auto& visualizer : m_visualizers)
        visualizer->Update();
    if (IsExecuteTriggered())
        Return();
}

void CIOTouchPanelCheckTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    for (const auto& visualizer : m_visualizers)
        visualizer->Draw();
    int line = 0;
    for (const auto& touch : TouchManager().LockTouches()) {
        FontManager::PrintEx(kTouchListX, kListY + kLineHeight * line++, TestMenuColor::kNormal,
                             FontManager::kDefaultFont, TextAlign::kLeft, "TOUCH[%u] = (X=%d, Y=%d)", touch->GetId(),
                             touch->GetX(), touch->GetY());
    }
}
