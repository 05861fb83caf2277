/*
 * Runs one frame of the navigator; PreUpdate comes before Update, and only while choosing.
 */
#include "scene/card_entry/my_room/my_room_navigator.h"

#include "live2d/crew/crew_component_base.h"

void scene::UpdateMyRoomNavigator(CCrewComponentBase& navigator, bool choosing) {
    navigator.SetVisible(true);
    navigator.SetPositionForMyRoom();
    if (choosing)
        navigator.PreUpdate();
    navigator.Update();
}
