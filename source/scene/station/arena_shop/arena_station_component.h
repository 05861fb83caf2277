#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/texture_file.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/station/arena_shop/arena_shop_items.h"
#include "ui/preview/music_preview_player.h"

class CItemUnlockWindow;
class CMusicUnlockWindow;
class CYesNoWindow;

/// The arena station: the shop in which a player spends arena points on crews, appeal cards, MIX DISC entries and
/// musics. A scrolling list grouped by category, ticks for a multiple purchase, a question, and unlock windows for
/// what was received. The my-room scene feeds it every frame and waits for it to be idle again.
class CArenaStationComponent {
public:
    CArenaStationComponent();
    virtual ~CArenaStationComponent();

    bool Initialize();
    void Update();
    void Draw();
    /// Whether at least one item can be bought now.
    bool HasAvailableItem();

    void Open() { m_runner.ChangeState(&CArenaStationComponent::StateFuncOpen); }
    bool IsIdle() const { return m_runner.Is(&CArenaStationComponent::StateFuncIdle); }

    const std::vector<ArenaShopItem>& GetRows() const { return m_rows; }
    int GetCursorIndex() const { return m_cursorIndex; }

    void StateFuncIdle() {}
    void StateFuncOpen();
    void StateFuncSelect();
    void StateFuncShortOfAp();
    void StateFuncLockInfo();
    void StateFuncConfirm();
    void StateFuncPurchase();
    void StateFuncClose();

private:
    enum class WindowStep { Open = 0, Wait = 1, Close = 2, Done = 3 };
    enum class PurchaseStep { Grant = 0, Musics = 1, Crews = 2, Cards = 3, Finish = 4 };
    enum Layer { Frame, Message, Background, LockInfo };

    void BuildCatalogue();
    void RebuildRows();
    void ReleaseRows();
    void AddRow(const ArenaShopItem& item, std::string_view symbol, QZ2D::Point& at);
    void AddHeader(const ArenaShopItem& item, QZ2D::Point& at);
    void AddFooter(ArenaShopItemKind kind, QZ2D::Point& at);
    void SetItemRowTexts(ArenaShopItem& row);
    void SetMusicRowTexts(ArenaShopItem& row, const std::string& colour);
    /// Starts reading the rows' appeal cards and jackets on the background worker, for the frame that opens the list.
    void ReadRowPicturesAhead();
    void RefreshRowMarks();
    void ScrollRows(float factor);
    void SetCursor(int index);
    void MoveCursor(int steps);
    void JumpCategory(int direction);
    void RequestPreview();
    void RefreshApTexts();
    /// The first of the chosen rows of the kind that can be bought, and how many there are.
    const ArenaShopItem* FindChosen(ArenaShopItemKind kind, int& count) const;
    /// Starts reading the pictures of the windows that announce the first crew and card chosen.
    void ReadUnlockPicturesAhead();
    bool ShowUnlockWindow(ArenaShopItemKind kind);
    void ShowWindowStep(Layer layer, std::uint32_t limitMs);
    void StartClosing();
    bool IsTimeUp() const;

    StateFuncRunner<CArenaStationComponent> m_runner;
    CLayerSet m_layers;
    int m_cursorIndex = 0;
    bool m_scrolling = false;
    bool m_multiSelect = false;
    std::vector<ArenaShopItem> m_catalogue;
    std::vector<ArenaShopItem> m_rows;
    QZ2D::Rect m_viewport;
    CULKazariFontMcOff m_nowApText;
    CULKazariFontMcOff m_totalApText;
    CULKazariFontMcOff m_afterApText;
    CULKazariFontMcOff m_messageText;
    CULKazariFontMcOff m_periodText;
    CULKazariFontMcOff m_lockInfoText;
    std::vector<int> m_mixDiscMusicIds;
    MusicPreviewPlayer m_preview;
    /// By item, for as long as the shop is.
    std::map<int, TextureAndBitmapInfo> m_appealCardTextures;
    std::map<int, qz2d::VemTexturePtr> m_jackets;
    /// Until the list is first built.
    std::deque<platform::TextureReadAhead> m_picturesAhead;
    platform::TextureReadAhead m_crewAhead;
    platform::TextureReadAhead m_cardAhead;
    std::unique_ptr<CYesNoWindow> m_yesNo;
    std::unique_ptr<CItemUnlockWindow> m_itemUnlock;
    std::unique_ptr<CMusicUnlockWindow> m_musicUnlock;
};

namespace station {

/// The crews that the shop can sell, by id, as the list names them.
const std::map<int, std::string>& GetArenaShopCrewNames();
/// The exchange period, its end the last day before `shop_end`.
std::string FormatArenaShopPeriod(std::uint32_t shopStart, std::uint32_t shopEnd);

}  // namespace station
