#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QZ2D {
class CLayerBase;
}

namespace scene {

/// Which of a layer's clips the movie-clip list names: every one at level 0, else those whose index modulo 2^level is
/// the phase.
struct ClipListFilter {
    int level = 0;
    int phase = 0;

    /// The next level, or the one before, round over 0 to the least K with 2^K at least the count (1 for up to two
    /// clips); the phase starts again at 0.
    void StepLevel(int count, bool back);
    /// The next phase, or the one before, modulo the smaller of 2^level and the count. At level 0 with more than one
    /// clip, the deepest level at phase 0 instead. With no clips nothing changes.
    void StepPhase(int count, bool back);
    bool Lists(int index) const;
};

/// What the list tells of each clip: nothing, its name, its name with its placement, or its name at its place.
enum class ClipDisplay { Off, On, Detail, Position };
inline constexpr int kClipDisplayCount = 4;

/// The line of the page that shows the display chosen.
const char* ClipDisplayLine(ClipDisplay display);

/// Two names are close when the characters that differ over the shorter length, and the difference of the lengths,
/// add up to less than 2.
bool AreNamesClose(std::string_view a, std::string_view b);

/// The names of the clips just under the layer's root, as far as they fit in the list's buffer.
std::vector<std::string> RootClipNames(const QZ2D::CLayerBase& layer);

/// The list at the right edge of the screen, and with it each clip's index or name at the clip's own place, in a
/// colour that changes every second drawn frame.
void DrawClipList(const QZ2D::CLayerBase& layer, ClipDisplay display, const ClipListFilter& filter,
                  std::uint32_t drawnFrames);

}  // namespace scene
