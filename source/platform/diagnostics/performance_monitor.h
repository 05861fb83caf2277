#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/zel/time.h"

/// Times the sections of each frame and keeps the status texts of the developer overlay. Main thread only.
class PerformanceMonitor {
public:
    /// Red, green, blue and alpha.
    using Color = std::array<float, 4>;

    /// The start of a section, which lasts until the next mark.
    struct SectionMark {
        zel::Duration time;
        std::string_view name;
        Color color;
    };

    /// What the 2D engine and the small shared font counted in the last frame.
    struct DrawFigures {
        int movieClipsInUse = 0;
        int movieClipLimit = 0;
        int layersDisplayed = 0;
        int layersCreated = 0;
        int fontPrimitives = 0;
        int fontCharacters = 0;
        int primitives = 0;
        int triangles = 0;
        int pixels = 0;
        /// In hundredths of a percent.
        int fontTextureUsage = 0;
        int fontCacheEntries = 0;
        int fontCacheCapacity = 0;
    };

    static PerformanceMonitor& GetInstance();

    /// Empties both lists of marks and makes room for a frame's worth.
    void ReserveMarks();

    /// The name is not copied: pass a literal.
    void AddMark(const Color& color, std::string_view name = {});
    /// Adds the end mark and makes the frame's marks the previous ones.
    void EndFrame();
    const std::vector<SectionMark>& GetPreviousMarks() const { return m_previousMarks; }

    void SetOverlayEnabled(bool enabled) { m_overlayEnabled = enabled; }
    bool IsOverlayEnabled() const { return m_overlayEnabled; }

    /// Does nothing while the overlay is off.
    void UpdateStatusTexts(const DrawFigures& figures);
    /// Asks the heap afresh: that walks all of its arenas under their locks, which is too dear for every frame.
    std::string GetMemoryText() const;
    const std::string& GetDrawingText() const { return m_drawingText; }
    const std::string& GetFontText() const { return m_fontText; }

private:
    void UpdatePeakCommit();

    bool m_overlayEnabled = false;
    std::vector<SectionMark> m_currentMarks;
    std::vector<SectionMark> m_previousMarks;
    int m_peakCommitMb = 0;
    std::string m_drawingText;
    std::string m_fontText;
};
