/*
 * Sends the root and the named clips of a background layer to labels, frames, symbols and
 * textures. Most of the fixed callbacks go through one helper that moves the root first and its
 * clips after it, while a chart's action runs as a list of steps in their order. The character
 * monitor takes two calls: the set-up makes hidden slots, and the later one finds the lower slot
 * by its path, gives it a symbol and shows it. No state is kept here, so what one call leaves for
 * the next lies in the layer itself.
 */
#include "game/view/background/layer_callbacks.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "host/vem/vem.h"
#include "qz2d/effects/post_effect.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"

namespace Game {
namespace {

using QZ2D::CLayer;
using QZ2D::CMovieClip;

constexpr std::string_view kEventClip = "bg_xrg_usr";
constexpr std::string_view kLeftScreen = "monitor_screen_L_usr";
constexpr std::string_view kRightScreen = "monitor_screen_R_usr";
constexpr std::string_view kUpperSlot = "moni_upper_usr";
constexpr std::string_view kLowerSlot = "moni_lower_usr";
constexpr std::string_view kLowerSlotPath = "moni_usr/moni_lower_usr";

void Jump(CLayer* layer, std::string_view rootLabel, std::initializer_list<std::string_view> clips = {},
          std::string_view clipLabel = {}) {
    if (!layer)
        return;
    // An empty root label leaves the root where it is, so that BgXrgIn can restart its clip alone.
    if (!rootLabel.empty())
        layer->SetFrameLabel(rootLabel, false, true);
    for (const std::string_view clip : clips)
        PlayClipsFrom(*layer, clip, clipLabel);
}

// Reuses a slot that the monitor already has and makes it otherwise. Only a new slot gets the
// noise symbol, so an existing one keeps what it shows, but both end up hidden.
void PrepareSlot(const CMovieClip& monitor, std::string_view name, vem::ChildPlacement placement) {
    const bool exists = monitor.HasChild(name);
    CMovieClip* slot =
        exists ? monitor.GetChild(name) : CMovieClip::FromId(vem_clip_create_child(monitor.Id(), name, placement));
    if (!slot)
        return;
    if (!exists)
        slot->SetSymbol("moni_loop_noise");
    slot->SetVisible(false);
}

void ApplyStep(CLayer& layer, const LayerStep& step) {
    using enum LayerStep::Op;
    // An empty clip name stands for the root. A name that the layer lacks drops the whole step,
    // even an operation such as Stop that acts on the layer and not on the clip.
    CMovieClip* clip = step.clip.empty() ? &layer.RootClip() : layer.GetMovieClip(step.clip);
    if (!clip)
        return;
    switch (step.op) {
        case Stop: layer.Stop(false); break;
        case Start: layer.Play(true); break;
        case SetRate: layer.SetPlayRate(step.rate); break;
        case RewindRoot: layer.SetFrame(0, step.recursive, true); break;
        case RootLabel: layer.SetFrameLabel(step.name, step.recursive, true); break;
        case ClipLabel: clip->SetFrameLabel(step.name, false, true); break;
        case PlayClip: clip->Play(true); break;
        case ShowClip:
        case ShowEveryClip: clip->SetVisible(true); break;
        case HideClip:
        case HideEveryClip: clip->SetVisible(false); break;
        case SwapSymbol: GraphicUtility::ReplaceClipSymbol(&layer, step.clip, kMonitorPackage, step.name); break;
        case SetTexture: layer.SetClipTexture(step.clip, step.name); break;
    }
}

}  // namespace

void ApplyLayerAction(CLayer& layer, const LayerAction& action) {
    for (const LayerStep& step : action)
        ApplyStep(layer, step);
}

void PlayClipsFrom(const CLayer& layer, std::string_view path, std::string_view label, bool withChildren) {
    // Several clips may share the name, so the jump goes by id to each match and not just to the
    // one that GetMovieClip returns.
    QZ2D::ForEachNamesake(vem_clip_find(layer.Handle(), path),
                          [&](vem::ClipId id) { CMovieClip::SetFrameLabelById(id, label, withChildren, true, path); });
}

void HoldClipsAt(const CLayer& layer, std::string_view path, float frame) {
    // The clamp comes before the cast: a frame of -3 becomes 0, where the bare cast to unsigned
    // would give 4294967293.
    const auto whole = static_cast<std::uint32_t>(std::max(Graphics::ToInteger(frame), 0));
    QZ2D::ForEachNamesake(vem_clip_find(layer.Handle(), path),
                          [&](vem::ClipId id) { CMovieClip::SetFrameById(id, whole, false, false, path); });
}

void BgPlayFromStart(CLayer* layer) {
    if (layer)
        layer->SetFrame(0, false, true);
}

void BgRootIn(CLayer* layer) {
    Jump(layer, "in");
}

void BgRootNon(CLayer* layer) {
    Jump(layer, "non");
}

void BgXrgIn(CLayer* layer) {
    Jump(layer, {}, {kEventClip}, "in");
}

void BgRootInXrgIn(CLayer* layer) {
    Jump(layer, "in", {kEventClip}, "in");
}

void BgRootInXrgNon(CLayer* layer) {
    Jump(layer, "in", {kEventClip}, "non");
}

void BgRootNonXrgNon(CLayer* layer) {
    Jump(layer, "non", {kEventClip}, "non");
}

void BgRootInMonitorsIn(CLayer* layer) {
    Jump(layer, "in", {kLeftScreen, kRightScreen}, "in");
}

void BgRootNonMonitorsNon(CLayer* layer) {
    Jump(layer, "non", {kLeftScreen, kRightScreen}, "non");
}

void BgSetUpCharaMonitor(CLayer* layer) {
    if (!layer)
        return;
    // Rests the character and its children on frame 0, since the last argument is false; the jumps
    // elsewhere pass true there to play on.
    if (CMovieClip* character = layer->GetMovieClip("chara_usr"))
        character->SetFrame(0, true, false);
    PlayClipsFrom(*layer, "bg_usr", "loop");
    layer->SetClipVisible("wave_usr", false);

    const CMovieClip* monitor = layer->GetMovieClip("moni_usr");
    if (!monitor)
        return;
    // With either slot present the children stay untouched, so a repeated set-up does not wipe the
    // slots it made before.
    if (!monitor->HasChild(kUpperSlot) && !monitor->HasChild(kLowerSlot)) {
        for (const auto& child : GraphicUtility::CollectChildClips(monitor)) {
            if (!child.clip)
                continue;
            child.clip->SetVisible(false);
            // The old children stay in the monitor, hidden and without a name, so lookups by name
            // no longer reach them.
            vem_clip_set_property(child.clip->Id(), vem::TextProperty::Name, "");
        }
    }
    PrepareSlot(*monitor, kUpperSlot, vem::ChildPlacement::Front);
    PrepareSlot(*monitor, kLowerSlot, vem::ChildPlacement::Back);
}

void BgMonitorInReady(CLayer* layer) {
    if (!layer || !layer->RootClip().HasChild(kLowerSlotPath))
        return;
    // The set-up left this slot hidden, so the symbol is swapped before the slot is shown.
    GraphicUtility::ReplaceClipSymbol(layer, kLowerSlotPath, kMonitorPackage, "moni_in_ready");
    layer->SetClipVisible(kLowerSlotPath, true);
}

}  // namespace Game
