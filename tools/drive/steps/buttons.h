#pragma once

#include <chrono>
#include <string>

#include "host/cabinet/cabinet.h"
#include "tools/drive/scenario.h"

namespace drive {

/// How long a finger stays on a button or a key, and off it afterwards.
inline constexpr std::chrono::milliseconds kTapTime{50};

inline cabinet::Button ToButton(const std::string& name) {
    if (const auto button = cabinet::FindButton(name))
        return *button;
    throw StepFailure("there is no button " + name);
}

/// Takes no frames: the release is given for the future.
inline void Tap(cabinet::Button button) {
    cabinet::SetButton(button, true);
    cabinet::SetButton(button, false, cabinet::Now() + kTapTime);
}

}  // namespace drive
