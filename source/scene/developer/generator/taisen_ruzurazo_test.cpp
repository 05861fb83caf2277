/*
 * Builds a battle conductor from a random pick of musics and lets the user throw cards at it by
 * button. Init creates the conductor and starts the loading state, which resets the route, builds
 * a deck and throws the intro card. Once the conductor reports ready, the menu state takes over
 * and leads to playing or back to loading. Update ticks the conductor before it runs the state, so
 * a state sees the readiness that this frame's tick left. The states draw their own texts during
 * Update, while Draw adds the conductor's status on top of whichever state is current.
 */
#include "scene/developer/generator/taisen_ruzurazo_test.h"

#include <algorithm>
#include <random>

#include "assets/pictures/texture_managers.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "generator/battle/battle_context.h"
#include "generator/waveinfo/wave_info_store.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/sprite.h"
#include "scene/developer/generator/automa_ruzurazo_texts.h"
#include "scene/developer/page_controls.h"
#include "sound/ctrl_sound.h"

namespace DustmereTest {

namespace {

using IOUtility::Switch;
using ZudorizidiRuzurazo::Battle::CardKind;
using ZudorizidiRuzurazo::Battle::FilterCardsByKind;

constexpr std::uint32_t kGeneratorVersion = 2;
/// The wave-info table that holds the battle's phrase sets.
constexpr std::uint32_t kWaveInfoVersion = 20;
constexpr int kSourceGrade = 2;
// An exclusive bound: id 89999 passes the filter and 90000 does not.
constexpr std::int32_t kLastPlainMusicId = 90000;
constexpr std::size_t kSourceMusics = 16;
constexpr std::size_t kNormalCards = 16;
constexpr std::size_t kEndingCards = 4;
constexpr std::size_t kCardsShown = 4;
constexpr int kTrackBank = 2;

constexpr int kTextX = 10;
constexpr int kTextY = 10;
constexpr int kStatusX = 540;
constexpr int kStatusY = 40;
constexpr int kThrowX = 20;
constexpr int kThrowY = 1160;
// Both the spacing of the cards and the distance that the remaining ones slide after a throw. The
// two have to be equal for a card to start its slide where it stood before.
constexpr int kCardStep = 270;
constexpr int kJacketY = 1200;
constexpr int kNameY = 1500;
constexpr int kNameStep = 32;
constexpr int kJacketPriority = 10;
// The animation falls from 1 to 0, so a throw takes about 50 playing frames.
constexpr float kAnimationStep = 0.02f;
constexpr float kRise = 600;

constexpr const char* kLoadingText = "[sz:32]Vizavu Varadozo .[/sz]\n\n[sz:20] Loading...";
constexpr const char* kPlayingText = "[sz:32]Vizavu Varadozo.[/sz]\n\n[sz:20] Playing...\n\n  [[FX-L]: Stop.\n";
constexpr const char* kMenuLines[] = {
    "  [[BT-A]: \n",
    "  [[BT-B]: \n",
    "  [[BT-C]: \n",
    "  [[BT-D]: Generate new RANDOM intro.\n",
    "  [[FX-L]: Preview Play.\n",
    "  [[FX-R]: \n",
};

void DrawText(int x, int y, const std::string& text) {
    developer::DrawPageText(x, y, text.c_str(), developer::kWhite, 0);
}

// Each call seeds an engine of its own and keeps no seed, so an order cannot be reproduced on
// purpose.
template <class List>
void Shuffle(List& list) {
    std::mt19937 random(std::random_device{}());
    std::ranges::shuffle(list, random);
}

}  // namespace

GenerateParam TaisenRuzurazoTest::BuildGenerateParam() {
    // The table that the boot read ahead, which the conductor's context takes as well.
    return BuildGenerateParam(ZudorizidiRuzurazo::GetWaveInfoStore().Get(kWaveInfoVersion).table);
}

GenerateParam TaisenRuzurazoTest::BuildGenerateParam(const ZudorizidiRuzurazo::WaveInfoTable& table) {
    GenerateParam param;
    for (const auto& [musicId, info] : table)
        if (musicId < kLastPlainMusicId)
            param.musics.push_back({musicId, kSourceGrade});
    // The shuffle comes before the cut, which makes the 16 musics a random sample. Cutting first
    // would give the first ones of the table every time, only in another order.
    Shuffle(param.musics);
    // Only ever shrinks the list: without the test, 5 matching musics would be padded to 16 with
    // empty entries.
    if (param.musics.size() > kSourceMusics)
        param.musics.resize(kSourceMusics);
    param.gene = {kGeneratorVersion, {}};
    param.nyldj = {kGeneratorVersion, {}};
    param.dbVer = kWaveInfoVersion;
    return param;
}

// The order of the deck matters. StateFuncLoading looks for the intro at the front and takes it
// off; DrawCards then offers the first four cards. With 16 normal and 4 ending cards, the first
// ending comes into view after 13 throws of normal cards, when three of them are left.
std::vector<TaisenRuzurazoTest::BattleCard> TaisenRuzurazoTest::BuildCardDeck(
    const ZudorizidiRuzurazo::Battle::Conductor& conductor) {
    auto intros = FilterCardsByKind(conductor.GetCards(), CardKind::Start);
    auto normals = FilterCardsByKind(conductor.GetCards(), CardKind::Main);
    auto endings = FilterCardsByKind(conductor.GetCards(), CardKind::Ending);
    Shuffle(intros);
    Shuffle(normals);
    Shuffle(endings);
    std::vector<BattleCard> deck;
    if (!intros.empty())
        deck.push_back(intros.front());
    // The minimum keeps the end iterator inside the list: with 5 normal cards, begin() + 16 would
    // run past the end.
    deck.insert(deck.end(), normals.begin(), normals.begin() + std::min(kNormalCards, normals.size()));
    deck.insert(deck.end(), endings.begin(), endings.begin() + std::min(kEndingCards, endings.size()));
    return deck;
}

// The last index is the first plus the count less one: a chain of 3 phrases from index 4 ends at
// 6. A card without a pool or with an empty chain gets an empty name, and no phrase is looked up.
std::string TaisenRuzurazoTest::CardName(const BattleCard& card) {
    const auto* pool = card.chain.pool;
    const std::int32_t last = card.chain.firstPhraseIndex + card.chain.count - 1;
    if (!pool || card.chain.count <= 0)
        return {};
    const AutoDj::TrackGenerator::PhraseRef ref{pool, card.chain.sourceIndex, last};
    return ref.GetPhrase().name;
}

// The conductor has to exist before the first Update or Draw, since both use it without a null
// test.
void TaisenRuzurazoTest::Init() {
    m_conductor = ZudorizidiRuzurazo::Battle::CreateConductor(BuildGenerateParam());
    m_runner.Start(this, &TaisenRuzurazoTest::StateFuncLoading);
}

bool TaisenRuzurazoTest::Update() {
    m_conductor->Tick();
    m_runner.Update();
    return developer::IsBackCombination();
}

void TaisenRuzurazoTest::Draw() {
    DrawText(kStatusX, kStatusY,
             m_conductor->IsReady() ? "[sz:32]Conductor: [c:0f0]READY." : "[sz:32]Conductor: [c:ff0]BUSY...");
    if (const auto track = m_conductor->GetTrackData())
        track->DrawDebugStatus(AutomaTexts::GameTrackPositionMs());
}

void TaisenRuzurazoTest::Term() {
    using namespace CtrlSdNameSpace2;
    CtrlSound::StopBank(kTrackBank);
    // The page can be closed from any state, so the bank is emptied only if it has been created.
    if (CtrlSound::IsBankCreated(kTrackBank)) {
        CtrlSound::StopBank(kTrackBank);
        CtrlSound::GetSoundBank(kTrackBank).clear();
    }
}

void TaisenRuzurazoTest::StateFuncLoading() {
    DrawText(kTextX, kTextY, kLoadingText);
    if (m_runner.IsFirstFrameOfState()) {
        // A new route: the intro card that follows starts a new track.
        m_conductor->ResetRoute();
        m_deck = BuildCardDeck(*m_conductor);
        // Without an intro card nothing is thrown and the deck stays empty.
        if (m_deck.empty() || m_deck.front().kind != CardKind::Start) {
            m_deck.clear();
        } else {
            // The throw comes before the erase because front() refers into the deck, and erasing
            // moves the next card into that place.
            m_conductor->ThrowNextCard(m_deck.front(), false);
            m_deck.erase(m_deck.begin());
            zel_log_info("developer", "battle cards: a deck of %zu after the intro", m_deck.size());
        }
    }
    // Asked on every frame, also when nothing was thrown, so an empty deck still reaches the menu
    // once the conductor is ready.
    if (m_conductor->IsReady())
        m_runner.ChangeState(&TaisenRuzurazoTest::StateFuncMain);
}

void TaisenRuzurazoTest::StateFuncMain() {
    std::string text = "[sz:32]Zudorizidi Ruzurazo Taisen.[/sz]\n\n[sz:20] Ready.\n　\n"_sjis;
    for (const char* line : kMenuLines)
        text += MenuLine(line);
    DrawText(kTextX, kTextY, text);
    // Loading again replaces the route and the deck but keeps the conductor, and with it the
    // musics that Init picked. BT-D wins if both buttons are triggered in one frame.
    if (IOUtility::IsTriggered(Switch::BtD))
        m_runner.ChangeState(&TaisenRuzurazoTest::StateFuncLoading);
    else if (IOUtility::IsTriggered(Switch::FxL))
        m_runner.ChangeState(&TaisenRuzurazoTest::StateFuncPlaying);
}

void TaisenRuzurazoTest::StateFuncPlaying() {
    using namespace CtrlSdNameSpace2;
    DrawText(kTextX, kTextY, kPlayingText);
    if (m_runner.IsFirstFrameOfState()) {
        // The volume is set once, from the music that the conductor reports as playing starts.
        // Without music info or a matching entry the bank keeps the volume it had.
        if (const auto* music = m_conductor->GetMusicInfo())
            if (const MusicInfoEntry* entry =
                    gamedata::GameData<CMusicInfoGameData>().FindMusic(static_cast<int>(music->GetMusicId())))
                CtrlSound::SetBankVolume(kTrackBank, entry->volume);
        CtrlSound::PlayBgm(kTrackBank, 0, false);
        // These members outlive the state. Without the reset, a throw that FX-L cut short would go
        // on animating at the next play.
        m_thrownCard = {};
        m_thrown = false;
        m_throwAnimation = 0;
        m_thrownIndex = 0;
    }
    // The deck stays as it is, so a later play offers the cards that are left. The return keeps a
    // card button of the same frame from throwing a card.
    if (IOUtility::IsTriggered(Switch::FxL)) {
        CtrlSound::StopBank(kTrackBank);
        m_runner.ChangeState(&TaisenRuzurazoTest::StateFuncMain);
        return;
    }
    DrawCards();
}

void TaisenRuzurazoTest::DrawJacket(const BattleCard& card, int x, int y, float alpha, int priority) {
    const VEM_BITMAP_INFO jacket = ThreadedTextureLoader::GetJacketTextureManager().GetJacketTexture(
        static_cast<int>(card.musicId), static_cast<int>(card.grade), assets::JacketSize::Normal);
    QZ2D::DrawSpriteFromBitmapInfo(jacket, x, y, alpha, priority);
}

void TaisenRuzurazoTest::DrawCards() {
    DrawText(kThrowX, kThrowY, "[sz:32] Throw next card.\n");
    const std::size_t shown = std::min(kCardsShown, m_deck.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const auto index = static_cast<std::int32_t>(i);
        // After a throw, the cards from the thrown index on have each moved one place to the left
        // in the deck, and the slide draws them on their way there. If BT-B throws card 1, its
        // successor is drawn at 270 + 135 = 405 when the animation is at 0.5 and rests at 270,
        // while card 0 does not move.
        const float slide = index >= m_thrownIndex ? m_throwAnimation * kCardStep : 0;
        const int x = kCardStep * index + static_cast<int>(slide);
        const BattleCard& card = m_deck[i];
        DrawJacket(card, x, kJacketY, 1, kJacketPriority - index);
        std::string name = "[sz:24]  BT- " + std::string(1, static_cast<char>('A' + index)) + ": [[" + CardName(card) +
                           "]" + (card.kind == CardKind::Ending ? "[c:ff0] (ENDING)[/c]" : "") + "\n";
        DrawText(x, kNameY + kNameStep * index, name);
        // Relies on BtA to BtD having consecutive values, and on no more than four cards being
        // shown.
        const auto button = static_cast<Switch>(static_cast<std::uint32_t>(Switch::BtA) + i);
        if (IOUtility::IsTriggered(button)) {
            // A copy, because `card` refers into the deck and no longer means the thrown card
            // after the erase below. The log line therefore names m_thrownCard.
            m_thrownCard = card;
            m_thrown = true;
            m_thrownIndex = index;
            m_throwAnimation = 1;
            m_conductor->ThrowNextCard(card, false);
            m_deck.erase(m_deck.begin() + index);
            zel_log_info("developer", "battle cards: threw %s, %zu left", CardName(m_thrownCard).c_str(),
                         m_deck.size());
            // One throw a frame. The erase has also shortened the deck, so going on to the old
            // `shown` could read past its end.
            break;
        }
    }
    if (m_throwAnimation > 0) {
        // The clamp ends the animation at exactly 0, which the test above needs to stop drawing
        // the thrown card. At 0.75 the card has risen by 0.25 * 600 = 150, to y 1050, and is drawn
        // with an alpha of 0.75.
        m_throwAnimation = std::clamp(m_throwAnimation - kAnimationStep, 0.0f, 1.0f);
        if (m_thrown)
            DrawJacket(m_thrownCard, kCardStep * m_thrownIndex,
                       kJacketY - static_cast<int>((1 - m_throwAnimation) * kRise), m_throwAnimation, 0);
    }
}

}  // namespace DustmereTest
