#pragma once

#include <string>
#include <vector>

#include "scene/developer/adventure/menu_rows.h"
#include "scene/developer/test_page.h"

namespace PellinorTest {

/// "Pawlet Adventure Bonus Test": adds one track to the adventure's food bonus per START, with the values of the
/// rows, and shows each track's food and the credit's final food with their sums. The arrow keys set a row's value.
class PawAdvBonusTest final : public IPellinorTest {
public:
    PawAdvBonusTest();

    void Init() override;
    bool Update() override;
    void Draw() override;

    int GetTrackTotal() const { return m_trackTotal; }
    int GetFinalTotal() const { return m_finalTotal; }

private:
    void Refresh();

    std::vector<MenuRow> m_rows;
    int m_cursor = 0;
    std::string m_trackText;
    std::string m_finalText;
    int m_trackTotal = 0;
    int m_finalTotal = 0;
};

}  // namespace PellinorTest
