#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/interpolation.h"
#include "qz2d/layers/layer.h"
#include "qz2d/render/render_target_texture.h"
#include "qz2d/textures/vem_texture.h"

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
    /// Lays the marker over a screen rectangle, in a colour.
    void FitToRect(const QZ2D::Bounds& rect, const QZ2D::ColorF& colour);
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
    /// Only while the overview's layer plays; without the overview's clip the markers cover the whole screen,
    /// unseen.
    void Update();

private:
    QZ2D::CLayerBase* m_layer;
    std::string m_clipName;
    QZ2D::Priority m_cursorPriority;
    std::unique_ptr<PawAdvMapCursorImpl> m_mainCursor;
    std::map<int, std::unique_ptr<PawAdvMapCursorImpl>> m_cursors;
};

/// One half of a world's background: its symbol, the clips that loop in it and how far they step per square.
struct PawAdvBackgroundPart {
    std::string symbol;
    std::vector<std::string> loopClips;
    int framesPerStep = 0;
    /// The loop clips' children step with them.
    bool framesWithChildren = false;
    /// Drawn off screen and shown as a picture the size of its clip, which cuts it to that clip.
    bool drawToTexture = false;
};

/// A background whose loop clips step on by a number of frames for each square walked.
class PawAdvBackground {
public:
    PawAdvBackground(QZ2D::CLayerBase* layer, const std::string& clipPath, int package,
                     const PawAdvBackgroundPart& part);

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

    bool StartOffscreen(QZ2D::CMovieClip& clip, const QZ2D::CFileData& package, std::string_view symbol);
    QZ2D::CLayerBase* GetContentLayer() const { return m_offscreen ? m_offscreen.get() : m_layer; }
    void DrawOffscreen();

    QZ2D::CLayerBase* m_layer;
    QZ2D::LayerPtr m_offscreen;
    QZ2D::CRenderTargetTexture m_target;
    qz2d::VemTexturePtr m_texture;
    std::vector<LoopClip> m_loopClips;
    int m_framesPerStep;
    bool m_framesWithChildren;
    Interpolations::Curve<double, int> m_track;
};

struct PawAdvBackgroundSet {
    int package = 0;
    PawAdvBackgroundPart back;
    PawAdvBackgroundPart front;
};
/// By world; one that the table lacks takes the second world's.
PawAdvBackgroundSet GetPawAdvBackgroundSet(int worldId);
/// What the total result loads for the walk, for the current map and character.
std::vector<int> GetTotalResultPackageIds();

}  // namespace PawletAdventure::TotalResult
