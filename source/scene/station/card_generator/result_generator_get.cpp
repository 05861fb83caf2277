/*
 * Plays the pop-up that shows the cards a generator gave and fills that generator's gauge by what
 * they add. Setup rebuilds the layers from the public cards and turns their positive powers into a
 * start and an end for the gauge; Start then runs intro, cards and outro as states of m_runner,
 * back to idle. Update drives those states, while Draw places the cards and can bring them in at a
 * label of the intro's animation. The cards must be written before Setup, and START or a finish
 * request must be handed in before the Update that is to see it.
 */
#include "scene/station/card_generator/result_generator_get.h"

#include "assets/pictures/printed_card_packages.h"
#include "gamedata/catalog/zedizoz_card_entry.h"
#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/generator/generator_catalogue.h"
#include "gamedata/registry.h"
#include "platform/region.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/types.h"
#include "scene/station/card_generator/generator_panel.h"
#include "sound/ctrl_sound.h"
#include "ui/component/widget_assets.h"

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;

namespace {

constexpr int kCardsPerRow = 4;
constexpr int kCardStepX = 250;
constexpr int kCardHalfStepX = 125;
// Middle of a row, measured from the placeholder: a lone card lies exactly here.
constexpr int kCardBaseX = 190;
/// The cards lie over the pop-up's layers.
constexpr QZ2D::Priority kCardPriorityOffset = 7;
// Lower numbers lie further in front: the background at 10, the other two layers at 9 and 8, the
// cards at 7 and the texts at 6.
constexpr QZ2D::Priority kTextPriorityOffset = 6;
// The gauge clip is driven at one frame per percent, so this is also the frame at which it is
// full.
constexpr int kPercent = 100;
/// START ends the cards only after this long; they leave by themselves at kLongestCardFrames.
constexpr std::uint32_t kEarliestEndFrames = 600;
constexpr std::uint32_t kLongestCardFrames = 1200;
// Earlier than kEarliestEndFrames, so the gauge has 60 frames to get going before START can end
// the cards.
constexpr std::uint32_t kGaugeStartFrames = 540;

constexpr ui::SoundCue kOpenSound{Sound::Bank::System, 89};
constexpr ui::SoundCue kCloseSound{Sound::Bank::System, 93};
constexpr ui::SoundCue kDrawSound{Sound::Bank::Big, 8};
constexpr ui::SoundCue kCardsSound{Sound::Bank::Big, 9};
constexpr ui::SoundCue kGaugeSound{Sound::Bank::System, 59};
constexpr ui::SoundCue kFullSound{Sound::Bank::System, 150};
// The style tags go in through %s, ahead of the number they format.
constexpr char kPercentFormat[] = "%s%d";
constexpr const char* kGainText = "[f:12][sz:20][c:FFFFFF]POWER +%d UP!!";
constexpr const char* kGainTextJapanese = "[f:12][sz:20][c:FFFFFF]ジェネ力 +%d アップ!!"_sjis;
constexpr char kPercentStyle[] = "[f:11][sz:22][c:ffffff]";

}  // namespace

namespace station {

// Steps by whole cards, then moves the row back by half a step for each further card in it. Two
// cards lie at 65 and 315, four at -185, 65, 315 and 565, both centred on 190.
int GetPrizeCardOffsetX(int index, int count) {
    const int rowStart = index / kCardsPerRow * kCardsPerRow;
    const int inRow = std::min(count - rowStart, kCardsPerRow);
    return kCardStepX * (index % kCardsPerRow) - kCardHalfStepX * (inRow - 1) + kCardBaseX;
}

// The modulo takes off gauges filled earlier, so `maximum` must not be 0. A power of 130 with a
// maximum of 100, nothing pending and a gain of 20 runs from 30 to 50 and leaves 20 pending; the
// next pop-up then starts at 50.
GeneratorGaugePowers StartGeneratorGauge(int& pendingGain, int playerPower, int maximum, int gain) {
    GeneratorGaugePowers powers{.before = pendingGain + playerPower % maximum};
    pendingGain += gain;
    if (powers.before >= maximum)
        return {.before = maximum, .after = maximum, .full = true};
    // May pass the maximum: 80 and a gain of 40 out of 100 give 120.
    powers.after = powers.before + gain;
    return powers;
}

}  // namespace station

bool CResultGeneratorGet::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    m_runner.Start(this, &CResultGeneratorGet::StateFuncIdle);
    return true;
}

// The texts are tied to clips of the layers, so they go before the base class releases its own
// things. `cards` and `cardCount` stay, because Setup calls this before it reads them.
void CResultGeneratorGet::Release() {
    m_gainText = {};
    m_percentText = {};
    for (QZ2D::LayerPtr& card : m_cardLayers)
        card.reset();
    CLayeredComponent::Release();
}

// Leaves the layers and the catalogue's pending gain alone. With both powers equal,
// StepGenePowerGauge has nothing to do.
void CResultGeneratorGet::Clear() {
    cards = {};
    cardCount = 0;
    m_powerBefore = m_powerAfter = 0;
}

bool CResultGeneratorGet::Setup() {
    Release();
    // The rows stand in the order of the Layer enum, by which GetLayer picks them.
    const CLayerSet::Row rows[] = {
        {station::kCardGeneratorPackage, "anime_gene", 9, GraphicUtility::kCreateStopped, false},
        {station::kCardGeneratorPackage, "gene_get", 8, GraphicUtility::kCreateStopped, false},
        {station::kCardGeneratorPackage, "bg_gene", 10, GraphicUtility::kCreateStopped, false},
    };
    // On failure the gain of these cards has not been added to the catalogue's pending gain.
    if (!m_layers.Create(rows, m_priority))
        return false;
    m_fullSounded = false;
    m_cardsShown = false;
    int gain = 0;
    for (int i = 0; i < std::min(cardCount, kMaxCards); ++i) {
        SetupCard(i);
        // A negative power is a mark, not a loss, so it must not lower the sum: 5, -1 and 10 gain
        // 15.
        gain += std::max(cards[static_cast<std::size_t>(i)].genePower, 0);
    }
    // This adds the gain to the catalogue's pending gain, so a second Setup for the same cards
    // would count it twice.
    SetupGauge(gain);
    return true;
}

void CResultGeneratorGet::SetupCard(int index) {
    const station::GeneratorPrizeCard& card = cards[static_cast<std::size_t>(index)];
    QZ2D::LayerPtr& layer = m_cardLayers[static_cast<std::size_t>(index)];
    layer.reset(GraphicUtility::CreateLayerById(station::kCardGeneratorPackage, "card",
                                                m_priority + kCardPriorityOffset, GraphicUtility::kCreateStopped));
    // The slot stays null when the layer cannot be made; the card's power still counts in Setup.
    if (!layer)
        return;
    layer->SetEffectFilter(QZ2D::kSmoothFilter);
    if (const ZedizozCardEntry* entry = gamedata::FindZedizozCard(card.cardId);
        entry && GraphicUtility::LoadZedizozCardThumbnail(entry)) {
        ui::SetLayerClipTexture(layer.get(), "card_usr", GetZedizozCardSmallTexture(*entry));
    }
    layer->SetClipVisible("kogasi_card_usr", card.specialFrame);
    const bool isNew = (card.state & station::GeneratorPrizeCard::kNew) != 0;
    const bool rare = (card.state & station::GeneratorPrizeCard::kRare) != 0;
    // Neither new nor rare: the mark is hidden, not merely left without a symbol.
    if (card.state == 0) {
        layer->SetClipVisible("new_card_usr", false);
        return;
    }
    // A card with both bits takes the "new" symbol, which has a rare mark inside it; the "rare"
    // symbol is for cards that are rare alone.
    GraphicUtility::SetClipSymbol(layer.get(), "new_card_usr", station::kCardGeneratorPackage,
                                  isNew ? "new_card" : "rare_card");
    if (isNew) {
        layer->SetClipVisible("new_card_usr/gene_power_usr", card.genePower < 0);
        layer->SetClipVisible("new_card_usr/rare_card_usr", rare);
    }
}

// Needs a current generator with a threshold above 0, which also keeps the divisions by it valid,
// and the gauge clip. Otherwise both powers stay 0, the gauge does not move and nothing is added
// to the pending gain.
void CResultGeneratorGet::SetupGauge(int gain) {
    CGeneratorTypeInfoData* catalogue = gamedata::FindGameData<CGeneratorTypeInfoData>();
    m_generator = catalogue ? catalogue->Find(catalogue->currentGeneratorId) : nullptr;
    QZ2D::CLayerBase* layer = GetLayer(GeneGet);
    QZ2D::CMovieClip* gauge = layer ? layer->GetMovieClip("popup_usr/gene_power_usr") : nullptr;
    m_powerBefore = m_powerAfter = 0;
    m_gainText = {};
    if (m_generator && m_generator->guaranteeThreshold > 0 && gauge) {
        const int maximum = m_generator->guaranteeThreshold;
        const station::GeneratorGaugePowers powers = station::StartGeneratorGauge(
            catalogue->pendingGain, station::GetGeneratorPower(*m_generator), maximum, gain);
        m_powerBefore = powers.before;
        m_powerAfter = powers.after;
        if (powers.full) {
            // Already full: the gauge rests at its end and shows no gain.
            GraphicUtility::SetClipFrameLabel(layer, "popup_usr/gene_power_usr", "max", false, false);
            SetupPercentText(layer);
            return;
        }
        // Multiplied before dividing, since whole numbers would otherwise give 0: a power of 50
        // with a threshold of 200 rests at frame 25.
        gauge->SetFrame(static_cast<std::uint32_t>(m_powerBefore * kPercent / maximum), true, false);
        // A gain of less than a whole percent is not announced as "+0".
        if (const int shownGain = gain * kPercent / maximum; shownGain > 0) {
            m_gainText.SetupOnClip(layer, "popup_usr/text_usr", m_priority + kTextPriorityOffset);
            m_gainText.SetFont(FontEx::GetStaticFontSet());
            m_gainText.SetAlign(TextAlign::kCentered);
            m_gainText.SetTextF(platform::IsJapanRegion() ? kGainTextJapanese : kGainText, shownGain);
        }
    }
    SetupPercentText(layer);
}

// Only ties the text to its clip; StepGenePowerGauge writes the number.
void CResultGeneratorGet::SetupPercentText(QZ2D::CLayerBase* layer) {
    m_percentText.SetupOnClip(layer, "popup_usr/gene_power_usr/num_usr", m_priority + kTextPriorityOffset);
    m_percentText.SetFont(FontEx::GetStaticFontSet());
    m_percentText.SetAlign(TextAlign::kCentered);
    m_percentText.SetOffset(0, -3);
}

// The START and finish flags last for one update: they are cleared after the states have read
// them, so a press that comes too early is dropped, not kept. The skip flag is not cleared here
// but by StateFuncIntro when it takes it.
void CResultGeneratorGet::Update() {
    m_runner.Update();
    m_startPressed = false;
    m_finishRequested = false;
    if (!IsVisible())
        return;
    m_gainText.UpdateFromClip();
    m_percentText.UpdateFromClip();
}

void CResultGeneratorGet::Draw() {
    if (!GetLayer(Anime) || !IsVisible())
        return;
    QZ2D::CLayerBase* anime = GetLayer(Anime);
    for (int i = 0; i < kMaxCards; ++i) {
        GraphicUtility::PlaceLayerAtLayerClip(m_cardLayers[static_cast<std::size_t>(i)].get(), GetLayer(GeneGet),
                                              "position_usr", true, station::GetPrizeCardOffsetX(i, cardCount));
    }
    // Whichever comes first brings the cards in, this label or StateFuncShowCards; m_cardsShown
    // keeps the other from starting them again.
    if (!m_cardsShown && anime->IsPastLabel("gacha_decide")) {
        m_cardsShown = true;
        for (QZ2D::LayerPtr& card : m_cardLayers)
            ui::ShowLayerFrom(card.get(), "in");
    }
    m_gainText.Draw();
    m_percentText.Draw();
}

void CResultGeneratorGet::StateFuncIntro() {
    QZ2D::CLayerBase* anime = GetLayer(Anime);
    if (m_runner.IsFirstFrameOfState()) {
        CMenuComponentBase::SetVisible(true);
        ui::ShowLayerFrom(anime, "in");
        ui::ShowLayerFrom(GetLayer(Background), "in");
        kOpenSound.Play();
        kDrawSound.Play();
        m_introRunning = true;
        return;
    }
    if (ui::HasLayerReached(anime, "end")) {
        m_introRunning = false;
        m_runner.ChangeState(&CResultGeneratorGet::StateFuncShowCards);
    } else if (m_introRunning && m_skipIntro) {
        // The animation jumps to the label that the test above waits for, so the skip leaves
        // through the same state change as a full intro. Clearing m_introRunning keeps a second
        // skip from restarting it.
        m_introRunning = m_skipIntro = false;
        ui::PlayLayerFrom(anime, "end");
    }
}

void CResultGeneratorGet::StateFuncShowCards() {
    const std::uint32_t frames = m_runner.GetFramesInState();
    QZ2D::CLayerBase* prize = GetLayer(GeneGet);
    // The lower bound holds for every way out, a finish request included. With no input the cards
    // leave at frame 1200.
    if (frames > kEarliestEndFrames && (m_startPressed || m_finishRequested || frames >= kLongestCardFrames)) {
        StepGenePowerGauge(true);
        m_runner.ChangeState(&CResultGeneratorGet::StateFuncOutro);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        CtrlSound::Stop(kDrawSound.bank, kDrawSound.index);
        kCardsSound.Play();
        ui::ShowLayerFrom(prize, "in");
        if (QZ2D::CLayerBase* anime = GetLayer(Anime))
            anime->Stop(false);
        // Cards whose moment the intro skipped come now.
        if (!m_cardsShown) {
            m_cardsShown = true;
            for (QZ2D::LayerPtr& card : m_cardLayers)
                ui::ShowLayerFrom(card.get(), "in");
        }
        return;
    }
    // The pop-up clip starts from its own label once the layer has come in, and the gauge waits
    // for a later frame.
    if (prize && prize->IsAtLabel("in_pop_up")) {
        GraphicUtility::SetClipFrameLabel(prize, "popup_usr", "show", true, true);
        return;
    }
    if (frames > kGaugeStartFrames)
        StepGenePowerGauge(false);
}

// Works from where the clips stand, so it can be called every frame: it starts the gauge part of
// the pop-up, holds the old percentage until "gene_loop" is passed, then lets the gauge play up to
// the new one. Equal powers, which mean no gain or a gauge full from the start, end it at once.
// With a threshold of 200, powers of 50 and 120 run from frame 25 to 60.
void CResultGeneratorGet::StepGenePowerGauge(bool finish) {
    if (m_powerAfter == m_powerBefore || !m_generator)
        return;
    QZ2D::CLayerBase* prize = GetLayer(GeneGet);
    QZ2D::CMovieClip* popUp = prize ? prize->GetMovieClip("popup_usr") : nullptr;
    QZ2D::CMovieClip* gauge = popUp ? popUp->GetChild("gene_power_usr") : nullptr;
    if (!gauge)
        return;
    const int maximum = m_generator->guaranteeThreshold;
    if (!popUp->IsPastLabel("gene_power")) {
        kGaugeSound.Play();
        popUp->SetFrameLabel("gene_power", false, true);
    }
    if (!popUp->IsPastLabel("gene_loop")) {
        const int before = m_powerBefore * kPercent / maximum;
        m_percentText.SetTextF(kPercentFormat, kPercentStyle, before);
        gauge->SetFrame(static_cast<std::uint32_t>(before), true, false);
        return;
    }
    // Beyond the full frame the clip is left to play on by itself, with the number last written.
    const int current = static_cast<int>(gauge->GetCurrentFrame());
    if (current > kPercent)
        return;
    const int target = m_powerAfter * kPercent / maximum;
    if (current < target)
        gauge->Play(true);
    else
        gauge->Pause(true);
    // The target can exceed 100 when the gain overshoots the threshold, so the jump is held to the
    // full frame.
    if (finish)
        gauge->SetFrame(static_cast<std::uint32_t>(std::min(target, kPercent)), true, false);
    m_percentText.SetTextF(kPercentFormat, kPercentStyle, current);
    // Once a draw, however long the gauge rests there.
    if (current == kPercent && !m_fullSounded) {
        m_fullSounded = true;
        kFullSound.Play();
    }
}

void CResultGeneratorGet::StateFuncOutro() {
    QZ2D::CLayerBase* prize = GetLayer(GeneGet);
    if (m_runner.IsFirstFrameOfState()) {
        ui::PlayLayerFrom(prize, "out");
        kCloseSound.Play();
        return;
    }
    // The cards stay until the pop-up has left. Their layers are let go here, so the next draw
    // needs a new Setup before Start.
    if (ui::HasLayerReached(prize, "out_end")) {
        ui::PlayLayerFrom(GetLayer(Background), "out");
        m_layers.Stop();
        for (QZ2D::LayerPtr& card : m_cardLayers)
            card.reset();
        CMenuComponentBase::SetVisible(false);
        m_runner.ChangeState(&CResultGeneratorGet::StateFuncIdle);
    }
}
