/*
 * Works out an element's pose and presence on the frames of a timeline from its attributes. Each
 * clause of the animation text is parsed into ramps, one for each channel it touches, and these
 * are laid on the frame ranges that its labels match. A track for each channel collects the ramps
 * in the order of the clauses, so later ones overwrite earlier ones. Once the last clause is in,
 * the tracks spread their values into frames that no clause has set, and what is still unset falls
 * back to the pose at rest.
 */
#include "tools/content/layout/motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/content/frame/text.h"

namespace content {
namespace {

using vem::format::Channel;
using vem::format::Pose;
using Easing = float (*)(float);

constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the "back" easing shoots past its goal: halfway through it already stands at
// 1.0875, and it comes back to exactly 1 at the end.
constexpr float kOvershoot = 1.7f;

// Each function maps the progress within one leg, from 0 up to but not including 1. That is why
// "step" holds the leg's first value throughout: the floor is 0 until the next leg begins.
constexpr std::pair<std::string_view, Easing> kEasings[] = {
    {"linear", [](float t) { return t; }},
    {"ease-out", [](float t) { return 1 - std::pow(1 - t, 3.0f); }},
    {"ease-in", [](float t) { return t * t; }},
    {"smooth", [](float t) { return (1 - std::cos(t * kPi)) / 2; }},
    {"back", [](float t) { return 1 + (t - 1) * (t - 1) * ((kOvershoot + 1) * (t - 1) + kOvershoot); }},
    {"step", [](float t) { return std::floor(t); }},
};

/// Positions, angles and glow add to the pose at rest; scale and alpha multiply it.
constexpr struct {
    std::string_view name;
    // The first of `channels` neighbours in the Channel enumeration, whose order therefore
    // matters: scale covers ScaleX and the one after it, glow AddRed and the next two.
    Channel first;
    int channels;
    bool multiplies;
    // Factor from the written number to the channel's own: rotate 90 becomes about 1.571 radians.
    float unit = 1;
} kProperties[] = {
    {"x", Channel::X, 1, false},         {"y", Channel::Y, 1, false},
    {"scale", Channel::ScaleX, 2, true}, {"sx", Channel::ScaleX, 1, true},
    {"sy", Channel::ScaleY, 1, true},    {"rotate", Channel::Rotation, 1, false, kPi / 180},
    {"alpha", Channel::Alpha, 1, true},  {"glow", Channel::AddRed, 3, false},
};

/// Values of one channel, evenly spread over some frames.
struct Ramp {
    Channel channel;
    std::vector<float> values;
    Easing easing;

    // The easing applies to each leg separately. With the values 1, 1.04 and 1 and a progress of
    // 0.25, the position is 0.5, halfway along the first leg, and "smooth" gives 1.02.
    float At(float progress) const {
        // Returning here at the end, and for a single value, keeps `leg + 1` below within the
        // values.
        if (progress >= 1 || values.size() == 1)
            return values.back();
        const float position = std::max(progress, 0.0f) * static_cast<float>(values.size() - 1);
        const auto leg = static_cast<std::size_t>(position);
        return values[leg] + (values[leg + 1] - values[leg]) * easing(position - static_cast<float>(leg));
    }
};

/// One channel over the frames of a timeline, as far as clauses have set it.
class Track {
public:
    explicit Track(int frames) : m_frames(frames) {}

    // Writes the ramp over the whole range, beyond its window too: frames after the arrival hold
    // the last value, and those before the start hold the first one where nothing was set yet.
    void Lay(const Ramp& ramp, const FrameRange& range, int start, int arrival) {
        for (int frame = range.first; frame <= range.last; ++frame) {
            // Before its start a ramp leaves an earlier clause's values alone.
            if (frame < start && m_frames[frame].value)
                continue;
            // Negative before the start, which the ramp treats as 0. The lower bound of 1 keeps
            // the divisor positive when the window is empty or reversed.
            const float progress =
                frame >= arrival ? 1 : static_cast<float>(frame - start) / std::max(arrival - start, 1);
            // The end value is kept beside the current one because a ramp that runs on does not
            // show its end within its range: over frames 0 to 11 with arrival 12, alpha 0>1 stands
            // at 11/12 on the last.
            m_frames[frame] = {ramp.At(progress), ramp.values.back(), ramp.values.size() > 1};
        }
    }

    // Fills unset frames in two passes, and a frame filled in the first is no longer free in the
    // second. Holding an earlier value thus wins over anticipating a later one.
    void Spread(const Timeline& timeline) {
        const int last = timeline.FrameCount() - 1;
        // Going upwards lets a held value travel on frame by frame until it meets a set frame or a
        // place where the timeline does not run on.
        for (int frame = 1; frame <= last; ++frame) {
            const Frame& before = m_frames[frame - 1];
            if (!m_frames[frame].value && before.value && timeline.RunsOn(frame - 1))
                m_frames[frame] = {before.after, before.after, false};
        }
        // Going downwards carries a ramp's opening value to the frames that lead into it. For
        // alpha 0>1 on a later section, the frames before it are at 0 rather than at rest. A
        // single value does not reach back like this.
        for (int frame = last - 1; frame >= 0; --frame) {
            if (!m_frames[frame].value && m_frames[frame + 1].changes && timeline.RunsOn(frame))
                m_frames[frame] = m_frames[frame + 1];
        }
    }

    std::optional<float> At(int frame) const { return m_frames[frame].value; }

private:
    // Without a value, the frame is still free for Spread to fill.
    struct Frame {
        std::optional<float> value;
        float after = 0;  ///< Where its ramp ends.
        bool changes = false;
    };
    std::vector<Frame> m_frames;
};

// Lives only for one Run and holds references to its arguments, so these must outlast it.
class Animator {
public:
    Animator(const Element& element, const Pose& rest, const Timeline& timeline, Library& library)
        : m_element(element), m_rest(rest), m_timeline(timeline), m_library(library) {}

    std::vector<Pose> Run() {
        for (const std::string& clause : Split(m_element.Get("anim"), ';')) {
            if (!clause.empty())
                AddClause(clause);
        }
        // Starting from the pose at rest leaves the channels without a track untouched.
        std::vector<Pose> poses(m_timeline.FrameCount(), m_rest);
        for (auto& [channel, track] : m_tracks) {
            track.Spread(m_timeline);
            for (int frame = 0; frame < m_timeline.FrameCount(); ++frame)
                poses[frame][channel] = track.At(frame).value_or(m_rest[channel]);
        }
        return poses;
    }

private:
    void AddClause(const std::string& clause) {
        const std::vector<std::string> halves = Split(clause, ':');
        if (halves.size() != 2 || halves[0].empty())
            m_element.Fail("\"" + clause + "\" must be \"labels: property from>to, …\"");
        // The changes are parsed once and then laid on each range that the labels of the clause
        // match.
        std::vector<Ramp> ramps;
        for (const std::string& change : Split(halves[1], ','))
            AddRamps(change, ramps);

        for (const std::string& word : Words(halves[0])) {
            const std::vector<std::string> patternAndWindow = Split(word, '@');
            for (const FrameRange& range : m_timeline.Match(patternAndWindow[0], m_element.where)) {
                const auto [start, arrival] = Window(patternAndWindow.size() > 1 ? patternAndWindow[1] : "0", range);
                for (const Ramp& ramp : ramps) {
                    Track& track = m_tracks.try_emplace(ramp.channel, m_timeline.FrameCount()).first->second;
                    track.Lay(ramp, range, start, arrival);
                }
            }
        }
    }

    /// "4" starts four frames into the range; "4-10" also arrives at its tenth.
    std::pair<int, int> Window(const std::string& text, const FrameRange& range) const {
        const std::vector<std::string> ends = Split(text, '-');
        // Offsets count from the first frame of the range and are capped at its arrival: on frames
        // 0 to 11 with arrival 12, an offset of 20 gives 12.
        const auto frameOf = [&](const std::string& offset) {
            return static_cast<int>(
                std::min<double>(range.first + ParseNumber(offset, m_element.where), range.arrival));
        };
        return {frameOf(ends[0]), ends.size() > 1 ? frameOf(ends[1]) : range.arrival};
    }

    void AddRamps(const std::string& change, std::vector<Ramp>& ramps) const {
        const std::vector<std::string> words = Words(change);
        // With no third word the easing is linear. The number of words is checked just below, so
        // the lookup reads the third only when there are exactly three.
        const auto easing = std::ranges::find(kEasings, words.size() == 3 ? words[2] : "linear",
                                              &std::pair<std::string_view, Easing>::first);
        if (words.size() < 2 || words.size() > 3 || easing == std::end(kEasings))
            m_element.Fail("\"" + change + "\" must be \"property from>to [ease-out|ease-in|smooth|back|step]\"");
        const auto add = [&](Channel channel, const auto& valueOf) {
            Ramp& ramp = ramps.emplace_back(Ramp{channel, {}, easing->second});
            for (const std::string& value : Split(words[1], '>'))
                ramp.values.push_back(valueOf(value));
        };

        // A colour replaces the one at rest instead of combining with it, and takes three ramps,
        // one for each part.
        if (words[0] == "color") {
            const auto color = [&](const std::string& text) { return m_library.GetColor(text, m_element.where); };
            add(Channel::Red, [&](const std::string& text) { return color(text).red; });
            add(Channel::Green, [&](const std::string& text) { return color(text).green; });
            add(Channel::Blue, [&](const std::string& text) { return color(text).blue; });
            return;
        }
        const auto property = std::ranges::find_if(kProperties, [&](const auto& p) { return p.name == words[0]; });
        if (property == std::end(kProperties))
            m_element.Fail(words[0] + " is none of x, y, scale, sx, sy, rotate, alpha, color and glow");
        for (int i = 0; i < property->channels; ++i) {
            const auto channel = static_cast<Channel>(static_cast<int>(property->first) + i);
            add(channel, [&](const std::string& text) {
                const float value = static_cast<float>(ParseNumber(text, m_element.where)) * property->unit;
                // Values are relative to the pose at rest: with a scale of 0.5 there, "scale
                // 1>1.04" runs from 0.5 to 0.52.
                return property->multiplies ? m_rest[channel] * value : m_rest[channel] + value;
            });
        }
    }

    const Element& m_element;
    const Pose& m_rest;
    const Timeline& m_timeline;
    Library& m_library;
    std::map<Channel, Track> m_tracks;
};

}  // namespace

std::vector<Pose> Animate(const Element& element, const Pose& rest, const Timeline& timeline, Library& library) {
    if (Trim(element.Get("anim", "")).empty())
        return {rest};
    return Animator(element, rest, timeline, library).Run();
}

std::vector<bool> ReadPresence(const Element& element, const Timeline& timeline) {
    if (!element.Has("show") && !element.Has("hide"))
        return {};
    // With `show`, even an empty one, the element starts out absent and appears only where named;
    // with `hide` alone it starts out present.
    std::vector<bool> present(timeline.FrameCount(), !element.Has("show"));
    // `hide` is applied second, so it wins on frames that both name.
    for (const bool shown : {true, false}) {
        for (const std::string& pattern : Words(element.Get(shown ? "show" : "hide", ""))) {
            for (const FrameRange& range : timeline.Match(pattern, element.where))
                std::fill(present.begin() + range.first, present.begin() + range.last + 1, shown);
        }
    }
    return present;
}

}  // namespace content
