#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "gamedata/progress/profile_queries.h"
#include "qz2d/binders/ul_composition.h"
#include "qz2d/binders/ul_texture.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"

namespace station {

/// One panel of the prism-break carousel: an event with its gauge, or the cancel panel.
struct PrismBreakPanel {
    enum class Kind : std::uint32_t { Cancel = 0, Breakable = 1, NoEnergy = 2, Completed = 3 };
    static constexpr std::int32_t kCancelId = 0x7FFFFFFF;

    /// False, with nothing made, when its layer cannot be.
    bool SetUpCancel();
    bool SetUpEvent(int entry);
    void Update(std::uint32_t nowMs);
    void Draw(const QZ2D::Rect& clip);
    void Park(int x, int y);
    void PlaceAt(int x, int y);
    void Start();
    void Stop();
    void PlayFrom(std::string_view label);
    bool IsEvent() const { return kind != Kind::Cancel; }
    bool CanBreak() const { return kind == Kind::Cancel || kind == Kind::Breakable; }

    std::int32_t eventId = kCancelId;
    std::int32_t reach = -1;
    Kind kind = Kind::Cancel;
    int entry = -1;
    QZ2D::LayerPtr layer;
    QZ2D::LayerPtr breakLayer;
    QZ2D::LayerPtr noBreakLayer;
    CULKazariFont dateText;
    CULKazariFont titleText;
    CULKazariFont artistText;
    CULGaugeComposition gaugeNow;
    CULGaugeComposition gaugeAdd;
    CULTexture logoTexture;
    CULTexture jacketTexture;
    qz2d::VemTexturePtr jacket;
};

/// The logo of a prism-break target, 0 to 10; empty for any other.
std::string_view GetPrismBreakLogo(int targetId);

/// What a break of the selected event shows, in 64 bits: the gauge cannot pass its maximum and never falls.
struct PrismBreakAmounts {
    std::uint32_t energy = 0;
    std::uint32_t add = 0;
    std::uint32_t rest = 0;
};
PrismBreakAmounts GetPrismBreakAmounts(std::uint32_t experience, std::uint32_t energy, std::uint32_t maximum);

/// The rolling step of a shown number towards its target: a tenth of the way, at least one every few frames.
std::uint32_t StepShownValue(std::uint32_t shown, std::uint32_t target, std::uint32_t frame);

}  // namespace station
