#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/adventure/map_data.h"
#include "qz2d/layers/layer.h"
#include "qz2d/textures/vem_texture.h"

// The squares of the walk with their chests and rewards, and the numbers of the progress window. Each looks its clips
// up by path every time and leaves a missing one alone. Main thread only.

namespace PawletAdventure::TotalResult {

inline constexpr int kProgressPackage = 391;

/// The reward that lies on a square, or that the next-reward panel shows.
class PawAdvMasuRewardView {
public:
    PawAdvMasuRewardView(QZ2D::CLayerBase* layer, std::string clipPath);

    void SetVisible(bool visible);
    void SetGot(bool got);
    /// Shows the reward of the smallest kind, or hides the view for none.
    void SetReward(const std::vector<MasuReward>& rewards);
    /// Starts reading the jacket that SetReward would show for these on the background worker, and readies the
    /// track's picture for it. For a hidden view only.
    void ReadJacketAhead(const std::vector<MasuReward>& rewards);
    bool HasReward() const { return m_hasReward; }
    int GetRewardKind() const { return m_rewardKind; }
    int GetShownMusic() const { return m_musicId; }
    int GetShownChart() const { return m_chart; }
    bool ShowsTrack() const { return m_shown == Shown::Track; }

private:
    enum class Shown { Nothing, Track, AppealCard, Achievement };
    void ShowTrack(int musicId, int chart);
    /// The picture of the track's symbol, which ShowSymbol has set; null without one.
    QZ2D::CMovieClip* TrackImage() const;
    void ShowAppealCard(int cardId);
    void ShowSymbol(Shown shown, std::string_view symbol);

    QZ2D::CLayerBase* m_layer;
    std::string m_clipPath;
    int m_musicId = 0;
    int m_chart = 0;
    Shown m_shown = Shown::Nothing;
    int m_rewardKind = 0;
    bool m_hasReward = false;
    bool m_got = false;
    qz2d::VemTexturePtr m_texture;
};

/// One square of the row that scrolls under the character.
class PawAdvMasu {
public:
    enum class Flag { None = 0, Start = 1, Goal = 2 };
    enum class Animation { Loop = 0, Get = 1, GetEnd = 2 };

    PawAdvMasu(QZ2D::CLayerBase* layer, std::string clipPath);

    void Reset();
    void SetReward(const std::vector<MasuReward>& rewards);
    void SetFlag(Flag flag);
    /// 1 for a square with a reward, anything else for a plain one.
    void SetSquareKind(int kind);
    void SetVisible(bool visible);
    void PlayAnimation(Animation animation);
    /// On arrival the chest opens with its sound; `end` finishes the opening.
    void PlayGet(bool end);
    PawAdvMasuRewardView& GetRewardView() { return m_rewardView; }

    void ShowNormalChest();
    /// A chart without a chest of its own shows the normal one.
    void ShowTrackChest(int chart);

private:
    void ShowChestTextures(std::string_view closed, std::string_view open);

    QZ2D::CLayerBase* m_layer;
    std::string m_clipPath;
    PawAdvMasuRewardView m_rewardView;
    std::function<void()> m_onChestOpen;
};

/// Square over goal, the moves left and the distance to the next reward, drawn with digit pictures.
class PawAdvNumUnits {
public:
    PawAdvNumUnits(QZ2D::CLayerBase* layer, std::string path, bool infinity);

    void SetNumerator(int value);
    void SetDenominator(int value);
    void SetMoves(int value);
    void SetNextReward(int distance, bool show);
    enum class Label { In = 0, InEnd = 1, Out = 2, OutEnd = 3 };
    void PlayNextReward(Label label);
    bool IsNextRewardPast(Label label) const;
    bool IsNextRewardAt(Label label) const;
    PawAdvMasuRewardView& GetRewardView() { return m_rewardView; }

    /// Digit clips are named by a one among zeros: "001_usr" holds the ones of three.
    static std::string DigitClipName(int place, int count);
    /// The lowest `count` digits of a value, its zeros above the first digit at half alpha.
    static void SetDigits(QZ2D::CLayerBase* layer, const std::string& clipPath, int value, int count);

private:
    QZ2D::CLayerBase* m_layer;
    std::string m_path;
    PawAdvMasuRewardView m_rewardView;
    bool m_infinity;
};

}  // namespace PawletAdventure::TotalResult
