#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"

struct AppealCardInfo;
struct AppealCardListItem;
namespace AppealCardSelectComponent {
class CAppealCardNarrowDownSelect;
}

/// The picker of the player's appeal card: the owned cards on pages of 15, narrowed by folder, with favourites and a
/// preview of each card's eight messages. The decided card becomes the profile's and heads the recently used ones.
/// Its owner opens it and waits until it is idle again; the owner's countdown ends it.
class CAppealCardSelect {
public:
    static constexpr int kPageSize = 15;
    static constexpr int kRowSize = 5;

    CAppealCardSelect();
    virtual ~CAppealCardSelect();

    bool Create();
    void Release();
    void Update();
    void Draw();

    /// The owner's opening: the narrowing shows, and the sub-monitor its frame.
    void Open();
    bool IsIdle() const { return m_runner.Is(&CAppealCardSelect::StateFuncIdle); }

    int GetCursorCardId() const;
    static std::string GetCardClipName(int index);
    void MoveCursor(int direction, int count);
    void SetMessageSlot(int row, int column);
    int GetPageChangeLevel() const;
    void BuildCardList();

    const std::vector<const AppealCardInfo*>& GetCards() const { return m_cards; }
    int GetCursor() const { return m_cursor; }
    int GetFolder() const { return m_folder; }

    enum Direction { kLeft = 37, kUp = 38, kRight = 39, kDown = 40 };

    void StateFuncIdle() {}
    void StateFuncIn();
    void StateFuncMain();
    void StateFuncNarrow();
    void StateFuncWaitNarrowClosed();
    void StateFuncDecide();

private:
    QZ2D::CLayerBase* GetLayer(int index) const { return m_layers.GetLayer(index); }
    void RefreshPage();
    void ShowStatus(int cardId);
    void DrawCursorFrame();
    void DrawScrollBar();

    StateFuncRunner<CAppealCardSelect> m_runner;
    int m_phase = 0;
    CLayerSet m_layers;
    CULKazariFontMcOff m_statusTitle;
    CULKazariFontMcOff m_statusIllustrator;
    std::unique_ptr<AppealCardSelectComponent::CAppealCardNarrowDownSelect> m_narrowing;
    std::vector<std::unique_ptr<AppealCardListItem>> m_slots;
    std::uint32_t m_openingCardId = 0;
    std::uint16_t m_currentCardId = 0;
    std::vector<const AppealCardInfo*> m_cards;
    int m_cursor = -1;
    float m_smoothCursor = -1.0f;
    bool m_barSettled = false;
    int m_messageRow = 0;
    int m_messageColumn = 0;
    int m_messageFade = 100;
    int m_framesSincePageChange = 99999;
    float m_smoothBar = 0;
    bool m_firstDraw = true;
    int m_folder = 0;
    std::array<bool, 2> m_fxHeld{};
};
