#include "ui/preview/lane_preview_factory.h"

#include <utility>

namespace ui {

namespace {

LanePreviewFactory& Factory() {
    static LanePreviewFactory factory;
    return factory;
}

}  // namespace

void SetLanePreviewFactory(LanePreviewFactory factory) {
    Factory() = std::move(factory);
}

std::shared_ptr<ILanePreview> MakeLanePreview(ILanePreview::Callbacks callbacks) {
    return Factory() ? Factory()(std::move(callbacks)) : nullptr;
}

}  // namespace ui
