#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"

struct MusicInfoEntry;

namespace MusicSelectComponent {

/// One card of a megamix deck: the chart's jacket, title and artist, level, selection, arrows and intro or outro icon.
class IMegamixLevelSelectPartialCardView {
public:
    virtual ~IMegamixLevelSelectPartialCardView() = default;

    virtual void Update() = 0;
    virtual void Draw() = 0;
    /// Title and artist, with their markup.
    virtual const std::string& GetTitleText() const = 0;
    /// 1 on, 0 off; anything else changes nothing.
    virtual void SetSelected(std::int32_t state) = 0;
    virtual bool IsPastSelectLabel(std::int32_t state) const = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    virtual void SetMusicEntry(const MusicInfoEntry* entry, std::uint32_t chart) = 0;
    /// A music that the data base lacks leaves the card as it was.
    virtual void SetMusic(std::uint32_t musicId, std::uint32_t chart) = 0;
    /// 0 none, 1 intro, 2 outro.
    virtual void SetTrackIcon(std::int32_t kind) = 0;
};

/// The window of a megamix deck: its phases, its texts for the pick mode and its five cards.
class IMegamixLevelSelectView {
public:
    /// "in", "in_end", "out", "out_end".
    enum Phase : std::int32_t { kIn = 0, kInEnd = 1, kOut = 2, kOutEnd = 3 };

    virtual ~IMegamixLevelSelectView() = default;

    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void PlayPhase(std::int32_t phase) = 0;
    virtual bool IsPastPhase(std::int32_t phase) const = 0;
    /// 0 "start", 1 "wait for the others".
    virtual void SetStartText(std::int32_t kind) = 0;
    virtual void SetBackHidden(bool hidden) = 0;
    /// 0 the own deck; 1 to 4 the rival's, for the intro or the outro, plain or by rank.
    virtual void SetPickMode(std::uint32_t mode) = 0;
    /// Empty for a key outside 0 to 4.
    virtual std::shared_ptr<IMegamixLevelSelectPartialCardView> GetCard(std::int32_t key) const = 0;
};

std::shared_ptr<IMegamixLevelSelectView> CreateMegamixLevelSelectView();

}  // namespace MusicSelectComponent
