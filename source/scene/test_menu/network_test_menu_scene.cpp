/*
 * Fills in the network page of a shared settings base class: the item table, how values are read,
 * saved and drawn, and a state function for each item with behaviour of its own. Edits go into the
 * working copy m_working, and the cabinet's settings change only through SaveValues. Two items
 * open child scenes, and the name returned by the shop name editor goes back into the working
 * copy.
 */
#include "scene/test_menu/network_test_menu_scene.h"

#include <memory>
#include <string>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/orb3/status.h"
#include "platform/text/sjis.h"

using namespace test_menu;

namespace {

using Page = CNetworkTestMenuScene;

// The places of the first four items in m_itemTable, which DrawValue and OnUpdate rely on;
// reordering the table means changing these too.
enum Row : int { kParticipationRow, kShopNameRow, kAreaRow, kGroupIdRow };
constexpr int kValueX = 600;
// Groups are stored as 0 to 15 and shown as 1 to 16.
constexpr std::uint32_t kLastGroupId = 15;
constexpr std::size_t kMaxAreaBytes = 20;

void PrintValue(int y, const QZ2D::ColorF& color, int font, const std::string& text) {
    FontManager::PrintEx(kValueX, y, color, font, TextAlign::kLeft, "%s", text.c_str());
}

}  // namespace

// Labels and the spacer have no state function, since they only show text.
CNetworkTestMenuScene::CNetworkTestMenuScene()
    : m_itemTable{{
          {"orbinet", nullptr, ITEM_LABEL},
          {"SHOP NAME", &Page::StateFuncShopName, 0},
          {"AREA", nullptr, ITEM_LABEL},
          {"CABINET GROUP ID", &Page::StateFuncGroupId, 0},
          {"NETWORK CHECK", &Page::StateFuncNetworkCheck, 0},
          {"", nullptr, ITEM_SPACER},
          {"FACTORY SETTINGS", &Page::StateFuncFactory, 0},
          {"SAVE AND EXIT", &Page::StateFuncSaveAndExit, 0},
          {"EXIT", &Page::StateFuncExit, 0},
      }} {}

bool CNetworkTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    StartPage("NETWORK OPTIONS", m_itemTable);
    return true;
}

void CNetworkTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    if (childReturned) {
        SetTitle("NETWORK OPTIONS");
        SetCaption(nullptr);
        // Both child scenes return here, so the result is taken as a name only if it holds a
        // string and the cursor is still on the row that opens the editor. Otherwise the working
        // name stays as it was.
        if (const auto name = result.As<std::string>(); name && m_cursor == kShopNameRow)
            m_working.shopName = *name;
    }
    CSettingsTestMenuScene::OnUpdate(childReturned, result);
    if (childReturned)
        TestMenuKeyTrigger = 0;
}

// Returned by value, so editing the working copy leaves the cabinet's settings untouched until
// they are saved.
NetworkSettings CNetworkTestMenuScene::ReadValues() const {
    return gamedata::GameData<CCabinetSettingGameData>().network;
}

NetworkSettings CNetworkTestMenuScene::FactoryValues() const {
    return {};
}

// The settings in use take the new values first and the record is written from them, so they hold
// the new values whatever the save returns.
bool CNetworkTestMenuScene::SaveValues(const NetworkSettings& values) {
    NetworkSettings& network = gamedata::GameData<CCabinetSettingGameData>().network;
    network = values;
    return gamedata::SaveCabinetBlock(network);
}

// Only the group row changes its value with the keys; the others start an action, so they get the
// other help text.
const char* const* CNetworkTestMenuScene::HelpOf(const Item& item) const {
    return item.state == &Page::StateFuncGroupId ? kValueHelp : kActionHelp;
}

void CNetworkTestMenuScene::StateFuncShopName() {
    // A press that moves the cursor is used up by the move, so the editor does not open in the
    // same update.
    if (!MoveCursorByKeys() && IsExecuteTriggered())
        ChangeChild(framework::SceneId::ShopNameEditTestMenu, framework::SceneValue::Of(m_working.shopName));
}

void CNetworkTestMenuScene::StateFuncGroupId() {
    // A direction of 0 means no value key was pressed, and the number is left alone.
    if (const int direction = ValueKeyDirection())
        m_working.cabinetGroupId = static_cast<std::uint32_t>(
            StepWrapped(static_cast<int>(m_working.cabinetGroupId), direction, 0, static_cast<int>(kLastGroupId)));
}

void CNetworkTestMenuScene::StateFuncNetworkCheck() {
    if (!MoveCursorByKeys() && IsExecuteTriggered())
        ChangeChild(framework::SceneId::NetworkCheckMenu);
}

void CNetworkTestMenuScene::DrawValue(int row, int y) {
    switch (row) {
        case kParticipationRow: PrintValue(y, TestMenuColor::kDisabled, FontManager::kDefaultFont, "ON"); break;
        case kShopNameRow:
            if (m_working.shopName.empty())
                PrintValue(y, TestMenuColor::kDefault, FontManager::kSmallFont, "未設定"_sjis);
            else
                PrintValue(y, TestMenuColor::kCursor, FontManager::kSmallFont, m_working.shopName);
            break;
        case kAreaRow: {
            // Without a status from the host the text is empty, and the row then shows that the
            // area has not been obtained.
            const std::string area =
                zel_orb3_get_status(Orb3Text::Item, "location/regionjname").value_or("").substr(0, kMaxAreaBytes);
            PrintValue(y, TestMenuColor::kNormal, FontManager::kSmallFont, area.empty() ? "未取得"_sjis : area);
            break;
        }
        case kGroupIdRow:
            // The number is drawn one higher than stored, so a stored 5 reads 6. Group 0 has the
            // default colour, which sets a changed group apart.
            FontManager::PrintEx(kValueX, y,
                                 m_working.cabinetGroupId == 0 ? TestMenuColor::kDefault : TestMenuColor::kCursor,
                                 FontManager::kDefaultFont, TextAlign::kLeft, "%2u", m_working.cabinetGroupId + 1);
            break;
        default: break;
    }
}
