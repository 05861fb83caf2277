#pragma once

namespace Game {

/// A piece of a game world. Each frame the world updates its components in list order, then draws them in that order.
class IGameComponent {
public:
    virtual ~IGameComponent() = default;

    virtual void Update() = 0;
    virtual void Draw() {}
};

}  // namespace Game
