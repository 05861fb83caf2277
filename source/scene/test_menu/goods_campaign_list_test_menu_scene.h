#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/service/common_game_data.h"
#include "gamedata/service/goods_data_list.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "scene/test_menu/test_menu_base.h"

namespace network {
struct CampaignRecord;
}

/// "キャンペーン在庫確認": the shop's stock of each campaign goods, as the service keeps it piece by piece, with its
/// exchanges; the operator adds or removes pieces and saves the change with the service.
class CGoodsCampaignListTestMenuScene final : public CBaseTestMenuScene {
public:
    /// A goods never has more pieces, changes included.
    static constexpr int kMostPieces = 50;
    /// The pieces added on one visit, over all goods.
    static constexpr int kMostAdded = 99999;
    /// The page's own state of a piece that it removed and has not saved yet.
    static constexpr int kRemoved = 4;

    struct Row {
        GoodsEntry goods;
        int total = 0;
        int inStock = 0;
        int waiting = 0;
        int change = 0;
        int scroll = 0;
        bool includeReserve = true;
    };

    /// The page's working copy of the service's pieces, in goods order.
    static void SortStock(std::vector<gamedata::FactoryStock>& stock);
    /// BT-C on a goods: undoes an addition, else marks a piece in stock as removed; false with nothing to remove.
    static bool RemovePiece(Row& row, std::vector<gamedata::FactoryStock>& stock, std::uint32_t now);
    /// BT-D on a goods: puts a removed piece back, else adds one; false at the limits.
    static bool AddPiece(Row& row, std::vector<gamedata::FactoryStock>& stock, int addedInAll);
    /// What the list shows of a goods: what is in stock after the change, and the waiting pieces when they count in.
    static int ShownStock(const Row& row);
    /// The changed goods from `from` on, as many as a request holds; `from` is left past the last one taken.
    static network::CampaignRecord TakeChanges(const std::vector<Row>& rows, std::size_t& from);
    /// Whether a changed goods is left from `from` on: for a further request, or from 0 whether to save on leaving.
    static bool HasChangesFrom(const std::vector<Row>& rows, std::size_t from);

private:
    enum class SaveStep { Ask, Send, SendMore, Reload, Failed };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncLoad();
    void StateFuncList();
    void StateFuncSaveStock();
    void StateFuncAskExit();
    void StateFuncMessage();

    bool BuildRows();
    void Select(int cursor);
    void ShowImage(const GoodsEntry& goods);
    void HideImage();
    /// Shows the text for so many frames, then returns.
    void FinishWith(const char* message, std::uint32_t frames);

    void DrawRows() const;
    void DrawHistory() const;

    StateFuncRunner<CGoodsCampaignListTestMenuScene> m_runner;
    CGoodsDataList m_list;
    std::vector<gamedata::FactoryStock> m_stock;
    std::vector<Row> m_rows;
    std::vector<const gamedata::FactoryStock*> m_history;
    int m_cursor = 0;
    std::size_t m_sendFrom = 0;
    int m_addedInAll = 0;
    int m_historyLines = 0;
    int m_historyY = 0;
    QZ2D::LayerPtr m_image;
    std::string m_imagePackage;
    const char* m_message = nullptr;
    std::uint32_t m_messageFrames = 0;
    bool m_messageCentred = false;
};
