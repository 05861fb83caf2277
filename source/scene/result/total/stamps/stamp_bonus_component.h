#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/result/total/stamps/stamp_rewards.h"
#include "scene/result/total/stamps/stamp_unlock_show.h"

class CMusicUnlockWindow;
class CItemUnlockWindow;
struct StampSheet;

/// A stamp sheet of the total result. It opens, stamps the squares that this play earned one after another and
/// releases each square's currency for the scene to credit, closes, and then hands over the items of the stamped
/// squares. A large sheet shows a window of 30 of its squares and the next bonus still to come.
class CTotalResultStampBonusComponent {
public:
    struct StampSquare {
        int packets = 0;
        int blocks = 0;
        int packetBoosters = 0;
        int blockBoosters = 0;
        std::int32_t itemId = -1;
        char kind = 0;  ///< 'a' card, 'b' blocks, 'c' crew, 'e' charts, 'k'/'l' boosters, 'p' packets.
        bool revealed = false;
    };
    struct Sheet {
        int size = 0;
        int position = 0;  ///< Of the square stamped first.
        std::string title;
        std::string explanation;
        int stampsToAdd = 1;
        std::string firstImage;
        std::string secondImage;
        std::string background;
    };

    CTotalResultStampBonusComponent();
    ~CTotalResultStampBonusComponent();

    bool Create(QZ2D::Priority priority, CMusicUnlockWindow* musicWindow);
    void Release();
    void Update();
    void Draw();
    /// Before the next sheet.
    void Reset();

    /// Only while idle. `countStamp` stamps the sheet once more for each square after the first.
    void SetupSheet(const Sheet& sheet, std::function<void()> countStamp);
    /// The files of the appeal cards that a sheet's squares show (a small sheet's every card square, a large sheet's
    /// next bonuses as it takes this credit's stamps), for the scene's load to read ahead.
    static void CollectAppealCardPaths(const StampSheet& sheet, std::vector<std::string>& paths);
    void SetSquare(int index, const StampSquare& square);
    void Open();

    bool IsIdle() const { return m_runner.Is(&CTotalResultStampBonusComponent::StateFuncIdle); }
    bool IsOpening() const { return m_runner.Is(&CTotalResultStampBonusComponent::StateFuncOpen); }
    scene::StampRewardQueue& GetRewards() { return m_rewards; }
    /// The scene's hold: it shortens the waits, and the component clears it when an unlock window opens.
    void SetHold(bool hold) { m_autoAdvance = hold; }
    bool IsHeld() const { return m_autoAdvance; }
    int GetSize() const { return m_size; }
    int GetPosition() const { return m_position; }
    int GetWindowOffset() const { return m_windowOffset; }
    int GetStampsToAdd() const { return m_stampsToAdd; }
    const StampSquare* GetSquare(int index) const;
    /// The first bonus still to come on a large sheet; none before one is found.
    const StampSquare* GetNextBonus() const { return m_nextBonus.kind != 0 ? &m_nextBonus : nullptr; }
    /// The row of the square's stamp; -1 for a square outside the window.
    int GetSquareLayerIndex(int index) const;

private:
    enum Row { kConnect, kSheet, kFirstSquare };
    static constexpr int kSmallRows = 12;
    static constexpr int kLargeRows = 33;
    static constexpr int kNextBonusRow = 32;
    static constexpr int kGoalRows = 10;
    static constexpr int kSmallSquares = 5;
    static constexpr QZ2D::Priority kStampOffset = 2;
    enum class StampStep { Stamp, ShortWait, StampAnimation, Pay, Advance, FinalWait };

    bool IsLarge() const;
    QZ2D::CLayerBase* GetSheetLayer() const { return m_layers.GetLayer(kSheet); }
    void SetPendingBonus(const StampSquare& square);
    void SetSmallSquare(int index, const StampSquare& given);
    void SetGridSquare(int index, const StampSquare& given);
    void ClearNextBonus();
    /// True when the square became the next bonus.
    bool SetNextBonusPreview(int index, const StampSquare& square);
    void ShowAmounts(QZ2D::CMovieClip& bonus, const StampSquare& square);
    const TextureAndBitmapInfo& GetAppealCardBitmap(int cardId);
    void PlaceSquares();
    void HandOverWithoutSheet();
    void StartNextReward();
    int FramesPerSecond() const;
    bool IsSkip() const;

    void StateFuncIdle() {}
    void StateFuncOpen();
    void StateFuncStamp();
    void StateFuncClose();
    void StateFuncItemUnlock();
    void StateFuncMusicUnlock();

    StateFuncRunner<CTotalResultStampBonusComponent> m_runner;
    CLayerSet m_layers;
    QZ2D::Priority m_priority = 0;
    bool m_created = false;
    bool m_active = false;
    int m_size = 0;
    int m_position = 0;
    int m_windowOffset = 0;
    int m_stampsToAdd = 0;
    int m_stampsAdded = 0;
    std::vector<StampSquare> m_squares;
    StampSquare m_nextBonus;
    scene::StampRewardQueue m_rewards;
    scene::StampUnlockShow m_unlocks;
    std::map<std::uint16_t, TextureAndBitmapInfo> m_appealCards;
    qz2d::VemTexturePtr m_previewPicture;  ///< The jacket or crew icon of the next bonus.
    std::vector<qz2d::VemTexturePtr> m_previewPictures;
    std::function<void()> m_countStamp;
    CULKazariFont m_title;
    CULKazariFont m_explanation;
    CMusicUnlockWindow* m_musicWindow = nullptr;
    std::unique_ptr<CItemUnlockWindow> m_itemWindow;
    bool m_autoAdvance = false;
};
