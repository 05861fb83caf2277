/*
 * Plays the shutter out without its sound and stops all that still plays, then enters the title
 * phase.
 */
#include "scene/attract/shop_closing_scene.h"

#include "sound/ctrl_sound.h"
#include "ui/overlays/notice_ticker.h"
#include "ui/transition/shutter.h"

bool CShopClosingScene::OnAttach(const framework::SceneValue&) {
    ui::GetShutter().PlayOut(/*withSound=*/false);
    CtrlSound::StopAll();
    ui::EnterPhase(ApplicationPhase::Title);
    return CBaseScene::OnAttach();
}
