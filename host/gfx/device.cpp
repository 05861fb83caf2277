#include "host/gfx/device.h"

#include <malloc.h>

#include <algorithm>

#include "host/gfx/capture.h"
#include "host/gfx/gl/gl_device.h"
#include "host/zel/large_frees.h"
#include "host/zel/log.h"
#include "host/zel/memory.h"

namespace gfx {
namespace {

/// The software renderer takes megabytes from the heap and frees them again in every frame. Given
/// back to the system each time, they would cost as much in page faults as the draws do. Its larger
/// blocks, a picture's storage, are mapped apart and unmapped as they are freed: on a thread of their own,
/// for the renderer frees them as it draws. A scene's load, which gives the heap's free pages back, keeps as much of
/// the main thread's arena as the renderer takes there in the first frames of a scene that draws much, where the
/// screens are drawn: otherwise the renderer draws only the frames of a shot.
void KeepFreedMemory() {
    constexpr int kKeptBytes = 96 << 20;
    constexpr int kLargestHeapBlock = 4 << 20;
    constexpr std::size_t kFrameHeapBytes = 16 << 20;
    mallopt(M_TRIM_THRESHOLD, kKeptBytes);
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    zel::KeepHeapPagesThroughTrims(IsScreenDrawing() ? kFrameHeapBytes : 0);
    zel::StartFreeingLargeBlocksApart();
}

}  // namespace

std::unique_ptr<Device> Device::Create() {
    if (gl::GlDevice::Current()) {
        zel_log_warning("gfx", "There is a graphics device already.");
        return nullptr;
    }
    auto output = display::AcquireOutput();
    if (!output || !output->Attach()) {
        zel_log_warning("gfx", "There is no OpenGL context to draw with.");
        return nullptr;
    }
    if (output->IsSoftware())
        KeepFreedMemory();
    zel_log_info("gfx", "Drawing with %s.", output->Renderer().c_str());
    return std::make_unique<gl::GlDevice>(std::move(output));
}

Rect AreaOfLevel(const Rect& area, int level) {
    return {area.left >> level, area.top >> level, std::max(area.right >> level, 1), std::max(area.bottom >> level, 1)};
}

void Device::RebuildLevels(const TexturePtr& texture, std::span<const Rect> areas) {
    for (int level = 1; texture && level < texture->LevelCount(); ++level) {
        for (const Rect& area : areas)
            StretchRect(texture, area, {texture, level}, AreaOfLevel(area, level), Filter::Linear);
    }
}

void Device::RebuildLevelsApart(const TexturePtr& texture, std::span<const Rect> areas, const LevelAtlas& atlas) {
    for (int level = 1; texture && atlas && level < std::min(texture->LevelCount(), atlas.levels); ++level) {
        const Rect& place = atlas.places[level];
        for (const Rect& area : areas) {
            const Rect to = AreaOfLevel(area, level);
            StretchRect(texture, area, atlas.texture,
                        Rect{place.left + to.left, place.top + to.top, place.left + to.right, place.top + to.bottom},
                        Filter::Linear);
        }
    }
}

Image CaptureScreen(display::Screen screen) {
    Image image;
    CaptureScreen(screen, image);
    return image;
}

void CaptureScreen(display::Screen screen, Image& into) {
    if (gl::GlDevice* device = gl::GlDevice::Current())
        device->Capture(screen, into);
    else
        into = {};
}

std::optional<std::uint64_t> ScreenVersion(display::Screen screen) {
    gl::GlDevice* device = gl::GlDevice::Current();
    return device ? device->ScreenVersion(screen) : std::nullopt;
}

}  // namespace gfx
