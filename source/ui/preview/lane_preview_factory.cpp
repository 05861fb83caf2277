/*
 * Keeps one replaceable factory and one preparing function for the whole program, and makes lane
 * previews through them.
 */
#include "ui/preview/lane_preview_factory.h"

#include <utility>

namespace ui {

namespace {

// A function-local static is built on first use, so it does not depend on initialisation order
// between source files.
LanePreviewFactory& Factory() {
    static LanePreviewFactory factory;
    return factory;
}

std::function<void()>& Preparer() {
    static std::function<void()> prepare;
    return prepare;
}

}  // namespace

void SetLanePreviewFactory(LanePreviewFactory factory, std::function<void()> prepare) {
    Factory() = std::move(factory);
    Preparer() = std::move(prepare);
}

void PrepareLanePreview() {
    if (Preparer())
        Preparer()();
}

std::shared_ptr<ILanePreview> MakeLanePreview(ILanePreview::Callbacks callbacks) {
    return Factory() ? Factory()(std::move(callbacks)) : nullptr;
}

}  // namespace ui
