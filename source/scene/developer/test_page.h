#pragma once

#include <memory>
#include <span>

#include "framework/scene_id.h"
#include "framework/scene_value.h"

// The developers' test pages. A runner offers the titles of a table, creates the chosen page with its factory, calls
// `Init` once, then `Update` and `Draw` every frame until `Update` asks to close, then `Term`, and destroys the page.
// Pages share process-wide resources, so only one runs at a time. Main thread only.

namespace DustmereTest {

/// What a page may ask of the sequence that runs it.
class IPageHost {
public:
    virtual ~IPageHost() = default;
    /// Calls a scene. The page is not updated until the scene returns; with `keepDrawing` it goes on being drawn.
    virtual bool CallScene(framework::SceneId id, framework::SceneValue param, bool keepDrawing) = 0;
};

class ITest {
public:
    virtual ~ITest() = default;

    /// Before `Init`, for a page that calls scenes.
    virtual void SetHost(IPageHost& /*host*/) {}

    /// Acquires what the page needs and sets its starting values.
    virtual void Init() {}
    /// Once a frame. True asks the runner to close the page.
    virtual bool Update() { return true; }
    /// Once a frame after `Update`, while the frame is drawn.
    virtual void Draw() {}
    /// Releases what `Init` acquired.
    virtual void Term() {}
};

struct TestEntry {
    /// Does no device, file or network work.
    std::unique_ptr<ITest> (*factory)();
    const char* name;
    /// Null, or work of the page's `Init` that it finds done: the runner starts it on the background worker as it
    /// attaches, and `Init` does whatever is not done yet itself. Any thread.
    void (*prepare)() = nullptr;
};

/// The engine pages: fonts, particles, buffers, the camera, sound, payment, the track generator and the inputs.
std::span<const TestEntry> TestList();

template <class Page>
std::unique_ptr<ITest> MakePage() {
    return std::make_unique<Page>();
}

}  // namespace DustmereTest

namespace PellinorTest {

/// The data pages have the same shape as the engine pages.
using IPellinorTest = DustmereTest::ITest;
using TestEntry = DustmereTest::TestEntry;
using DustmereTest::MakePage;

/// The data pages: music search, the adventure's data and bonus, mission targets and the hand-position estimator.
std::span<const TestEntry> TestList();

}  // namespace PellinorTest
