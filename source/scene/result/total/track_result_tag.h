#pragma once

#include <string>

#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"

struct StageRecord;

/// One played track on the total result: its number, title, level, score or EX score, grade and clear mark, on a
/// clip of the panel's layer. Neither the layer nor the stage is owned.
class TrackResultTag {
public:
    TrackResultTag(QZ2D::CLayerBase* layer, std::string clipPath, const StageRecord& stage, bool exScoreMode,
                   QZ2D::Priority textPriority);

    /// Again after each switch of the mode.
    void Setup();
    void Update();
    void Draw();

    const StageRecord& GetStage() const { return *m_stage; }
    const std::string& GetClipPath() const { return m_clipPath; }
    bool IsExScoreMode() const { return m_exScoreMode; }
    void SetExScoreMode(bool on) { m_exScoreMode = on; }

private:
    std::string Path(std::string_view suffix) const { return m_clipPath + std::string(suffix); }
    void SetMainNumber() const;
    void SetMaxMinus() const;

    QZ2D::CLayerBase* m_layer;
    std::string m_clipPath;
    const StageRecord* m_stage;
    bool m_exScoreMode;
    QZ2D::Priority m_textPriority;
    CULKazariFontMcOff m_title;
    CULKazariFontMcOff m_level;
    CULKazariFontMcOff m_exScore;
};
