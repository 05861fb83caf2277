/*
 * Shows a small window in which bonus lines appear one after another while two numbers count
 * towards their new values. Create loads the packages, builds one result layer and two bonus
 * layers, and leaves them hidden in the idle state until Start. The states then run from pop-in to
 * the bonus loop and back to idle, and each bonus line taken from the queue is handed to both
 * counters through Add. The counters run on their own stopwatches from Update, so they can still
 * be counting after the state machine is idle again.
 */
#include "scene/result/standard/adventure_result_popup.h"

#include <cstdarg>

#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/text/translations.h"
#include "platform/text/characters.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/text_types.h"

namespace {

constexpr int kWindowPackage = 390;
constexpr QZ2D::Point kUpperPlace{540, 220};
constexpr QZ2D::Point kLowerPlace{540, 357};
// In the stopwatch's own unit: an elapsed time that falls short of the interval by no more than
// this still counts as reached, so rounding does not cost a step another update.
constexpr double kWatchTolerance = 0.0001;
constexpr std::string_view kEarnedFormat =
    "[f:12][sz:22][c:ffffff][olc:01213c][ol:4]今回獲得 : [c:ffff00][posr:0,1]%d"_sjis;
constexpr std::string_view kTotalFormat =
    "[f:12][sz:22][c:ffffff][olc:01213c][ol:4]合計獲得 : [c:ffff00][posr:0,1]%d"_sjis;
constexpr std::string_view kNextFormat = "[f:12][sz:22][c:ffffff][olc:01213c][ol:4]NEXT:[c:ffff00][posr:0,1]%d";
constexpr char kBonusFormat[] = "[f:12][sz:16][c:ffffff]%s +%d";

// Replaces the text "%d" instead of calling a printf function, so the markup and the Japanese
// characters around it are passed on as they are.
std::string FormatNumber(const std::string& format, int value) {
    return StrReplaceSjis(format, "%d", std::to_string(value));
}

}  // namespace

void CountUpNumberText::Create(const QZ2D::CLayerBase* layer, std::string_view clipName, QZ2D::Priority priority,
                               std::string format, int start, float intervalMs) {
    m_format = std::move(format);
    m_value = start;
    m_remaining = 0;
    m_intervalMs = intervalMs;
    m_text.SetupOnClip(layer, clipName, priority, FormatNumber(m_format, start));
    m_watch.Reset();
}

// Adds to what is still to be counted, so a second call during a count extends it. A running watch
// is left alone, as restarting it would delay the step already due.
void CountUpNumberText::Add(int delta) {
    m_remaining += delta;
    if (!m_watch.IsRunning())
        m_watch.Start();
}

void CountUpNumberText::Update() {
    // At most one unit is counted per update, however much time has passed. With a value of 10 and
    // Add(3), the text goes 11, 12, 13 while the remainder falls 2, 1, 0; a negative remainder
    // counts down the same way.
    if (m_remaining != 0 && m_watch.GetElapsed() + kWatchTolerance >= m_intervalMs) {
        const int step = m_remaining > 0 ? 1 : -1;
        m_value += step;
        m_remaining -= step;
        m_text.SetText(FormatNumber(m_format, m_value));
        // The next interval is measured from this step. With nothing left the watch is not started
        // again, which leaves that to the next Add.
        m_watch.Reset();
        if (m_remaining != 0)
            m_watch.Start();
    }
    m_text.UpdateFromClip();
}

void PawletAdventureResultPopUp::Create(QZ2D::Priority priority, int startTotal,
                                        std::vector<scene::AdventureBonusLine> bonuses, bool lower, bool nextMode) {
    m_runner.Start(this, &PawletAdventureResultPopUp::StateFuncIdle);
    m_priority = priority;
    m_bonuses.assign(bonuses.begin(), bonuses.end());
    m_nextMode = nextMode;
    m_currentBonus = 1;
    const int character = PawletAdventure::GetCharacterPackageIds(PawletAdventure::GetSelectedCharacter()).character;
    // Both packages have to be there before the layers are created and the character's texture is
    // looked up; one that is already registered is not loaded a second time.
    for (const int package : {kWindowPackage, character}) {
        if (!FindIfsFileData(package))
            GraphicUtility::LoadIfs(package);
    }
    // The row order fixes the layer indices: the window first, then the two bonus lines. The last
    // numbers match the priority offsets given to the texts below, 2 for the counters and 0 and 1
    // for the bonus texts.
    const CLayerSet::Row rows[] = {{kWindowPackage, "win_pawadv_result", 2},
                                   {kWindowPackage, "win_pawadv_bonus", 0},
                                   {kWindowPackage, "win_pawadv_bonus", 1}};
    m_layers.Create(rows, priority);
    QZ2D::CLayerBase* result = GetResultLayer();
    if (result) {
        result->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
        result->SetPosition(lower ? kLowerPlace : kUpperPlace);
        if (QZ2D::CFileData* own = FindIfsFileData(character); own && result->GetMovieClip("chara_usr/image_usr"))
            result->GetMovieClip("chara_usr/image_usr")->SetTextureFromFileData(*own, "chara_mini");
        result->SetClipTexture("food_usr/image_usr", "food_0001_01");
    }
    for (QZ2D::CLayerBase* layer : {result, GetBonusLayer(1), GetBonusLayer(2)}) {
        if (layer)
            layer->SetVisible(false);
    }
    const float interval = nextMode ? kNextIntervalMs : kIntervalMs;
    m_earned.Create(result, "num_get_usr", priority + 2, std::string(gamedata::TranslateText(kEarnedFormat)), 0,
                    interval);
    // In next mode this number starts at startTotal and counts down by the bonuses; otherwise it
    // counts up. With a start of 30 and a bonus of 5 it ends at 25 or 35.
    m_total.Create(result, "num_total_usr", priority + 2,
                   std::string(nextMode ? kNextFormat : gamedata::TranslateText(kTotalFormat)), startTotal, interval);
    for (CountUpNumberText* number : {&m_earned, &m_total}) {
        number->GetText().SetAlign(TextAlign::kLeft | TextAlign::kTop);
        number->GetText().SetOffset(0, 3.0f);
    }
    // Text i belongs to bonus layer i + 1, which is why the states index the texts with
    // m_currentBonus - 1.
    for (int i = 0; i < 2; ++i) {
        m_bonusTexts[i].SetupOnClip(GetBonusLayer(i + 1), "text_usr", priority + static_cast<QZ2D::Priority>(i));
        m_bonusTexts[i].SetAlign(TextAlign::kRight | TextAlign::kTop);
        m_bonusTexts[i].SetOffset(0, 3.0f);
    }
}

// Ignored while a sequence is running. Since the queue is emptied as it plays, a further Start
// after the end shows the window again but adds nothing until Create supplies new bonuses.
void PawletAdventureResultPopUp::Start() {
    if (IsIdle())
        m_runner.ChangeState(&PawletAdventureResultPopUp::StateFuncPopIn);
}

void PawletAdventureResultPopUp::Update() {
    if (!IsCreated())
        return;
    m_runner.Update();
    m_earned.Update();
    m_total.Update();
    for (CULKazariFontMcOff& text : m_bonusTexts)
        text.UpdateFromClip();
}

void PawletAdventureResultPopUp::SetColorMulPercent(int percent) {
    for (int index = 0; index <= 2; ++index) {
        if (QZ2D::CLayerBase* layer = m_layers.GetLayer(index))
            layer->SetColorMulPercent(percent, 1, 1, 1);
    }
}

void PawletAdventureResultPopUp::Draw() {
    if (!IsCreated())
        return;
    for (CULKazariFontMcOff& text : m_bonusTexts)
        text.Draw();
    m_earned.Draw();
    m_total.Draw();
    QZ2D::CLayerBase* result = GetResultLayer();
    QZ2D::CMovieClip* place = result ? result->GetMovieClip("bonus_usr") : nullptr;
    // The bonus layers are separate from the window, so they are put at its clip again on each
    // draw to follow its animation. Without that clip they are set to zero percent instead.
    for (int index = 1; index <= 2; ++index) {
        QZ2D::CLayerBase* bonus = GetBonusLayer(index);
        if (!bonus)
            continue;
        if (place)
            GraphicUtility::PlaceLayerAtClip(bonus, place, true);
        else
            bonus->SetColorMulPercent(0, 1.0f, 1.0f, 1.0f);
    }
}

// Without a result layer there is no label to wait for, so the state goes straight back to idle
// and the queued bonuses are not counted.
void PawletAdventureResultPopUp::StateFuncPopIn() {
    QZ2D::CLayerBase* result = GetResultLayer();
    if (!result) {
        m_runner.ChangeState(&PawletAdventureResultPopUp::StateFuncIdle);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        result->SetFrameLabel("in", false, true);
        result->SetPlayRate(1.0f);
        result->SetVisible(true);
    }
    if (result->IsPastLabel("bonus_in"))
        m_runner.ChangeState(&PawletAdventureResultPopUp::StateFuncBonus);
}

void PawletAdventureResultPopUp::StateFuncBonus() {
    switch (m_runner.GetStep<BonusStep>()) {
        case BonusStep::Swap: {
            if (m_bonuses.empty()) {
                m_runner.ChangeStep(BonusStep::Done);
                return;
            }
            // Switches between layers 1 and 2: 3 - 1 = 2 and 3 - 2 = 1. Create sets 1, so the
            // first bonus appears on layer 2. Using two layers lets the previous line stay up
            // while the next one comes in.
            const int other = 3 - m_currentBonus;
            if (QZ2D::CLayerBase* layer = GetBonusLayer(m_currentBonus))
                layer->SetPriority(m_priority + 1);
            m_bonusTexts[m_currentBonus - 1].SetPriority(m_priority + 1);
            m_currentBonus = other;
            if (QZ2D::CLayerBase* layer = GetBonusLayer(m_currentBonus))
                layer->SetPriority(m_priority);
            m_bonusTexts[m_currentBonus - 1].SetPriority(m_priority);
            m_runner.ChangeStep(BonusStep::Show);
            return;
        }
        case BonusStep::Show: {
            QZ2D::CLayerBase* layer = GetBonusLayer(m_currentBonus);
            // The bonus is taken from the queue once, on the first frame of the step; later frames
            // just wait. Without this check the same line would not be held and the queue would
            // drain early.
            if (m_runner.IsFirstFrameOfStep()) {
                const scene::AdventureBonusLine line = m_bonuses.front();
                m_bonuses.pop_front();
                if (layer) {
                    layer->SetFrameLabel("in", false, true);
                    layer->SetPlayRate(1.0f);
                    layer->SetVisible(!m_nextMode);
                }
                m_bonusTexts[m_currentBonus - 1].SetTextF(kBonusFormat, line.name.c_str(), line.value);
                m_earned.Add(line.value);
                // In next mode the amount is subtracted, as the total then shows what is left,
                // while the earned number goes up in both modes.
                m_total.Add(m_nextMode ? -line.value : line.value);
                return;
            }
            if (m_nextMode && layer)
                layer->SetFrameLabel("out", false, true);
            // Next mode hides the bonus lines, so there is no animation to wait for and the next
            // bonus follows at once. Otherwise the line has to pass its "out" label first; a
            // missing layer does not hold up the sequence.
            if (m_nextMode || !layer || layer->IsPastLabel("out"))
                m_runner.ChangeStep(BonusStep::Swap);
            return;
        }
        case BonusStep::Done: m_runner.ChangeState(&PawletAdventureResultPopUp::StateFuncIdle); return;
    }
}
