/*
 * Asks whether to unlock a chart, buys it on Yes and shows the result. Create builds the layers,
 * textures and texts; OpenUnlock sets the chart and starts the chain from StateFuncOpen through
 * StateFuncChoice to StateFuncDecideYes or StateFuncDecideNo, both of which end in CloseAll and
 * the idle state. Update drives the chain and must run every frame while the dialog is open. The
 * states share the song and chart ids, which have to stay unchanged until the requested jackets
 * are released.
 */
#include "scene/music_select/music_select_input.h"

#include "assets/pictures/jacket_loader.h"
#include "assets/sound/sound_control.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/text/localized_text.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qzio/hub/switches.h"
#include "scene/music_select/chart_purchase.h"
#include "scene/music_select/music_title.h"
#include "scene/music_select/scene_layout.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/level_select/level_select.h"
#include "ui/overlays/system_overlay.h"

namespace MusicSelectComponent {
namespace {

using namespace MusicSelectLayout;

constexpr CLayerSet::Row kLayers[] = {
    {kWindowPackage, "win_music_unlock", 38},
    {kWindowPackage, "win_connect", 37},
    {kMusicSelectPackage, "shop_input", 36},
};
constexpr QZ2D::Point kQuestionAt = {0, -150};
constexpr QZ2D::Point kChoiceAt = {0, 150};
constexpr int kChoiceRise = 170;
constexpr QZ2D::Priority kQuestionTextPriority = 37;
constexpr QZ2D::Priority kResultTextPriority = 35;
constexpr const char* kTitleStyle = "[f:12][c:FFFFFFFF][sz:36]";
constexpr std::uint32_t kResultFrames = 360;

constexpr int kChoiceSound = 0;
constexpr int kQuestionSound = 2;
// Yes and No share the number 1 but come from different banks: Decide for Yes, TransitionOut for
// No.
constexpr int kYesSound = 1;
constexpr int kNoSound = 1;
constexpr int kResultSound = 5;
constexpr int kUnlockOpenSound = 33;
constexpr int kBoughtVoice = 5;

std::string FormatRowClip(int row, std::string_view child) {
    // Clip names count from 1: row 0 with "/level_usr" gives "diff_1_usr/level_usr". The length is
    // passed along because a string_view need not end in a null character.
    return FormatString("diff_%d_usr%.*s", row + 1, static_cast<int>(child.size()), child.data());
}

/// Why the chart cannot be played at once, when it is above the level cap.
enum class Warning { None, UntilSecondTrack, UntilFinalTrack };

// The first flag wins, so a chart that carries both gets the second-track warning.
Warning GetWarning(int musicId, int chart) {
    const std::uint32_t flags = GetChartEntryLockFlags(FindMusic(musicId), chart);
    if ((flags & LockFlag::kOpensAtStage1) != 0)
        return Warning::UntilSecondTrack;
    return (flags & LockFlag::kOpensAtStage2) != 0 ? Warning::UntilFinalTrack : Warning::None;
}

}  // namespace

CMusicSelectInput::CMusicSelectInput() {
    m_runner.Start(this, &CMusicSelectInput::StateFuncIdle);
}

CMusicSelectInput::~CMusicSelectInput() {
    Release();
}

// Starts with Release, so a second call builds on an empty dialog. If the layers cannot be created
// it returns false, with the textures and texts left unset.
bool CMusicSelectInput::Create(const std::shared_ptr<IMusicSelectLanePreview>& lanePreview) {
    Release();
    // StateFuncChoice locks this anew at each use, so the dialog does not keep the preview alive;
    // a preview that has gone counts as not playing.
    m_lanePreview = lanePreview;
    if (!m_layers.Create(kLayers, 0))
        return false;
    m_layers.Stop();
    GetLayer(kQuestion)->SetPosition(kQuestionAt);
    GetLayer(kChoice)->SetPosition(kChoiceAt);
    GetLayer(kChoice)->SetClipVisible("frame_usr", false);
    if (QZ2D::CMovieClip* choice = GetChoiceClip()) {
        const QZ2D::PointF at = choice->GetPositionF();
        // Adding 0.5 before the cast rounds to a whole pixel: a y of 200.6 becomes 201, and less
        // the rise of 170 it is 31.
        choice->SetPosition(static_cast<int>(at.x + 0.5f), static_cast<int>(at.y + 0.5f) - kChoiceRise);
        choice->SetSymbolFromFileData(*GraphicUtility::RequirePackage(kYesNoPackage), "yes_no");
    }
    for (int row = 0; row < kRows; ++row)
        GraphicUtility::SetClipSymbol(GetLayer(kQuestion), FormatRowClip(row, ""), kLevelPackage, "level_small");
    // Texture 0 is the jacket in the question, 1 the jacket on the result, and from 2 on there is
    // one level frame per row. StateFuncOpen, FillQuestion and StateFuncDecideYes rely on these
    // places.
    m_textures[0].Init(GetLayer(kQuestion), "jacket_usr");
    m_textures[1].Init(GetLayer(kResult), "jacket_usr");
    for (int row = 0; row < kRows; ++row)
        m_textures[2 + row].Init(GetLayer(kQuestion), FormatRowClip(row, "/level_usr"));
    m_texts[kTitle].SetupOnClip(GetLayer(kQuestion), "title_usr", kQuestionTextPriority, {}, vem::kWhite, true);
    m_texts[kQuestionText].SetupOnClip(GetLayer(kQuestion), "tx_usr", kQuestionTextPriority);
    for (const Text text : {kTitle, kQuestionText})
        m_texts[text].SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
    m_texts[kResultTitle].SetupOnClip(GetLayer(kResult), "title_usr", kResultTextPriority, {}, vem::kWhite, true);
    m_texts[kResultText].SetupOnClip(GetLayer(kResult), "tx_usr", kResultTextPriority);
    for (int row = 0; row < kRows; ++row)
        m_texts[kFirstLevel + row].SetupOnClip(GetLayer(kQuestion), FormatRowClip(row, "/num_usr"),
                                               kQuestionTextPriority, {}, vem::kWhite, true);
    m_musicId = gamedata::kNoMusic;
    m_chart = gamedata::kNoChart;
    m_runner.Start(this, &CMusicSelectInput::StateFuncIdle);
    return true;
}

// Jackets go first, because giving them back needs the ids that are cleared further down. The
// textures and texts are set up on clips of the layers, so they are dropped before the layers are.
void CMusicSelectInput::Release() {
    ReleaseRequestedJackets();
    m_textures = {};
    m_texts = {};
    m_layers.Release();
    m_musicId = gamedata::kNoMusic;
    m_chart = gamedata::kNoChart;
    m_choice = Choice::Yes;
}

// The state runs first, so the textures and texts it sets are taken up in the same frame.
void CMusicSelectInput::Update() {
    m_runner.Update();
    for (CULTexture& texture : m_textures)
        texture.Update();
    for (CULKazariFont& text : m_texts)
        text.UpdateFromClip();
}

void CMusicSelectInput::Draw() {
    if (IsIdle())
        return;
    for (CULKazariFont& text : m_texts)
        text.Draw();
}

// Starts the dialog for one chart with Yes chosen. The previous one must have closed by then: the
// new ids replace those by which ReleaseRequestedJackets finds a jacket still held.
void CMusicSelectInput::OpenUnlock(int musicId, int chart) {
    m_musicId = musicId;
    // kNoChart becomes MAXIMUM, a valid slot is kept and any other number becomes NOVICE, so the
    // later states work on a valid chart.
    m_chart = chart == gamedata::kNoChart ? gamedata::kChartMaximum
                                          : (gamedata::IsChartSlot(chart) ? chart : gamedata::kChartNovice);
    m_decided = false;
    m_bought = false;
    m_choice = Choice::Yes;
    m_runner.ChangeState(&CMusicSelectInput::StateFuncOpen);
    CtrlSound::Play(Sound::Bank::System, kUnlockOpenSound);
}

// Decides on No without knob or Start. From Yes the clip slides across first, and StateFuncChoice
// acts on m_decided once the slide has settled. With No already chosen there is no slide and no
// sound.
void CMusicSelectInput::ForceNo() {
    if (m_choice != Choice::No) {
        PlayChoice("yes_no");
        m_choice = Choice::Moving;
        CtrlSound::Play(Sound::Bank::Cursor, kChoiceSound);
    }
    m_decided = true;
}

QZ2D::CMovieClip* CMusicSelectInput::GetChoiceClip() const {
    QZ2D::CLayerBase* layer = GetLayer(kChoice);
    return layer ? layer->GetMovieClip("text_usr") : nullptr;
}

void CMusicSelectInput::PlayChoice(std::string_view label) {
    if (QZ2D::CMovieClip* choice = GetChoiceClip())
        choice->SetFrameLabel(label, true, true);
}

void CMusicSelectInput::StateFuncOpen() {
    if (!m_runner.IsFirstFrameOfState()) {
        if (ui::HasLayerReached(GetLayer(kQuestion), "loop")) {
            // A ForceNo during the opening leaves the choice at Moving. That is not Yes, so the
            // clip is put on "no_loop", where StateFuncChoice reads it as No.
            PlayChoice(m_choice == Choice::Yes ? "yes_loop" : "no_loop");
            m_runner.ChangeState(&CMusicSelectInput::StateFuncChoice);
        }
        return;
    }
    ui::ShowLayerFrom(GetLayer(kQuestion), "in");
    CIndividualJacketLoader& jackets = CIndividualJacketLoader::GetInstance();
    // Has to be asked before GetJacket, which may bring the jacket in. True means that this dialog
    // requested it and must release it; a jacket that was there before is left to its other users.
    m_requestedNormalJacket = !jackets.HasJacket(m_musicId, m_chart, assets::JacketSize::Normal);
    if (const qz2d::VemTexturePtr jacket = jackets.GetJacket(m_musicId, m_chart, assets::JacketSize::Normal))
        m_textures[0].SetBitmapInfo(jacket->GetBitmapInfo());
    FillQuestion();
    ui::ShowLayerFrom(GetLayer(kChoice), "in");
    CtrlSound::Play(Sound::Bank::TransitionIn, kQuestionSound);
}

// Fills the question and the result screen together, since both draw on the same song and lock;
// the result layer is shown later, by StateFuncDecideYes.
void CMusicSelectInput::FillQuestion() {
    const MusicSelect::PurchaseOffer offer = MusicSelect::MakePurchaseOffer(m_musicId, m_chart);
    const MusicInfoEntry* music = FindMusic(m_musicId);
    for (int row = 0; row < kRows; ++row) {
        // An offer of two charts shows rows 0 and 1 and hides the others, so nothing stays visible
        // from a longer offer before it.
        const bool shown = row < static_cast<int>(offer.rows.size());
        m_textures[2 + row].SetVisible(shown);
        m_texts[kFirstLevel + row].SetVisible(shown);
        if (!shown || !music)
            continue;
        const MusicSelect::PurchaseRow& item = offer.rows[static_cast<std::size_t>(row)];
        m_textures[2 + row].SetTextureName(
            GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetDifficultyType(*music, item.chart)));
        m_texts[kFirstLevel + row].SetTextF("%d", item.level);
    }
    const Warning warning = GetWarning(m_musicId, m_chart);
    const char* warningText =
        warning == Warning::UntilSecondTrack  ? GetLocalizedText(gamedata::TextId::NotUntilSecondTrack)
        : warning == Warning::UntilFinalTrack ? GetLocalizedText(gamedata::TextId::NotUntilFinalTrack)
                                              : "";
    // Without a stage lock the warning is an empty text, and the question carries the total alone.
    m_texts[kQuestionText].SetText(
        gamedata::FormatLocalizedText(gamedata::TextId::ConfirmInput, {offer.total, warningText}));
    const gamedata::TextId result = warning == Warning::UntilSecondTrack  ? gamedata::TextId::PlayableFromSecondTrack
                                    : warning == Warning::UntilFinalTrack ? gamedata::TextId::PlayableOnFinalTrack
                                                                          : gamedata::TextId::PlayableNow;
    m_texts[kResultText].SetTextF("[c:FFFFFFFF][sz:22]%s", GetLocalizedText(result));
    const std::string title = scene::GetMusicTitle(m_musicId, m_chart);
    m_texts[kTitle].SetTextF("%s%s", kTitleStyle, title.c_str());
    m_texts[kResultTitle].SetTextF("%s%s", kTitleStyle, title.c_str());
}

void CMusicSelectInput::StateFuncChoice() {
    // The knobs, Start and a forced No all wait while the lane preview is playing.
    if (const auto preview = m_lanePreview.lock(); preview && preview->IsPlaying())
        return;
    // The two knobs are added, so +2 on one and -2 on the other cancel out. A positive sum moves
    // from Yes to No, a negative one from No to Yes.
    const int delta = IOUtility::GetKnobDelta(IO::Knob::Right) + IOUtility::GetKnobDelta(IO::Knob::Left);
    if (m_choice == Choice::No && delta < 0) {
        PlayChoice("no_yes");
        m_choice = Choice::Moving;
        CtrlSound::Play(Sound::Bank::Cursor, kChoiceSound);
    } else if (m_choice == Choice::Yes && delta > 0) {
        PlayChoice("yes_no");
        m_choice = Choice::Moving;
        CtrlSound::Play(Sound::Bank::Cursor, kChoiceSound);
    }
    // Turns are ignored until the clip reaches the loop label of either side. Without a clip there
    // is no label to wait for, so the move ends at No at once.
    if (m_choice == Choice::Moving) {
        if (const QZ2D::CMovieClip* choice = GetChoiceClip()) {
            if (choice->IsAtLabel("yes_loop"))
                m_choice = Choice::Yes;
            else if (choice->IsAtLabel("no_loop"))
                m_choice = Choice::No;
        } else {
            m_choice = Choice::No;
        }
    }
    if (IO::IsSwitchTriggered(IO::Switch::Start))
        m_decided = true;
    // A Start pressed during a slide stays in m_decided and takes effect when the slide has
    // settled, for the side it arrived at.
    if (m_decided && m_choice != Choice::Moving)
        m_runner.ChangeState(m_choice == Choice::Yes ? &CMusicSelectInput::StateFuncDecideYes
                                                     : &CMusicSelectInput::StateFuncDecideNo);
}

void CMusicSelectInput::StateFuncDecideYes() {
    enum class Step { Buying, Result, ResultOut };
    const bool firstFrame = m_runner.IsFirstFrameOfStep();
    QZ2D::CLayerBase* result = GetLayer(kResult);
    switch (m_runner.GetStep<Step>()) {
        case Step::Buying:
            if (firstFrame) {
                // Done on the step's first frame alone, so the chart is bought once however long
                // the animation takes. The outcome stays in m_bought after the dialog has closed.
                m_bought = MusicSelect::BuyChart(m_musicId, m_chart);
                CIndividualJacketLoader& jackets = CIndividualJacketLoader::GetInstance();
                // The big jacket has a flag of its own because it is requested only after a Yes;
                // as with the normal one, the question comes before GetJacket.
                m_requestedBigJacket = !jackets.HasJacket(m_musicId, m_chart, assets::JacketSize::Big);
                if (const qz2d::VemTexturePtr jacket = jackets.GetJacket(m_musicId, m_chart, assets::JacketSize::Big))
                    m_textures[1].SetBitmapInfo(jacket->GetBitmapInfo());
                PlayChoice("decide_yes");
                CtrlSound::Play(Sound::Bank::Decide, kYesSound);
                CtrlSound::ExclusiveVoicePlayer& voices = CtrlSound::GetInstance().GetVoicePlayer();
                voices.PlayNow(assets::VoiceCategory::vo001_13_system, kBoughtVoice);
            }
            // A missing clip counts as finished, so the dialog moves on instead of waiting for a
            // label that cannot come.
            if (const QZ2D::CMovieClip* choice = GetChoiceClip(); !choice || choice->IsPastLabel("end_decide_yes")) {
                ui::PlayLayerFrom(GetLayer(kQuestion), "out");
                m_runner.ChangeStep(Step::Result);
            }
            break;
        case Step::Result:
            if (firstFrame) {
                ui::ShowLayerFrom(result, "in");
                CtrlSound::Play(Sound::Bank::Big, kResultSound);
                // Looking at the result costs no time: the shared countdown is paused if it has
                // time left, otherwise the overlay's timer is held. ResultOut has to undo
                // whichever was stopped.
                if (Countdown& countdown = GetSharedCountdown(); countdown.HasTimeLeft())
                    countdown.Pause();
                else if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
                    overlay->HoldTimer();
            }
            // Start counts once the layer has reached its loop. The 360 frames run from the start
            // of the step: with the loop reached at frame 40, the result closes by itself at frame
            // 360, not 400.
            if (ui::HasLayerReached(result, "loop") &&
                (IO::IsSwitchTriggered(IO::Switch::Start) || m_runner.GetFramesInStep() >= kResultFrames))
                m_runner.ChangeStep(Step::ResultOut);
            break;
        case Step::ResultOut:
            if (firstFrame)
                ui::PlayLayerFrom(result, "out");
            if (!ui::HasLayerReached(result, "out_end"))
                break;
            // The Paused state shows that the countdown was the one stopped. Otherwise the
            // overlay's timer goes on, unless its time is already up.
            if (Countdown& countdown = GetSharedCountdown(); countdown.GetState() == Countdown::State::Paused)
                countdown.Resume();
            else if (CmnSysOverlay* overlay = CmnSysOverlay::Find(); overlay && !overlay->IsTimeUp())
                overlay->ResumeTimer();
            CloseAll();
            break;
    }
}

// Lets the "decide_no" animation play out, then sends the choice and the question away together.
// The first frame just starts the clip, so its end label is looked for from the next frame on.
void CMusicSelectInput::StateFuncDecideNo() {
    enum class Step { Choice, ChoiceOut };
    if (m_runner.IsFirstFrameOfState()) {
        PlayChoice("decide_no");
        CtrlSound::Play(Sound::Bank::TransitionOut, kNoSound);
        m_runner.ChangeStep(Step::Choice);
        return;
    }
    if (m_runner.GetStep<Step>() == Step::Choice) {
        if (const QZ2D::CMovieClip* choice = GetChoiceClip(); !choice || choice->IsPastLabel("end_decide_no")) {
            ui::PlayLayerFrom(GetLayer(kChoice), "out");
            PlayChoice("choice_in");
            ui::PlayLayerFrom(GetLayer(kQuestion), "out");
            m_runner.ChangeStep(Step::ChoiceOut);
        }
    } else if (ui::HasLayerReached(GetLayer(kChoice), "out_end")) {
        // The choice layer alone is waited for; CloseAll hides the question along with it.
        CloseAll();
    }
}

// The common end of both answers. The ids are kept, so the jackets can still be found, and the
// outcome can be read after the dialog has gone idle.
void CMusicSelectInput::CloseAll() {
    m_layers.SetVisible(false);
    m_runner.ChangeState(&CMusicSelectInput::StateFuncIdle);
    ReleaseRequestedJackets();
}

// Gives back the jackets that this dialog requested itself. Each flag is cleared as it is read, so
// Release after CloseAll does not give a jacket back twice.
void CMusicSelectInput::ReleaseRequestedJackets() {
    CIndividualJacketLoader& jackets = CIndividualJacketLoader::GetInstance();
    if (std::exchange(m_requestedNormalJacket, false))
        jackets.ReleaseJacket(m_musicId, m_chart, assets::JacketSize::Normal);
    if (std::exchange(m_requestedBigJacket, false))
        jackets.ReleaseJacket(m_musicId, m_chart, assets::JacketSize::Big);
}

}  // namespace MusicSelectComponent
