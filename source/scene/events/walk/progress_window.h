#pragma once

#include <array>
#include <functional>
#include <memory>

#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"
#include "scene/events/walk/walk_board.h"
#include "scene/events/walk/walk_squares.h"
#include "ui/adventure/adventure_character.h"

// The walk's screen on the total result: the row of seven squares under the character, the backgrounds of the map's
// world, the overview with its markers, the numbers, the titles and the character's speech. Main thread only.

namespace PawletAdventure::TotalResult {

/// The character's speech on the walk.
class PawAdvCharacterMessage {
public:
    PawAdvCharacterMessage(QZ2D::CLayerBase* layer, std::string clipPath, QZ2D::Priority textPriority);

    QZ2D::CMovieClip* GetClip() const;
    CULKazariFontMcOff& GetText() { return m_text; }

private:
    QZ2D::CLayerBase* m_layer;
    std::string m_clipPath;
    CULKazariFontMcOff m_text;
};

class PawAdvProgressWindow {
public:
    static constexpr int kUnits = 7;
    /// The unit under the character.
    static constexpr int kCurrentUnit = 2;
    enum class Label { In = 0, InEnd = 1, Out = 2, OutEnd = 3 };
    enum class Speed { Normal = 0, Quick = 1, Fast = 2 };

    PawAdvProgressWindow(QZ2D::Priority layerPriority, QZ2D::Priority framePriority, QZ2D::Priority messagePriority,
                         bool infinity);

    void PlayWindow(Label label);
    bool IsWindowPast(Label label) const;
    void BuildBackgrounds(int worldId);
    void MoveSquares(Speed speed);
    bool IsMoving() const { return static_cast<bool>(m_motionDone); }
    /// Once a frame, from the scene.
    void Update();
    void Draw();

    CULKazariFontMcOff& GetTitleSub() { return m_titleSub; }
    CULKazariFontMcOff& GetTitle() { return m_title; }
    PawAdvNumUnits& GetNumUnits() { return m_numUnits; }
    PawletAdventureCharacter& GetCharacter() { return *m_character; }
    PawAdvCharacterMessage& GetMessage() { return *m_message; }
    PawAdvBackground* GetBackBackground() { return m_back.get(); }
    PawAdvBackground* GetFrontBackground() { return m_front.get(); }
    PawAdvMasu& GetUnit(int index) { return *m_units[index]; }
    PawAdvMapInfoImpl& GetMapInfo() { return *m_mapInfo; }
    QZ2D::CLayerBase* GetLayer() const { return m_layer.get(); }

private:
    /// The row of squares, as this frame lends it.
    QZ2D::CMovieClip* GetList() const;

    QZ2D::LayerPtr m_layer;
    QZ2D::LayerPtr m_frameLayer;
    CULKazariFontMcOff m_titleSub;
    CULKazariFontMcOff m_title;
    PawAdvNumUnits m_numUnits;
    std::unique_ptr<PawletAdventureCharacter> m_character;
    std::unique_ptr<PawAdvCharacterMessage> m_message;
    std::unique_ptr<PawAdvBackground> m_back;
    std::unique_ptr<PawAdvBackground> m_front;
    std::array<std::unique_ptr<PawAdvMasu>, kUnits> m_units;
    std::unique_ptr<PawAdvMapInfoImpl> m_mapInfo;
    std::function<bool()> m_motionDone;
};

}  // namespace PawletAdventure::TotalResult
