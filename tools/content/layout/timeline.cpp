/*
 * Parses the text of a timeline into sections laid end to end, and answers which frames a label or
 * pattern means. The constructor gives each section its first frame and notes for each frame
 * whether playing runs on from it. Only when the sections are complete does it check the targets,
 * so a section may go to a label further on. Match and ApplyTo rely on these checks and do not
 * repeat them.
 */
#include "tools/content/layout/timeline.h"

#include <fnmatch.h>

#include <algorithm>

#include "tools/content/frame/text.h"

namespace content {
namespace {

// Ten minutes of frames.
constexpr int kLongestSection = 10 * 60 * vem::format::kFramesPerSecond;

}  // namespace

Timeline::Timeline(const std::string& text, const Location& where) {
    for (const std::string& word : Words(text)) {
        Section section = ParseSection(word, where);
        if (Find(section.label))
            throw SourceError(where, "the timeline has the label " + section.label + " twice");
        section.first = FrameCount();
        m_runsOn.resize(section.first + section.length, true);
        // ParseSection gives such a section at least one frame, so the last entry is its own and
        // not that of the section before.
        if (section.rests || !section.target.empty())
            m_runsOn.back() = false;
        m_sections.push_back(std::move(section));
    }
    // An empty text makes a single frame without a label, which Find cannot return.
    if (m_sections.empty()) {
        m_sections.push_back({.length = 1});
        m_runsOn.push_back(false);
    }
    // This also guarantees that Match finds a section with frames at or after any label.
    if (m_sections.back().length == 0)
        throw SourceError(where, "the timeline ends in a label without a frame");
    for (const Section& section : m_sections) {
        if (!section.target.empty() && !Find(section.target))
            throw SourceError(where, "the timeline goes to " + section.target + " but has no such label");
    }
}

// Splits from the right: first the target after the arrow, then the length after the colon.
// "loop:120>loop" becomes the label "loop", 120 frames and the target "loop"; a bare "out_end" is
// one frame that rests.
Timeline::Section Timeline::ParseSection(std::string word, const Location& where) {
    Section section{.length = 1};
    if (const auto arrow = word.find('>'); arrow != std::string::npos) {
        section.target = word.substr(arrow + 1);
        word.resize(arrow);
    }
    const auto colon = word.find(':');
    section.label = word.substr(0, colon);
    // Words are separated by spaces, so a label that contains one is written with a plus.
    std::ranges::replace(section.label, '+', ' ');
    section.rests = section.target.empty() && (colon == std::string::npos || word.ends_with('.'));
    if (colon != std::string::npos) {
        const double length = ParseNumber(word.substr(colon + 1), where);
        // Resting or jumping needs a frame to happen on; only a section that runs on may have
        // none.
        const int shortest = section.rests || !section.target.empty() ? 1 : 0;
        // The limits are tested before the conversion to int, which is undefined for a double that
        // does not fit.
        if (length < shortest || length > kLongestSection || length != static_cast<int>(length))
            throw SourceError(where, "the timeline's " + word + " has no usable number of frames");
        section.length = static_cast<int>(length);
    }
    return section;
}

const Timeline::Section* Timeline::Find(const std::string& label) const {
    const auto found = std::ranges::find(m_sections, label, &Section::label);
    return label.empty() || found == m_sections.end() ? nullptr : &*found;
}

std::vector<FrameRange> Timeline::Match(std::string pattern, const Location& where) const {
    const bool optional = pattern.ends_with('?');
    if (optional)
        pattern.pop_back();

    std::vector<FrameRange> ranges;
    if (const auto dots = pattern.find(".."); dots != std::string::npos) {
        const Section* from = Find(pattern.substr(0, dots));
        const Section* to = Find(pattern.substr(dots + 2));
        // With "in:12 loop:120>loop out:8", "in..out" covers frames 0 to 132, the first of "out",
        // and a change arrives on that very frame.
        if (from && to && from->first <= to->first)
            ranges.push_back({from->first, to->first, to->first});
    } else {
        for (auto section = m_sections.begin(); section != m_sections.end(); ++section) {
            if (fnmatch(pattern.c_str(), section->label.c_str(), 0) != 0)
                continue;
            // A label without frames stands for the section that it marks.
            const auto body = std::find_if(section, m_sections.end(), [](const Section& s) { return s.length > 0; });
            const int end = body->first + body->length;
            // For "in:12" at the start this is frames 0 to 11 with arrival 12, and for "in:12."
            // the arrival is 11, since no next frame would show the end value.
            ranges.push_back({body->first, end - 1, body->rests ? end - 1 : end});
        }
    }
    if (ranges.empty() && !optional)
        throw SourceError(where, "the timeline of the enclosing symbol or named clip has no " + pattern);
    return ranges;
}

void Timeline::ApplyTo(vem::format::Symbol& symbol) const {
    using vem::format::ActionKind;
    symbol.frameCount = FrameCount();
    for (const Section& section : m_sections) {
        const int last = section.first + section.length - 1;
        if (!section.label.empty())
            symbol.labels.push_back({section.label, section.first});
        // Actions sit on a section's last frame. The target is known to exist, as the constructor
        // has looked it up.
        if (section.rests)
            symbol.actions.push_back({last, ActionKind::Stop});
        else if (!section.target.empty())
            symbol.actions.push_back({last, ActionKind::Loop, Find(section.target)->first});
    }
}

}  // namespace content
