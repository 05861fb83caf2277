/*
 * Lets the player choose among several stamp sheets, shown as a row of cards that scrolls under a
 * fixed centre. Start resets the cards and enters the in state, which builds the panel from m_data
 * and picks a first card; the select state then moves the choice until START, and the out state
 * hides everything again. m_selected counts within the sheets that GetShownSheets returns, not
 * within m_data.slots. Update eases m_scroll towards it and places the cards accordingly.
 */
#include "scene/result/total/stamps/stamp_group_component.h"

#include <algorithm>
#include <cmath>

#include "gamedata/player/player_items.h"
#include "io/input.h"
#include "platform/text/characters.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kPackage = 91;
constexpr QZ2D::Priority kMainOffset = 2;
constexpr QZ2D::Priority kCardPriority = 1;
// Pixels from one card to the next.
constexpr float kCardSpacing = 280;
// Half of the remaining way is covered per update. A move of one card runs 0.5, 0.75, 0.875 and so
// on, until what is left is no more than kScrollSnap and the scroll lands exactly on the target.
constexpr float kScrollEase = 0.5f;
constexpr float kScrollSnap = 0.01f;
constexpr int kMoveSound = 14;
constexpr int kInSound = 55;
constexpr int kOutSound = 93;
constexpr const char* kCountFormat = "[f:12][c:fde4bc][sz:17][ol:6][olc:b98446]%d / %d";
constexpr std::string_view kTitleSize = "[sz:44]";
constexpr std::string_view kExplanationSize = "[sz:28]";
constexpr const char* kInfoPrefix = "[f:12][c:ffffff][sz:22]";
constexpr const char* kCrewInfoPrefix = "[f:12][c:ffffff][sz:24]";
// Markers in the main layer. BuildPanel hides them, and PlaceCards reads the third as the centre
// of the row.
constexpr const char* kPositionClips[] = {"panel_01_usr", "panel_02_usr", "panel_03_usr", "panel_04_usr",
                                          "panel_05_usr"};

// A sheet filled beyond its requirement counts as complete too, as does one that requires nothing.
bool IsComplete(const StampSheetSlot& sheet) {
    return sheet.ownedCount >= sheet.requiredCount;
}

void SetupText(CULKazariFontMcOff& text, const QZ2D::CLayerBase* layer, std::string_view clip,
               std::string_view content) {
    text.SetupOnClip(layer, clip, 0, content);
    text.SetAlign(TextAlign::kCentered);
}

}  // namespace

CTotalResultStampGroupComponent::CTotalResultStampGroupComponent() {
    // Starts in idle, so that Update and Draw can run before a selection has begun.
    m_runner.Start(this, &CTotalResultStampGroupComponent::StateFuncIdle);
}

CTotalResultStampGroupComponent::~CTotalResultStampGroupComponent() {
    Release();
}

// Creates the main layer hidden, and StateFuncIn shows it. The result is true even if the layer
// could not be made, in which case StateFuncIn falls back to idle.
bool CTotalResultStampGroupComponent::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    ResetCards();
    const CLayerSet::Row rows[] = {{kPackage, "stamp_sel", m_priority + kMainOffset, GraphicUtility::kCreateDefault}};
    m_layers.Create(rows, 0);
    if (QZ2D::CLayerBase* main = GetMainLayer())
        main->SetVisible(false);
    return true;
}

void CTotalResultStampGroupComponent::Release() {
    m_layers.Release();
    // The numbers were set up on clips of the cards, so they go before the cards do.
    m_numbers.clear();
    m_cards.clear();
}

// Drops the cards of an earlier run and takes back the decision. A decision left standing would
// end the next selection on its first frame.
void CTotalResultStampGroupComponent::ResetCards() {
    m_numbers.clear();
    m_cards.clear();
    m_runner.Start(this, &CTotalResultStampGroupComponent::StateFuncIdle);
    m_decided = false;
}

// m_data has to be filled by the time the in state first runs, because the panel is built from it
// once and not refreshed.
void CTotalResultStampGroupComponent::Start() {
    ResetCards();
    m_runner.ChangeState(&CTotalResultStampGroupComponent::StateFuncIn);
}

// The pointers lead into m_data.slots and hold only while that list keeps its elements in place,
// so callers fetch a new list each time. With slots A, B and C and the flag missing on A, index 0
// is B.
std::vector<const StampSheetSlot*> CTotalResultStampGroupComponent::GetShownSheets() const {
    std::vector<const StampSheetSlot*> shown;
    for (const StampSheetSlot& sheet : m_data.slots) {
        if (sheet.ruleFlag)
            shown.push_back(&sheet);
    }
    return shown;
}

// Builds the texts and one card per shown sheet. The caller has made sure that the main layer
// exists and that ResetCards has emptied the lists.
void CTotalResultStampGroupComponent::BuildPanel() {
    QZ2D::CLayerBase* main = GetMainLayer();
    m_layers.SetSmoothFilter();
    SetupText(m_texts[kTitle], main, "font_usr", std::string(kTitleSize) + m_data.title);
    // A sheet group without a limit puts 0 in place of the marker.
    const std::string number = std::to_string(m_data.hasLimit ? m_data.stampsLeft : 0);
    SetupText(m_texts[kExplanation], main, "explain_usr",
              std::string(kExplanationSize) + StrReplaceSjis(m_data.text, "{StampNum}", number));
    main->SetClipTexture("bg_stamp_usr/bg_usr", m_data.backgroundImage);
    const QZ2D::CFileData* package = GraphicUtility::RequirePackage(kPackage);
    for (const StampSheetSlot* sheet : GetShownSheets()) {
        QZ2D::CLayerBase* card =
            GraphicUtility::CreateLayer(package, "fuda_stamp", kCardPriority, GraphicUtility::kCreateDefault, true);
        if (!card)
            continue;
        card->SetFrame(0, true, true);
        card->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
        // Each text is an object of its own on the heap, so it stays at its address while the list
        // grows.
        auto& text = *m_numbers.emplace_back(std::make_unique<CULKazariFontMcOff>());
        SetupText(text, card, "num_usr", {});
        text.SetTextF(kCountFormat, sheet->ownedCount, sheet->requiredCount);
        card->SetClipVisible("comp_usr", IsComplete(*sheet));
        card->SetClipTexture("sheet_usr", sheet->image);
        // From here on m_cards owns the card.
        m_cards.emplace_back(card);
    }
    for (const char* clip : kPositionClips)
        main->SetClipVisible(clip, false);
}

// Moves to the next sheet in the given direction that isn't complete. With sheet 1 complete, a
// step right from 0 lands on 2. Direction 0 looks for the first open sheet from the start, without
// sound or a new info text.
void CTotalResultStampGroupComponent::MoveSelection(int direction) {
    const std::vector<const StampSheetSlot*> shown = GetShownSheets();
    const int count = static_cast<int>(shown.size());
    if (count == 0)
        return;
    const int step = direction == 0 ? 1 : direction;
    // Clamped, so the row has ends and doesn't wrap around.
    int candidate = direction == 0 ? 0 : std::clamp(m_selected + direction, 0, count - 1);
    // At an end the candidate stays where it is, so the number of tries is what ends the search.
    // If all sheets that way are complete, the selection remains unchanged.
    for (int tries = 0; tries < count; ++tries) {
        if (!IsComplete(*shown[static_cast<std::size_t>(candidate)])) {
            // A step against the end finds the current sheet again, which is no move and makes no
            // sound.
            const bool moved = candidate != m_selected;
            m_selected = candidate;
            if (moved && direction != 0) {
                UpdateInfoSheet();
                CtrlSound::Play(Sound::Bank::System, kMoveSound);
            }
            return;
        }
        candidate = std::clamp(candidate + step, 0, count - 1);
    }
}

// Prefers the sheet that the player is already collecting, then the open sheet with the most
// stamps. On a tie the earlier one stays, since a later sheet must have more to replace it.
void CTotalResultStampGroupComponent::ChooseInitialSelection() {
    const std::vector<const StampSheetSlot*> shown = GetShownSheets();
    const PlayerItem* collecting =
        m_data.sheetId ? gamedata::GetPlayerItems().FindItem(gamedata::ItemType::StampSheet, *m_data.sheetId) : nullptr;
    m_selected = 0;
    int best = 0;
    for (int index = 0; index < std::ssize(shown); ++index) {
        const StampSheetSlot& sheet = *shown[static_cast<std::size_t>(index)];
        if (IsComplete(sheet)) {
            // Pushes the default past complete sheets at the front: if the first is complete and
            // the others have no stamps yet, the second is chosen.
            if (index == m_selected)
                ++m_selected;
            continue;
        }
        if (collecting && collecting->param == sheet.id) {
            m_selected = index;
            break;
        }
        if (sheet.ownedCount > best) {
            m_selected = index;
            best = sheet.ownedCount;
        }
    }
    // With every sheet complete the default has run past the end, so it goes back to the first.
    if (m_selected >= std::ssize(shown))
        m_selected = 0;
}

// Shows the details of the selected sheet. One with a subtitle gets the layout with title and
// artist, one without gets the single text of a crew.
void CTotalResultStampGroupComponent::UpdateInfoSheet() {
    const std::vector<const StampSheetSlot*> shown = GetShownSheets();
    QZ2D::CLayerBase* main = GetMainLayer();
    if (!main || m_selected < 0 || m_selected >= std::ssize(shown))
        return;
    const StampSheetSlot& sheet = *shown[static_cast<std::size_t>(m_selected)];
    const bool music = !sheet.subTitle.empty();
    // Swapped first, because the texts below are attached to clips inside the new symbol.
    GraphicUtility::SetClipSymbol(main, "info_sheet_usr", kPackage, music ? "info_text_music" : "info_text_crew");
    if (music) {
        SetupText(m_texts[kFirstInfo], main, "info_sheet_usr/title_usr", kInfoPrefix + sheet.title);
        SetupText(m_texts[kSecondInfo], main, "info_sheet_usr/artist_usr", kInfoPrefix + sheet.subTitle);
    } else {
        SetupText(m_texts[kFirstInfo], main, "info_sheet_usr/text_usr", kCrewInfoPrefix + sheet.title);
        // A crew's sheet has no artist: that text is not drawn.
        m_texts[kSecondInfo] = {};
    }
    // Set again each time, since the second text may just have been replaced by a fresh one.
    for (const int text : {kFirstInfo, kSecondInfo})
        m_texts[static_cast<std::size_t>(text)].SetFitWidth(true);
}

// Lines up the cards around the third marker and takes over its alpha, so they fade along with the
// main layer's animation. If the marker is missing, the alpha is 0 and the cards can't be seen.
void CTotalResultStampGroupComponent::PlaceCards() {
    const QZ2D::CLayerBase* main = GetMainLayer();
    const QZ2D::CMovieClip* anchor = main ? main->GetMovieClip("panel_03_usr") : nullptr;
    const QZ2D::PointF at = anchor ? anchor->GetScreenPositionF() : QZ2D::PointF{};
    const float alpha = anchor ? anchor->GetScreenAlpha() : 0.0f;
    const int x = static_cast<int>(at.x + 0.5f);
    const int y = static_cast<int>(at.y + 0.5f);
    // Fewer cards than sheets may exist, as a card that could not be created is left out.
    const std::size_t count = std::min(GetShownSheets().size(), m_cards.size());
    for (std::size_t index = 0; index < count; ++index) {
        QZ2D::CLayerBase& card = *m_cards[index];
        // At scroll 1 card 0 stands 280 to the left, card 1 in the centre and card 2 280 to the
        // right. A scroll of 1.5 puts the centre halfway between cards 1 and 2.
        card.SetPosition(static_cast<int>(x - (m_scroll - static_cast<float>(index)) * kCardSpacing), y);
        card.SetColorMul(alpha, 1.0f, 1.0f, 1.0f);
    }
}

void CTotalResultStampGroupComponent::Update() {
    // Runs before the check, because the in state is what sets m_active. The cards are therefore
    // placed in the same frame in which they are built.
    m_runner.Update();
    if (!m_active)
        return;
    const auto target = static_cast<float>(m_selected);
    m_scroll = std::abs(m_scroll - target) > kScrollSnap ? m_scroll + (target - m_scroll) * kScrollEase : target;
    PlaceCards();
    for (CULKazariFontMcOff& text : m_texts)
        text.Update();
    for (const auto& number : m_numbers)
        number->Update();
}

void CTotalResultStampGroupComponent::Draw() {
    if (IsIdle())
        return;
    for (CULKazariFontMcOff& text : m_texts)
        text.Draw();
    for (const auto& number : m_numbers)
        number->Draw();
}

// Builds and shows the panel on its first frame, then waits for the end of the animation.
void CTotalResultStampGroupComponent::StateFuncIn() {
    QZ2D::CLayerBase* main = GetMainLayer();
    // Without a sheet to show there is nothing to choose from.
    if (!main || GetShownSheets().empty()) {
        m_runner.ChangeState(&CTotalResultStampGroupComponent::StateFuncIdle);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        m_active = true;
        BuildPanel();
        main->SetPlayRate(1.0f);
        main->SetVisible(true);
        main->SetFrameLabel("in", true, true);
        CtrlSound::Play(Sound::Bank::System, kInSound);
        // The info text depends on the selection, so this order matters. Setting the scroll
        // directly makes the row appear on the chosen card without sliding there.
        ChooseInitialSelection();
        UpdateInfoSheet();
        m_scroll = static_cast<float>(m_selected);
    }
    if (main->IsPastLabel("in_end"))
        m_runner.ChangeState(&CTotalResultStampGroupComponent::StateFuncSelect);
}

void CTotalResultStampGroupComponent::StateFuncSelect() {
    if (!m_decided) {
        using IOUtility::IsKnobTurnedLeft;
        using IOUtility::IsKnobTurnedRight;
        constexpr auto kStep = IOUtility::KnobResolution::Coarse;
        // Either knob will do. Turning them in opposite directions gives 1 - 1 = 0 and no move.
        const int right = IsKnobTurnedRight(IO::Knob::Left, kStep) || IsKnobTurnedRight(IO::Knob::Right, kStep);
        const int left = IsKnobTurnedLeft(IO::Knob::Left, kStep) || IsKnobTurnedLeft(IO::Knob::Right, kStep);
        if (right - left != 0)
            MoveSelection(right - left);
        // Read after the knobs, so a turn in the same frame still counts towards the decision.
        if (IOUtility::IsTriggered(IO::Switch::Start))
            m_decided = true;
    }
    if (!m_decided)
        return;
    const std::vector<const StampSheetSlot*> shown = GetShownSheets();
    if (m_selected >= 0 && m_selected < std::ssize(shown)) {
        // The selection is an index among the shown sheets, so the slot is found again by its id.
        const std::uint32_t chosen = shown[static_cast<std::size_t>(m_selected)]->id;
        for (StampSheetSlot& sheet : m_data.slots) {
            if (sheet.id == chosen)
                sheet.refreshed = false;
        }
        m_data.shownFlag = true;
    }
    m_runner.ChangeState(&CTotalResultStampGroupComponent::StateFuncOut);
}

// Plays the closing animation and returns to idle once it has ended.
void CTotalResultStampGroupComponent::StateFuncOut() {
    QZ2D::CLayerBase* main = GetMainLayer();
    if (!main) {
        m_runner.ChangeState(&CTotalResultStampGroupComponent::StateFuncIdle);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        main->SetFrameLabel("out", true, true);
        CtrlSound::Play(Sound::Bank::System, kOutSound);
    }
    if (main->IsPastLabel("out_end")) {
        m_active = false;
        // The cards are layers of their own and don't vanish with the main layer. They are kept,
        // hidden, until the next reset or release.
        for (const QZ2D::LayerPtr& card : m_cards)
            card->SetVisible(false);
        main->SetVisible(false);
        m_runner.ChangeState(&CTotalResultStampGroupComponent::StateFuncIdle);
    }
}
