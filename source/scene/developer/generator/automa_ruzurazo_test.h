#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "assets/pictures/jacket_texture.h"
#include "gamedata/mix/generate_param.h"
#include "gamedata/rules/game_music_data.h"
#include "host/zel/fs.h"
#include "platform/state_machine.h"
#include "platform/worker_pool.h"
#include "qz2d/layers/layer.h"
#include "scene/developer/test_page.h"
#include "sound/voice/voice.h"

namespace DustmereTest {

/// "Zudorizidi Ruzurazo v3.0": drives the track generator by hand. Source charts are picked on a music list or at
/// random; the track can be generated, rendered again, previewed, played as a game, kept as a parameter file and
/// regenerated from it, saved to the service as a mix and loaded again by its mix code.
class AutomaRuzurazoTest final : public ITest {
public:
    using ChartRef = GenerateParam::Music;

    AutomaRuzurazoTest();
    ~AutomaRuzurazoTest() override;

    void SetHost(IPageHost& host) override { m_host = &host; }
    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

    /// The param of every generation of the page: the sources in order and the generators' fixed settings.
    GenerateParam MakeGenerateParam(const std::vector<ChartRef>& charts) const;
    /// Adds the chart, or removes the music when that chart is the selected one, or moves the music to it.
    static void ToggleSelection(std::vector<ChartRef>& selected, ChartRef chart);
    /// The text, greyed out when the action is unavailable.
    static std::string MenuLine(const char* text, bool available);
    /// The main menu as it stands, with the actions that cannot be taken grey.
    std::string MenuText() const;

    using MixDigits = std::array<int, 12>;
    /// The ten-key's "00" key, which enters two zeros.
    static constexpr int kDoubleZeroKey = 10;
    /// Enters a ten-key key at the cursor: a digit, or two zeros for the "00" key; the cursor moves on but stays on
    /// the last digit.
    static void EnterMixKey(MixDigits& digits, int& cursor, int key);

private:
    enum class GameStep { Wait, Settle, Build, Playing, Result, Finish };
    enum class RequestStep { Send, Wait, Done };
    enum class CodeStep { Start, Input, Wait, Done };
    enum class CheckStep { Ready, Checking, End };

    void StateFuncLoading();
    void StateFuncMainMenu();
    void StateFuncMusicSelect();
    void StateFuncRandomGenerate();
    void StateFuncGenerate();
    void StateFuncBuildResources();
    void StateFuncPreview();
    void StateFuncSerialize();
    void StateFuncDeserialize();
    void StateFuncStartGame();
    /// Plays the built track as a game, which the page's host runs in its place until it returns.
    void StartGame();
    void StateFuncSave();
    void StateFuncMixCodeInput();
    void StateFuncNgCheck();

    /// Visits every triple of listed musics with a first chart, and with a selection only those that share a music
    /// with it; generates each unless it only counts, and writes the ones that fail.
    void EnumerateCombinations(std::size_t start, std::vector<ChartRef>& combination, std::atomic<int>& counter,
                               bool countOnly);
    void WriteCheckLine(std::string_view line);
    /// Lets a running check stop at its next step, waits for it, and ends its file.
    void StopCheck();
    /// The cursors of the music list and the selection, as the knobs and BT-D move them.
    void UpdateMusicList(bool canSelect);

    void DrawMusicList() const;
    bool IsGenerated() const;
    /// Renders the track's files on the background worker, as a generated music's stage does while its loading
    /// screen shows, and not in a frame of the page; true once they are built, at once when nothing is to be built.
    /// The page shows its state's text meanwhile.
    bool BuildGameFiles(bool force);
    bool GenerateFrom(const GenerateParam& param);
    void ReleasePreview();
    void ChangeToMenu();
    void DrawMixCodeInput() const;
    bool IsChartAvailable(int musicId, int grade) const;
    /// A random pick may take a chart that is available, or one of a fixed music that the player has unlocked.
    bool IsRandomPickable(int musicId, int grade) const;
    void ShowSourceJackets();
    bool IsSelected(int musicId) const;

    float m_targetSeconds;
    QZSoundLib2017::VoicePtr m_previewSound;
    std::vector<ChartRef> m_selectedCharts;
    StateFuncRunner<AutomaRuzurazoTest> m_runner;
    std::vector<int> m_listedMusicIds;
    std::string m_serializedBuffer;
    std::int32_t m_dataBaseVersion;
    std::vector<std::uint32_t> m_usableMusicIds;
    int m_randomPickCount;
    QZ2D::LayerPtr m_background;
    /// The source charts' jackets on the background.
    CULMusicJacketTexture m_jacket;
    /// The mix that the generated track was saved as or loaded from.
    std::optional<std::int32_t> m_savedMix;
    int m_gradeCursor = -1;
    int m_musicCursor = -1;
    int m_topRow = 0;
    int m_visibleRows;
    std::mt19937 m_shuffle;
    bool m_shuffleSeeded = false;
    IPageHost* m_host = nullptr;
    GameMusicData m_stage;
    std::atomic<int> m_checkTotal = 0;
    std::atomic<int> m_checkProgress = 0;
    std::atomic<bool> m_checkAbort = false;
    ZelFile m_checkFile;
    std::vector<ChartRef> m_checkCombination;
    /// Guards the combination under check, which the job builds and the page shows.
    mutable std::mutex m_combinationLock;
    std::mutex m_generateLock;
    std::unique_ptr<ZelX::Threading::ZelBackgroundWorkerThreadPool> m_checkPool;
    std::shared_ptr<ZelX::Threading::ZelBackgroundWorkerThreadPool::Job> m_checkJob;
    /// The build of the track's files, while it runs.
    platform::BackgroundJob m_buildJob;
    MixDigits m_mixDigits = {};
    int m_mixCursor = 0;
    std::string m_mixMessage;
};

}  // namespace DustmereTest
