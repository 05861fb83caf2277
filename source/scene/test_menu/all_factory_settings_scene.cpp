/*
 * Resets the operator settings to their defaults and writes them out, behind a menu page that asks
 * twice. The page is a small step machine: OnUpdate moves it from the two questions to the reset
 * and its closing message, or to a notice that nothing changed, and OnDraw shows the text for the
 * current step. ChangeStep restarts the frame count, which the steps use both to do their work
 * once and to time their messages. The result of the save is kept in m_saved for the last message.
 */
#include "scene/test_menu/all_factory_settings_scene.h"

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_devices.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "host/zel/log.h"
#include "io/volumes.h"
#include "platform/region.h"
#include "qz2d/font/font_manager.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;

// Both lists end with a null pointer, which stops the loop in OnDraw; a new entry goes before it.
// The texts are only shown: what is really kept follows from the blocks that
// ApplyAllFactorySettings leaves alone.
const char* const kKeptInJapan[] = {"SWITCH COUNTER", "BOOKKEEPING DATA", "CLOCK", "VIRTUAL COIN TAX RATE",
                                    "INCOME LOG",     "PLAYER'S LOG",     nullptr};
const char* const kKept[] = {"SWITCH COUNTER", "BOOKKEEPING DATA", "CLOCK", nullptr};

constexpr int kKeptX = 540;
constexpr int kKeptY = 960;
constexpr int kKeptItemX = 580;
constexpr std::uint32_t kNoModificationFrames = 121;

}  // namespace

// Resets the blocks in memory first and saves them afterwards, so a failed save still leaves the
// defaults in the settings object.
bool ApplyAllFactorySettings(CCabinetSettingGameData& settings) {
    ResetCoinSettings(settings.coin);
    ResetVirtualCoinSettings(settings.virtualCoin);
    settings.sound = {};
    // Passes on the volumes just reset, so that the output follows at once and not only the stored
    // record.
    IOUtility::ApplyOutputVolumes(static_cast<int>(settings.sound.volume),
                                  static_cast<int>(settings.sound.wooferVolume));
    settings.game = {};
    settings.monitor = {};
    ResetCameraSettings(settings.camera);
    ResetEcoSettings(settings.eco);
    settings.printer = {};
    settings.network = {};

    // The &= below does not short-circuit: the later blocks are still saved after one has failed,
    // and a single failure is enough to make the result false.
    bool saved = SaveCoinSettings(settings.coin);
    saved &= SaveVirtualCoinSettings(settings.virtualCoin, settings.coin, gamedata::GetCabinetTime());
    saved &= gamedata::SaveCabinetBlock(settings.sound);
    saved &= SaveGameOptions(settings.game);
    saved &= gamedata::SaveCabinetBlock(settings.monitor);
    saved &= gamedata::SaveCabinetBlock(settings.camera);
    saved &= gamedata::SaveCabinetBlock(settings.eco);
    saved &= SavePrinterSettings(settings.printer);
    saved &= gamedata::SaveCabinetBlock(settings.network);
    if (!saved)
        zel_log_warning("TestMenu", "the factory settings were not all saved");
    return saved;
}

bool CAllFactorySettingsTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("ALL FACTORY SETTINGS");
    OpenPrompt("DO YOU WANT TO ALL FACTORY SETTINGS?");
    SetHelpLines(kYesNoHelp);
    ChangeStep(Step::Ask);
    return true;
}

void CAllFactorySettingsTestMenuScene::ChangeStep(Step step) {
    m_step = step;
    m_frames = 0;
}

void CAllFactorySettingsTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    using namespace TestMenuKey;
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    // The count before the increment, so the first update after ChangeStep sees 0.
    const std::uint32_t frame = m_frames++;
    switch (m_step) {
        case Step::Ask:
        case Step::Confirm:
            if (IsPromptOpen())
                break;
            if (!IsYesChosen()) {
                // A no to either question ends here, before any setting was touched.
                ChangeStep(Step::NoModification);
            } else if (m_step == Step::Ask) {
                OpenPrompt("SURE?");
                SetHelpLines(kYesNoHelp);
                ChangeStep(Step::Confirm);
            } else {
                ChangeStep(Step::Reset);
            }
            break;
        case Step::Reset:
            // Only the first update of the step resets and saves; the later ones keep the message
            // up until the count passes kMessageFrames.
            if (frame == 0)
                m_saved = ApplyAllFactorySettings(gamedata::GameData<CCabinetSettingGameData>());
            if (frame > kMessageFrames) {
                ShopClosingUtilitySpace::GetShopClosingWatch().Reset();
                SetHelpLines(kExitHelp);
                ChangeStep(Step::Done);
            }
            break;
        case Step::Done:
            if (TestMenuKeyTrigger & (KEY_START | KEY_SERVICE))
                Return();
            break;
        case Step::NoModification:
            if (frame == 0)
                SetHelpLines(nullptr);
            // The count starts at 0, so the page returns on the 122nd update of this step.
            if (frame >= kNoModificationFrames)
                Return();
            break;
    }
}

void CAllFactorySettingsTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    switch (m_step) {
        case Step::Ask:
        case Step::Confirm: {
            FontManager::PrintEx(kKeptX, kKeptY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                                 "NOT CLEARED:");
            const char* const* kept = platform::IsJapanRegion() ? kKeptInJapan : kKept;
            // The heading takes the line at kKeptY, so entry 0 stands one line height below it.
            for (int i = 0; kept[i]; ++i)
                FontManager::PrintEx(kKeptItemX, kKeptY + kLineHeight * (i + 1), TestMenuColor::kNormal,
                                     FontManager::kDefaultFont, TextAlign::kLeft, "%s", kept[i]);
            break;
        }
        case Step::Reset: DrawTestMenuMessage("NOW SAVING", TestMenuColor::kCursor); break;
        case Step::Done:
            DrawTestMenuMessage(m_saved ? "CHECK ALL ITEMS BEFORE OPERATION" : "SAVE FAILED. CHECK ALL ITEMS.",
                                TestMenuColor::kCursor);
            break;
        case Step::NoModification: DrawTestMenuMessage("NO MODIFICATION", TestMenuColor::kNormal); break;
    }
}
