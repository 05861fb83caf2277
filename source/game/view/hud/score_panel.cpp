/*
 * Shows the score, or the EX score alone, as a row of digit pictures, with the longest chain and a
 * second number as texts. Each Update rolls two numbers towards `values` and rewrites a row or
 * text only when its roll reports a change; Draw brings the chain text up to date before drawing.
 * The base holds the digit row, the chain and the rolling state, and the two panels built on it
 * choose which value feeds which number.
 */
#include "game/view/hud/score_panel.h"

#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"

namespace Game::Hud {
namespace {

constexpr int kScorePlaces = 8;
constexpr int kExScorePlaces = 5;
constexpr int kChainPlaces = 4;
constexpr int kExScoreStep = 2;
/// Of a rolling number's decorated text.
constexpr std::size_t kRoomForNumberText = 64;

/// A row of digit pictures, the chain, and a second number as a text.
class ScorePanelBase : public IHudScore {
public:
    void Draw() override {
        // The chain does not roll but jumps to its new value. `m_shownChain` starts empty, and an
        // empty optional differs from every number, so the first Draw writes the text even for a
        // chain of 0.
        if (m_shownChain != values.maxChain) {
            FormatZeroPaddedInPlace(m_formatted, values.maxChain, kChainPlaces);
            m_chainText.SetText(m_formatted);
        }
        m_shownChain = values.maxChain;
        m_chainText.Draw();
        m_secondText.Draw();
    }

protected:
    ScorePanelBase(SharedLayer layer, std::string clipName, const char* symbol, QZ2D::Priority priority, int places)
        : m_layer(std::move(layer)), m_clipName(std::move(clipName)), m_places(places) {
        // The clip gets its symbol first, since the texts and digits below are reached through
        // that clip's name.
        GraphicUtility::SetClipSymbol(m_layer.get(), m_clipName, kHudPackage, symbol);
        BindText(m_chainText, *m_layer, m_clipName + "/score_maxchain_usr", priority, {0, -6}, TextAlign::kRight);
        m_chainText.LoadGlyphs(FormatZeroPadded(kEveryFigure, 0));
        for (CKazariFont* text : {&m_chainText, &m_secondText})
            text->ReserveText(kRoomForNumberText);
        m_formatted.reserve(kRoomForNumberText);
        // RollDigits redraws only on a change, so the starting row has to be drawn once here.
        ShowScoreDigits(*m_layer, m_clipName, 0, m_places, m_digits);
    }

    void RollDigits(std::int32_t target, int leastStep) {
        m_first.target = target;
        if (m_first.Roll(leastStep))
            ShowScoreDigits(*m_layer, m_clipName, m_first.shown, m_places, m_digits);
    }

    // Only moves the number. The caller writes the text when this returns true, as each panel has
    // its own format.
    bool RollSecond(std::int32_t target) {
        m_second.target = target;
        return m_second.Roll(kExScoreStep);
    }

    void UpdateTexts() {
        m_chainText.Update();
        m_secondText.Update();
    }

    SharedLayer m_layer;
    std::string m_clipName;
    std::string m_formatted;  ///< Room kept for the rolling numbers' texts.
    RollingValue m_second;
    CULKazariFontMcOff m_secondText;

private:
    int m_places;
    RollingValue m_first;
    std::optional<std::int32_t> m_shownChain;
    CULKazariFontMcOff m_chainText;
    std::array<VEM_BITMAP_INFO, 10> m_digits = GraphicUtility::GetDigitBitmapInfos("num_score_%d");
};

class HudScore final : public ScorePanelBase {
public:
    HudScore(SharedLayer layer, std::string clipName, QZ2D::Priority priority, bool showExScore)
        : ScorePanelBase(std::move(layer), std::move(clipName), showExScore ? "hud_score_ex" : "hud_score", priority,
                         kScorePlaces) {
        if (showExScore) {
            BindText(m_secondText, *m_layer, m_clipName + "/score_exscore_usr", priority, {0, -3}, kLeftMiddle);
            m_secondText.SetText("[f:11][c:777777][sz:32][tt:16]00000");
            m_secondText.LoadGlyphs(FormatZeroPadded(kEveryFigure, 0));
        }
        // Without the EX score the text is never bound, yet Update still rolls and writes it;
        // hiding it keeps it off the screen.
        m_secondText.SetVisible(showExScore);
    }

    void Update() override {
        RollDigits(values.score, kScoreStep);
        if (RollSecond(values.exScore)) {
            FormatZeroPaddedInPlace(m_formatted, m_second.shown, kExScorePlaces);
            m_secondText.SetText(m_formatted);
        }
        UpdateTexts();
    }
};

class HudScoreExScoreOnly final : public ScorePanelBase {
public:
    HudScoreExScoreOnly(SharedLayer layer, std::string clipName, QZ2D::Priority priority)
        : ScorePanelBase(std::move(layer), std::move(clipName), "hud_score_max", priority, kExScorePlaces) {
        BindText(m_secondText, *m_layer, m_clipName + "/num_max_usr/num_usr", priority, {});
        m_secondText.SetFitWidth(true);
        // A number set only to load its glyphs in this text's own markup; the second ShowDistance
        // puts the rolling value back.
        ShowDistance(kEveryFigure);
        m_secondText.LoadGlyphs(m_secondText.GetText());
        ShowDistance(m_second.shown);
    }

    void Update() override {
        RollDigits(values.exScore, kExScoreStep);
        if (RollSecond(values.maxMinus))
            ShowDistance(m_second.shown);
        UpdateTexts();
    }

private:
    void ShowDistance(std::int32_t distance) {
        // The minus sign belongs to the markup, not to the number: a distance of 12 reads -12, and
        // 0 reads -0. The position tags shift the sign alone.
        m_secondText.SetTextF("[f:11][sz:39][tt:19][c:fff][posx:-13][posy:-2]-[/posy][/posx]%d", distance);
    }
};

}  // namespace

std::unique_ptr<IHudScore> CreateScorePanel(GAMETYPES::GAMESCOREVIEWTYPE type, SharedLayer layer, std::string clipName,
                                            QZ2D::Priority priority, bool showExScore) {
    // `showExScore` has no effect on this type, whose digit row is itself the EX score.
    if (type == GAMETYPES::GAMESCOREVIEWTYPE::ExScoreOnly)
        return std::make_unique<HudScoreExScoreOnly>(std::move(layer), std::move(clipName), priority);
    return std::make_unique<HudScore>(std::move(layer), std::move(clipName), priority, showExScore);
}

}  // namespace Game::Hud
