#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "gamedata/adventure/map_data.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "ui/adventure/adventure_character.h"

// The adventure's announcement window: one page at a time for new maps, charts, appeal cards, achievements and
// characters. Its owner queues pages, opens it, updates and draws it every frame, and waits until it is idle.

namespace PawletAdventure {

struct MapsPage {
    std::vector<int> mapIds;  ///< The first three are shown.
};
struct TrackPage {
    int musicId = 0;
    std::set<int> charts;
};
struct AppealCardPage {
    std::uint16_t cardId = 0;
};
struct AchievementPage {
    int achievementId = 0;
};
struct CharactersPage {
    std::vector<int> characterIds;  ///< The first three are shown.
};
/// A page to show; the empty alternative shows nothing.
using PawAdvUnlockRequest =
    std::variant<std::monostate, MapsPage, TrackPage, AppealCardPage, AchievementPage, CharactersPage>;

inline constexpr int kPageItems = 3;
inline constexpr int kTrackPageRows = 4;

class PawletAdventureUnlockWindow {
public:
    static constexpr std::uint32_t kStartGuardMs = 666;
    static constexpr std::uint32_t kAutoCloseMs = 5001;

    /// The packages that a window is made from, each loaded where it is not yet. A window loads them as it is made,
    /// waiting for the loader; a scene that will make one in a later frame may load them ahead, on any thread.
    static void LoadPackages();

    explicit PawletAdventureUnlockWindow(QZ2D::Priority priority);
    ~PawletAdventureUnlockWindow();

    void PushRequest(PawAdvUnlockRequest request);
    /// Tracks give a page for every four charts, those with a title of their own apart; cards and achievements one.
    void AddReward(const RewardItem& reward);
    /// Only while idle.
    void Open();
    bool IsIdle() const { return m_runner.Is(&PawletAdventureUnlockWindow::StateFuncIdle); }
    bool IsWaiting() const { return m_runner.Is(&PawletAdventureUnlockWindow::StateFuncWait); }
    void Update();
    void Draw();
    std::size_t GetQueuedCount() const { return m_queue.size(); }
    /// The pages still to show, the next one first.
    const std::deque<PawAdvUnlockRequest>& GetQueue() const { return m_queue; }

    void StateFuncIdle() {}
    void StateFuncShowNext();
    void StateFuncWait();
    void StateFuncClose();

private:
    bool BuildPage(const PawAdvUnlockRequest& request);
    bool ShowMaps(const MapsPage& page);
    bool ShowTrack(const TrackPage& page);
    bool ShowAppealCard(const AppealCardPage& page);
    bool ShowAchievement(const AchievementPage& page);
    bool ShowCharacters(const CharactersPage& page);
    void ShowPictures(std::string_view info, std::string_view item, const std::vector<std::string>& files);
    CULKazariFontMcOff& AddText(std::string_view clip);
    void SetTitle(int textId);
    void FinishPage(std::string_view cueClip);
    void ClearPage();
    void PlayCues();

    StateFuncRunner<PawletAdventureUnlockWindow> m_runner;
    std::deque<PawAdvUnlockRequest> m_queue;
    QZ2D::Priority m_priority;
    QZ2D::LayerPtr m_layer;
    std::unique_ptr<PawletAdventureCharacter> m_character;
    std::vector<qz2d::VemTexturePtr> m_textures;
    std::vector<std::unique_ptr<CULKazariFontMcOff>> m_texts;
    std::string m_cueClip;
    std::set<std::uint32_t> m_cueFrames;
};

}  // namespace PawletAdventure
