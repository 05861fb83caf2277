#pragma once

#include <array>
#include <cstdint>

#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/menu_component.h"

class GeneratorTypeInfo;

namespace station {

/// A card that came out of a generator, as the pop-up shows it.
struct GeneratorPrizeCard {
    static constexpr int kNew = 1;
    static constexpr int kRare = 2;

    int cardId = 0;
    int secondCardId = 0;
    int state = 0;  ///< kNew and kRare.
    /// A positive value adds to the draw's gain; a negative one marks a new card.
    int genePower = 0;
    bool specialFrame = false;
};

/// Where a card of the pop-up lies from its placeholder: each row of four is centred on the others.
int GetPrizeCardOffsetX(int index, int count);

/// Where the gene-power gauge starts and ends for one draw, in the generator's units.
struct GeneratorGaugePowers {
    int before = 0;
    int after = 0;
    bool full = false;  ///< The gauge was already full before the draw and rests at its end.
};

/// The gauge of a draw that gains `gain` on a player holding `playerPower`, after the earlier pop-ups of the
/// same draw added `pendingGain`; the draw's gain is added to `pendingGain` whether or not the gauge is full.
GeneratorGaugePowers StartGeneratorGauge(int& pendingGain, int playerPower, int maximum, int gain);

}  // namespace station

/// What a printed-card generator gave: an intro, up to four cards side by side with their marks, and the generator's
/// gauge filling from the power before the draw to the power after it. The owner writes the cards, calls Setup,
/// starts the intro, hands in START every frame and waits until it is idle again.
class CResultGeneratorGet final : public CLayeredComponent {
public:
    static constexpr int kMaxCards = 4;

    CResultGeneratorGet() { m_runner.Start(this, &CResultGeneratorGet::StateFuncIdle); }
    ~CResultGeneratorGet() override { Release(); }

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    /// For the cards written; false when the layers cannot be made.
    bool Setup();
    void Start() { m_runner.ChangeState(&CResultGeneratorGet::StateFuncIntro); }
    /// No cards, no gain: ready for the next draw.
    void Clear();

    bool IsIdle() const { return m_runner.Is(&CResultGeneratorGet::StateFuncIdle); }
    bool IsIntroRunning() const { return m_introRunning; }
    /// Shown, popping up or leaving.
    bool IsRunning() const { return !IsIdle(); }

    void SetStartPressed() { m_startPressed = true; }
    void RequestFinish() { m_finishRequested = true; }
    void SkipIntro() { m_skipIntro = true; }

    std::array<station::GeneratorPrizeCard, kMaxCards> cards{};
    int cardCount = 0;

private:
    enum Layer { Anime = 0, GeneGet = 1, Background = 2 };

    void StateFuncIdle() {}
    void StateFuncIntro();
    void StateFuncShowCards();
    void StateFuncOutro();

    void SetupCard(int index);
    void SetupGauge(int gain);
    void SetupPercentText(QZ2D::CLayerBase* layer);
    void StepGenePowerGauge(bool finish);

    StateFuncRunner<CResultGeneratorGet> m_runner;
    std::array<QZ2D::LayerPtr, kMaxCards> m_cardLayers;
    const GeneratorTypeInfo* m_generator = nullptr;
    CULKazariFontMcOff m_gainText;
    CULKazariFontMcOff m_percentText;
    int m_powerBefore = 0;
    int m_powerAfter = 0;
    bool m_startPressed = false;
    bool m_finishRequested = false;
    bool m_introRunning = false;
    bool m_skipIntro = false;
    /// The gauge's "full" sound sounds once a draw.
    bool m_fullSounded = false;
    bool m_cardsShown = false;
};
