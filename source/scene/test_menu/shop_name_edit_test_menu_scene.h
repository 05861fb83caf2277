#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "scene/test_menu/test_menu_base.h"

namespace test_menu {

/// The characters offered for a cell of the shop name's grid: its kana and their variants, then the level-1 kanji
/// that are read with it; the letters and digits; the symbols. Two-byte Shift-JIS codes.
std::vector<std::uint16_t> BuildShopNameCandidates(int row, int column);
/// Whether the grid has a kana at that cell.
bool IsShopNameCell(int row, int column);

}  // namespace test_menu

/// "SHOP NAME SETTING": the shop's name of at most 12 two-byte characters, chosen by kana. The name comes as the
/// attach parameter and goes back as the result.
class CShopNameEditTestMenuScene final : public CBaseTestMenuScene {
public:
    static constexpr int kMaxCharacters = 12;

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncGrid();
    void StateFuncCandidates();
    void StateFuncMessage();

    void MoveRow(int direction);
    void MoveColumn(int direction);
    void Write(std::uint16_t code);
    void DrawGrid() const;
    void DrawCandidates() const;
    void DrawName() const;

    StateFuncRunner<CShopNameEditTestMenuScene> m_runner;
    std::string m_name;
    int m_textCursor = 0;
    int m_gridRow = 0;
    int m_gridColumn = 0;
    int m_candidateRow = 0;
    int m_candidateColumn = 0;
    int m_scrollTop = 0;
    std::vector<std::uint16_t> m_candidates;
};
