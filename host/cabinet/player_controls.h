#pragma once

#include <memory>
#include <string>

namespace display {
struct InputEvent;
}

namespace cabinet {

/// Lets a person operate the cabinet by keyboard and joystick for as long as it exists.
/// Make it once the file system is mounted: the player's card is kept in the state folder.
class PlayerControls {
public:
    PlayerControls();
    ~PlayerControls();

    /// What the display calls with each event. One thread at a time.
    void Handle(const display::InputEvent& event);

private:
    class Hands;
    std::unique_ptr<Hands> m_hands;
};

/// Which key does what, as lines for the terminal.
std::string GetKeyHelp();

}  // namespace cabinet
