#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace puppet {

class Model;

/// Parameters over time, in seconds. An expression is a motion that never ends and whose curves have one key.
struct Motion {
    enum class Blend { Overwrite, Add, Multiply };
    /// The curves "EyeBlink" and "LipSync" act on the parameters that a playback names for these effects.
    struct Curve {
        std::string id;
        Blend blend = Blend::Overwrite;
        bool smooth = true;
        std::vector<float> times;
        std::vector<float> values;
    };
    struct Event {
        float time = 0;
        std::string value;
    };

    /// Nothing, with the reason logged, for a damaged file.
    static std::optional<Motion> Parse(std::string_view text);
    static std::optional<Motion> ParseExpression(std::string_view text);

    float duration = 0;
    float fadeIn = 0;
    float fadeOut = 0;
    std::vector<Curve> curves;
    std::vector<Event> events;
};

/// The ids must outlive the playback.
struct EffectIds {
    std::span<const std::string> eyeBlink;
    std::span<const std::string> lipSync;
};

/// Plays motions on a model, fading from each to the next, and keeps lesser ones from interrupting.
class MotionManager {
public:
    static constexpr int kNoPriority = 0;
    /// Starts whatever plays or is reserved.
    static constexpr int kForcePriority = 3;

    /// False when something of that priority or more plays or is reserved.
    bool Reserve(int priority);
    void CancelReservation() { m_reservePriority = kNoPriority; }
    /// Gives a handle that is 0 or more.
    int Start(std::shared_ptr<const Motion> motion, int priority, EffectIds effects = {});
    void StopAll();

    /// Whether any motion touched the model.
    bool Update(Model& model, float seconds, const std::function<void(const std::string&)>& onEvent = {});

    bool IsFinished() const { return m_playing.empty(); }
    int CurrentPriority() const { return m_currentPriority; }

private:
    struct Playback {
        std::shared_ptr<const Motion> motion;
        EffectIds effects;
        float time = 0;
        float end = 0;
    };

    static void Apply(const Playback& playback, Model& model);

    std::vector<Playback> m_playing;
    int m_currentPriority = kNoPriority;
    int m_reservePriority = kNoPriority;
    int m_nextHandle = 0;
};

}  // namespace puppet
