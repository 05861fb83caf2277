/*
 * Creates one set of records together with the context and hands them out by shared pointer, so
 * that components which copy a pointer work on the same object. Events come in through `Process`,
 * which writes only the auto-play flag and the slam counter; the other records are not changed
 * here.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/context_records.h"
#include "game/core/events/pools.h"

namespace Game {

/// Owns the shared records of one play, and counts what its lane spins are worth.
class GameContext final : public IEventProcessor<FumenEvent> {
public:
    void Process(const std::vector<FumenEvent>& events) override;

    // The returned reference is to the context's own pointer; a component that may outlive the
    // context must copy it to keep the record alive.
    const std::shared_ptr<HiSpeedParams>& GetHiSpeedParams() const { return m_hiSpeed; }
    const std::shared_ptr<ScreenRotation>& GetScreenRotation() const { return m_screenRotation; }
    const std::shared_ptr<RotationEffectDetail>& GetRotationEffectDetail() const { return m_rotationEffect; }
    const std::shared_ptr<LaneMorphingDetail>& GetLaneMorphingDetail() const { return m_laneMorphing; }
    const std::shared_ptr<GameOffsetParams>& GetOffsetParams() const { return m_offsets; }
    const std::shared_ptr<GameFlags>& GetGameFlags() const { return m_flags; }
    const std::shared_ptr<PremiumTimeValues>& GetPremiumTimeValues() const { return m_premiumTime; }

    /// Tenths of a turn that the slams hit so far have spun the lane.
    std::uint32_t GetSlamCounter() const { return m_slamCounter; }

private:
    std::shared_ptr<HiSpeedParams> m_hiSpeed = std::make_shared<HiSpeedParams>();
    std::shared_ptr<ScreenRotation> m_screenRotation = std::make_shared<ScreenRotation>();
    std::shared_ptr<RotationEffectDetail> m_rotationEffect = std::make_shared<RotationEffectDetail>();
    std::shared_ptr<LaneMorphingDetail> m_laneMorphing = std::make_shared<LaneMorphingDetail>();
    std::shared_ptr<GameOffsetParams> m_offsets = std::make_shared<GameOffsetParams>();
    std::shared_ptr<GameFlags> m_flags = std::make_shared<GameFlags>();
    std::shared_ptr<PremiumTimeValues> m_premiumTime = std::make_shared<PremiumTimeValues>();
    // Whole tenths keep half turns exact: a triple spin and a swing add 30 and 5, so 35 stands for
    // 3.5 turns. It only grows, and nothing here resets it.
    std::uint32_t m_slamCounter = 0;
};

}  // namespace Game
