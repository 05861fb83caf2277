#pragma once

#include <cstdint>
#include <string>

#include "framework/process.h"

enum class CreditDisplayMode : std::uint32_t {
    Hidden = 0,
    Shown = 1,
    WithService = 2,  ///< Shown, and SERVICE gives a credit.
    ShownInPlay = 3,
};

namespace ui {

void SetCreditDisplayMode(CreditDisplayMode mode);

}  // namespace ui

/// Turns coins and SERVICE presses into credits, and prints the credit and e-money lines at the foot of the screen.
class CCreditInfoDisplayProcess final : public CProcess {
public:
    bool Attach() override;
    void Detach() override {}
    void Update() override;
    void Draw() override;

private:
    std::string GetEMoneyLine() const;
    void DrawAgingNotice();

    std::uint32_t m_lastCoinCount = 0;
    std::uint32_t m_frames = 0;
    std::string m_agingSince;
};
