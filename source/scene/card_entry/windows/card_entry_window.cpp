/*
 * Tells the window states whether an animation has come to a label; an absent clip or layer goes
 * through ReportMissing, which logs a warning and answers true, so the state moves on instead of
 * waiting.
 */
#include "scene/card_entry/windows/card_entry_window.h"

#include <string>

#include "host/zel/log.h"
#include "qz2d/layers/layer.h"

namespace CardEntryComponent {

namespace {

constexpr const char* kLogCategory = "CardEntryComponent";

bool ReportMissing(std::string_view what, std::string_view label, std::string_view window) {
    // A string_view need not end in a zero, so each length goes along as the int that %.*s takes.
    zel_log_warning(kLogCategory, "%.*s: no %.*s to wait for \"%.*s\"; taken as reached",
                    static_cast<int>(window.size()), window.data(), static_cast<int>(what.size()), what.data(),
                    static_cast<int>(label.size()), label.data());
    return true;
}

}  // namespace

bool HasClipReached(const QZ2D::CMovieClip* clip, std::string_view label, std::string_view window) {
    if (!clip || !clip->IsBound())
        return ReportMissing("clip", label, window);
    return clip->IsPastLabel(label);
}

bool HasRootReached(const QZ2D::CLayerBase* layer, std::string_view label, std::string_view window) {
    if (!layer)
        return ReportMissing("layer", label, window);
    return layer->IsPastLabel(label);
}

}  // namespace CardEntryComponent
