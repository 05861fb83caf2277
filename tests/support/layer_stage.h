#pragma once

#include <string>

#include "qz2d/layers/layer.h"
#include "tests/support/drawing.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_package.h"

namespace test {

/// The 2D engine running on a small target, in a file system of its own.
class LayerStage : public DrawingTest {
protected:
    explicit LayerStage(Sandbox::Data data = Sandbox::Data::Empty) : m_sandbox(data) {}

    void SetUp() override;
    void TearDown() override;

    /// Draws into a new target of that size from now on.
    void Resize(int width, int height);
    /// Puts the package below the graphics root and loads it.
    QZ2D::CFileData* Load(const TestPackage& package, const std::string& name = "test.ifs");
    /// Loads a package whose only symbol has these placements, and makes a layer of it.
    QZ2D::CLayerBase* Show(std::vector<vem::format::Placement> placements, TestPackage package = {},
                           QZ2D::Priority priority = 100);
    /// Moves the timelines and starts a new frame, that many times.
    void Advance(int frames = 1);
    /// Clears the target and draws a group.
    gfx::Image Render(gfx::Color background = gfx::kBlack, unsigned group = QZ2D::kMainScreenGroup);

    Sandbox m_sandbox;
    LogCapture m_log;

private:
    int m_shown = 0;
};

/// The root clip, or the clip at `path`, of the first visible layer of a symbol; unbound when there is none.
QZ2D::CMovieClip FindShownClip(const char* symbol, const char* path = "/");

}  // namespace test
