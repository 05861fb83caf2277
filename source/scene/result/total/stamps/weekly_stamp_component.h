/*
 * Runs one stamp sheet at a time as a state machine, then moves on to the unlock windows for its
 * items. A caller creates it with the music window, fills it through SetupSheet and SetSquare
 * while it is idle, and starts it with Open. The stamping, closing and unlocking states work on
 * the same members, so the sheet's data has to be in place before Open. IsIdle tells when the next
 * sheet can be prepared.
 */
#pragma once

#include <array>
#include <cstdint>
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

/// The weekly stamp sheet: up to four weeks and a goal. It stamps the lowest week that this play earned, waits,
/// closes, and then hands over the items of the stamped weeks. Its currency is released only when it closes.
class CTotalResultWeeklyStampBonusComponent {
public:
    struct WeeklySquare {
        int packets = 0;
        int blocks = 0;
        std::int32_t itemId = -1;
        char kind = 0;
        bool revealed = false;
    };
    struct Sheet {
        int weekCount = 0;
        std::uint32_t storedMask = 0;
        std::uint32_t newMask = 0;
        std::string title;
        std::string explanation;
        std::string firstImage;
        std::string secondImage;
        int background = 0;
        char goalKind = 0;
        std::int32_t goalItemId = -1;
    };

    CTotalResultWeeklyStampBonusComponent();
    // Needs its body where CItemUnlockWindow is a complete type, because m_itemWindow deletes one
    // and this header only forward-declares the class.
    ~CTotalResultWeeklyStampBonusComponent();

    bool Create(QZ2D::Priority priority, CMusicUnlockWindow* musicWindow);
    void Release();
    void Update();
    void Draw();
    /// Before the next sheet.
    void Reset();

    /// Only while idle.
    void SetupSheet(const Sheet& sheet);
    void SetSquare(int week, const WeeklySquare& square, const std::vector<std::uint32_t>& dates);
    void Open();

    // False during the item and music unlock states too, since those are states of their own. A
    // caller that waits for idle therefore also waits for the rewards.
    bool IsIdle() const { return m_runner.Is(&CTotalResultWeeklyStampBonusComponent::StateFuncIdle); }
    bool IsOpening() const { return m_runner.Is(&CTotalResultWeeklyStampBonusComponent::StateFuncOpen); }
    scene::StampRewardQueue& GetRewards() { return m_rewards; }
    const scene::WeeklySheetState& GetState() const { return m_state; }
    void SetHold(bool hold) { m_hold = hold; }
    bool IsHeld() const { return m_hold; }

private:
    // The values are row indices into m_layers: GetSheetLayer asks for row 1, so the sheet has to
    // be the second row created.
    enum Row { kStampGet, kSheet };
    enum class StampStep { Week, Goal, Wait, Close };

    QZ2D::CLayerBase* GetSheetLayer() const { return m_layers.GetLayer(kSheet); }
    void SetSquareBonus(const std::string& clip, const WeeklySquare& square, bool goal);
    void AddDateText(const std::string& clipPath, std::uint32_t date);
    void StartNextReward();

    void StateFuncIdle() {}
    void StateFuncOpen();
    void StateFuncStamp();
    void StateFuncClose();
    void StateFuncItemUnlock();
    void StateFuncMusicUnlock();

    StateFuncRunner<CTotalResultWeeklyStampBonusComponent> m_runner;
    CLayerSet m_layers;
    QZ2D::Priority m_priority = 0;
    scene::WeeklySheetState m_state;
    std::array<WeeklySquare, scene::WeeklySheetState::kMostWeeks> m_squares{};
    scene::StampRewardQueue m_rewards;
    CULKazariFont m_title;
    CULKazariFont m_explanation;
    std::vector<std::unique_ptr<CULKazariFont>> m_dates;
    // A plain pointer that this class does not own, unlike m_itemWindow, so the music window has
    // to outlive its use here.
    CMusicUnlockWindow* m_musicWindow = nullptr;
    std::unique_ptr<CItemUnlockWindow> m_itemWindow;
    scene::StampUnlockShow m_unlocks;
    TextureAndBitmapInfo m_card;  ///< Of the goal or a week.
    std::vector<qz2d::VemTexturePtr> m_jackets;
    bool m_hold = false;
};
