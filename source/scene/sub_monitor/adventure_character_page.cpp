/*
 * Shows the two forms of the character as touch buttons, with the name of the chosen one beneath a
 * single text style. PlayIn enables the buttons, Update turns a tap into a new character id, and
 * ShowChoice marks the clip and writes the name. The owner sets the id with SetCharacter, then
 * asks IsCharacterChanged after each Update and reads GetCharacter. A change made by the owner is
 * silent and does not raise the changed flag; only a tap does.
 */
#include "scene/sub_monitor/adventure_character_page.h"

#include <algorithm>

#include "gamedata/text/translations.h"
#include "platform/text/sjis.h"
#include "qz2d/text/text_types.h"
#include "scene/sub_monitor/common_frame.h"
#include "scene/sub_monitor/sub_texts.h"
#include "sound/banks/bank_ids.h"

namespace {

constexpr int kPackage = 401;
// The position in this table is the choice. kCharacters and m_buttons follow the same order, so
// they and kChoices must change together.
constexpr const char* kChoiceClips[] = {"choice_usr/choice_default_usr", "choice_usr/choice_gold_usr"};
/// By choice.
constexpr std::uint32_t kCharacters[] = {1, 2};
// Must stay the id at the place of the gold clip, since the name is picked by id and the mark by
// choice.
constexpr std::uint32_t kGoldenCharacter = 2;
constexpr int kChoiceSound = 14;
constexpr std::string_view kNormalName = "パウレット"_sjis;
constexpr std::string_view kGoldenName = "ゴールデンパウレット"_sjis;
constexpr char kCommentStyle[] = "[ol:3][olc:ffffff][ds:2][dsc:DD000000][c:b0d600:2ea300][sz:24][lfh:8]";

// Id 2 gives choice 1; an id outside the table gives -1.
int ChoiceOf(std::uint32_t characterId) {
    const auto found = std::ranges::find(kCharacters, characterId);
    return found == std::end(kCharacters) ? -1 : static_cast<int>(found - std::begin(kCharacters));
}

}  // namespace

CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl::CSubMonitorPawAdvCharacterSelectImpl(
    const CCommonFrame& frame)
    : CLayerComponent(kPackage, "page_pawadv", scene::kPagePriority), m_frame(frame) {
    QZ2D::CLayerBase* layer = GetLayer();
    const CMCTouchButton::Functions none{};
    // The page is made hidden, and a hidden choice takes no tap: it would change the character unseen.
    for (int choice = 0; choice < kChoices; ++choice) {
        auto& button = m_buttons[static_cast<std::size_t>(choice)];
        button = std::make_unique<CMCTouchButton>(layer, kChoiceClips[choice], none);
        button->SetEnabled(false);
    }
    m_comment = scene::MakeSubScreenText(layer, "choice_coment_usr", scene::kPagePriority, false, TextAlign::kCentered,
                                         0.0f, -2.0f);
    // Comes last because ShowChoice uses m_comment unchecked. m_characterId is still 0 here, so
    // the first form is shown although GetCharacter returns 0, and a tap on that form would count
    // as a change.
    ShowChoice(0, true);
}

CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl::~CSubMonitorPawAdvCharacterSelectImpl() = default;

void CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl::SetCharacter(std::uint32_t characterId) {
    m_characterId = characterId;
    // An id outside the table is kept and returned by GetCharacter, but the mark and the name stay
    // as they were.
    if (const int choice = ChoiceOf(characterId); choice >= 0)
        ShowChoice(choice, true);
}

void CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl::ResetCharacter() {
    m_characterId = kCharacters[0];
    SetCharacter(kCharacters[0]);
}

// Clears the mark from both clips before setting the new one, so only one is marked. Silent means
// the plain "select" label and no sound. The name follows m_characterId and not the argument, so
// callers must store the id first.
void CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl::ShowChoice(int choice, bool silent) {
    if (QZ2D::CLayerBase* layer = GetLayer()) {
        for (const char* clip : kChoiceClips)
            layer->SetClipLabel(clip, "no_select", true);
        layer->SetClipLabel(kChoiceClips[choice], silent ? "select" : "select_in", true);
    }
    const std::string_view name = m_characterId == kGoldenCharacter ? kGoldenName : kNormalName;
    m_comment->SetTextF("%s%s%s", "[f:12]", kCommentStyle, std::string(gamedata::TranslateText(name)).c_str());
    if (!silent)
        scene::PlaySubMonitorSound(Sound::Bank::System, kChoiceSound);
}

void CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl::Update() {
    // The flag lasts for one Update only, so the owner has to look at it in every frame.
    m_changed = false;
    // While the keypad of the common frame is touched the buttons are not updated, so that touch
    // does not also reach them.
    if (!m_frame.GetTenKey().IsTouched()) {
        for (const auto& button : m_buttons)
            button->Update();
    }
    m_comment->Update();
    for (int choice = 0; choice < kChoices; ++choice) {
        if (m_buttons[static_cast<std::size_t>(choice)]->GetState() != CTouchManager::State::ReleasedInside)
            continue;
        // Tapping the form already chosen does nothing, and a release still reported in a later
        // frame is not taken twice.
        if (kCharacters[choice] != m_characterId) {
            m_characterId = kCharacters[choice];
            ShowChoice(choice, false);
            m_changed = true;
        }
        break;
    }
    RunTransitions();
}

void CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl::Draw() {
    m_comment->Draw();
}

void CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl::PlayIn() {
    FadeIn(scene::GetQuickPageFadeFrames(), [this] {
        if (QZ2D::CLayerBase* layer = GetLayer())
            layer->SetPosition(0, 0);
    });
    // The buttons take taps as soon as the fade in is requested, not at its end.
    for (const auto& button : m_buttons)
        button->SetEnabled(true);
}

void CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl::PlayOut() {
    FadeOut(scene::GetQuickPageFadeFrames(), {}, [this] {
        if (QZ2D::CLayerBase* layer = GetLayer())
            layer->SetPosition(0, 0);
    });
    // Switched off at once rather than after the fade, so a tap on the vanishing page cannot
    // change the character.
    for (const auto& button : m_buttons) {
        button->Reset();
        button->SetEnabled(false);
    }
}

bool CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl::IsHidden() const {
    return IsHiddenAtHome();
}
