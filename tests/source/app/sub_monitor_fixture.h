/*
 * Boots the game for a test and lets the test's body work the touch screen by posting touches and
 * stepping frames. Run stores the app and the touch screen's process in two members that the other
 * helpers go through, so helpers that step frames or reach a page work only inside its body. A
 * posted touch takes effect as frames run, which is why the tapping and typing helpers step frames
 * themselves. Waits count frames, not wall time, so a test can compare the counts exactly.
 */
#pragma once

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "framework/process_dispatcher.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "host/display/window.h"
#include "host/gfx/capture.h"
#include "host/gfx/image.h"
#include "host/zel/missing.h"
#include "scene/sub_monitor/common_frame.h"
#include "scene/sub_monitor/search/music_search.h"
#include "scene/sub_monitor/search/music_search_page.h"
#include "scene/sub_monitor/setting/setting_page.h"
#include "scene/sub_monitor/sub_monitor_process.h"
#include "tests/support/game_run.h"

namespace test {

/// The touch screen in the running game on the newer cabinet, with its real layouts. SUB_MONITOR_SHOTS names a
/// folder for pictures of the sub screen.
class SubMonitor : public testing::Test {
protected:
    using Page = framework::SubMonitorPage;

    /// The adventure's characters on the touch screen: the first, and its golden form.
    static constexpr std::uint32_t kFirstCharacter = 1;
    static constexpr std::uint32_t kGoldenCharacter = 2;

    /// Runs the body on the touch screen of a booted game; nothing may be missing afterwards.
    void Run(const std::function<void()>& body) {
        // The cabinet is copied into the options before the boot, so a test that wants another one
        // must set m_cabinet before it calls Run.
        m_game.options.cabinet = m_cabinet;
        m_game.Run([&](CApp& app) {
            m_app = &app;
            // The searches need the songs, so the body waits until song 87 can be looked up. A
            // failed ASSERT leaves only this lambda: the body is skipped, but the check after
            // m_game.Run still happens.
            ASSERT_GE(test::RunUntil(app, [] { return gamedata::FindGameData<CMusicInfoGameData>() && FindMusic(87); }),
                      0);
            // With the main flow's updates off, the page requests of the body are not mixed with
            // its own.
            CProcessDispatcher::Current()->GetMail().Send(framework::SceneId::MainFlow, ProcessMailKind::UpdateOff);
            Frames(30);
            m_process = framework::FindProcess<CSubMonitorProcess>(framework::SceneId::SubMonitor);
            ASSERT_NE(m_process, nullptr);
            m_process->ResetPages();
            // Cleared after the boot and the page reset, so that the final check counts only what
            // the body itself caused.
            zel::ClearMissingReports();
            body();
        });
        EXPECT_THAT(zel::MissingReports(), testing::IsEmpty());
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            m_app->RunFrame();
    }

    // Returns the number of frames run before the condition held: 0 if it holds already, since it
    // is tested before each frame. After 2000 frames it records a failure that does not stop the
    // test and returns -1, so the caller carries on.
    int Until(const std::function<bool()>& done) {
        for (int frames = 0; frames < 2000; ++frames) {
            if (done())
                return frames;
            Frames(1);
        }
        ADD_FAILURE() << "it never came about";
        return -1;
    }

    // Only posts the message; the caller must run a frame. The id tells fingers apart, so two
    // touches held at once need different ids.
    static void Touch(int x, int y, display::TouchPhase phase, int id = 1) {
        display::PostMessage(display::Screen::Sub,
                             {.type = display::MessageType::Touch, .x = x, .y = y, .touchId = id, .phase = phase});
    }

    /// Down in one frame, up in the next.
    void Tap(int x, int y) {
        Touch(x, y, display::TouchPhase::Down);
        Frames(1);
        Touch(x, y, display::TouchPhase::Up);
        Frames(2);
    }

    // Takes the clip's place at this moment, so a clip that is still moving gives a point it will
    // leave. A missing clip fails the test without ending it and falls back on a default box.
    static QZ2D::Point Centre(const CSubMonitorProcess::CLayerComponent& component, const std::string& path) {
        const QZ2D::CMovieClip* clip = component.GetLayer()->GetMovieClip(path);
        EXPECT_NE(clip, nullptr) << path;
        const QZ2D::Bounds box = clip ? clip->GetScreenBounds() : QZ2D::Bounds{};
        return {static_cast<int>((box.left + box.right) / 2), static_cast<int>((box.top + box.bottom) / 2)};
    }

    void TapClip(const CSubMonitorProcess::CLayerComponent& component, const std::string& path) {
        const QZ2D::Point at = Centre(component, path);
        Tap(at.x, at.y);
    }

    CSubMonitorProcess::CSubMonitorMusicSearchPageImpl& Search() const { return *m_process->GetMusicSearchPageImpl(); }

    /// Taps the keys of the page that shows, by their clips' names.
    void Type(std::initializer_list<std::string_view> keys) {
        const CSubMonitorKeyboard& keyboard = Search().GetKeyboard();
        // The page is read once, before the first key. A key that switches pages must therefore
        // end its call, with the keys of the new page in the next one.
        const std::string page = keyboard.GetPage() == scene::kEnglishPage ? "keyboard_en_usr" : "keyboard_ja_usr";
        for (const std::string_view key : keys) {
            const QZ2D::CMovieClip* clip = keyboard.GetMainLayer()->GetMovieClip("keyboard_group_usr/" + page +
                                                                                 "/key_" + std::string(key) + "_usr");
            ASSERT_NE(clip, nullptr) << key;
            const QZ2D::Bounds box = clip->GetScreenBounds();
            Tap(static_cast<int>((box.left + box.right) / 2), static_cast<int>((box.top + box.bottom) / 2));
        }
        Frames(1);
    }

    /// The first query of one or two letters with that many hits among the songs, or an empty one.
    static std::string FindQuery(std::size_t hits, bool includeLocked) {
        // Tries the 26 single letters first, then the 676 pairs, and stops at the first match. The
        // flag must agree with the page's own setting, or the typed query will show another number
        // of hits.
        std::vector<std::string> queries;
        for (char first = 'A'; first <= 'Z'; ++first)
            queries.emplace_back(1, first);
        for (char first = 'A'; first <= 'Z'; ++first) {
            for (char second = 'A'; second <= 'Z'; ++second)
                queries.push_back({first, second});
        }
        const auto found = std::ranges::find_if(queries, [&](const std::string& query) {
            return SearchMusic(query, {.includeLocked = includeLocked}).size() == hits;
        });
        return found != queries.end() ? *found : std::string();
    }

    // Needs the English page to show already. Queries are in capitals while the key clips are
    // named in small letters, so 'K' taps "key_k_usr".
    void TypeQuery(const std::string& query) {
        for (const char letter : query)
            Type({std::string(1, static_cast<char>(letter - 'A' + 'a'))});
    }

    void ShowSearch() {
        m_process->RequestPage(Page::HomeAtSearch);
        // Two waits: first the page is up with no input change pending, then the keyboard has left
        // its idle state and played in. Keys tapped earlier would be aimed at where their clips
        // stood during the animation.
        Until([&] { return Search().IsShown() && Search().GetKeyboard().IsInputChanged() == false; });
        Until([&] {
            return !Search().GetKeyboard().IsIdle() && Search().GetKeyboard().GetMainLayer()->IsPastLabel("in_end");
        });
        Frames(2);
    }

    void ShowSettings(Page page) {
        m_process->RequestPage(page);
        Until([&] { return Settings().IsShown(); });
    }

    void Shot(const std::string& name) {
        // The frame runs whether or not a folder is named, so taking pictures does not shift the
        // timing of a test. Drawing has to be on before that frame for the capture to show it.
        const char* folder = std::getenv("SUB_MONITOR_SHOTS");
        gfx::SetScreenDrawing(folder != nullptr);
        Frames(1);
        if (folder) {
            // The brackets build a std::string first; two plain character pointers could not be
            // added. The stream creates no folder, so the named one must exist.
            std::ofstream file(folder + ("/" + name) + ".png", std::ios::binary);
            std::ranges::copy(gfx::EncodePng(gfx::CaptureScreen(display::Screen::Sub)), std::ostreambuf_iterator(file));
        }
        gfx::SetScreenDrawing(false);
    }

    CSubMonitorProcess::CCommonFrame& Frame() const { return *m_process->GetCommonFrame(); }
    CSubMonitorTenKey& TenKey() const { return Frame().GetTenKey(); }
    CSubMonitorProcess::CSubMonitorSettingPageImpl& Settings() const { return *m_process->GetSettingPageImpl(); }

    display::Cabinet m_cabinet = display::Cabinet::Wlk;
    test::GameRun m_game;
    // Both pointers are null until Run fills them, and the fixture does not own what they point
    // to.
    CApp* m_app = nullptr;
    CSubMonitorProcess* m_process = nullptr;
};

}  // namespace test
