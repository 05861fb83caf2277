#include "scene/card_entry/my_room/my_room_functions.h"

#include <utility>

namespace {

scene::MyRoomFunctionFactory& GetFactory() {
    static scene::MyRoomFunctionFactory factory;
    return factory;
}

}  // namespace

namespace scene {

void SetMyRoomFunctionFactory(MyRoomFunctionFactory factory) {
    GetFactory() = std::move(factory);
}

std::unique_ptr<IMyRoomFunction> MakeMyRoomFunction(MyRoomPanelKind kind, CCardEntryWork& work) {
    const MyRoomFunctionFactory& factory = GetFactory();
    return factory ? factory(kind, work) : nullptr;
}

}  // namespace scene
