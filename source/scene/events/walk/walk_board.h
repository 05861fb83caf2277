#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/interpolation.h"
#include "qz2d/layers/layer.h"

// The overview of the walked map with its markers, and the backgrounds that scroll under the squares. Main thread
// only.

namespace PawletAdventure::TotalResult {

/// Seconds on the host's clock, for the time-based tracks.
double NowSeconds();

/// A marker on the overview: the character, or a chest still ahead or already opened.
class PawAdvMapCursorImpl {
public:
    enum class Icon { Character = 0, Chest = 1, ChestOpened = 2 };

    explicit PawAdvMapCursorImpl(QZ2D::Priority priority);

    /// The frame is the span between "0_per" and "100_per" scaled by the ratio; "0_per" is not added.
    void SetProgress(float ratio);
    void SetIcon(Icon icon);
    /// Lays the marker over the overview's rectangle, in its colour.
    void FitToRect(const QZ2D::CMovieClip& map);
    QZ2D::CLayerBase* GetLayer() const { return m_layer.get(); }

private:
    QZ2D::LayerPtr m_layer;
};

class PawAdvMapInfoImpl {
public:
    PawAdvMapInfoImpl(QZ2D::CLayerBase* layer, std::string clipName, QZ2D::Priority mainPriority,
                      QZ2D::Priority cursorPriority);

    void ClearCursors();
    /// A known key changes nothing.
    void AddCursor(int key);
    PawAdvMapCursorImpl& GetMainCursor() { return *m_mainCursor; }
    /// Null for a key never added.
    PawAdvMapCursorImpl* GetCursor(int key);
    std::vector<int> GetCursorKeys() const;
    void Update();

private:
    QZ2D::CLayerBase* m_layer;
    std::string m_clipName;
    QZ2D::Priority m_cursorPriority;
    std::unique_ptr<PawAdvMapCursorImpl> m_mainCursor;
    std::map<int, std::unique_ptr<PawAdvMapCursorImpl>> m_cursors;
};

/// A background whose loop clips step on by a number of frames for each square walked.
class PawAdvBackground {
public:
    PawAdvBackground(QZ2D::CLayerBase* layer, const std::string& clipPath, int package, std::string_view symbol,
                     const std::vector<std::string>& loopClips, int framesPerStep);

    void SetStep(int step);
    /// One step further, in 0.1666 s or 0.0833 s when fast; steps add up while it slides.
    void Advance(bool fast);
    void Update();

private:
    /// A clip that loops from its label "loop" to "loop_end".
    struct LoopClip {
        std::string path;
        int length = 1;
    };

    QZ2D::CLayerBase* m_layer;
    std::vector<LoopClip> m_loopClips;
    int m_framesPerStep;
    Interpolations::Curve<double, int> m_track;
};

struct PawAdvBackgroundSet {
    int package = 0;
    std::string backSymbol;
    std::vector<std::string> backLoopClips;
    int backFramesPerStep = 0;
    std::string frontSymbol;
    std::vector<std::string> frontLoopClips;
    int frontFramesPerStep = 0;
};
/// By world; one that the table lacks takes the second world's.
PawAdvBackgroundSet GetPawAdvBackgroundSet(int worldId);
/// What the total result loads for the walk, for the current map and character.
std::vector<int> GetMapPackageList();

}  // namespace PawletAdventure::TotalResult
