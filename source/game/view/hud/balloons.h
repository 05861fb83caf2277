#pragma once

#include <cstdint>
#include <string>

#include "game/view/hud/hud_common.h"
#include "game/view/hud/player_data.h"

// The balloons that pop up beside a player's panel: a message of the player's appeal card, or a chat stamp. Each is a
// layer of its own, pinned to a clip of the panel every frame, and goes out by itself a second after it came in.
namespace Game::Hud {

inline constexpr int kMatchingPackage = 333;

struct BalloonSymbolSource {
    int packageId = kMatchingPackage;
    std::string firstSymbol;
    std::string secondSymbol;
};

/// Pinned to a clip of the owner's layer, moved by the offset.
class BalloonBase {
public:
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;

    /// Sends it out if it is up; one that has timed out is left alone.
    void Hide();
    bool IsArmed() const { return m_armed; }
    const QZ2D::CLayer& GetLayer() const { return *m_balloon; }

protected:
    BalloonBase(SharedLayer owner, std::string placeholder, QZ2D::Priority layerPriority, bool useSecondSymbol,
                bool hidePlaceholder, const BalloonSymbolSource& source);
    void Place();
    void Arm();
    /// Whether what the balloon holds is to be seen yet.
    bool IsContentShown() const;
    void CountDown();

    SharedLayer m_owner;
    std::string m_placeholder;
    bool m_hidePlaceholder;
    SharedLayer m_balloon;
    std::uint32_t m_timerMs = 0;
    bool m_armed = false;
};

/// One of the eight messages of an appeal card, four in each set.
class HudAppealMessageWindow : public BalloonBase {
public:
    HudAppealMessageWindow(SharedLayer owner, std::string placeholder, QZ2D::Priority textPriority,
                           QZ2D::Priority layerPriority, bool useSecondSymbol, bool hidePlaceholder,
                           const BalloonSymbolSource& source);
    void Update();
    void Show(std::uint16_t cardId, std::uint32_t index);

    std::uint32_t messageSet = 0;
    CULKazariFont text;
};

class HudChatStampWindow : public BalloonBase {
public:
    HudChatStampWindow(SharedLayer owner, std::string placeholder, QZ2D::Priority layerPriority, bool useSecondSymbol,
                       bool hidePlaceholder, const BalloonSymbolSource& source);
    void Update();
    /// A key that the catalogue lacks changes nothing.
    void Show(ChatStampKey key);

private:
    ChatStampKey m_stampKey;
};

/// The message text of a balloon: the card's message in that set, or nothing.
std::string GetAppealMessageText(std::uint16_t cardId, std::uint32_t messageSet, std::uint32_t index);
/// Stretches a picture so that the part of it that its coordinates pick spans `span` units. A picture without such a
/// part is left alone.
bool FitPictureSpan(VEM_BITMAP_INFO& info, float span);

}  // namespace Game::Hud
