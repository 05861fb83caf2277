/*
 * Keeps one process-wide factory and one preparer through which the room gets the functions behind
 * its panels. Setting them replaces both together, so leaving out the preparer clears an earlier
 * one; an empty factory yields a null function and an empty preparer does nothing.
 */
#include "scene/card_entry/my_room/my_room_functions.h"

#include <utility>

#include "host/zel/log.h"

namespace {

constexpr const char* kLogCategory = "room";

// Built on first call, so it exists whenever the setter runs.
scene::MyRoomFunctionFactory& GetFactory() {
    static scene::MyRoomFunctionFactory factory;
    return factory;
}

scene::MyRoomFunctionPreparer& GetPreparer() {
    static scene::MyRoomFunctionPreparer prepare;
    return prepare;
}

}  // namespace

namespace scene {

void SetMyRoomFunctionFactory(MyRoomFunctionFactory factory, MyRoomFunctionPreparer prepare) {
    GetFactory() = std::move(factory);
    GetPreparer() = std::move(prepare);
}

std::unique_ptr<IMyRoomFunction> MakeMyRoomFunction(MyRoomPanelKind kind, CCardEntryWork& work) {
    const MyRoomFunctionFactory& factory = GetFactory();
    return factory ? factory(kind, work) : nullptr;
}

void PrepareMyRoomFunction(MyRoomPanelKind kind) {
    if (const MyRoomFunctionPreparer& prepare = GetPreparer()) {
        zel_log_misc(kLogCategory, "prepares the function of panel %u", static_cast<unsigned>(kind));
        prepare(kind);
    }
}

}  // namespace scene
