#include "scene/developer/engine/coin_consume_test.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "framework/data_error.h"
#include "gamedata/credit_state.h"
#include "host/ulm/credit.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/log.h"
#include "io/card.h"
#include "io/input.h"
#include "network/service/library_calls.h"
#include "platform/config.h"
#include "platform/text/sjis.h"
#include "qz2d/packages/package_loading.h"
#include "scene/developer/page_controls.h"
#include "sound/ctrl_sound.h"
#include "ui/background/menu_background.h"
#include "ui/overlays/credit_display.h"
#include "ui/overlays/system_overlay.h"

namespace DustmereTest {

namespace {

enum Row { kCheckIn, kCheckOut, kInitialize, kConsumeCoin, kConsumeVorlix, kSupply, kRowCount = 8 };

constexpr std::array<const char*, kRowCount> kRows = {
    "[sz:20][ds:2][dsc:80]Vorlix CHECK IN (要 ENABLE_DEBUG_ORBCOIN)"_sjis,
    "[sz:20][ds:2][dsc:80]Vorlix CHECK OUT (要 ENABLE_DEBUG_ORBCOIN)"_sjis,
    "[sz:20][ds:2][dsc:80]INITIALIZE",
    "[sz:20][ds:2][dsc:80]Consume Coin",
    "[sz:20][ds:2][dsc:80]Consume OrbCoin",
    "[sz:20][ds:2][dsc:80]Supply 100P",
    "[sz:20][ds:2][dsc:80]---",
    "[sz:20][ds:2][dsc:80]---",
};
constexpr const char* kCheckingIn = "[sz:20][ds:2][dsc:80][c:00CC00]Vorlix SESSION: [c:FFFFFF]Checking in...";
constexpr const char* kSessionActive = "[sz:20][ds:2][dsc:80][c:00CC00]Vorlix SESSION: [c:00FF00]ACTIVE";
constexpr const char* kSessionInactive = "[sz:20][ds:2][dsc:80][c:00CC00]Vorlix SESSION: [c:CC0000]INACTIVE";
constexpr const char* kLogCategory = "CoinConsumeTest";

constexpr int kPackages[] = {57, 58, 78, 79};
constexpr QZ2D::Priority kFlowPriority = 0;
constexpr std::uint32_t kOverlayKind = 0;
constexpr QZ2D::Priority kOverlayPriority = 20;
constexpr const char* kOperationGuide = "operation_developer";
constexpr QZ2D::Priority kBackgroundPriority = 60;
constexpr int kSupplyStep = 100;
constexpr int kMostSupply = std::numeric_limits<std::uint16_t>::max();
constexpr int kCursorWrap = 8000;

constexpr int kMenuX = 120;
constexpr int kMenuY = 240;
constexpr int kRowStep = 30;
constexpr int kSessionX = 120;
constexpr int kSessionY = 176;

/// Bank and number of each sound of the page.
struct Sound {
    int bank, index;
    void Play(bool loop = false) const { CtrlSound::Play(bank, index, loop); }
};
constexpr Sound kMenuMusic{8, 5};
constexpr Sound kCursorSound{3, 11};
constexpr Sound kDoneSound{3, 94};
constexpr Sound kStartSound{3, 24};
constexpr Sound kRefusedSound{3, 6};
constexpr Sound kSupplySound{0, 1};
constexpr Sound kWaitSound{3, 97};
constexpr Sound kCheckedInSound{3, 2};
constexpr Sound kNotCheckedInSound{3, 3};

}  // namespace

const char* CoinConsumeTest::ResultText(PayResult result) {
    switch (result) {
        case PayResult::Done: return "消費成功。"_sjis;
        case PayResult::Short: return "残高不足。"_sjis;
        case PayResult::Maintenance: return "メンテ中"_sjis;
        case PayResult::Cancelled: return "キャンセル"_sjis;
        case PayResult::Failed: return "エラー"_sjis;
        default: return "";
    }
}

int CoinConsumeTest::SupplyAmount(int limit, int extra) {
    const int want = extra + kSupplyStep;
    if (want < 0)
        return 0;
    // The service takes the amount as a 16-bit value; a larger one is held to its top rather than wrapped.
    return std::min({limit, want, kMostSupply});
}

void CoinConsumeTest::Init() {
    m_cursor = kInitialize;
    ui::SetCreditDisplayMode(CreditDisplayMode::WithService);
    network::ReadCreditOptionBlock();
    if (!GraphicUtility::LoadIfsList(kPackages))
        framework::RecordDataError(framework::DataErrorKind::Graphic);
    m_flow = std::make_unique<CoinConsume>();
    m_flow->Init(kFlowPriority);
    m_runner.Start(this, &CoinConsumeTest::StateFuncMenu);
    CmnSysOverlay& overlay = CmnSysOverlay::Get(kOverlayKind, CmnSysOverlay::TimerMode::Seconds, kOverlayPriority);
    if (!overlay.IsTimerCounting())
        overlay.ShowTimer();
    // The payment flow turns the guide's pages.
    overlay.SetOperation(kOperationGuide);
    CMenuBG2::GetInstance().Show(kBackgroundPriority);
    CMenuBG2::GetInstance().SetVisible(true);
    kMenuMusic.Play(true);
}

void CoinConsumeTest::Act() {
    switch (m_cursor) {
        case kCheckIn: m_runner.ChangeStep(MenuStep::CheckingIn); break;
        case kCheckOut:
            OrbcoinCheckoutIfCheckedIn();
            kDoneSound.Play();
            break;
        case kInitialize:
            m_kind = PayKinds::kNone;
            m_flow->Release();
            m_flow->Init(kFlowPriority);
            OrbcoinCheckoutIfCheckedIn();
            kDoneSound.Play();
            break;
        case kConsumeCoin:
            m_kind = PayKinds::kLightCredit;
            if (CanConsumeCreditPlayType(UlmPlayType::kLightStart)) {
                m_runner.ChangeState(&CoinConsumeTest::StateFuncWaitConsume);
                kStartSound.Play();
            } else {
                kRefusedSound.Play();
            }
            break;
        case kConsumeVorlix:
            m_kind = PayKinds::kLightVorlix;
            m_runner.ChangeState(&CoinConsumeTest::StateFuncWaitConsume);
            break;
        case kSupply: {
            const int amount = SupplyAmount(ulm_orbcoin_query_supply_limit(), ulm_orbcoin_query_extra());
            ulm_orbcoin_supply_extra(amount);
            zel_log_info(kLogCategory, "supplied %d, extra now %d", amount, ulm_orbcoin_query_extra());
            kSupplySound.Play();
            break;
        }
        default: break;
    }
}

void CoinConsumeTest::StateFuncMenu() {
    if (m_runner.GetStep<MenuStep>() == MenuStep::CheckingIn)
        return WaitCheckin();
    if (developer::IsStartTriggered())
        return Act();
    if (IOUtility::GetKnobDelta(IO::Knob::Both) != 0) {
        kCursorSound.Play();
        m_cursor = developer::WrapIndex(m_cursor + kCursorWrap + IOUtility::GetKnobDelta(IO::Knob::Both), kRowCount);
    }
}

void CoinConsumeTest::CheckIn() {
    // The PIN is the developer's own, from the configuration; it is never written to the log.
    const std::string pin = GetApplicationConfig().GetString(kPinKey);
    if (pin.empty()) {
        zel_log_warning(kLogCategory, "no check-in: %s is not set", kPinKey);
        return;
    }
    kWaitSound.Play(true);
    ulm_orbcoin_checkin(IOUtility::GetCardId(), network::GetInsertedCardKind(), pin);
    m_checkinStarted = true;
}

void CoinConsumeTest::WaitCheckin() {
    // As in card entry's e-money step: the credit display shows the session's balance, not the extra alone.
    gamedata::GetCreditState().playerEntered = true;
    if (m_runner.IsFirstFrameOfStep()) {
        m_checkinStarted = false;
        CheckIn();
        if (!m_checkinStarted)
            m_runner.ChangeStep(MenuStep::Menu);
        return;
    }
    if (ulm_orbcoin_query_checkin_status() == UlmOrbcoinResult::Busy)
        return;
    CtrlSound::Stop(kWaitSound.bank, kWaitSound.index);
    const bool checkedIn = ulm_orbcoin_query_session_state() == UlmOrbcoinSession::CheckedIn;
    (checkedIn ? kCheckedInSound : kNotCheckedInSound).Play();
    zel_log_info(kLogCategory, "check-in ended: %s", checkedIn ? "checked in" : "not checked in");
    m_runner.ChangeStep(MenuStep::Menu);
}

void CoinConsumeTest::StateFuncWaitConsume() {
    if (m_runner.IsFirstFrameOfState()) {
        m_flow->ClearResult();
        if (m_kind != PayKinds::kNone)
            m_flow->StartPayment(m_kind);
        return;
    }
    if (m_kind != PayKinds::kNone && (!m_flow->IsIdle() || m_flow->GetResult() == PayResult::Busy))
        return;
    const PayResult result = m_kind == PayKinds::kNone ? PayResult::Failed : m_flow->GetResult();
    if (const char* text = ResultText(result); *text != '\0')
        zel_log_misc(kLogCategory, "%s", text);
    m_runner.ChangeState(&CoinConsumeTest::StateFuncMenu);
}

bool CoinConsumeTest::Update() {
    m_runner.Update();
    m_flow->Update();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->Update();
    CMenuBG2::GetInstance().Update();
    return developer::IsBackCombination();
}

void CoinConsumeTest::Draw() {
    m_flow->Draw();
    const bool checkingIn =
        m_runner.Is(&CoinConsumeTest::StateFuncMenu) && m_runner.GetStep<MenuStep>() == MenuStep::CheckingIn;
    if (checkingIn) {
        developer::DrawPageText(kSessionX, kSessionY, kCheckingIn);
    } else {
        const bool active = ulm_orbcoin_query_session_state() == UlmOrbcoinSession::CheckedIn;
        developer::DrawPageText(kSessionX, kSessionY, active ? kSessionActive : kSessionInactive);
    }
    // The cursor's row is green while the menu takes a choice, and red while a check-in or a payment runs.
    const bool busy = checkingIn || m_runner.Is(&CoinConsumeTest::StateFuncWaitConsume);
    for (int row = 0; row < kRowCount; ++row) {
        const bool current = row == m_cursor;
        const std::string text = std::string(developer::RowMark(current)) + kRows[row];
        developer::DrawPageText(kMenuX, kMenuY + kRowStep * row, text.c_str(),
                                !current ? developer::kWhite
                                : busy   ? developer::kRed
                                         : developer::kGreen);
    }
}

void CoinConsumeTest::Term() {
    if (m_flow)
        m_flow->Release();
    m_flow.reset();
    CMenuBG2::GetInstance().Close();
    CmnSysOverlay::Destroy();
    CtrlSound::StopAll();
}

}  // namespace DustmereTest
