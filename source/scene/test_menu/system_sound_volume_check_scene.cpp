/*
 * Lists the sounds of the system packages that load, plays them, changes their levels and compares
 * each level with the one its file gives. On attach, LoadEntries builds m_entries from the package
 * table, the sound files and the names in their .def files. OnUpdate moves m_cursor over the
 * entries plus one extra row, EXIT, whose index equals the number of entries, and sends play, stop
 * and volume calls to the sound system. OnDraw shows the page of 60 rows that holds the cursor.
 * Levels are whole numbers in which 127 stands for a volume of 1.0.
 */
#include "scene/test_menu/system_sound_volume_check_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assets/sound/crew_voice_loader.h"
#include "assets/sound/exclusive_voice_player.h"
#include "framework/key_table.h"
#include "io/input.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font_manager.h"
#include "qzio/hub/switches.h"
#include "sound/banks/bank_ids.h"
#include "sound/banks/sound_file.h"
#include "sound/ctrl_sound.h"

using namespace test_menu;

namespace {

namespace Bank = Sound::Bank;
using namespace TestMenuLayout;

// The name is a path under /data/sound/ without its extension; LoadEntries appends the kind for
// the sound file and .def for the list of names.
struct SoundPackage {
    int bank;
    std::string name;
    const char* kind;
};

constexpr const char* kPack = "s3p";
constexpr const char* kWavePack = "wpk";
// Slightly above 127 because the product is cut to an integer. Level 100 is set as 100 / 127, and
// float rounding could bring that back as 99; with the extra 0.001 it comes to about 100.0008.
constexpr float kLevelScale = 127.001f;
constexpr float kLevelsPerVolume = 127.0f;
// Levels may go above the 127 that stands for 1.0; 500 asks for a volume of about 3.94.
constexpr int kMaxLevel = 500;
constexpr int kRowsPerPage = 60;
constexpr int kShiftStep = 10;
constexpr std::uint32_t kShiftKey = 0x10;
constexpr std::int32_t kShiftHeldFrames = 3;
constexpr int kEqualizerLines = 6;
constexpr int kRowX = 30;
constexpr int kExitX = 10;
constexpr int kFirstRowY = 104;
constexpr int kBarX = 620;
constexpr int kBarWidth = 192;
constexpr int kBarHeight = 24;
constexpr int kSliceHeight = 8;
constexpr float kPixelsPerLevel = 1.511811f;
constexpr int kLevelTextX = 844;
constexpr int kTopY = 64;
constexpr int kEqualizerX = 1200;
constexpr int kEqualizerY = 80;
constexpr int kFooterY = 1800;
constexpr QZ2D::ColorF kYellow{1, 1, 0, 1};
constexpr QZ2D::ColorF kCyan{0, 1, 1, 1};
constexpr QZ2D::Priority kPrimitivePriority = 30;
constexpr int kPrimitiveBoxes = 1024;
constexpr std::string_view kDefine = "#define";
constexpr std::size_t kMaxNameLength = 255;

/// The system's packages in their order: the music and effects, the navigator's voices, the earlier version's, then
/// the wave packs.
std::vector<SoundPackage> SystemSoundPackageTable() {
    std::vector<SoundPackage> packages = {{Bank::TitleMusic, "ver6/00_title_bgm_06", kPack},
                                          {Bank::MenuMusic, "ver6/bgm_00", kPack}};
    constexpr std::pair<int, const char*> kEffects[] = {{Bank::Short, "ver6/se_01_short"},
                                                        {Bank::TransitionIn, "ver6/se_02_in"},
                                                        {Bank::TransitionOut, "ver6/se_03_out"},
                                                        {Bank::Cursor, "ver6/se_04_cursor"},
                                                        {Bank::Decide, "ver6/se_05_decide"},
                                                        {Bank::Rank, "ver6/se_06_rank"},
                                                        {Bank::Completion, "ver6/se_07_comp"},
                                                        {Bank::Big, "ver6/se_08_big"},
                                                        {Bank::Loop, "ver6/se_09_loop"},
                                                        {Bank::VoiceEffect, "ver6/se_10_vo"},
                                                        {Bank::SkillAnalyzer, "ver6/se_11_skiana"},
                                                        {Bank::Arena, "ver6/se_12_arenaadd"},
                                                        {Bank::Adventure, "ver6/se_14_adv"}};
    for (const auto& [bank, name] : kEffects)
        packages.push_back({bank, name, kPack});
    // The navigator's voices, by their category's bank; the tutorial's has a bank but no category of the player.
    std::vector<std::pair<int, std::string>> voices = {{Bank::VoiceTutorial, "06_tutorial"}};
    for (const auto& category : CtrlSound::GetVoiceCategories())
        voices.emplace_back(category.bank, category.name);
    std::ranges::sort(voices);
    const CtrlSound::CrewVoiceTable table;
    constexpr std::string_view kSoundRoot = "/data/sound/";
    for (const auto& [bank, category] : voices) {
        std::string path = table.GetPath(CtrlSound::kDefaultCrewVoice, category);
        // Takes off the root and the extension, which LoadEntries adds again: /data/sound/a/b.s3p
        // becomes a/b. The path must start with the root, as it is cut by length and not compared.
        path = path.substr(kSoundRoot.size(), path.rfind('.') - kSoundRoot.size());
        packages.push_back({bank, path, kPack});
    }
    constexpr std::pair<int, const char*> kEarlier[] = {{Bank::Sampler, "ver5/general_sampler"},
                                                        {Bank::ShotExtra, "ver5/virtical_shot"},
                                                        {Bank::SpecialNavigator, "ver5/voice_kestral_00"},
                                                        {Bank::AdventureNavigator, "ver5/voice_paw_00"},
                                                        {Bank::ZudaRozud, "ver5/hexa"}};
    for (const auto& [bank, name] : kEarlier)
        packages.push_back({bank, name, kPack});
    constexpr std::pair<int, const char*> kWaves[] = {{Bank::System, "sys_sd"},
                                                      {Bank::Shot, "sys_sd_shotfx"},
                                                      {Bank::Operator, "sys_sd_sram"},
                                                      {Bank::Credit, "sys_sd_credit"}};
    for (const auto& [bank, name] : kWaves)
        packages.push_back({bank, name, kWavePack});
    return packages;
}

std::string ReadText(const std::string& path) {
    const std::vector<std::byte> bytes = Sound::ReadWholeFile(path);
    std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A NUL ends the text. When there is none, find gives npos and the smaller value, the whole
    // size, is kept.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

void Print(int x, int y, const QZ2D::ColorF& color, const char* format, auto... values) {
    FontManager::PrintEx(x, y, color, FontManager::kDefaultFont, TextAlign::kLeft, format, values...);
}

}  // namespace

std::vector<std::string> ParseSoundDefFile(std::string_view text, std::size_t count) {
    std::vector<std::string> names;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string_view::npos || !line.substr(start).starts_with(kDefine))
            continue;
        line.remove_prefix(start + kDefine.size());
        const std::size_t nameStart = line.find_first_not_of(" \t\r");
        // Zero means that text follows #define with no blank, as in #defined, which is another
        // word; npos means that the line has no name.
        if (nameStart == std::string_view::npos || nameStart == 0)
            continue;
        line.remove_prefix(nameStart);
        names.emplace_back(line.substr(0, std::min(line.find_first_of(" \t\r"), kMaxNameLength)));
    }
    if (names.size() < count)
        names.resize(count, "???");
    return names;
}

bool CSystemSoundVolumeCheckScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("");
    SetHelpLines(nullptr);
    m_frames.Create(kPrimitivePriority, kPrimitiveBoxes);
    m_bars.Create(kPrimitivePriority, kPrimitiveBoxes);
    m_cursor = 0;
    LoadEntries();
    return true;
}

// A package whose bank fails to load is left out, so row numbers depend on what loaded. The bank
// and index in the entry, not the row, identify a sound.
void CSystemSoundVolumeCheckScene::LoadEntries() {
    m_entries.clear();
    for (const SoundPackage& package : SystemSoundPackageTable()) {
        const std::string base = "/data/sound/" + package.name;
        const std::string path = base + "." + package.kind;
        if (!CtrlSound::LoadBank(package.bank, path))
            continue;
        const Sound::SoundFileVoices file = Sound::LoadSoundFile(path);
        const std::vector<std::string> names = ParseSoundDefFile(ReadText(base + ".def"), file.voices.size());
        for (std::size_t index = 0; index < file.voices.size(); ++index) {
            const auto voice = CtrlSound::FindSound(package.bank, static_cast<int>(index));
            // A voice without a gain in the file counts as 1.0, level 127; a gain of 0.5 gives 63,
            // as the fraction is dropped. A sound that FindSound does not give starts at a current
            // level of 0.
            const float fileGain = index < file.baseGains.size() ? file.baseGains[index] : 1.0f;
            m_entries.push_back({package.bank, package.name, static_cast<int>(index), names[index],
                                 static_cast<int>(fileGain * kLevelScale),
                                 voice ? static_cast<int>(voice->GetVolume() * kLevelScale) : 0});
        }
    }
}

void CSystemSoundVolumeCheckScene::OnDetach() {
    CtrlSound::StopAll();
    m_entries.clear();
    m_frames.Destroy();
    m_bars.Destroy();
    CBaseTestMenuScene::OnDetach();
}

void CSystemSoundVolumeCheckScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    // Because EXIT is counted, rows is at least 1 and the remainder below is valid even with no
    // entries.
    const int rows = static_cast<int>(m_entries.size()) + 1;
    const int exitRow = rows - 1;
    if (childReturned || (IOUtility::IsHeld(IOUtility::Switch::Test) && IOUtility::IsHeld(IOUtility::Switch::Service)))
        m_cursor = 0;
    const bool shift = framework::GetKeyTable().GetCounter(kShiftKey) >= kShiftHeldFrames;
    const int move = IOUtility::GetKnobDelta(IO::Knob::Right) * (shift ? kShiftStep : 1);
    // Wraps both ways. In C++ the remainder of a negative number is negative or 0, so rows is
    // added: with 5 rows, cursor 1 and move -3 give -2, then 3. Moves longer than the list wrap
    // too.
    m_cursor = ((m_cursor + move) % rows + rows) % rows;
    if (IO::IsSwitchTriggered(IO::Switch::FxR)) {
        if (m_cursor == exitRow) {
            Return();
            // Going on would index m_entries with the EXIT row, which has no element there.
            return;
        }
        const SoundCheckEntry& entry = m_entries[static_cast<std::size_t>(m_cursor)];
        // Stopping first makes a second press start the sound afresh; with shift held it is played
        // as a loop.
        CtrlSound::Stop(entry.bank, entry.index);
        CtrlSound::Play(entry.bank, entry.index, shift);
    }
    if (IO::IsSwitchTriggered(IO::Switch::FxL))
        CtrlSound::StopAll();
    if (m_cursor < exitRow) {
        const int change = IOUtility::GetKnobDelta(IO::Knob::Left) + (IO::IsSwitchTriggered(IO::Switch::BtD) ? 1 : 0) -
                           (IO::IsSwitchTriggered(IO::Switch::BtA) ? 1 : 0);
        if (change != 0) {
            SoundCheckEntry& entry = m_entries[static_cast<std::size_t>(m_cursor)];
            entry.currentLevel = std::clamp(entry.currentLevel + change, 0, kMaxLevel);
            // The entry keeps its new level even when no voice is found. A level of 254 sets a
            // volume of 2.0.
            if (const auto voice = CtrlSound::FindSound(entry.bank, entry.index))
                voice->SetVolume(static_cast<float>(entry.currentLevel) / kLevelsPerVolume);
        }
    }
    // Comes after the block that handles FX-R: set earlier, the same press would find the cursor
    // on EXIT and leave the scene at once.
    if (IOUtility::IsHeld(IOUtility::Switch::FxL) && IO::IsSwitchTriggered(IO::Switch::FxR))
        m_cursor = exitRow;
}

void CSystemSoundVolumeCheckScene::DrawEntry(int index, int y) {
    const SoundCheckEntry& entry = m_entries[static_cast<std::size_t>(index)];
    const bool chosen = index == m_cursor;
    const QZ2D::ColorF& rowColor = chosen ? kYellow : TestMenuColor::kNormal;
    Print(kRowX, y, rowColor, "%s %s/%03d-%s", chosen ? "=>" : "  ", entry.package.c_str(), entry.index,
          entry.name.c_str());
    const bool same = entry.currentLevel == entry.fileLevel;
    const QZ2D::ColorF& barColor = same ? TestMenuColor::kDefault : TestMenuColor::kCursor;
    // Level 127 about fills the 192 pixel frame; higher levels run past its right edge, as 200
    // does with 302 pixels.
    const int width = static_cast<int>(static_cast<float>(entry.currentLevel) * kPixelsPerLevel);
    for (int slice = 0; slice < kBarHeight / kSliceHeight; ++slice) {
        if (width > 0)
            m_bars.AddBox(kBarX, y + kSliceHeight * slice, width, kSliceHeight, barColor);
    }
    m_frames.AddBox(kBarX, y, kBarWidth, kBarHeight, rowColor);
    // The change is 20 log10(current / file), so 127 to 254 shows +6.02. A level of 0 on either
    // side would mean a division by zero or an infinite logarithm, so 0 is shown instead.
    const double decibels = entry.fileLevel > 0 && entry.currentLevel > 0
                                ? 20 * std::log10(static_cast<double>(entry.currentLevel) / entry.fileLevel)
                                : 0.0;
    Print(kLevelTextX, y, same ? TestMenuColor::kDefault : kYellow, "%3d->%3d (%+2.2f)", entry.fileLevel,
          entry.currentLevel, decibels);
}

void CSystemSoundVolumeCheckScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    FontManager::PrintEx(kCentreX, 0, kYellow, FontManager::kDefaultFont, TextAlign::kCenter,
                         "SYSTEM SOUND VOLUME CHECK WPK+");
    Print(kLevelTextX, kTopY, TestMenuColor::kNormal, "TOP     dB");
    // DrawEntry adds its boxes to these two, so both are cleared before the rows and committed
    // after them.
    m_frames.Clear();
    m_bars.Clear();
    const int count = static_cast<int>(m_entries.size());
    // Integer division finds the page: cursor 75 gives a first entry of 60.
    const int first = m_cursor / kRowsPerPage * kRowsPerPage;
    for (int index = first; index < std::min(first + kRowsPerPage, count); ++index)
        DrawEntry(index, kFirstRowY + kLineHeight * (index % kRowsPerPage));
    // True on the page that EXIT falls on. With 130 entries it follows ten rows on the third page;
    // with 120 it stands alone at the top of the third.
    if (first + kRowsPerPage > count) {
        const bool chosen = m_cursor == count;
        Print(kExitX, kFirstRowY + kLineHeight * (count % kRowsPerPage), chosen ? kYellow : TestMenuColor::kNormal,
              "%s EXIT", chosen ? "=>" : "  ");
    }
    m_frames.Commit();
    m_bars.Commit();
    // The six lines print constants: nothing is read from an equalizer, and the first differs in
    // colour alone.
    for (int line = 0; line < kEqualizerLines; ++line) {
        constexpr int kCentreFrequency = 8000;
        constexpr double kBandwidth = 12.0;
        FontManager::PrintEx(kEqualizerX, kEqualizerY + kLineHeight * line, line == 0 ? kCyan : TestMenuColor::kNormal,
                             FontManager::kGrowingFont, TextAlign::kLeft,
                             "EQ CenterFreq:%5dHz bandwidth:%2.1f半音 gain:%+2.1fdB"_sjis, kCentreFrequency, kBandwidth,
                             0.0);
    }
    FontManager::PrintEx(kCentreX, kFooterY, kCyan, FontManager::kDefaultFont, TextAlign::kCenter,
                         "EFFECT L = ALL STOP\n\tEFFECT R = PLAY\n");
}
