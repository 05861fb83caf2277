#pragma once

#include <optional>

#include "framework/base_scene.h"
#include "host/ulm/credit.h"
#include "platform/state_machine.h"
#include "scene/attract/store_info_pager.h"

/// Shows the pages of information that the service has sent. A coin or a card ends the attract flow.
class CStoreInformationScene final : public CBaseScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnEveryFrame() override;
    void OnDraw() override;

    void StateFuncOpen();
    void StateFuncShow();
    void StateFuncClose();
    bool HasPlayerCome() const;

    StateFuncRunner<CStoreInformationScene> m_runner;
    std::optional<CStoreInfoPager> m_pager;
    UlmCreditStatus m_creditAtStart;
};
