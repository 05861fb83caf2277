#pragma once

#include <string>

#include "host/ulm/orbcoin.h"
#include "platform/state_machine.h"
#include "scene/test_menu/input_password.h"
#include "scene/test_menu/test_menu_base.h"

/// "INCOME LOG": after the operator's password, the e-money income of the cabinet on six pages. Holding TEST while
/// pressing SERVICE changes the password instead.
class CVirtualCoinIncomeLogTestMenuScene final : public CBaseTestMenuScene {
private:
    enum class EditStep { Start, Old, New, Again };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncEnterPassword();
    void StateFuncEditPassword();
    void StateFuncChangePassword();
    void StateFuncQueryLog();
    void StateFuncShowResult();
    void StateFuncLast7Days();
    void StateFuncLast2Months();
    void StateFuncLast52Weeks();
    void StateFuncEachDay();
    void StateFuncEachHour();
    void StateFuncDetail();

    void ShowResult(const char* message, bool thenLog);
    /// Leaves on START or SERVICE and turns the pages on C, D and TEST.
    void TurnPages(int page);
    void DrawPage();
    void DrawPasswordChange();

    StateFuncRunner<CVirtualCoinIncomeLogTestMenuScene> m_runner;
    CInputPassword m_input;
    std::string m_oldPassword;
    const char* m_message = nullptr;
    bool m_resultOpensLog = false;
    VirtualCoinIncomeLog m_log;
};

/// "PLAYER'S LOG": a member's last e-money payments and balance, after the card and its PIN.
class CVirtualCoinPlayerLogTestMenuScene final : public CBaseTestMenuScene {
private:
    enum class CardStep { Waiting, Read };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncWaitCard();
    void StateFuncEnterPin();
    void StateFuncQueryLog();
    void StateFuncShowResult();
    void StateFuncShowLog();

    void StopCard();

    StateFuncRunner<CVirtualCoinPlayerLogTestMenuScene> m_runner;
    CInputPassword m_input;
    VirtualCoinLogDetail m_detail;
    UlmCardKind m_cardKind = UlmCardKind::Vicinity;
    std::string m_cardNumber;
    const char* m_message = nullptr;
    bool m_succeeded = false;
};

namespace test_menu {

/// What the operator is told of a finished query of a log: null while it runs.
const char* LogResultMessage(UlmOrbcoinResult result, bool playerLog);
/// The same of a password change.
const char* PasswordChangeMessage(UlmOrbcoinResult result);

}  // namespace test_menu
