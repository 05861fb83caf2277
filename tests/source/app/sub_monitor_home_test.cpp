// The home group of the touch screen: its tabs, the adventure's characters and the megamix page.

#include "scene/sub_monitor/adventure_character_page.h"
#include "scene/sub_monitor/home_page.h"
#include "scene/sub_monitor/megamix_stage_page.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "tests/source/app/sub_monitor_fixture.h"

using namespace scene;
using test::SubMonitor;

TEST_F(SubMonitor, TheHomeGroupShowsItsTabsWithTheCurrentOneDimmed) {
    Run([&] {
        m_process->RequestPage(Page::Home);
        const int frames = Until([&] { return Frame().IsShown(); });
        // The idle state leaves in the next frame, and the frame fades in over a sixth of a second: 20 frames at
        // the newer cabinet's 120 Hz.
        EXPECT_EQ(GetPageFadeFrames(), 20);
        EXPECT_EQ(frames, 22);
        EXPECT_EQ(Frame().GetState(), CSubMonitorProcess::CCommonFrame::Tabs);
        Until([&] { return m_process->GetHomePage()->IsShown(); });
        Frames(20);
        EXPECT_TRUE(Frame().IsTabCurrent(CSubMonitorProcess::CCommonFrame::Home));
        EXPECT_FLOAT_EQ(Frame().GetTabBrightness(CSubMonitorProcess::CCommonFrame::Home), 0.5f);
        EXPECT_FLOAT_EQ(Frame().GetTabBrightness(CSubMonitorProcess::CCommonFrame::Search), 1.0f);
        Shot("home");

        m_process->RequestPage(Page::HomeAtSettings);
        Until([&] { return m_process->GetSettingPageImpl()->IsShown(); });
        Frames(1);
        EXPECT_EQ(m_process->GetPage(), Page::Home);
        EXPECT_TRUE(m_process->GetHomePage()->IsHidden());
        Frames(40);
        EXPECT_TRUE(Frame().IsTabCurrent(CSubMonitorProcess::CCommonFrame::Option));
        EXPECT_FLOAT_EQ(Frame().GetTabBrightness(CSubMonitorProcess::CCommonFrame::Option), 0.5f);
        EXPECT_FLOAT_EQ(Frame().GetTabBrightness(CSubMonitorProcess::CCommonFrame::Home), 1.0f);
        Shot("settings");
    });
}

TEST_F(SubMonitor, AHomeGroupAskedForOneOfItsPagesShowsItFromTheGroupsFirstFrame) {
    Run([&] {
        m_process->RequestPage(Page::Home);
        const int home = Until([&] { return !m_process->GetHomePage()->IsHidden(); });
        const std::pair<Page, CSubMonitorProcess::CLayerComponent*> asked[] = {{Page::HomeAtSettings, &Settings()},
                                                                               {Page::HomeAtSearch, &Search()}};
        for (const auto& [page, component] : asked) {
            m_process->ResetPages();
            Until([&] { return m_process->GetHomePage()->IsHidden() && Frame().IsHidden(); });
            m_process->RequestPage(page);
            EXPECT_EQ(Until([&] { return !component->IsHidden(); }), home) << static_cast<int>(page);
            EXPECT_TRUE(m_process->GetHomePage()->IsHidden()) << "the home page itself is passed over";
        }
    });
}

TEST_F(SubMonitor, TheGoldenFormIsChosenByATapAndReportedForOneFrame) {
    Run([&] {
        CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl& page = *m_process->GetCharacterPageImpl();
        const QZ2D::Point gold = Centre(page, "choice_usr/choice_gold_usr");
        // Before the page is shown, a tap where its golden form will stand chooses nothing.
        Tap(gold.x, gold.y);
        EXPECT_NE(page.GetCharacter(), kGoldenCharacter);
        m_process->RequestPage(Page::CharacterSelect);
        page.SetCharacter(kFirstCharacter);
        Until([&] { return page.IsShown(); });
        Shot("adventure_character_first");

        Touch(gold.x, gold.y, display::TouchPhase::Down);
        Frames(1);
        Touch(gold.x, gold.y, display::TouchPhase::Up);
        Frames(1);
        EXPECT_TRUE(page.IsCharacterChanged());
        EXPECT_EQ(page.GetCharacter(), kGoldenCharacter);
        EXPECT_TRUE(CtrlSound::IsPlaying(Sound::Bank::System, 14));
        Frames(1);
        EXPECT_FALSE(page.IsCharacterChanged()) << "one frame only";
        Frames(30);
        Shot("adventure_character_golden");

        // A tap on the form already chosen changes nothing.
        Touch(gold.x, gold.y, display::TouchPhase::Down);
        Frames(1);
        Touch(gold.x, gold.y, display::TouchPhase::Up);
        Frames(1);
        EXPECT_FALSE(page.IsCharacterChanged());
        EXPECT_EQ(page.GetCharacter(), kGoldenCharacter);
    });
}

// The option tab puts the battle's page aside as it is, off the screen, and the battle tab brings it back; leaving
// the stage plays it out from where it lies.
TEST_F(SubMonitor, TheMegamixPageWaitsAsideWhileTheOptionsShow) {
    using Gear = framework::ISubMonitorMegamixStagePage::Gear;
    Run([&] {
        auto& page =
            dynamic_cast<CSubMonitorProcess::CSubMonitorMegamixStageMainImpl&>(*m_process->GetMegamixStagePage());
        m_process->RequestPage(Page::MegamixStage);
        Until([&] { return page.IsShown() && Frame().IsShown(); });
        // An eighth of a second at the newer cabinet's 120 Hz.
        EXPECT_EQ(GetQuickPageFadeFrames(), 15);
        page.SetGearState(Gear::Armed);
        Frames(40);

        TapClip(Frame(), "tab_02_usr");
        const int parking = Until([&] { return page.IsHiddenDisplaced(); });
        EXPECT_GE(parking, 12);
        EXPECT_FALSE(page.IsHidden());
        EXPECT_EQ(page.GetLayer()->GetScreenPosition(), (QZ2D::Point{3840, 2160}));
        Until([&] { return Settings().IsShown(); });
        EXPECT_EQ(page.GetGearState(), Gear::Armed);
        Shot("megamix_options");

        TapClip(Frame(), "tab_01_usr");
        Until([&] { return page.IsShown(); });
        EXPECT_EQ(page.GetLayer()->GetScreenPosition(), (QZ2D::Point{0, 0}));
        EXPECT_EQ(page.GetGearState(), Gear::Armed);
        Until([&] { return Settings().IsHidden(); });

        TapClip(Frame(), "tab_02_usr");
        Until([&] { return page.IsHiddenDisplaced(); });
        m_process->RequestPage(Page::Background);
        Until([&] { return page.IsHidden(); });
        EXPECT_EQ(page.GetLayer()->GetScreenPosition(), (QZ2D::Point{0, 0}));
        EXPECT_EQ(page.GetGearState(), Gear::Locked);
    });
}

// Candidates that the battle gives the page while the option pages of music select still show are there, with the
// selected one raised, once the page has played in.
TEST_F(SubMonitor, TheMegamixPageKeepsCandidatesGivenBeforeItPlaysIn) {
    Run([&] {
        auto& page =
            dynamic_cast<CSubMonitorProcess::CSubMonitorMegamixStageMainImpl&>(*m_process->GetMegamixStagePage());
        ShowSettings(Page::Settings);
        page.ShowJackets();
        for (int i = 0; i < CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::kJackets; ++i)
            page.ShowJacket(i, 87, 1, true);
        page.TapJacket(0);
        page.SetGearState(framework::ISubMonitorMegamixStagePage::Gear::Armed);
        m_process->RequestPage(Page::MegamixStage);
        // The gear takes its look again as the fade begins, not once it has ended.
        Until([&] { return page.HasTransition() && page.IsLayerShown(); });
        const QZ2D::CMovieClip* gear = page.GetLayer()->GetMovieClip("tarnweld_usr");
        ASSERT_NE(gear, nullptr);
        EXPECT_TRUE(gear->IsPastLabel("oshiteru_in")) << gear->GetCurrentFrame();
        Until([&] { return page.IsShown() && Frame().IsShown(); });
        Frames(30);
        const QZ2D::CMovieClip* all = page.GetLayer()->GetMovieClip("mm_select_all_usr");
        ASSERT_NE(all, nullptr);
        EXPECT_TRUE(all->IsPastLabel("loop") && !all->IsPastLabel("out")) << all->GetCurrentFrame();
        const QZ2D::CMovieClip* first = page.GetLayer()->GetMovieClip("mm_select_all_usr/jacket_01_usr");
        const QZ2D::CMovieClip* second = page.GetLayer()->GetMovieClip("mm_select_all_usr/jacket_02_usr");
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(first->IsVisible() && second->IsVisible());
        EXPECT_TRUE(first->IsPastLabel("jk_select_1tap"));
        EXPECT_FALSE(second->IsPastLabel("jk_select_1tap"));
    });
}
