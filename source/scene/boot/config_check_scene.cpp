/*
 * Decides whether the operator must look at the cabinet's settings, and holds a notice on the
 * screen if so. OnAttach() works the text out once, and the rest hangs on whether it is empty: an
 * empty text makes the first update return to the caller, any other enables the TEST switch,
 * closes the coin blocker and is redrawn in each frame inside a blinking frame.
 */
#include "scene/boot/config_check_scene.h"

#include <utility>

#include "framework/test_mode.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/text/translations.h"
#include "host/ulm/orbcoin.h"
#include "io/coins.h"
#include "platform/screen.h"
#include "platform/text/sjis.h"
#include "qz2d/text/font_ex.h"
#include "scene/boot/boot_backdrop.h"

namespace {

constexpr QZ2D::Priority kFramePriority = 30;
constexpr std::uint32_t kBlinkFrames = 16;
// Nested boxes, largest first, so each leaves a rim of the one before it: 4 pixels of the first
// (750 against 742 wide), then 1 pixel of the second.
constexpr struct {
    int x, y, width, height;
    std::uint32_t color;
} kFrameBoxes[] = {
    {165, 810, 750, 300, 0xFFEF5D7A}, {169, 814, 742, 292, 0xFFFFFFFF}, {170, 815, 740, 290, 0xFF161D3F}};

std::string Translated(const char* japanese) {
    return std::string(gamedata::TranslateText(japanese));
}

// Each set bit of the mask adds its own line, so both may appear. The setting names are not passed
// through the translation.
std::string BuildUpdateRequest(std::uint32_t mask) {
    return Translated(
               "[p:1][f:7]テストモードで UPDATE SETTINGS を実行してください。[br:12]"
               "実行すると、次の設定が工場出荷時の状態に戻ります。[br:8]現在の設定を控えておいてください。[br:12]"_sjis) +
           (mask & SettingsUpdateRequest::kCoinOptions ? "  - COIN OPTIONS[br:4]" : "") +
           (mask & SettingsUpdateRequest::kVirtualCoin ? "  - VIRTUAL COIN[br:4]" : "") +
           Translated("[br:-4]       テストボタン = テストモード "_sjis);
}

/// True when the settings changed.
bool ApplyPendingTaxUpdate(CTaxRateSettings& tax) {
    constexpr std::uint32_t kUpdatedPhase = 2;
    // The exchange stands first in the chain, so the request is used up even when one of the other
    // conditions then refuses the update.
    if (!std::exchange(scene::IsTaxUpdatePending(), false) ||
        ulm_orbcoin_get_status() == UlmOrbcoinStatus::NotOffered || tax.phase == kUpdatedPhase)
        return false;
    tax.phase = kUpdatedPhase;
    gamedata::SaveCabinetBlock(tax);
    return true;
}

}  // namespace

namespace scene {

bool& IsTaxUpdatePending() {
    static bool pending = false;
    return pending;
}

// One notice is shown at a time and the order of the tests is the priority: after a version-up, a
// pending update request or a missing calibration is not mentioned.
std::string BuildSettingsNotice(const CCabinetSettingGameData& settings, bool versionUp, bool taxUpdated) {
    if (versionUp) {
        return Translated(
            "[f:7] \n \nバージョンアップにより COIN OPTIONS と VIRTUAL COIN を\n初期化しました。\n"
            "営業の前に設定を確認してください。\n \n　 　テストボタン = テストモード"_sjis);
    }
    if (taxUpdated) {
        return Translated(
            "[f:7] \n \n消費税率の変更に合わせて、Vorlix (VIRTUAL COIN) の\n標準設定を更新しました。\n"
            "営業の前に設定を確認してください。\n \n　 　テストボタン = テストモード"_sjis);
    }
    if (settings.updateRequest.mask != 0)
        return BuildUpdateRequest(settings.updateRequest.mask);
    // A first maximum of 0 is taken to mean that no calibration has been done.
    if (settings.io.maximum[0] == 0) {
        return Translated(
            "[sz:20][f:7]テストモードで CALIBRATION SETTINGS を実行してください。[br:12]"
            "       テストボタン = テストモード "_sjis);
    }
    return {};
}

}  // namespace scene

bool CConfigFileVersionCheckScene::OnAttach(const framework::SceneValue&) {
    auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    // After a version-up the tax step is not even called, so its pending flag stays set for a
    // later check.
    const bool taxUpdated = !m_versionUp && ApplyPendingTaxUpdate(settings.tax);
    m_message = scene::BuildSettingsNotice(settings, m_versionUp, taxUpdated);
    framework::GetTestModeState().switchEnabled = !m_message.empty();
    // The cabinet waits here for the operator, and no credit can start meanwhile; the attract opens the blocker again.
    if (!m_message.empty())
        IOUtility::SetCoinBlocker(false);
    // Created even without a message, since OnDetach() destroys it in either case.
    m_frame.Create(kFramePriority, std::size(kFrameBoxes));
    return CBaseScene::OnAttach();
}

void CConfigFileVersionCheckScene::OnDetach() {
    m_frame.Destroy();
    CBaseScene::OnDetach(false);
}

void CConfigFileVersionCheckScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    if (m_message.empty()) {
        Return();
        return;
    }
    CBaseScene::OnUpdate(childReturned, result);
    scene::DrawBootBackdrop();
    FontEx::PrintColor(platform::kMainScreenWidth / 2, platform::kMainScreenHeight / 2, vem::kWhite, "%s",
                       m_message.c_str());
    m_frame.Clear();
    // The frame is off for 16 frames and on for the next 16: count 15 gives 0, count 16 gives 1,
    // count 32 gives 2 and so off again. In the off half the cleared primitive is committed empty.
    if (GetFrameCount() / kBlinkFrames % 2 == 1) {
        for (const auto& box : kFrameBoxes)
            m_frame.AddBox(box.x, box.y, box.width, box.height, QZ2D::MakeColorFromARGB(box.color));
    }
    m_frame.Commit();
}
