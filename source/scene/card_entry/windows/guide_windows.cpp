/*
 * Drives two guide windows that show the card's number. The first has one layer and adds a
 * maskable number to the shared open state. The second has two pages, and opening either hides the
 * other: on the choice page a caller moves the cursor with SetChoice, confirms with Decide and
 * polls until the page has left, and OpenGuide brings in the page with the site address and the
 * number. The texts are bound to layers, so they are set up after CreateWindow and dropped before
 * the base Release.
 */
#include "scene/card_entry/windows/guide_windows.h"

#include "io/card.h"
#include "io/input.h"
#include "platform/diagnostics/debug_dump.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/text_types.h"
#include "scene/card_entry/common/card_entry_packages.h"
#include "scene/card_entry/common/card_number_text.h"
#include "scene/card_entry/common/entry_sounds.h"

using namespace scene;

namespace CardEntryComponent {

namespace {

constexpr const char* kGuideTextFormat = "[f:12][sz:20][c:fbb650]%s";
constexpr char kCursorClip[] = "confirmation_new_usr";
constexpr QZ2D::Priority kNumberPriority = 1;

}  // namespace

bool CCardEntryNewRegistGuide::Initialize(QZ2D::Priority priority) {
    static constexpr CLayerSet::Row kRows[] = {{CardEntryPackage::kCardEntry, "entry_06", 2}};
    const bool created = CreateWindow(kRows, priority);
    BindCardNumberText(m_numberFont, GetLayer(), kNumberPriority);
    return created;
}

void CCardEntryNewRegistGuide::Release() {
    m_numberFont = {};
    CCardEntryWindow::Release();
}

void CCardEntryNewRegistGuide::Update() {
    CCardEntryWindow::Update();
    // The key is read in every state, but each opening masks the number again.
    if (IOUtility::IsTriggered(IO::Switch::FxL))
        m_masked = !m_masked;
}

void CCardEntryNewRegistGuide::Draw() {
    DebugDumpSetContextText(FixedDrawContext<CCardEntryNewRegistGuide>());
    if (IsVisible())
        DrawCardNumberText(m_numberFont, IOUtility::GetCardNumber(), m_masked);
}

void CCardEntryNewRegistGuide::StateFuncGuideOpen() {
    if (m_runner.IsFirstFrameOfState())
        m_masked = true;
    StateFuncOpen();
    // The shared open state asks for StateFuncLoop, while this class's IsShown looks for
    // StateFuncGuideLoop. The pending change is redirected here, before it takes effect; without
    // that IsShown would stay false.
    if (m_runner.GetPendingState() == &CCardEntryNewRegistGuide::StateFuncLoop)
        m_runner.ChangeState(&CCardEntryNewRegistGuide::StateFuncGuideLoop);
}

bool CCardEntryNotTiedOrbPassGuide::Initialize(QZ2D::Priority priority) {
    // The order must match enum Row: GetLayer(kGuidePage) takes the first row and
    // GetLayer(kChoicePage) the second.
    static constexpr CLayerSet::Row kRows[] = {{CardEntryPackage::kCardEntry, "entry_03_02", 1},
                                               {CardEntryPackage::kCardEntry, "entry_03", 1}};
    const bool created = CreateWindow(kRows, priority);
    const QZ2D::CLayerBase* guide = GetLayer(kGuidePage);
    m_siteText.SetupOnClip(guide, "pc_usr", priority);
    m_siteText.SetAlign(TextAlign::kLeft);
    m_siteText.SetTextF(kGuideTextFormat, GetMemberSiteAddress().c_str());
    // Only bound here; StateFuncGuideOpen writes the number.
    BindCardNumberText(m_numberText, guide, priority);
    return created;
}

void CCardEntryNotTiedOrbPassGuide::Release() {
    m_siteText = {};
    m_numberText = {};
    CCardEntryWindow::Release();
}

void CCardEntryNotTiedOrbPassGuide::Update() {
    CCardEntryWindow::Update();
    m_siteText.Update();
    m_numberText.Update();
}

void CCardEntryNotTiedOrbPassGuide::Draw() {
    GraphicUtility::SetClipVisible(GetLayer(kChoicePage), "confirmation_usr", false);
    const QZ2D::CLayerBase* guide = GetLayer(kGuidePage);
    if (!guide || !guide->IsShown())
        return;
    m_siteText.Draw();
    m_numberText.Draw();
}

QZ2D::CMovieClip* CCardEntryNotTiedOrbPassGuide::FindCursor() const {
    const QZ2D::CLayerBase* choice = GetLayer(kChoicePage);
    return choice ? choice->GetMovieClip(kCursorClip) : nullptr;
}

bool CCardEntryNotTiedOrbPassGuide::IsChoicePageOut() const {
    // StateFuncDecide starts "out" and leaves its state at once, so the end of that animation has
    // to be polled here.
    return HasRootReached(GetLayer(kChoicePage), "out_end", kName);
}

void CCardEntryNotTiedOrbPassGuide::SetChoice(Choice choice) {
    // Setting the same choice again neither restarts the cursor animation nor repeats the sound.
    if (choice == m_choice)
        return;
    m_choice = choice;
    QZ2D::CMovieClip* cursor = FindCursor();
    if (cursor && choice == Choice::New)
        cursor->SetFrameLabel(cursor->IsPastLabel("transfer_loop") ? "transfer_new" : "new", true, true);
    else if (cursor && choice == Choice::Transfer)
        cursor->SetFrameLabel(cursor->IsPastLabel("new_loop") ? "new_transfer" : "transfer", true, true);
    EntrySound::kCursor.Play();
}

void CCardEntryNotTiedOrbPassGuide::Decide() {
    QZ2D::CMovieClip* cursor = FindCursor();
    if (m_choice == Choice::New || m_choice == Choice::Transfer) {
        if (cursor)
            cursor->SetFrameLabel(m_choice == Choice::New ? "decide_new" : "decide_transfer", true, true);
        EntrySound::kDecide.Play();
    }
    m_runner.ChangeState(&CCardEntryNotTiedOrbPassGuide::StateFuncDecide);
}

void CCardEntryNotTiedOrbPassGuide::StateFuncChoiceOpen() {
    // The first frame skips this block and sets the page up below; later frames only wait for the
    // cursor clip, not the layer, to reach its unselected loop.
    if (!m_runner.IsFirstFrameOfState()) {
        if (HasClipReached(FindCursor(), "notselect_loop", kName))
            m_runner.ChangeState(&CCardEntryNotTiedOrbPassGuide::StateFuncChoiceLoop);
        return;
    }
    // Set directly, because SetVisible(true) would play the whole layer set and not just this
    // page.
    m_visible = true;
    if (QZ2D::CLayerBase* choice = GetLayer(kChoicePage)) {
        choice->Play(true);
        choice->SetVisible(true);
        ui::PlayLayerFrom(choice, "in");
    }
    if (QZ2D::CLayerBase* guide = GetLayer(kGuidePage))
        guide->SetVisible(false);
    if (QZ2D::CMovieClip* cursor = FindCursor())
        cursor->SetFrameLabel("choice_in", true, true);
}

void CCardEntryNotTiedOrbPassGuide::StateFuncGuideOpen() {
    QZ2D::CLayerBase* guide = GetLayer(kGuidePage);
    if (m_runner.IsFirstFrameOfState()) {
        // The card may have come after the window was made, so its number is read now.
        m_numberText.SetTextF(kGuideTextFormat, IOUtility::GetCardNumber().c_str());
        m_visible = true;
        if (QZ2D::CLayerBase* choice = GetLayer(kChoicePage))
            choice->SetVisible(false);
        if (guide) {
            guide->Play(true);
            guide->SetVisible(true);
            ui::PlayLayerFrom(guide, "in");
        }
    }
    // Also tested on the first frame; with no guide layer the window counts as shown straight
    // away.
    if (HasRootReached(guide, "loop", kName))
        m_runner.ChangeState(&CCardEntryNotTiedOrbPassGuide::StateFuncGuideLoop);
}

void CCardEntryNotTiedOrbPassGuide::StateFuncDecide() {
    const char* end = m_choice == Choice::New ? "end_decide_new" : "end_decide_transfer";
    // A missing cursor clip counts as arrived, so the decision still goes through.
    if (m_choice == Choice::None || !HasClipReached(FindCursor(), end, kName))
        return;
    if (QZ2D::CLayerBase* choice = GetLayer(kChoicePage)) {
        GraphicUtility::SetClipVisible(choice, kCursorClip, false);
        ui::PlayLayerFrom(choice, "out");
    }
    // IsDeciding turns false and IsChoiceShown true again while the page is still on its way out;
    // IsChoicePageOut tells when it has gone.
    m_runner.ChangeState(&CCardEntryNotTiedOrbPassGuide::StateFuncChoiceLoop);
}

void CCardEntryNotTiedOrbPassGuide::StateFuncPageClose() {
    QZ2D::CLayerBase* page = nullptr;
    // Picks the first page that is shown, trying the guide before the choice page.
    for (const Row row : {kGuidePage, kChoicePage})
        if (QZ2D::CLayerBase* layer = GetLayer(row); !page && layer && layer->IsShown())
            page = layer;
    // Reached at once when nothing is shown, or on the update after the last page was hidden
    // below. Only here does IsClosed become true.
    if (!page) {
        SetVisible(false);
        m_runner.ChangeState(&CCardEntryNotTiedOrbPassGuide::StateFuncIdle);
        return;
    }
    // After a decision the choice page may already be past "out"; it is then left to finish rather
    // than started over.
    if (m_runner.IsFirstFrameOfState() && !page->IsPastLabel("out"))
        ui::PlayLayerFrom(page, "out");
    if (page->IsPastLabel("out_end"))
        page->SetVisible(false);
}

}  // namespace CardEntryComponent
