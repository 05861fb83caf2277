/*
 * Polls the card unit while the page is open and shows the kind of the last card read. OnUpdate
 * drives m_runner, which runs StateFuncReading round its steps Start, Wait and Pause until SERVICE
 * or START is pressed, then StateFuncAborted, which shows a message and leaves. The two states
 * reach OnDraw through m_read and m_kind, and m_kind is printed only while m_read is true.
 */
#include "scene/test_menu/ic_card_check_test_menu_scene.h"

#include "qz2d/font/font_manager.h"
#include "qzio/api/card_reader.h"
#include "qzio/card/card_unit.h"
#include "qzio/hub/device_hub.h"
#include "qzio/hub/switches.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;

constexpr std::uint32_t kForgetFrames = 60;
constexpr std::uint32_t kPauseFrames = 40;
constexpr int kValueX = 600;

enum class ReadStep { Start, Wait, Pause };
enum class AbortStep { Show, Leave };

}  // namespace

bool CICCardCheckTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    // Not shown as it stands: m_read is false here, and StateFuncReading sets m_kind again
    // whenever it sets m_read.
    m_kind = 1;
    m_read = false;
    SetTitle("IC CARD CHECK");
    SetHelpLines(kExitHelp);
    m_runner.Start(this, &CICCardCheckTestMenuScene::StateFuncReading);
    return true;
}

void CICCardCheckTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    m_runner.Update();
}

void CICCardCheckTestMenuScene::StateFuncReading() {
    IO::CDeviceHub& hub = IO::GetDeviceHub();
    CCardUnitDevice& unit = hub.GetCardUnit();
    const std::uint32_t frames = m_runner.GetFramesInStep();
    switch (m_runner.GetStep<ReadStep>()) {
        case ReadStep::Start:
            unit.StartRead();
            m_runner.ChangeStep(ReadStep::Wait);
            break;
        case ReadStep::Wait:
            if (IO::IsCardDetected()) {
                // A card left on the reader is forgotten, and read again.
                if (frames > kForgetFrames) {
                    m_read = false;
                    unit.StopRead();
                    m_runner.ChangeStep(ReadStep::Wait);
                }
            } else {
                // The result is taken on a frame when no card is detected. Kind 0 counts as
                // nothing read, so the page goes back to "---" and the prompt; kind 2 would show
                // as OK[2].
                m_kind = static_cast<std::uint32_t>(unit.GetCardKind());
                m_read = m_kind != 0;
                m_runner.ChangeStep(ReadStep::Pause);
            }
            break;
        case ReadStep::Pause:
            // The comparison is strict: with 40 the next read starts at a count of 41. The result
            // stays on the page meanwhile.
            if (frames > kPauseFrames)
                m_runner.ChangeStep(ReadStep::Start);
            break;
    }
    // Tested after the switch, so the keys end the reading from whichever step it is in.
    if (TestMenuKeyTrigger & (TestMenuKey::KEY_SERVICE | TestMenuKey::KEY_START)) {
        unit.ClearCard();
        hub.GetCardReader().StopRead();
        m_runner.ChangeState(&CICCardCheckTestMenuScene::StateFuncAborted);
    }
}

void CICCardCheckTestMenuScene::StateFuncAborted() {
    if (m_runner.GetStep<AbortStep>() == AbortStep::Leave) {
        Return();
        return;
    }
    // Keys are not looked at on the first frame, so the press that ended the reading cannot also
    // dismiss the message.
    if (m_runner.IsFirstFrameOfStep())
        return;
    if ((TestMenuKeyTrigger & (TestMenuKey::KEY_SERVICE | TestMenuKey::KEY_START)) ||
        m_runner.GetFramesInStep() >= kMessageFrames)
        m_runner.ChangeStep(AbortStep::Leave);
}

void CICCardCheckTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    FontManager::PrintEx(kListX, kListY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                         "IC CARD");
    if (m_read)
        FontManager::PrintEx(kValueX, kListY, TestMenuColor::kDefault, FontManager::kDefaultFont, TextAlign::kLeft,
                             "OK[%d]", static_cast<int>(m_kind));
    else
        FontManager::PrintEx(kValueX, kListY, TestMenuColor::kNormal, FontManager::kDefaultFont, TextAlign::kLeft,
                             "---");
    // m_read is left alone by the abort, so the last result stays beside this message.
    if (m_runner.Is(&CICCardCheckTestMenuScene::StateFuncAborted))
        DrawTestMenuMessage("ABORTED", TestMenuColor::kCursor);
    else if (!m_read)
        DrawTestMenuMessage("TOUCH THE IC CARD TO THE IC CARD READER.", TestMenuColor::kNormal);
}
