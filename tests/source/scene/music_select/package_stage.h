/*
 * Prepares game data and loaded graphics packages around each test that needs real layers, and
 * takes them down in reverse order.
 */
#pragma once

#include <gtest/gtest.h>

#include <span>

#include "gamedata/registry.h"
#include "platform/region.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "tests/support/layer_stage.h"

namespace test {

/// A stage for music select's views: the game's tables, and those graphics packages loaded.
class MusicSelectPackageStage : public LayerStage {
protected:
    // Stores the span without copying the ids, so the caller's array must last until TearDown.
    explicit MusicSelectPackageStage(std::span<const int> packages)
        : LayerStage(Sandbox::Data::Built), m_packages(packages) {}
    void SetUp() override {
        LayerStage::SetUp();
        CreateGameDataRegistry();
        // The loader has to run before the list of packages can be loaded.
        ASSERT_TRUE(GraphicUtility::StartPackageLoader());
        qz2d::LoadLanguagePacks(platform::RegionCode::A);
        ASSERT_TRUE(GraphicUtility::LoadIfsList(m_packages));
    }
    void TearDown() override {
        GraphicUtility::ReleaseIfsList(m_packages);
        GraphicUtility::StopPackageLoader();
        gamedata::DestroyGameDataRegistry();
        LayerStage::TearDown();
    }

private:
    std::span<const int> m_packages;
};

}  // namespace test
