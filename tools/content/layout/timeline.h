#pragma once

#include <string>
#include <vector>

#include "host/vem/package_format.h"
#include "tools/content/frame/source_error.h"

namespace content {

/// Frames from `first` to `last`, both included.
struct FrameRange {
    int first = 0;
    int last = 0;
    /// Where a change over the range is complete: `last` when the timeline rests there, and
    /// otherwise the frame after it, so that loops join without a pause.
    int arrival = 0;
};

/// The labelled sections of a symbol, from a text such as "in:12 in_end:0 loop:120>loop out:8 out_end".
///
///     name        one frame, on which the timeline rests
///     name:12     twelve frames that run on into the next section; name:0 only marks a place
///     name:12.    rests on the last of them
///     name:12>to  goes on at the label `to`
class Timeline {
public:
    Timeline(const std::string& text, const Location& where);

    int FrameCount() const { return static_cast<int>(m_runsOn.size()); }
    /// Whether playing takes the timeline from this frame to the next higher one.
    bool RunsOn(int frame) const { return m_runsOn[frame]; }

    /// The sections named by a label, a pattern with *, or "from..to" (up to the first frame of
    /// `to`). Unless the pattern ends in ?, it is an error when there are none.
    std::vector<FrameRange> Match(std::string pattern, const Location& where) const;

    /// Gives the symbol its length, labels and actions.
    void ApplyTo(vem::format::Symbol& symbol) const;

private:
    struct Section {
        std::string label;
        int first = 0;
        int length = 0;
        bool rests = false;
        std::string target = {};
    };

    static Section ParseSection(std::string word, const Location& where);
    const Section* Find(const std::string& label) const;

    std::vector<Section> m_sections;
    std::vector<bool> m_runsOn;
};

}  // namespace content
