/*
 * Holds the screen while the service waits for its terms and passes the operator's answer to the
 * service library. The pending state is asked again on every update, before the picture and the
 * switches, so the scene also leaves without an answer once nothing is pending. m_askedOnce picks
 * the picture and tells the second press from the first.
 */
#include "scene/boot/network_confirm_scene.h"

#include "framework/test_mode.h"
#include "host/ulm/system.h"
#include "io/input.h"
#include "platform/screen.h"
#include "qz2d/layers/sprite.h"
#include "scene/boot/error_status.h"

namespace {

constexpr QZ2D::Priority kPicturePriority = 30;

bool AreTermsPending() {
    const UlmServiceStatus status = ulm_orb3_get_status();
    return status.result != UlmServiceResult::Offline && status.network == UlmNetworkState::Held &&
           ulm_get_last_error().name == scene::kTermsPendingErrorName;
}

}  // namespace

bool CNetworkConfirmScene::OnAttach(const framework::SceneValue&) {
    // TEST gives the answer here, so it must not open the test mode as well.
    framework::GetTestModeState().switchEnabled = false;
    return CBaseScene::OnAttach();
}

void CNetworkConfirmScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    if (!AreTermsPending()) {
        Return();
        return;
    }
    if (QZ2D::CSprite* picture = QZ2D::DrawSprite(m_askedOnce ? "reconfirm" : "confirm", platform::kMainScreenWidth / 2,
                                                  platform::kMainScreenHeight / 2, 1, kPicturePriority))
        picture->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);

    if (IO::IsSwitchTriggered(IO::Switch::Test)) {
        const bool accepted = IOUtility::IsHeld(IO::Switch::Service);
        // SERVICE is read anew at each TEST: the first press with it held only sets m_askedOnce,
        // and the second sends whatever SERVICE says then.
        if (m_askedOnce || !accepted) {
            ulm_orb3_license_agree(accepted);
            Return(framework::SceneValue::Of(scene::TermsAnswer{accepted}));
        }
        m_askedOnce = true;
    }
    CBaseScene::OnUpdate(childReturned, result);
}
