#pragma once

#include <span>
#include <string_view>

namespace platform {

/// The moments at which the event mascot speaks.
enum class MascotSituation {
    Silent,
    Greeting,
    FirstVisit,
    ChoosingMap,
    WelcomeBack,
    AdventureStart,
    BackToRoom,
    Cheer,
    Farewell,
};

}  // namespace platform

/// The lines for a situation, as decorated text. Throws std::out_of_range for a value that is none.
std::span<const std::string_view> GetMascotLines(platform::MascotSituation situation);

/// One of them at random; empty when the situation has none.
std::string_view PickMascotLine(platform::MascotSituation situation);
