/*
 * Fills a news panel with three fixed entries and runs it as a page. Init makes the font set,
 * loads the package, adds the entries, registers their glyphs and then opens the panel; Update
 * feeds it the left knob, and Draw passes straight through. Term lets go of the panel before the
 * font set and the package.
 */
#include "scene/developer/engine/information_scene_test.h"

#include <cstdint>

#include "io/input.h"
#include "platform/text/sjis.h"
#include "qz2d/packages/package_loading.h"
#include "scene/developer/engine/chip_font_set.h"
#include "scene/developer/page_controls.h"
#include "ui/component/widget_assets.h"

namespace DustmereTest {

namespace {

constexpr QZ2D::Priority kFramePriority = 10;
constexpr std::uint32_t kSampleDate = 1365484479;
constexpr int kPackages[] = {WidgetPackage::kNews};

/// The kinds of news, as their order in the list.
constexpr int kNewMusic = 0;
constexpr int kNewEvent = 2;
constexpr int kNewFeature = -1;

constexpr const char* kTitle = "タイトル"_sjis;
constexpr const char* kEventTitle = "タイトル３"_sjis;

constexpr const char* kNewMusicBody =
    "[pos:40][sz:40][ol:4][olc:402000][c:FFE040,FF8000]新曲追加！[/c][/olc][/ol][/sz][/pos]\n"
    "[pos:44][sz:40][c:FFFFFF,FFD0A0]新曲追加！[/c][/sz][/pos]\n"
    "[img:s_jacket00.ifs:jk_dummy_t 20,120 108x108]"
    "[img:s_jacket00.ifs:jk_dummy_t 150,120 108x108]"
    "[img:s_jacket00.ifs:jk_dummy_t 280,120 108x108]"_sjis;
constexpr const char* kNewEventBody =
    "[sz:36][ol:3][olc:FFFFFF][c:80E0FF,2080FF]新イベント発動！[/c][/olc][/ol][/sz]\n"
    "あいうえお かきくけこ さしすせそ\n"
    "たちつてと なにぬねの はひふへほ\n"
    "期間中に遊ぶと特別なごほうびがもらえるぞ！"_sjis;
constexpr const char* kNewFeatureBody =
    "[sz:36][ol:3][olc:FFFFFF][c:C0FF80,40C000]新機能　搭・載！[/c][/olc][/ol][/sz]\n"
    "あいうえお かきくけこ さしすせそ\n"
    "たちつてと なにぬねの はひふへほ\n"
    "次のプレーからさっそく使ってみよう！"_sjis;

}  // namespace

void InformationSceneTest::Init() {
    // Init may find a set from an earlier opening; it is released before the assignment below
    // replaces it.
    if (m_fontSet)
        m_fontSet->Release();
    m_fontSet = developer::CreatePageChipFontSet();

    GraphicUtility::LoadIfsList(kPackages);
    m_frame.list.AddNews(kTitle, kNewMusicBody, kSampleDate, kNewMusic);
    m_frame.list.AddNews(kEventTitle, kNewEventBody, kSampleDate, kNewEvent);
    m_frame.list.AddNews(kTitle, kNewFeatureBody, kSampleDate, kNewFeature);
    // The call gets nothing but the font set, so the texts have to be in the panel's list already.
    m_frame.RegisterNewsGlyphs(*m_fontSet);
    // The panel is opened only if its initialisation succeeded.
    if (m_frame.Initialize(kFramePriority))
        m_frame.Open();
}

bool InformationSceneTest::Update() {
    // Scrolling comes before the panel's update, so this frame's knob movement is in place when
    // the panel advances.
    m_frame.Scroll(IOUtility::GetKnobDelta(IO::Knob::Left, IOUtility::KnobResolution::Fine));
    m_frame.Update();
    return developer::IsBackCombination();
}

void InformationSceneTest::Draw() {
    m_frame.Draw();
}

void InformationSceneTest::Term() {
    m_frame.Release();
    m_frame.Release();
    // The set follows the panel whose glyphs were registered in it, and the package goes last.
    if (m_fontSet)
        m_fontSet->Release();
    m_fontSet.reset();
    GraphicUtility::ReleaseIfsList(kPackages);
}

}  // namespace DustmereTest
