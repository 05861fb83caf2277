#pragma once

#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What moves a model besides its motions. Times are in seconds.
namespace puppet {

class Model;

/// Shuts and opens the eyes every few seconds.
class EyeBlink {
public:
    void Update(Model& model, std::span<const std::string> ids, float seconds);

private:
    std::minstd_rand m_random;
    float m_time = -2;  ///< Negative until the blink begins.
};

/// Adds a sine wave to a parameter.
struct Breath {
    std::string_view id;
    float offset, peak, cycle, weight;

    void Apply(Model& model, double time) const;
};

/// A point that eases towards where the character is to look, from -1 to 1 on both axes.
struct TargetPoint {
    float targetX = 0, targetY = 0;
    float x = 0, y = 0;

    void Update(float seconds);
};

/// Pendulums that hang from some parameters and drive others.
struct Physics {
    struct Link {
        std::string id;
        float weight = 1;
    };
    struct Pendulum {
        std::vector<Link> inputs;   ///< Their weighted sum is where it hangs from.
        std::vector<Link> outputs;  ///< Each gets the weighted angle, in radians.
        float frequency = 1;        ///< Of a small swing, in hertz.
        float damping = 0;          ///< 1 comes to rest without swinging.
        std::optional<float> position;
        float speed = 0;
    };

    static std::optional<Physics> Parse(std::string_view text);
    void Evaluate(Model& model, float seconds);

    std::vector<Pendulum> pendulums;
};

/// Of each group of parts one shows: the first whose parameter of the same name is on, else the first.
struct Pose {
    static std::optional<Pose> Parse(std::string_view text);
    /// A step of `fadeTime` or more shows the choice at once.
    void Update(Model& model, float seconds) const;

    float fadeTime = 0;
    std::vector<std::vector<std::string>> groups;
};

}  // namespace puppet
