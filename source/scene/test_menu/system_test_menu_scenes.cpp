#include "scene/test_menu/system_test_menu_scenes.h"

#include <cstdio>
#include <optional>
#include <string>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/last_boot_record.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/property.h"
#include "host/zel/time.h"
#include "network/reports/cabinet_status.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "scene/test_menu/settings_required.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;

constexpr int kValueX = 600;
constexpr int kSoftIdY = 100;
constexpr int kBootY = 124;
constexpr int kRuntimeY = 148;
constexpr int kIdentityY = 196;
constexpr const char* kUnreadVersion = "-.-.-";
/// What stands for an identity that the platform does not give.
constexpr const char* kUnreadIdentity = "------------------------";
constexpr std::size_t kGroupLength = 4;
constexpr std::size_t kMaxGroupedLength = 255;

struct Identity {
    const char* label;
    const char* path;
};
constexpr Identity kIdentities[] = {{"SYSTEM ID", "/env/profile/system_id"},
                                    {"HARDWARE ID", "/env/profile/hardware_id"},
                                    {"ACCOUNT KEY", "/env/profile/account_id"}};

void PrintRow(int y, const char* label, const std::string& value) {
    FontManager::PrintEx(kListX, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft, "%s", label);
    FontManager::PrintEx(kValueX, y, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft, "%s",
                         value.c_str());
}

// The update settings page.
constexpr int kTextX = 210;
constexpr int kTextY = 100;
constexpr std::uint32_t kInitialisingFrames = 180;
constexpr std::uint32_t kCoinPart = SettingsUpdateRequest::kCoinOptions;
constexpr std::uint32_t kVirtualCoinPart = SettingsUpdateRequest::kVirtualCoin;

struct UpdateTexts {
    const char* firstQuestion;
    const char* secondQuestion;
    const char* format;
    const char* initialising;
    const char* done;
    const char* failed;
};
constexpr UpdateTexts kEnglish{
    "DO YOU WANT TO FACTORY SETTINGS?",
    "SURE?",
    "The following settings will be initialized\nto FACTORY SETTINGS.\n\n%s%s%s\nPlease write down the current "
    "settings \nbefore executing.\n\n%s%s\n",
    "INITIALIZING...",
    "Settings are reset successfully.\nPlease reboot the machine.\n\nAfter reboot, make sure to reconfigure \nthe "
    "settings in TEST MODE before\noperating the machine.\n",
    "The settings could not be reset.\nPlease reboot the machine and\nexecute UPDATE SETTINGS again.\n",
};
const UpdateTexts kJapanese{
    "初期化しますか？"_sjis,
    "本当に初期化しますか？"_sjis,
    "以下の項目を出荷時状態に初期化します。\n\n%s%s%s\n初期化する前に、各項目の現在設定を\n確認しておいてください。\n\n%s%s\n"_sjis,
    "初期化しています..."_sjis,
    "設定を初期化しました。\n筺体を再起動してください。\n\n再起動後、テストモードで各設定を\n確認してから運用してください。\n\n※筺体を再起動するには、まず電源を切り、\n  10秒たってから電源を入れてください。\n"_sjis,
    "設定を初期化できませんでした。\n筺体を再起動して、もう一度\nUPDATE SETTINGSを実行してください。\n"_sjis,
};

/// A factory file that is missing or cannot be read is not copied: the file is written in the factory form that
/// leaves every value to the service's default, so that the update is made and no damage is carried over.
bool CopyDefaultFile(const char* from, const char* to, const char* root) {
    const std::optional<std::string> content = zel::ReadFile(from);
    std::string error = "is missing or cannot be read";
    if (content && zel_property_read_memory(*content, &error)) {
        if (zel_fs_copy(from, to) >= 0)
            return true;
        zel_log_warning("TestMenu", "update settings: %s was not copied to %s", from, to);
        return false;
    }
    zel_log_warning("TestMenu", "update settings: %s %s; %s is written without values, which take their defaults", from,
                    error.c_str(), to);
    if (zel::WriteFile(to, FormatString("<?xml version=\"1.0\"?>\n<%s/>\n", root)))
        return true;
    zel_log_warning("TestMenu", "update settings: cannot write %s", to);
    return false;
}

}  // namespace

namespace test_menu {

std::string GroupIdentity(const std::string& text) {
    if (text.empty() || text.front() == '-')
        return text;
    std::string grouped(1, text.front());
    for (std::size_t i = 1; i < text.size() && grouped.size() < kMaxGroupedLength; ++i) {
        if (i % kGroupLength == 0)
            grouped += '-';
        if (grouped.size() < kMaxGroupedLength)
            grouped += text[i];
    }
    return grouped;
}

}  // namespace test_menu

bool CSystemInfoTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("SYSTEM INFORMATION");
    SetHelpLines(kExitHelp);
    m_softIdCode = platform::GetSoftIdCode();
    for (std::size_t i = 0; i < std::size(kIdentities); ++i)
        m_identities[i] = zel_env_read_string(kIdentities[i].path).value_or(kUnreadIdentity);
    return true;
}

void CSystemInfoTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    ReportCabinetStatus();
    if (IsExecuteTriggered())
        Return();
}

void CSystemInfoTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    PrintRow(kSoftIdY, "SOFT ID CODE", m_softIdCode);
    PrintRow(kBootY, "BOOTSTRAP", zel_env_read_string("/env/boot/version").value_or(kUnreadVersion));
    PrintRow(kRuntimeY, "ZEL2", zel_env_read_string("/env/zel2/version").value_or(kUnreadVersion));
    for (std::size_t i = 0; i < std::size(kIdentities); ++i)
        PrintRow(kIdentityY + kLineHeight * static_cast<int>(i), kIdentities[i].label, GroupIdentity(m_identities[i]));
}

bool CUpdateSettingsTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("UPDATE SETTINGS");
    SetHelpLines(kYesNoHelp);
    m_step = Step::Ask;
    m_stepFrames = 0;
    m_japanese = platform::IsJapanRegion();
    m_parts = GetSettingsUpdateParts();
    OpenPrompt((m_japanese ? kJapanese : kEnglish).firstQuestion);
    return true;
}

bool CUpdateSettingsTestMenuScene::ResetSettings() {
    auto& settings = gamedata::GameData<CCabinetSettingGameData>();
    const std::uint32_t parts = m_parts;
    bool written = true;
    if (parts & kCoinPart) {
        written &= CopyDefaultFile("/prop/defaults/coin.xml", "/dev/nvram/coin.xml", "coin");
        LoadCoinSettings(settings.coin);
        ResetCoinSettings(settings.coin);
        written &= SaveCoinSettings(settings.coin);
    }
    if (parts & kVirtualCoinPart) {
        written &= CopyDefaultFile("/prop/defaults/orbcoin.xml", "/dev/nvram/orbcoin.xml", "orbcoin");
        LoadVirtualCoinSettings(settings.virtualCoin);
        ResetVirtualCoinSettings(settings.virtualCoin);
        constexpr std::int64_t kMsPerSecond = 1000;
        written &= SaveVirtualCoinSettings(settings.virtualCoin, settings.coin,
                                           static_cast<std::uint32_t>(zel_time_now_msec(ZelClock::Utc) / kMsPerSecond));
    }
    if (!written) {
        zel_log_warning("TestMenu", "update settings: the settings were not all reset; the last boot is kept");
        return false;
    }
    SaveLastBootRecord();
    ClearSettingsUpdateParts();
    return true;
}

void CUpdateSettingsTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    switch (m_step) {
        case Step::Ask:
        case Step::Confirm:
            if (IsPromptOpen())
                break;
            if (!IsYesChosen()) {
                m_step = Step::NoModification;
                m_stepFrames = 0;
            } else if (m_step == Step::Ask) {
                m_step = Step::Confirm;
                OpenPrompt((m_japanese ? kJapanese : kEnglish).secondQuestion);
            } else {
                m_step = Step::Initialising;
                m_stepFrames = 0;
            }
            break;
        case Step::Initialising:
            if (m_stepFrames == 0) {
                SetHelpLines(nullptr);
                if (!ResetSettings()) {
                    m_step = Step::Failed;
                    break;
                }
            }
            if (++m_stepFrames > kInitialisingFrames)
                m_step = Step::Done;
            break;
        case Step::Done:
        case Step::Failed: break;
        case Step::NoModification:
            if (m_stepFrames == 0)
                SetHelpLines(nullptr);
            if (++m_stepFrames > kMessageFrames)
                Return();
            break;
    }
}

void CUpdateSettingsTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    const UpdateTexts& texts = m_japanese ? kJapanese : kEnglish;
    const std::uint32_t parts = m_parts;
    const char* coin = parts & kCoinPart ? "  - COIN OPTIONS\n" : "";
    const char* virtualCoin = platform::IsJapanRegion() && (parts & kVirtualCoinPart) ? "  - VIRTUAL COIN\n" : "";
    const char* progress = m_step == Step::Initialising ? texts.initialising : "";
    const char* outcome = m_step == Step::Done ? texts.done : m_step == Step::Failed ? texts.failed : "";
    FontManager::PrintEx(kTextX, kTextY, TestMenuColor::kNormal,
                         m_japanese ? FontManager::kGrowingFont : FontManager::kDefaultFont, TextAlign::kLeft,
                         texts.format, coin, virtualCoin, "", progress, outcome);
    if (m_step == Step::NoModification)
        DrawTestMenuMessage("NO MODIFICATION", TestMenuColor::kNormal);
}
