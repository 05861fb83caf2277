// The purchase of the printed-card generator: the payment, the draw, the print jobs and what the cards unlock.

#include <optional>

#include "gamedata/catalog/zedizoz_card_entry.h"
#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/credit_state.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/generator/generator_catalogue.h"
#include "gamedata/generator/generator_type_info.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/zel/log.h"
#include "network/reports/statistics.h"
#include "network/service/trade_requests.h"
#include "print/real_generator_game_data.h"
#include "scene/station/card_generator/generator_draw.h"
#include "scene/station/card_generator/generator_select_component.h"
#include "scene/station/card_generator/result_generator_get.h"
#include "ui/pay/coin_consume.h"
#include "ui/windows/item_unlock_window.h"

namespace {

/// The pop-up is told to end by itself after this long.
constexpr std::uint32_t kPopUpTimeOutFrames = 1679;

}  // namespace

// Entered from StateFuncClose with the count that was confirmed. The state lasts one frame: either
// play has been stopped for e-money and the screen closes, or the payment starts and
// StateFuncConsume waits for its outcome.
void CGeneratorSelectComponent::StateFuncVorlixReauth() {
    if (gamedata::GetCreditState().vorlixStoppedForPlay) {
        m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncClosed);
        return;
    }
    // The shared payment flow asks for the PIN again when the e-money service wants it, then consumes.
    m_payFlow->ClearResult();
    m_payFlow->StartPayment(m_payItem, m_buyCount, IsPremium(m_buyCount),
                            MakeMenuPaymentRules(CoinConsumeComponents::VorlixMessage::kOverNotchPrint));
    m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncConsume);
}

void CGeneratorSelectComponent::StateFuncConsume() {
    // The first frame is passed over, so that the flow's rest from before the payment is not taken
    // for its end.
    if (m_runner.IsFirstFrameOfState() || !m_payFlow->IsIdle())
        return;
    const PayResult result = m_payFlow->GetResult();
    m_payFlow->ClearResult();
    if (result == PayResult::Done) {
        // Past the spending limit the cards are still printed, but nothing more is offered.
        if (gamedata::GetCreditState().vorlixStoppedForPlay)
            m_purchasesLeft = 0;
        m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncPrintResult, PrintStep::Draw);
        return;
    }
    // Every result other than Done ends here with nothing drawn or queued.
    m_purchasesLeft =
        station::GetPurchasesLeftAfterRefusal(m_purchasesLeft, result, m_paidWithVorlix, m_shortBalanceCount);
    m_buyCount = 0;
    m_runner.ChangeState(&CGeneratorSelectComponent::StateFuncClosed);
}

// Draws the paid cards and hands them to the printer. The player's items are left alone:
// ShowDrawResult adds the cards afterwards, and the gene power changes worked out here need that
// order, as they ask which cards were held before the batch. When nothing was bought the list is
// empty and neither the catalogue nor the queue is touched.
std::vector<int> CGeneratorSelectComponent::DrawCards() {
    if (m_resultPopUp)
        m_resultPopUp->Clear();
    if (m_buyCount <= 0)
        return {};
    CountBoughtPrints(gamedata::GameData<CCabinetSettingGameData>().book, m_paidWithVorlix, m_buyCount);
    CGeneratorTypeInfoData& catalogue = gamedata::GameData<CGeneratorTypeInfoData>();
    const GeneratorTypeInfo* entry = catalogue.Find(m_buyGeneratorId);
    catalogue.currentGeneratorId = entry ? entry->id : 0;
    catalogue.pendingGain = 0;
    // m_drawnThisVisit holds only the earlier purchases at this point; the loop below appends this
    // batch for the next draw.
    std::vector<int> cards =
        station::DrawGeneratorCards(entry, m_buyCount, station::IsPlayersGenePowerFull(entry), m_drawnThisVisit);
    CRealGeneratorGameData& queue = gamedata::GameData<CRealGeneratorGameData>();
    // One change per card in the same order, since both lists are read with one index. Without an
    // entry three cards would give 0, 0, 0.
    m_lastPowerChanges =
        entry ? station::GetGenePowerChanges(*entry, station::GetGeneratorPower(*entry), cards,
                                             gamedata::GetPlayerInfo().hasCard, station::IsPrintedCardHeld)
              : std::vector<int>(cards.size(), 0);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int card = cards[i];
        const int change = m_lastPowerChanges[i];
        m_drawnThisVisit.push_back(card);
        const print::PrintOrder order{.cardId = card,
                                      .kind = print::PrintKind::Generator,
                                      .generatorPower = change,
                                      .generatorId = m_buyGeneratorId};
        // A refused job is only logged: the card stays in the returned list and is still shown and
        // credited.
        if (!queue.AddPrintJob(order))
            zel_log_warning("Generator", "The printer's queue took no job for card %d", card);
    }
    queue.ProcessPrintJobs(print::PrintKind::Generator);
    queue.AllowPrinting(print::PrintKind::Generator);
    OrbinetSetRequestGamePrint();
    return cards;
}

// Credits the drawn cards and fills the pop-up. It has to follow the DrawCards call that returned
// the cards, because m_lastPowerChanges is read by the same index.
void CGeneratorSelectComponent::ShowDrawResult(const std::vector<int>& cards) {
    CResultGeneratorGet& popUp = *m_resultPopUp;
    if (popUp.IsIdle())
        popUp.Clear();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int cardId = cards[i];
        PlayerItem* item =
            gamedata::GetPlayerItems().FindItem(gamedata::ItemType::ZedizozCard, static_cast<std::uint32_t>(cardId));
        const bool isNew = item && station::AddPrintedCard(*item);
        // The test stands after AddPrintedCard, so cards beyond the pop-up's room still reach the
        // player's items.
        if (i >= CResultGeneratorGet::kMaxCards)
            continue;
        popUp.cards[i] = {.cardId = cardId,
                          .secondCardId = cardId,
                          .state = station::GetPrizeCardState(isNew, gamedata::FindZedizozCard(cardId)),
                          .genePower = m_lastPowerChanges[i]};
        popUp.cardCount = static_cast<int>(i) + 1;
    }
    m_popUpWait = 0;
    // Without its layout the cards are the player's all the same.
    if (popUp.cardCount > 0 && popUp.Setup())
        popUp.Start();
}

// Returns true once the pop-up has ended or if it never ran. m_popUpWait is 0 on the first call: a
// running pop-up turns it to 1 and later calls pass the inputs on, while a pop-up that did not
// start ends the wait at once.
bool CGeneratorSelectComponent::WaitDrawResult(bool timeOut) {
    CResultGeneratorGet& popUp = *m_resultPopUp;
    if (m_popUpWait == 0) {
        if (popUp.IsRunning()) {
            m_popUpWait = 1;
            return false;
        }
        return true;
    }
    if (m_inputs.decide)
        popUp.SetStartPressed();
    if (timeOut)
        popUp.RequestFinish();
    if (m_inputs.decide && popUp.IsIntroRunning())
        popUp.SkipIntro();
    return popUp.IsIdle();
}

// Shows one window at a time and opens the items after the last one. With cards 7 and 9 pending,
// the first call shows 7, a later one shows 9, and the next call with an idle window finds the
// counter at 2, opens both items and moves on. A card whose window does not open is skipped on
// screen, yet its item is opened too.
void CGeneratorSelectComponent::OpenAppealCards() {
    if (m_runner.IsFirstFrameOfStep()) {
        m_unlockCounter = 0;
        m_pendingAppealCards =
            station::ListAppealCardsToOpen(ZedizozCardTable(), station::IsPrintedCardHeld, station::IsAppealCardShut);
    }
    if (!m_unlockWindow->IsIdle())
        return;
    while (m_unlockCounter < m_pendingAppealCards.size()) {
        const int id = m_pendingAppealCards[m_unlockCounter++];
        if (m_unlockWindow->Open({.type = gamedata::ItemType::AppealCard, .id = id}))
            return;
    }
    for (const int id : m_pendingAppealCards) {
        if (PlayerItem* appeal =
                gamedata::GetPlayerItems().FindItem(gamedata::ItemType::AppealCard, static_cast<std::uint32_t>(id)))
            appeal->Open();
    }
    m_runner.ChangeStep(PrintStep::Crews);
}

// Each crew is unlocked just before its window, and one for which UnlockCrew returns false gets no
// window. The list is built anew on each idle call, so m_lastDrawn must not change during the
// step, or m_unlockCounter would point at another crew.
void CGeneratorSelectComponent::UnlockCrews() {
    if (m_runner.IsFirstFrameOfStep())
        m_unlockCounter = 0;
    if (!m_unlockWindow->IsIdle())
        return;
    if (gamedata::GetPlayerInfo().hasCard) {
        const std::vector<int> crews = station::GetCardCrews(m_lastDrawn, gamedata::FindZedizozCard);
        while (m_unlockCounter < crews.size()) {
            const int crew = crews[m_unlockCounter++];
            if (UnlockCrew(crew)) {
                m_unlockWindow->Open({.type = gamedata::ItemType::Crew, .id = crew});
                return;
            }
        }
    }
    m_runner.ChangeStep(PrintStep::Finish);
}

void CGeneratorSelectComponent::FinishPurchase() {
    CreditState& credit = gamedata::GetCreditState();
    gamedata::GetPlayerInfo().printedCardCount += static_cast<std::uint32_t>(m_buyCount);
    // IsPremium returns false once premiumPrintUsed is set, so it is asked before the flag
    // changes, and the purchases left are worked out after.
    if (IsPremium(m_buyCount)) {
        credit.premiumPrintUsed = true;
        CountUpCoinStatistic(network::CoinStatistic::PremiumPrint);
    }
    m_purchasesLeft =
        station::GetPurchasesLeftAfterPurchase(m_purchasesLeft, credit.premiumPrintUsed, GetPrintableCardCount());
    if (const std::optional<network::CoinStatistic> statistic = station::GetPrintCountStatistic(m_buyCount))
        CountUpCoinStatistic(*statistic);
    HoldTimer(false);
    m_resultPopUp->Clear();
    m_buyCount = 0;
    m_buyPayItem = PayKinds::kNone;
    m_runner.ChangeState(m_purchasesLeft >= 1 ? &CGeneratorSelectComponent::StateFuncOpen
                                              : &CGeneratorSelectComponent::StateFuncClosed);
}

// Runs Draw, AppealCards, Crews and Finish in turn, or goes from Draw straight to Finish when the
// count is zero. Drawing is tied to the first frame of its step, so one payment draws one batch.
void CGeneratorSelectComponent::StateFuncPrintResult() {
    switch (m_runner.GetStep<PrintStep>()) {
        case PrintStep::Draw:
            if (m_runner.IsFirstFrameOfStep()) {
                HoldTimer(true);
                m_lastDrawn = DrawCards();
                if (m_buyCount > 0)
                    ShowDrawResult(m_lastDrawn);
                else
                    m_runner.ChangeStep(PrintStep::Finish);
            } else if (WaitDrawResult(m_runner.GetFramesInStep() > kPopUpTimeOutFrames)) {
                m_runner.ChangeStep(PrintStep::AppealCards);
            }
            break;
        case PrintStep::AppealCards: OpenAppealCards(); break;
        case PrintStep::Crews: UnlockCrews(); break;
        case PrintStep::Finish: FinishPurchase(); break;
    }
}
