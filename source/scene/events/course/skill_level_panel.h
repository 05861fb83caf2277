#pragma once

#include <array>
#include <memory>
#include <optional>

#include "qz2d/binders/ul_number_texture.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/menu_component.h"
#include "ui/profile/skill_panel.h"

class CULGaugeComposition;
class CULTexture;
struct SkillCourse;

namespace SkillLevelSelect {

struct SkillLevelEntry;

inline constexpr int kCoursePackage = 76;

/// One skill-analyzer course on the course select: name, skill level, the three charts and the third's jacket, the
/// player's best, and the marks. The large panel adds the message, the achievement gauge and the unlock condition.
/// It glides towards a target point at a speed that falls by half a pixel a frame.
class CSkillLevelPanel final : public CMenuComponentBase {
public:
    static constexpr int kTextureCount = 12;
    static constexpr int kNumberCount = 7;
    static constexpr int kTextCount = 5;

    CSkillLevelPanel();
    ~CSkillLevelPanel() override;

    void Create(QZ2D::Priority priority, bool large);
    /// Without a course only the course fields are cleared; the pictures and texts stay.
    void SetCourse(const SkillLevelEntry* entry, bool isNew);
    /// The skill widget's values that `SetCourse` gives for the entry; none where it gives none.
    static std::optional<CSkillPanelComponent::Params> SkillParamsOf(const SkillLevelEntry& entry);
    /// Gives the skill widget the entry's values ahead of `SetCourse`, which then finds its name drawn.
    void DrawSkillName(const SkillLevelEntry& entry);
    void Release() override;
    void Update() override;
    void Draw() override;
    void SetVisible(bool visible) override;
    void SetPosition(int x, int y) override;

    void PlaceAt(int x, int y);
    /// Pixels a frame.
    void MoveTo(int x, int y, float speed);
    bool IsMoving() const { return m_speed > 0; }
    void PlayIn();
    void PlayInEnd();
    void ShowInEnd();
    void HideTexts();
    void SetAlpha(float alpha);
    int GetY() const;
    QZ2D::CLayerBase* GetRootLayer() const { return m_rootLayer; }
    bool HasMatchingAssist() const { return m_matchingAssist; }
    int GetSkillNameId() const { return m_skillNameId; }
    int GetSkillType() const { return m_skillType; }
    const CSkillPanelComponent& GetSkillWidget() const { return m_skillWidget; }

private:
    void ApplyTextures(const SkillLevelEntry& entry, bool isNew);
    void ApplyNumbers(const SkillLevelEntry& entry);
    void ApplyTexts(const SkillCourse& course);
    void ApplyLockedCharts(const SkillCourse& course);
    void Step();
    void PlayRootLabel(std::string_view label);

    CLayerSet m_layers;
    std::array<std::unique_ptr<CULTexture>, kTextureCount> m_textures;
    std::unique_ptr<CULGaugeComposition> m_gauge;
    std::array<CULNumberTexture, kNumberCount> m_numbers;
    std::array<CULKazariFont, kTextCount> m_texts;
    std::array<CULKazariFontMcOff, 3> m_levelTexts;
    CSkillPanelComponent m_skillWidget;
    int m_courseId = 0;
    int m_seasonId = -1;
    int m_skillNameId = 0;
    int m_skillLevel = 0;
    int m_skillType = 0;
    const SkillCourse* m_course = nullptr;
    bool m_hasCourse = false;
    bool m_isLarge = false;
    bool m_matchingAssist = false;
    bool m_playable = false;
    QZ2D::CLayerBase* m_rootLayer = nullptr;
    float m_speed = 0;
    int m_targetX = 0;
    int m_targetY = 0;
    QZ2D::Priority m_drawPriority = 0;
};

}  // namespace SkillLevelSelect
