/*
 * Runs a menu over a table of pages and, in its place, the one page that is open. Attaching posts
 * the work that pages want done ahead; after that, m_page decides in each frame whether the page
 * or the list is updated and drawn. Opening creates a page, gives it this scene as its host and
 * initialises it, and closing terminates and destroys it. Detaching closes an open page as well.
 */
#include "scene/developer/test_page_runner_scene.h"

#include <utility>

#include "host/zel/log.h"
#include "platform/worker_pool.h"
#include "playvideo/camera/camera_texture.h"
#include "qz2d/capture/priority_range_target.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/text/font_ex.h"
#include "scene/developer/page_controls.h"

namespace developer {

namespace {

constexpr int kTitleX = 100;
constexpr int kTitleY = 60;
constexpr int kHelpY = 90;
constexpr int kListY = 140;
constexpr int kLineHeight = 28;
constexpr int kMarkX = 100;
constexpr int kNameX = 140;

constexpr const char* kListHelp = "A/B: SELECT   START: OPEN   FX-L+FX-R or BACKSPACE: BACK";

bool IsBackspacePressed() {
    return IsKeyPressed(VirtualKey::kBackspace);
}

}  // namespace

CTestPageRunnerScene::CTestPageRunnerScene(const char* title, std::span<const DustmereTest::TestEntry> pages)
    : m_title(title), m_pages(pages) {}

bool CTestPageRunnerScene::OnAttach(const framework::SceneValue&) {
    CBaseScene::OnAttach();
    zel_log_info("developer", "%s: %zu pages", m_title, m_pages.size());
    for (std::size_t row = 0; row < m_pages.size(); ++row) {
        if (const auto prepare = m_pages[row].prepare) {
            zel_log_info("developer", "prepares page %zu ahead", row);
            // Posted and not waited for, so a page can be opened while its work ahead is still
            // running.
            GetBackgroundWorkerPool().Post(prepare);
        }
    }
    return true;
}

void CTestPageRunnerScene::OnDetach() {
    // The page closes first, while what it took is still there for its Term. After that no page
    // can claim the leftovers dropped below.
    ClosePage();
    // A target's storage, a decoder's surfaces and a font set's taller texture that a page's work ahead prepared and no
    // page took.
    CPriorityRangeRenderTarget::DropPreparedTextures();
    CameraTexture::DropPreparedSurfaces();
    FontEx::GetStaticFontSet().DropTallerTexture();
    CBaseScene::OnDetach(true);
}

// `row` has to be a valid index; the main phase ensures this by wrapping the cursor and testing
// for an empty table.
void CTestPageRunnerScene::OpenPage(int row) {
    const DustmereTest::TestEntry& entry = m_pages[row];
    zel_log_info("developer", "open page %d: %s", row, entry.name);
    m_page = entry.factory();
    // The host is set before Init, so that a page can already call a scene from there.
    m_page->SetHost(*this);
    m_page->Init();
}

bool CTestPageRunnerScene::CallScene(framework::SceneId id, framework::SceneValue param, bool keepDrawing) {
    return ChangeChild(id, std::move(param), keepDrawing);
}

void CTestPageRunnerScene::ClosePage() {
    if (!m_page)
        return;
    m_page->Term();
    m_page.reset();
    m_pageClosed = true;
    // The cursor does not move while a page is open, so it still names the page that has just
    // closed.
    zel_log_info("developer", "close page %s", m_pages[m_cursor].name);
}

void CTestPageRunnerScene::OnPhaseIn() {
    StartMainPhase();
}

void CTestPageRunnerScene::OnPhaseMain() {
    if (m_page) {
        // BACKSPACE closes any page as well, as the data pages' help line says.
        if (m_page->Update() || IsBackspacePressed())
            ClosePage();
        return;
    }
    // The frame that closed the page has already returned above, so this makes the list sit out
    // the next one. The exchange clears the flag as it reads it, which limits the pause to a
    // single frame.
    if (std::exchange(m_pageClosed, false))
        return;
    const int count = static_cast<int>(m_pages.size());
    // The cursor runs round the ends: with 5 pages, a step back from row 0 gives -1 and lands on
    // row 4.
    m_cursor = WrapIndex(m_cursor + CursorStep(), count);
    // The count test keeps START from opening a row of an empty table, where the cursor is 0 as
    // well.
    if (IsStartTriggered() && count > 0)
        OpenPage(m_cursor);
    else if (IsBackCombination() || IsBackspacePressed())
        Return();
}

void CTestPageRunnerScene::OnDraw() {
    if (m_page) {
        m_page->Draw();
        return;
    }
    using FontManager::kDefaultFont;
    FontManager::PrintEx(kTitleX, kTitleY, kYellow, kDefaultFont, TextAlign::kLeft, "%s", m_title);
    FontManager::PrintEx(kTitleX, kHelpY, kGrey, kDefaultFont, TextAlign::kLeft, "%s", kListHelp);
    for (int row = 0; row < static_cast<int>(m_pages.size()); ++row) {
        const int y = kListY + kLineHeight * row;
        const bool current = row == m_cursor;
        const QZ2D::ColorF& color = current ? kRed : kWhite;
        if (current)
            FontManager::PrintEx(kMarkX, y, color, kDefaultFont, TextAlign::kLeft, "->");
        FontManager::PrintEx(kNameX, y, color, kDefaultFont, TextAlign::kLeft, "%2d  %s", row, m_pages[row].name);
    }
}

std::unique_ptr<CProcess> MakePellinorTestRunner() {
    return std::make_unique<CTestPageRunnerScene>("PELLINOR TEST", PellinorTest::TestList());
}

std::unique_ptr<CProcess> MakeDustmereTestRunner() {
    return std::make_unique<CTestPageRunnerScene>("DUSTMERE TEST", DustmereTest::TestList());
}

}  // namespace developer
