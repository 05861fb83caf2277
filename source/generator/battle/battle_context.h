#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/mix/generate_param.h"
#include "generator/track/track_model.h"
#include "sound/wave/wave_buffer.h"

// The battle variant keeps one generated track open while it is played: every card that a player throws appends a
// phrase chain to its route, and the rest of the track is regenerated. Only the audio from the first changed wave
// event on is rendered again.

namespace ZudorizidiRuzurazo::Battle {

enum class CardKind : std::uint32_t { Start = 0, Main = 1, Other = 2, Ending = 3 };

/// One phrase chain that a player can throw.
struct Card {
    CardKind kind = CardKind::Main;
    std::uint32_t musicId = 0;
    std::uint32_t grade = 0;  ///< The chart difficulty, 0 to 4.
    AutoDj::TrackGenerator::PhraseChain chain;

    bool operator==(const Card&) const = default;
};

using Cards = std::vector<Card>;

/// The kind of a chain's category.
CardKind GetCardKind(AutoDj::TrackGenerator::PhraseChainCategory category);
Cards FilterCardsByKind(const Cards& cards, CardKind kind);

/// One regenerated track, immutable once published and shared between the context, the conductor and the game.
class TrackData {
public:
    virtual ~TrackData() = default;

    /// With the track and chart generators' create params.
    virtual const GenerateParam& GetGenerateParam() const = 0;
    virtual std::shared_ptr<const std::string> GetChartText() const = 0;
    virtual QZSoundLib2017::WavePtr GetWave() const = 0;
    virtual QZSoundLib2017::WavePtr GetEffectWave() const = 0;
    /// As the chart was generated from them, with the fill before the end.
    virtual const std::vector<AutoDj::TrackGenerator::ChartCue>& GetChartCues() const = 0;
    /// Draws the route around the play position over the developer overlay.
    virtual void DrawDebugStatus(double positionMs) const = 0;
};

/// What the game shows of the battle's track.
class MusicInfo {
public:
    virtual ~MusicInfo() = default;

    virtual std::uint32_t GetMusicId() const = 0;
    virtual const GenerateParam& GetGenerateParam() const = 0;
    virtual const std::vector<GenerateParam::Music>& GetSourceMusics() const = 0;
    /// 1 to 20.
    virtual std::int32_t GetLevel() const = 0;
};

/// The battle's generator, sources, resources and caches. No lock: after construction, every call but `GetCards`,
/// `GetTrackData` and the music info comes from one thread at a time.
class Context {
public:
    Context() = default;
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    virtual ~Context() = default;

    /// Before any regeneration: the sound parts and charts of the sources.
    virtual void LoadResources() = 0;
    virtual const MusicInfo& GetMusicInfo() const = 0;
    /// Fixed after construction.
    virtual const Cards& GetCards() const = 0;
    /// Before the first card of a new track.
    virtual void ResetRoute() = 0;
    /// Prepares one track for each list of cards, leaving the route as it was.
    virtual void ReserveCardRoutes(const std::vector<Cards>& lists) = 0;
    /// Makes a reserved track current; false for an index outside the reserved list.
    virtual bool ApplyReservedCard(std::int32_t index) = 0;
    /// Appends the card's chain and regenerates the track; an ending card gets no fill before the end.
    virtual void ThrowNextCard(const Card& card) = 0;
    /// Once the last card's effects are rendered: lets go of the effect wave, which only a later render reads, the
    /// current track's too.
    virtual void ReleaseEffectWave() = 0;
    /// Once the music is read only from `frame` on: the current track's waves, the caches and the reserved tracks read
    /// as silence before it, and let go of the pieces that lay wholly before it. The track handed over from now on is
    /// a copy with those waves.
    virtual void ForgetBefore(std::uint64_t frame) = 0;
    /// Once the battle is over: lets go of the tracks, their waves and the sources. The cards and the music info stay;
    /// a card thrown after it gives a track without waves.
    virtual void ReleaseTracks() = 0;
    /// Empty before the first regeneration.
    virtual std::shared_ptr<const TrackData> GetTrackData() const = 0;
    /// The reserved tracks waiting for a choice.
    virtual std::size_t GetReservedCount() const = 0;
    /// The key under which the chain's source is known: its phrase-set name and grade.
    virtual std::string GetSourceName(const AutoDj::TrackGenerator::PhraseChain& chain) const = 0;
};

/// Reads the wave-info table of the param's version and deals the cards, on the calling thread.
std::shared_ptr<Context> CreateContext(const GenerateParam& param);

}  // namespace ZudorizidiRuzurazo::Battle
