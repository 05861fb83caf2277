#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "sound/ctrl_sound.h"

/// Which panels the result of a track needs.
enum class ResultMode : std::uint32_t { Standard = 0, Megamix = 1, Arena = 2, SingleBattle = 3 };

/// The summary of a track that a panel hands out, for the adventure missions and the battle panels. Counts are of
/// the judgement classes of the stage record; "before" values are the chart record's as it was before this play.
struct ResultBlock {
    std::int32_t score = 0;
    std::int32_t prevBestScore = 0;  ///< The larger of the record's two best scores.
    std::int32_t maxChain = 0;
    std::int32_t critical = 0;
    std::int32_t near = 0;
    std::int32_t errorTotal = 0;
    std::int32_t gaugeRate = 0;  ///< 0 to 10000.
    std::int32_t level = 0;      ///< 1 to 20; 0 without one.
    std::int32_t difficulty = 0;
    std::int32_t grade = 0;
    std::int32_t prevBestGrade = 0;  ///< The larger of the record's two best grades; 0 when never played.
    std::int32_t bestGrade = 0;
    std::int32_t clearType = 0;
    std::int32_t bestClearType = 0;
    std::int32_t playOption = 0;  ///< 1 random, 2 mirror, 3 both, 4 S-random.
    std::int32_t spare15 = 0;
    std::int32_t spare16 = 0;
    std::int32_t spare17 = 0;
    std::int32_t exScore = 0;
    std::int32_t bestExScore = 0;
    std::int32_t earlyErrors = 0;
    std::int32_t earlyNears = 0;
    std::int32_t earlyCriticals = 0;
    std::int32_t sCriticalTotal = 0;
    std::int32_t lateCriticals = 0;
    std::int32_t lateNears = 0;
    std::int32_t lateErrors = 0;
    std::int32_t sCriticalChips = 0;
    std::int32_t criticalChips = 0;
    std::int32_t nearChips = 0;
    std::int32_t chipErrors = 0;
    std::int32_t longCriticals = 0;
    std::int32_t longErrors = 0;
    std::int32_t knobCriticals = 0;
    std::int32_t knobErrors = 0;
    std::int32_t spare35 = 0;
};
static_assert(sizeof(ResultBlock) == 36 * sizeof(std::int32_t));

/// A panel of the result scene: everything shown of one track, with its own sequence. The scene knows panels only
/// through this, and owns them. `LoadData` runs on the scene's load thread; everything else on the main thread.
class IResultAllComponent {
public:
    virtual ~IResultAllComponent() = default;

    /// Builds the panel from the credit's last stage, and updates the records that belong to it.
    virtual bool Create() = 0;
    /// Pays what the track earns and updates its records ahead of `Create`, in the frame that sees the load end; a
    /// panel whose `Create` finds them paid pays nothing more. A panel that pays only in `Create` does nothing here.
    virtual void PayRewards() {}
    virtual void Destroy() = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void Start() = 0;
    /// Hiding never stops the panel's states.
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsFinished() const = 0;
    virtual bool CanSwitchView() const = 0;
    /// Loads packages and queues textures; a package that fails sets the data error and loading goes on.
    virtual bool LoadData() = 0;
    /// Adds the names that the panel's skill panels draw as it is made, for the scene to lay out while it loads.
    virtual void CollectSkillPanelNames(std::vector<std::string>& /*names*/) const {}
    /// A panel without a block leaves `out` as it was.
    virtual void GetResultBlock(ResultBlock& out) const = 0;
};

namespace scene {

/// What the main panels of a result keep alike: whether the panel shows, whether its states are over, and the
/// summary of its track.
class ResultPanelBase : public IResultAllComponent {
public:
    void SetVisible(bool visible) override { m_visible = visible; }
    bool IsVisible() const override { return m_visible; }
    bool IsFinished() const override { return m_finished; }
    void GetResultBlock(ResultBlock& out) const override { out = m_block; }

protected:
    /// Of the system bank: the panel leaves for what comes next.
    static constexpr int kLeaveSound = 95;
    /// The fade level set on a battle result's music before it plays: full, on the sound control's 0..127 scale.
    static constexpr float kMusicLevel = CtrlSound::kFullVolume;

    explicit ResultPanelBase(bool visible) : m_visible(visible) {}

    /// Plays the leaving sound and closes the shutter when `first`; true once the shutter is closed.
    static bool CloseShutter(bool first);
    /// Keeps the scores as the player's own hiscore of the last stage's chart, when the player has a card.
    static void KeepOwnHiscore(std::int32_t score, std::int32_t exScore);
    /// Loads each package at once, after its line in the shutter log; one that fails sets the data error and the
    /// others are still loaded.
    static void LoadPanelPackages(std::span<const int> packages);

    bool m_visible;
    bool m_finished = false;
    ResultBlock m_block;
};

}  // namespace scene
