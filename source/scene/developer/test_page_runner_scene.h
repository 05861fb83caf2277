#pragma once

#include <memory>
#include <span>

#include "framework/base_scene.h"
#include "scene/developer/test_page.h"

namespace developer {

/// Lists the titles of a page table and runs the chosen page until it asks to close. BT-A and BT-B choose, START
/// opens; FX-L+FX-R or BACKSPACE on the list returns to the caller.
class CTestPageRunnerScene final : public CBaseScene, DustmereTest::IPageHost {
public:
    CTestPageRunnerScene(const char* title, std::span<const DustmereTest::TestEntry> pages);

    bool CallScene(framework::SceneId id, framework::SceneValue param, bool keepDrawing) override;

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnPhaseIn() override;
    void OnPhaseMain() override;
    void OnDraw() override;

    void OpenPage(int row);
    void ClosePage();

    const char* m_title;
    std::span<const DustmereTest::TestEntry> m_pages;
    std::unique_ptr<DustmereTest::ITest> m_page;
    int m_cursor = 0;
    /// The page that ran last: the list does not act in the frame in which a page closed.
    bool m_pageClosed = false;
};

/// "PELLINOR TEST": the data pages.
std::unique_ptr<CProcess> MakePellinorTestRunner();
/// "DUSTMERE TEST": the engine pages.
std::unique_ptr<CProcess> MakeDustmereTestRunner();

}  // namespace developer
