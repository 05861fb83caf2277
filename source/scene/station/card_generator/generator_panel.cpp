/*
 * Shows one generator as a small panel in a vertical list, and holds the gauge and explanation
 * rules that go with it. A panel is bound to a generator, then updated and drawn; Leave only
 * starts the closing animation, and Update hides the panel once that has run out. GetPanelY turns
 * a distance from the chosen entry into a height, and Draw derives the panel's opacity from the
 * height it was bound with. The gauge functions read the player's power from the player's items
 * and measure it against the generator's threshold.
 */
#include "scene/station/card_generator/generator_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "gamedata/generator/generator_catalogue.h"
#include "gamedata/generator/generator_type_info.h"
#include "gamedata/player/player_items.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/text/font_ex.h"
#include "ui/component/menu_component.h"

namespace station {

namespace {

constexpr QZ2D::Priority kPanelPriority = 35;
constexpr int kMiddleY = 960;
constexpr int kNearY = 695;
constexpr int kFarY = 1225;
constexpr int kNearStep = 265;
constexpr int kFarStep = 170;
/// Within this distance of the middle a panel is left to the chosen generator's frame.
constexpr int kHiddenNearMiddle = 155;
// The square of 960, so the fade reaches zero 960 pixels from the middle.
constexpr float kFadeDivisor = 921600.0f;
constexpr int kPercent = 100;

struct PanelText {
    const char* clip;
    std::uint32_t align;
    float offsetY;
};
// The order has to match the Title, Owned and Power indices, because Bind pairs the entries with
// its texts by position.
constexpr PanelText kPanelTexts[] = {
    {"title_usr", TextAlign::kLeft | TextAlign::kMiddle, 0},
    {"owned_usr/num_usr", TextAlign::kCentered, -1},
    {"gene_power_usr/num_usr", TextAlign::kCentered, -3},
};
constexpr GeneratorClipNames kPanelClips{"owned_usr", "icon_usr", "illust_usr", "new_usr", "comp_usr"};

}  // namespace

int GetGeneratorPower(const GeneratorTypeInfo& entry) {
    return static_cast<int>(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::GeneratorCounter,
                                                                    static_cast<std::uint32_t>(entry.id)));
}

bool HasGenePower(const GeneratorTypeInfo& entry) {
    return entry.guaranteeFlag != 0;
}

// Gives one change per card, in order, and leaves it to the caller to apply them. With a maximum
// of 10, a power of 10 and three cards on a logged-in generator that counts every card, the result
// is -10, 1, 1. A full gauge is spent even without a login, but points are gained only with one.
std::vector<int> GetGenePowerChanges(const GeneratorTypeInfo& entry, int power, std::span<const int> cards,
                                     bool loggedIn, const std::function<bool(int)>& isHeld) {
    constexpr int kEveryCard = 2;
    constexpr int kRepeatedCards = 3;
    std::vector<int> changes;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        int change = 0;
        if (HasGenePower(entry)) {
            const int maximum = entry.guaranteeThreshold;
            if (power >= maximum) {
                change = -maximum;
                power -= maximum;
            } else if (loggedIn) {
                // A card is repeated if it was held already or came earlier in this batch.
                // `isHeld` has to answer for the time before the batch was added, or each card
                // would count as repeated.
                const bool repeated = isHeld(cards[i]) || std::ranges::count(cards.first(i), cards[i]) > 0;
                if (entry.guaranteeFlag == kEveryCard || (entry.guaranteeFlag == kRepeatedCards && repeated))
                    change = 1;
            }
        }
        changes.push_back(change);
    }
    return changes;
}

// Whole-number division rounds down: 7 of 30 gives 23. A threshold of 0 gives 0 instead of a
// division by zero.
int GetGeneratorPowerPercent(const GeneratorTypeInfo& entry, int power) {
    return entry.guaranteeThreshold > 0 ? power * kPercent / entry.guaranteeThreshold : 0;
}

void SetGeneratorClips(QZ2D::CLayerBase* layer, const GeneratorClipNames& names, const GeneratorTypeInfo& entry) {
    if (!layer)
        return;
    const auto picture = [layer](std::string_view clip, const std::string& texture) {
        // A generator without a picture hides the clip, so that it does not show whatever the
        // symbol holds there.
        layer->SetClipVisible(clip, !texture.empty());
        if (!texture.empty())
            ui::SetLayerClipTexture(layer, clip, texture);
    };
    picture(names.icon, entry.icon);
    picture(names.illustration, entry.illustration);
    layer->SetClipVisible(names.isNew, entry.IsNew());
    ui::SetLayerClipTexture(layer, names.complete, entry.OwnsAllCards() ? "text_comp" : "text_owned");
}

void ShowGenePowerGauge(QZ2D::CLayerBase* layer, std::string_view clipPath, const GeneratorTypeInfo& entry) {
    QZ2D::CMovieClip* gauge = layer ? layer->GetMovieClip(clipPath) : nullptr;
    if (!gauge)
        return;
    gauge->SetVisible(true);
    const int power = GetGeneratorPower(entry);
    // Below the maximum the percentage serves as the frame number, 0 to 99; from the maximum on, a
    // labelled frame is used, so power beyond the threshold never asks for a frame above that.
    if (power < entry.guaranteeThreshold)
        gauge->SetFrame(static_cast<std::uint32_t>(GetGeneratorPowerPercent(entry, power)), true, false);
    else
        gauge->SetFrameLabel("max", true, false);
}

// Distances -1, 0 and 1 give 695, 960 and 1225. Further out the step narrows from 265 to 170, so 2
// gives 1395 and -2 gives 525. The pieces meet at -1 and 1, which keeps scrolling free of jumps.
int GetPanelY(float distance) {
    if (distance > -1 && distance < 1)
        return static_cast<int>(kNearY + kNearStep * (distance + 1));
    if (distance >= 1)
        return static_cast<int>(kFarY + kFarStep * (distance - 1));
    return static_cast<int>(kNearY + kFarStep * (distance + 1));
}

// Binding the same generator again only moves the panel; its texts and gauge keep the values of
// the first binding until Unbind. The generator is remembered by address, so it has to outlive the
// binding.
void GeneratorPanel::Bind(const GeneratorTypeInfo& entry, int y, bool placed) {
    m_y = y;
    if (m_layer && m_entry == &entry)
        return;
    Unbind();
    m_entry = &entry;
    // If this fails, the panel stays hidden as Unbind left it, and the missing layer makes the
    // next Bind try again.
    m_layer.reset(GraphicUtility::CreateLayerById(kCardGeneratorPackage, "frame_small", kPanelPriority));
    if (!m_layer)
        return;
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        m_texts[i].SetupOnClip(m_layer.get(), kPanelTexts[i].clip, kPanelPriority);
        m_texts[i].SetFont(FontEx::GetStaticFontSet());
        m_texts[i].SetAlign(kPanelTexts[i].align);
        m_texts[i].SetOffset(0, kPanelTexts[i].offsetY);
    }
    m_texts[Title].SetFitWidth(true);
    m_texts[Title].SetText("[sz:22][c:ffffff]" + entry.name);
    m_texts[Owned].SetTextF("[sz:20]%d/%d", entry.CountOwnedCards(), static_cast<int>(entry.cards.size()));
    const bool gauge = HasGenePower(entry);
    if (gauge) {
        ShowGenePowerGauge(m_layer.get(), "gene_power_usr", entry);
        m_texts[Power].SetTextF("[f:11][sz:24]%d", GetGeneratorPowerPercent(entry, GetGeneratorPower(entry)));
    } else {
        m_layer->SetClipVisible("gene_power_usr", false);
    }
    m_texts[Power].SetVisible(gauge);
    SetGeneratorClips(m_layer.get(), kPanelClips, entry);
    m_visible = true;
    // A placed panel starts at the end of its entrance, without playing it.
    m_state = placed ? State::Placed : State::Entering;
    ui::PlayLayerFrom(m_layer.get(), placed ? "in_end" : "in");
}

void GeneratorPanel::Unbind() {
    // The texts are bound to clips of the layer, so they are dropped before it.
    m_texts = {};
    m_layer.reset();
    m_entry = nullptr;
    m_visible = false;
    m_state = State::Hidden;
}

void GeneratorPanel::Leave() {
    if (m_state == State::Hidden || !m_layer)
        return;
    m_state = State::Leaving;
    ui::PlayLayerFrom(m_layer.get(), "out");
}

void GeneratorPanel::Update() {
    if (m_state == State::Hidden || !m_layer)
        return;
    // The panel stays visible while it leaves, so that Draw still shows the closing animation up
    // to this label.
    if (m_state == State::Leaving && ui::HasLayerReached(m_layer.get(), "out_end")) {
        m_visible = false;
        m_layer->Stop(false);
        m_state = State::Hidden;
        return;
    }
    m_layer->SetPosition(kX, m_y);
    for (CULKazariFontMcOff& text : m_texts)
        text.UpdateFromClip();
}

void GeneratorPanel::Draw() {
    if (!m_visible || !m_layer)
        return;
    const int dy = m_y - kMiddleY;
    // Opacity falls with the square of the distance: at 265 pixels it is 92 percent, at 435 it is
    // 79. Closer than 155 it is zero.
    const float fade = std::abs(dy) < kHiddenNearMiddle ? 0.0f : 1.0f - static_cast<float>(dy * dy) / kFadeDivisor;
    // Beyond 960 pixels the fade turns negative, so it is held at zero before the conversion to a
    // percentage.
    const int percent = static_cast<int>(std::lround(std::max(fade, 0.0f) * kPercent));
    m_layer->SetColorMulPercent(percent, 1.0f, 1.0f, 1.0f);
    for (CULKazariFontMcOff& text : m_texts) {
        text.SetOpacityPercent(percent);
        text.Draw();
    }
}

std::string_view GetGeneratorExplanation(const GeneratorTypeInfo& entry, int maxCount, bool cardLogin) {
    constexpr int kManyDistinctCards = 4;
    // A generator offered until its set is complete words its preference for missing cards its own way.
    const std::string_view unowned =
        entry.kind == gamedata::GeneratorKind::UntilComplete ? "explain_tx3" : "explain_tx4";
    // With a single card there is no batch to explain, so only the preference for missing cards is
    // worth a text, and only with a card login. An empty result means no explanation.
    if (maxCount < 2)
        return cardLogin && entry.drawMode == gamedata::GeneratorDrawMode::Unowned ? unowned : std::string_view();
    switch (entry.drawMode) {
        case gamedata::GeneratorDrawMode::Distinct:
            // Distinct draws have a separate text for generators with fewer than four cards.
            return std::ssize(entry.cards) >= kManyDistinctCards ? "explain_tx5" : "explain_tx1";
        case gamedata::GeneratorDrawMode::Unowned: return unowned;
        default: return "explain_tx2";
    }
}

}  // namespace station
