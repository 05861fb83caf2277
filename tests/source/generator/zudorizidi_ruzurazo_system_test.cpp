/*
 * Asks one shared system for tracks from several versions while no wave info is there, and expects
 * a refusal and a null music each time.
 */
#include <gtest/gtest.h>

#include "generator/system/zudorizidi_ruzurazo_system.h"

namespace {

using ZudorizidiRuzurazo::CZudorizidiRuzurazoSystem;

}  // namespace

// Without wave-info files every table is empty: nothing can be generated, and nothing is offered.
TEST(ZudorizidiRuzurazoSystem, GeneratesNothingWithoutWaveInfoNorFromAVersionBeyondTheTables) {
    CZudorizidiRuzurazoSystem* system = CZudorizidiRuzurazoSystem::GetInstance();
    // The same instance serves every version without a reset between them, so a refusal must also
    // hold after earlier ones.
    for (const std::uint32_t version : {0u, 1u, 12u, 20u, 21u, 0xFFFFFFFFu}) {
        GenerateParam param;
        param.musics = {{87, 2}, {272, 2}, {305, 2}, {431, 2}};
        param.dbVer = version;
        system->SetGenerateParam(param);
        EXPECT_FALSE(system->Generate(ZudorizidiRuzurazo::kTrackTargetSeconds)) << version;
        EXPECT_EQ(system->GetGeneratedMusic(), nullptr);
    }
    // Building files after failed generations must not bring a music into being either.
    system->BuildGameFiles(true);
    EXPECT_EQ(system->GetGeneratedMusic(), nullptr);
    EXPECT_EQ(system->GetWaveInfoValue(87), 0);
    system->Reset();
}
