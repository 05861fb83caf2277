#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gamedata/mix/generate_param.h"
#include "generator/battle/battle_context.h"

namespace ZudorizidiRuzurazo::Battle {

/// Drives a battle's context while its track plays: every slow request becomes a job on a private worker, run in
/// posting order, and the results reach the game through `GetTrackData` and `Tick`, which swaps the effect-rendered
/// audio into the playing music without stopping it. Posting is safe from any thread; `Tick` and `GetTrackData`
/// belong to the game thread. The destructor waits for every job.
class Conductor {
public:
    virtual ~Conductor() = default;

    /// Hands waves that a job left over to the playing music.
    virtual void Tick() = 0;
    virtual const MusicInfo* GetMusicInfo() const = 0;
    virtual const Cards& GetCards() const = 0;
    /// No job is queued or running.
    virtual bool IsReady() const = 0;
    virtual void ResetRoute() = 0;
    virtual void ReserveCardRoutes(const std::vector<Cards>& lists) = 0;
    virtual void ApplyReservedCard(std::int32_t index) = 0;
    /// With `skipEffects`, the track data is handed over without rendering effects or swapping audio. After an ending
    /// card's effects the track handed over no longer holds its effect wave.
    virtual void ThrowNextCard(const Card& card, bool skipEffects) = 0;
    /// Once the battle is over: lets go of the tracks, their waves, a swap not yet made and the sources, on the worker;
    /// `IsReady` tells when it is done. The cards and the music info stay.
    virtual void ReleaseTracks() = 0;
    /// The track data to play; the last one handed over until a job finishes another. May be empty.
    virtual std::shared_ptr<const TrackData> GetTrackData() = 0;
};

/// Where the conductor's jobs render effects from: the play position of the music, in frames at 44,100 Hz.
using PlayPositionSource = std::uint64_t (*)();

/// The gameplay music's position, sound 0 of the track bank. Main thread state, read by the worker.
std::uint64_t GetMusicPlayPositionSample();

/// Builds the context on the calling thread and posts the loading of its resources.
std::shared_ptr<Conductor> CreateConductor(const GenerateParam& param,
                                           PlayPositionSource playPosition = &GetMusicPlayPositionSample);

}  // namespace ZudorizidiRuzurazo::Battle
