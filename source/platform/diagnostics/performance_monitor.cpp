/*
 * Collects coloured time marks over a frame and turns draw and memory figures into texts. Marks go
 * into the current list until `EndFrame` closes it and swaps it with the previous one, so readers
 * see a complete frame while the next is filled. The drawing and font texts are kept between
 * updates, whereas the memory text is made anew at each call.
 */
#include "platform/diagnostics/performance_monitor.h"

#include <algorithm>

#include "host/zel/env.h"
#include "host/zel/system.h"
#include "platform/text/format.h"

namespace {

// Room made in advance, not a limit: a frame with more marks makes the list grow.
constexpr std::size_t kMarksPerFrame = 32;
constexpr PerformanceMonitor::Color kEndMarkColor = {1.0f, 1.0f, 1.0f, 1.0f};

unsigned Kilobytes(std::uint64_t bytes) {
    return static_cast<unsigned>(bytes / 1024);
}

int Megabytes(std::uint64_t bytes) {
    return static_cast<int>(bytes / (1024 * 1024));
}

}  // namespace

PerformanceMonitor& PerformanceMonitor::GetInstance() {
    static PerformanceMonitor monitor;
    return monitor;
}

void PerformanceMonitor::ReserveMarks() {
    for (auto* marks : {&m_currentMarks, &m_previousMarks}) {
        marks->clear();
        marks->reserve(kMarksPerFrame);
    }
}

void PerformanceMonitor::AddMark(const Color& color, std::string_view name) {
    m_currentMarks.push_back({zel::Now(), name, color});
}

void PerformanceMonitor::EndFrame() {
    // A section lasts until the next mark, so the last one needs this to have an end.
    AddMark(kEndMarkColor);
    // Swapping and clearing keep the storage of both lists, so later frames need not allocate
    // again.
    m_currentMarks.swap(m_previousMarks);
    m_currentMarks.clear();
}

void PerformanceMonitor::UpdateStatusTexts(const DrawFigures& figures) {
    if (!m_overlayEnabled)
        return;
    // The peak is stored only here, so a rise and fall while the overlay is off goes unseen.
    UpdatePeakCommit();

    platform::FormatStringInPlace(m_drawingText,
                                  "MCGet: %d/Max:%d Layers: %ddisplayed/%dcreated. Font: %dprims %dchrs\n"
                                  "(%3d Prims/f %4d Triangles/f %6dK Pixel/f)",
                                  figures.movieClipsInUse, figures.movieClipLimit, figures.layersDisplayed,
                                  figures.layersCreated, figures.fontPrimitives, figures.fontCharacters,
                                  figures.primitives, figures.triangles, figures.pixels / 1000);

    const int texture = figures.fontTextureUsage;
    // The divisor is one less than the capacity: 50 entries of 101 give 5000, shown as 50.0%. A
    // capacity of 0 or 1 gives 0, as the divisor would not be positive.
    const int cache =
        figures.fontCacheCapacity > 1 ? figures.fontCacheEntries * 10000 / (figures.fontCacheCapacity - 1) : 0;
    // Whole-number arithmetic drops the last digit without rounding: 1239 is shown as 12.3%.
    platform::FormatStringInPlace(m_fontText, "S-FontT:%2d.%01d%% C:%2d.%01d%%", texture / 100, texture / 10 % 10,
                                  cache / 100, cache / 10 % 10);
}

void PerformanceMonitor::UpdatePeakCommit() {
    const zel::SystemMemory memory = zel::GetSystemMemory();
    m_peakCommitMb = std::max(m_peakCommitMb, Megabytes(memory.usedBytes + memory.usedSwapBytes));
}

std::string PerformanceMonitor::GetMemoryText() const {
    const zel::SystemMemory memory = zel::GetSystemMemory();
    // The floor of 1 prevents a division by zero when the total is below 1 MiB.
    const int loadPercent = Megabytes(memory.usedBytes) * 100 / std::max(Megabytes(memory.totalBytes), 1);
    const int commitMb = Megabytes(memory.usedBytes + memory.usedSwapBytes);
    const int limitMb = std::max(Megabytes(memory.totalBytes + memory.totalSwapBytes), 1);
    const ZelHeapStats heap = zel_heap_get_stats();
    // The larger of stored peak and present figure is shown, as the stored one may be out of date.
    return FormatString(
        "MEM: Phys.load:%3d%%  Vrt.commited: %.1f%% (%d/%dMB) PEAK %dMB \n"
        "ZEL: cnt: %u fbsz: %uKB (min: %uKB) Free: %uKB Total: %uKB",
        loadPercent, 100.0 * commitMb / limitMb, commitMb, limitMb, std::max(m_peakCommitMb, commitMb),
        static_cast<unsigned>(heap.blockCount), Kilobytes(heap.largestFreeBlock), Kilobytes(heap.leastFreeBytes),
        Kilobytes(heap.freeBytes), Kilobytes(heap.totalBytes));
}
