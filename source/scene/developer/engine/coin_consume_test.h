#pragma once

#include <memory>
#include <string>

#include "platform/state_machine.h"
#include "scene/developer/test_page.h"
#include "ui/pay/coin_consume.h"

namespace DustmereTest {

/// "Coin Consume Test": the game's payment flow by hand, with its windows: e-money check-in and check-out, a reset,
/// one play's worth of credit or e-money, and a top-up of the e-money balance.
class CoinConsumeTest final : public ITest {
public:
    /// The developer configuration's key of the e-money PIN that the check-in uses. Without it there is no check-in.
    static constexpr const char* kPinKey = "debug_env/VORLIX_PIN";

    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

    void StateFuncMenu();
    void StateFuncWaitConsume();

    int GetCursor() const { return m_cursor; }
    /// The log line of a payment's end; empty for one that says nothing.
    static const char* ResultText(PayResult result);
    /// What a top-up adds: up to the limit, never below nothing.
    static int SupplyAmount(int limit, int extra);

private:
    enum class MenuStep { Menu, CheckingIn };

    void Act();
    void CheckIn();
    void WaitCheckin();

    std::unique_ptr<CoinConsume> m_flow;
    StateFuncRunner<CoinConsumeTest> m_runner;
    PayKind m_kind = PayKinds::kNone;
    int m_cursor = 0;
    bool m_checkinStarted = false;
};

}  // namespace DustmereTest
