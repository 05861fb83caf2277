#pragma once

#include <memory>
#include <string>

namespace cabinet {

/// Lets a person operate the cabinet by keyboard and joystick for as long as it exists.
/// Make it after the file system is mounted: the player's card is kept in the state folder.
class PlayerControls {
public:
    PlayerControls();
    ~PlayerControls();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// Which key does what, as lines for the terminal.
std::string GetKeyHelp();

}  // namespace cabinet
