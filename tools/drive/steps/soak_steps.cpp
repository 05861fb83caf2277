#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>

#include "host/gfx/texture.h"
#include "host/zel/thread.h"
#include "qz2d/layers/layer.h"
#include "tools/drive/report.h"
#include "tools/drive/session.h"
#include "tools/drive/steps/buttons.h"

// Long runs of careless input, and what the game holds between them.

namespace drive {
namespace {

constexpr std::int64_t kBytesPerMib = 1024 * 1024;

/// What the heap has handed out and not been given back, unlike the resident pages, which it may keep.
std::int64_t HeapMib() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<std::int64_t>(heap.uordblks + heap.hblkhd) / kBytesPerMib;
}

/// What a credit must give back once it has ended, taken once the sounds that its last scene let go of are freed.
void RecordLevels(Session& session, const Arguments&) {
    // Longer than the sound device holds the voices of a scene that has ended before it frees them.
    constexpr std::chrono::milliseconds kSettleTime{2000};
    session.RunFor(kSettleTime);
    session.GetReport().levels.push_back(
        {{"frame", session.GetReport().frames},
         {"rss_mib", ResidentMib()},
         {"heap_mib", HeapMib()},
         {"record_mib", static_cast<std::int64_t>(session.GetReport().CountFrameRecordBytes()) / kBytesPerMib},
         {"layers", QZ2D::CountCreatedLayers()},
         {"textures", gfx::TextureCountInUse()},
         {"texture_mib", static_cast<std::int64_t>(gfx::TextureBytesInUse()) / kBytesPerMib},
         {"threads", zel::LiveThreadCount()},
         {"stages", static_cast<std::int64_t>(session.GetReport().stages.size())}});
}

/// A player who presses anything at all, several times a second, and turns the knobs at random.
class Masher {
public:
    explicit Masher(unsigned seed) : m_random(seed) {}

    void Frame() {
        constexpr double kTapsPerFrame = 1.0 / 6;
        constexpr double kKnobChangesPerFrame = 1.0 / 40;
        constexpr double kKeysPerFrame = 1.0 / 90;
        constexpr double kFastestKnob = 54000;
        constexpr int kTenKeys = 12;
        // START more often than the others, since most screens wait for it.
        constexpr std::array kButtons = {cabinet::Button::Start, cabinet::Button::Start, cabinet::Button::BtA,
                                         cabinet::Button::BtB,   cabinet::Button::BtC,   cabinet::Button::BtD,
                                         cabinet::Button::FxL,   cabinet::Button::FxR};
        if (Chance(kTapsPerFrame))
            Tap(kButtons[Below(kButtons.size())]);
        if (Chance(kKnobChangesPerFrame)) {
            const auto knob = Chance(0.5) ? cabinet::Knob::Left : cabinet::Knob::Right;
            cabinet::SpinKnob(knob,
                              Chance(0.5) ? 0 : std::uniform_real_distribution(-kFastestKnob, kFastestKnob)(m_random));
        }
        if (Chance(kKeysPerFrame)) {
            const int key = static_cast<int>(Below(kTenKeys));
            cabinet::SetTenKey(key, true);
            cabinet::SetTenKey(key, false, cabinet::Now() + 2 * kTapTime);
        }
    }

    void Stop() {
        for (const auto knob : {cabinet::Knob::Left, cabinet::Knob::Right})
            cabinet::SpinKnob(knob, 0);
    }

private:
    bool Chance(double probability) { return std::bernoulli_distribution(probability)(m_random); }
    std::size_t Below(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(m_random); }

    std::mt19937 m_random;
};

/// "A or B or C".
std::vector<framework::SceneId> ToSceneIds(const std::string& names) {
    std::vector<framework::SceneId> ids;
    const Scenario words = ParseScenario(names);
    for (const std::string& name : words.steps.front().words) {
        if (name != "or")
            ids.push_back(ToSceneId(name));
    }
    return ids;
}

void MashUntil(Session& session, const Arguments& arguments) {
    // Long enough for a whole credit on either cabinet, however it is played.
    constexpr int kLimitFrames = 4 * Session::kWaitLimitFrames;
    const std::vector<framework::SceneId> ids = ToSceneIds(arguments[1]);
    const auto anyAttached = [&] {
        return std::ranges::any_of(ids, [&](framework::SceneId id) { return session.TakeAttach(id); });
    };
    Masher masher(static_cast<unsigned>(ToInt(arguments[0])));
    for (int frames = 0; !anyAttached(); ++frames) {
        if (frames == kLimitFrames)
            throw StepFailure("not within " + std::to_string(frames) + " frames");
        masher.Frame();
        session.RunFrames(1);
    }
    masher.Stop();
}

constexpr Step kSteps[] = {
    {"levels", RecordLevels},
    {"mash SEED until SCENE", MashUntil},
};

}  // namespace

std::span<const Step> SoakSteps() {
    return kSteps;
}

}  // namespace drive
