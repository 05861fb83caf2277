#pragma once

#include <string>

#include "framework/base_scene.h"

class CCabinetSettingGameData;

/// Tells the operator that settings must be redone, and then stays until TEST is pressed.
class CConfigFileVersionCheckScene final : public CBaseScene {
public:
    explicit CConfigFileVersionCheckScene(bool versionUp = false) : m_versionUp(versionUp) {}

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;

    bool m_versionUp;
    std::string m_message;
    QZ2D::CBoxFillPrim m_frame;
};

namespace scene {

/// As decorated text; empty when all is well.
std::string BuildSettingsNotice(const CCabinetSettingGameData& settings, bool versionUp, bool taxUpdated);

/// Set by whoever wants the next check to bring the tax settings up to date; the check clears it.
bool& IsTaxUpdatePending();

}  // namespace scene
