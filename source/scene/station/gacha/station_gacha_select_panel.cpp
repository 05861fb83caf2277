/*
 * Builds and animates one panel of the generator choice: a frame layer, a generator picture
 * attached to it, and five number displays for the card counts, the price and the energy. Create
 * picks the layers by group and fills in the numbers, and the exit panel has none, which
 * m_hasNumbers tells Update and Draw. The owner then calls Enter and Leave, which start StateIn
 * and StateOut, and Update has to run each frame for these to progress. IsDone reports the end of
 * StateOut only. The free functions in namespace station read the player's energy and work out how
 * many draws it covers.
 */
#include "scene/station/gacha/station_gacha_select_panel.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "gamedata/player/player_info.h"
#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/registry.h"
#include "gamedata/rules/appeal_cards.h"
#include "gamedata/service/extend_game_data.h"
#include "qz2d/text/font_ex.h"
#include "scene/station/station_assets.h"

namespace {

constexpr QZ2D::Priority kPanelOffset = 42;
constexpr int kSpecialGroup = 4;
constexpr const char* kGroupSymbols[] = {"generator_01", "generator_02", "generator_03", "generator_04",
                                         "generator_sp"};
constexpr int kSmallDigits = 4;
constexpr int kLargeDigits = 7;
constexpr const char* kTotalClips[] = {"total_0001_usr", "total_0010_usr", "total_0100_usr", "total_1000_usr"};
constexpr const char* kOwnedClips[] = {"get_0001_usr", "get_0010_usr", "get_0100_usr", "get_1000_usr"};
constexpr const char* kPriceClips[] = {"pc_0000001_usr", "pc_0000010_usr", "pc_0000100_usr", "pc_0001000_usr",
                                       "pc_0010000_usr", "pc_0100000_usr", "pc_1000000_usr"};
constexpr const char* kEnergyClips[] = {"pc_have_0000001_usr", "pc_have_0000010_usr", "pc_have_0000100_usr",
                                        "pc_have_0001000_usr", "pc_have_0010000_usr", "pc_have_0100000_usr",
                                        "pc_have_1000000_usr"};
constexpr const char* kRemainingClips[] = {"pc_out_0000001_usr", "pc_out_0000010_usr", "pc_out_0000100_usr",
                                           "pc_out_0001000_usr", "pc_out_0010000_usr", "pc_out_0100000_usr",
                                           "pc_out_1000000_usr"};
constexpr int kStyleAlpha = 100;
constexpr int kFillAlpha = 40;
constexpr float kPriceGreen = 254.0f / 255.0f;
constexpr float kPriceBlue = 113.0f / 255.0f;
constexpr QZ2D::Priority kSpTextPriority = 42;
constexpr const char* kSpTextStyle = "[sz:18][c:45479D]";
constexpr int kNoticeType = 1;

/// The name of the first notice that marks the special generator's pick-up.
std::string FindSpecialName() {
    // The marker may stand in any of four text parameters, while the name itself comes from the
    // first one. Without a marked notice the result is empty, and Create then shows no text.
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(kNoticeType)) {
        for (const std::string* text :
             {&entry.param_str_2, &entry.param_str_3, &entry.param_str_4, &entry.param_str_5}) {
            if (HasPickupMarker(*text))
                return entry.param_str_1;
        }
    }
    return {};
}

}  // namespace

namespace station {

int GetStationEnergy() {
    return static_cast<int>(gamedata::GetPlayerInfo().gamecoinPacket);
}

int GetAffordableDraws(int most, int price) {
    // The test for a price of 0 avoids a division by zero. With an energy of 2500, a price of 1000
    // and a most of 10 this gives 2; the lower clamp turns a negative energy into 0 draws.
    return price != 0 ? std::clamp(GetStationEnergy() / price, 0, most) : most;
}

}  // namespace station

bool CStationGachaSelectPanel::Create(int group) {
    m_group = group;
    const bool exit = group == kExitGroup;
    // This range check guards the index into kGroupSymbols below; a group outside the table takes
    // the same picture as the exit.
    const bool known = group >= 0 && group < static_cast<int>(std::size(kGroupSymbols));
    // The order fixes the layer indices: row 0 is the frame that GetLayer() returns, and row 1 is
    // the picture that GetGroupLayer() returns.
    const CLayerSet::Row rows[] = {
        {station::kStationPackage, "position_generator", kPanelOffset},
        {station::kStationPackage, exit || !known ? "apca_cancel" : kGroupSymbols[group], kPanelOffset},
    };
    if (!m_layers.Create(rows, 0))
        return false;
    m_layers.SetScaleOneAndHalf();
    m_layers.Stop();
    m_hasNumbers = !exit;
    if (m_hasNumbers) {
        m_price = static_cast<int>(GetStationDrawPrice(group));
        const int catalogId = GetStationDrawCatalogId(group);
        const AppealCardCollectionCounts& counts = gamedata::GetAppealCardCollectionCounts();
        // A generator without a valid catalogue id shows 0 for both card counts instead of reading
        // outside the arrays.
        const bool countable = catalogId >= 0 && catalogId < static_cast<int>(counts.released.size());
        struct Setup {
            int digits;
            std::span<const char* const> clips;
            const char* format;
            int value;
        };
        // The rows must stand in the order of the Number enum, because m_numbers is indexed with
        // it elsewhere. The digit counts match the lengths of the clip tables: 4 for the cards, 7
        // for the energy and the price.
        const Setup setups[kNumberCount] = {
            {kSmallDigits, kTotalClips, "apca_get_%02d", countable ? static_cast<int>(counts.released[catalogId]) : 0},
            {kSmallDigits, kOwnedClips, "apca_get_%02d", countable ? static_cast<int>(counts.owned[catalogId]) : 0},
            {kLargeDigits, kPriceClips, "apca_pc_%02d", m_price},
            {kLargeDigits, kEnergyClips, "apca_pcs_%02d", station::GetStationEnergy()},
            {kLargeDigits, kRemainingClips, "apca_pcs_%02d", GetRemaining(m_drawCount)},
        };
        for (int i = 0; i < kNumberCount; ++i) {
            CULNumberTexture& number = m_numbers[i];
            number.InitStyled(GetGroupLayer(), setups[i].digits, false, setups[i].clips, setups[i].format);
            number.SetStyleA(kStyleAlpha, 1, 1, 1);
            number.SetStyleB(kFillAlpha, 1, 1, 1);
            number.SetNumber(setups[i].value);
        }
        // This comes after the loop, which gives each number the plain white style and would
        // otherwise overwrite the price's colour.
        m_numbers[Price].SetStyleA(kStyleAlpha, 1, kPriceGreen, kPriceBlue);
        // The clip shows when the draws cost more than the energy: 500 - 300 * 2 = -100 makes it
        // visible, while exactly 0 left does not.
        GetGroupLayer()->SetVisibleOfClipsNamed("apca_flame_nopack_usr",
                                                station::GetStationEnergy() - m_price * m_drawCount < 0);
    }
    // The picture hangs on a clip of the frame layer and so follows the frame's animation. It
    // stays hidden until StateIn shows it.
    m_composition.Attach(GetLayer(), "position_usr", GetGroupLayer());
    m_composition.visible = false;
    if (group == kSpecialGroup) {
        GetGroupLayer()->SetClipVisible("sel_sp_usr", false);
        const std::string name = FindSpecialName();
        // An empty name is passed without the style tag, so that the text is really empty and not
        // bare markup.
        m_spText.SetupOnClip(GetGroupLayer(), "tx", kSpTextPriority, name.empty() ? "" : kSpTextStyle + name);
        m_spText.SetFont(FontEx::GetStaticFontSet());
    }
    Reset();
    return true;
}

int CStationGachaSelectPanel::GetRemaining(int count) const {
    // The digits carry no sign, so a shortage appears as a positive amount: an energy of 500 with
    // two draws at 300 gives 100, the energy that is lacking.
    return std::abs(station::GetStationEnergy() - m_price * count);
}

void CStationGachaSelectPanel::SetClipRect(const QZ2D::Rect& rect) {
    for (int index = 0; index < m_layers.GetCount(); ++index) {
        if (QZ2D::CLayerBase* layer = GetLayer(index))
            layer->RootClip().SetClipRect(&rect);
    }
}

void CStationGachaSelectPanel::Release() {
    // The numbers and the composition were set up on the layers, so they let go of them before the
    // base class releases its part. Clearing m_hasNumbers keeps later calls of Update and Draw
    // away from the numbers until the next Create.
    for (CULNumberTexture& number : m_numbers)
        number.Release();
    m_composition.Release();
    m_spText = {};
    m_hasNumbers = false;
    CLayeredComponent::Release();
}

void CStationGachaSelectPanel::SetDrawCount(int count, bool immediate) {
    // The exit panel has no numbers to roll but still stores the count. Create reads the stored
    // count for the first remaining value, so a count set earlier carries over.
    if (m_hasNumbers)
        m_numbers[Remaining].SetNumber(GetRemaining(count), immediate ? 0 : station::kRollFrames);
    m_drawCount = count;
}

void CStationGachaSelectPanel::Update() {
    // The state runs first, so the composition and the numbers are updated after any change that
    // the state makes to the layers in this frame.
    m_runner.Update();
    m_composition.Update();
    if (!m_hasNumbers)
        return;
    for (CULNumberTexture& number : m_numbers)
        number.Update();
}

void CStationGachaSelectPanel::Draw() {
    if (m_hasNumbers) {
        for (CULNumberTexture& number : m_numbers)
            number.Draw();
    }
    m_composition.UpdateParts();
    if (m_group == kSpecialGroup) {
        m_spText.UpdateFromClip();
        m_spText.Draw();
    }
}

void CStationGachaSelectPanel::Reset() {
    // This drops a running StateIn or StateOut in favour of the empty state. m_done keeps its
    // value, so a panel that had left still reports so.
    for (CULNumberTexture& number : m_numbers)
        number.ResetApplied();
    m_runner.ChangeState(&CStationGachaSelectPanel::StateEmpty);
}

void CStationGachaSelectPanel::StateIn() {
    if (m_runner.IsFirstFrameOfState()) {
        ui::ShowLayerFrom(GetLayer(), "in");
        m_composition.visible = true;
        ui::ShowLayerFrom(GetGroupLayer(), "in");
        // Create hid this clip, so the special group has to show it again when the panel enters.
        if (m_group == kSpecialGroup && GetGroupLayer())
            GetGroupLayer()->SetClipVisible("sel_sp_usr", true);
    }
    // StateIn ends without setting m_done; an owner cannot use IsDone to wait for the entrance.
    if (ui::HasLayerReached(GetGroupLayer(), "loop"))
        m_runner.ChangeState(&CStationGachaSelectPanel::StateEmpty);
}

void CStationGachaSelectPanel::StateOut() {
    QZ2D::CLayerBase* layer = GetGroupLayer();
    if (m_runner.IsFirstFrameOfState()) {
        // The flag is cleared in the first update of this state and not in Leave itself. Until
        // that update, IsDone may still return true from an earlier exit.
        m_done = false;
        ui::PlayLayerFrom(layer, "out");
        if (m_group == kSpecialGroup && layer) {
            if (QZ2D::CMovieClip* sp = layer->GetMovieClip("sel_sp_usr"))
                sp->SetFrameLabel("out_up", true, true);
            m_spText.SetVisible(false);
        }
    }
    // Without a group layer there is no animation to wait for, so the exit completes at once and
    // an owner waiting for IsDone does not hang.
    if (!layer || layer->RootClip().IsLastFrame()) {
        m_done = true;
        m_runner.ChangeState(&CStationGachaSelectPanel::StateEmpty);
    }
}
