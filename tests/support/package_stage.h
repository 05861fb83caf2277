#pragma once

#include <initializer_list>

#include "framework/frame_time.h"
#include "gamedata/registry.h"
#include "host/zel/time.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "tests/support/text_stage.h"

namespace test {

/// A portrait screen at 60 frames a second with the records, the English packs and the game's packages, stepped a
/// frame at a time.
class PackageStage : public TextStage {
protected:
    /// In SetUp, after the stage itself.
    void LoadPackages(std::initializer_list<int> packages) {
        framework::SetDisplayFramePeriod(60);
        framework::MeasureFrameDelta();
        Resize(1080, 1920);
        CreateGameDataRegistry();
        GraphicUtility::StartPackageLoader();
        qz2d::LoadLanguagePacks(platform::RegionCode::A);
        for (const int package : packages)
            ASSERT_TRUE(GraphicUtility::LoadIfs(package)) << package;
    }

    void TearDown() override {
        GraphicUtility::StopPackageLoader();
        gamedata::DestroyGameDataRegistry();
        TextStage::TearDown();
    }

    zel::SteppedClock steppedClock;
};

}  // namespace test
