/*
 * Turns tutorial events into a page, a navigator animation with voice, and a message balloon.
 * Judgements go through two free functions, one choosing the balloon and one giving a weight, and
 * React applies both. Weights add up in m_reactions until a random draw falls within the sum and a
 * voice plays. React opens a balloon and Update later closes it; they share m_messageName,
 * m_messageShown and m_pictureDue, so Update must keep running between Process calls.
 */
#include "game/view/hud/tutorial_description.h"

#include "game/view/hud/hud_common.h"
#include "game/view/hud/hud_views.h"
#include "platform/math/random.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/types.h"
#include "sound/ctrl_sound.h"

namespace Game {
namespace Hud {
namespace {

enum class Input { None, Chip, OtherButton, Knob };

// Kinds without a case of their own fall to Knob, so a newly added JudgePointKind is answered as a
// knob until it gets a case here.
Input GetInput(JudgePointKind kind) {
    switch (kind) {
        case JudgePointKind::None: return Input::None;
        case JudgePointKind::Chip: return Input::Chip;
        case JudgePointKind::Long:
        case JudgePointKind::LongRatio: return Input::OtherButton;
        default: return Input::Knob;
    }
}

// Relies on the order of JudgeType: both ends are included, and CriticalHold earns its own weight
// below only if it lies between them.
bool IsGood(JudgeType type) {
    return type >= JudgeType::CriticalEarly && type <= JudgeType::CriticalLate;
}

/// NEAR and better.
bool IsNearOrBetter(JudgeType type) {
    return type >= JudgeType::NearEarly && type <= JudgeType::NearLate;
}

}  // namespace

// The returned views point at string literals, so they stay valid after the call. React compares
// them with the name on show, where an empty view means no balloon.
std::string_view SelectTutorialMessage(JudgePointKind kind, JudgeType type) {
    switch (GetInput(kind)) {
        case Input::None: return {};
        case Input::Chip:
            if (IsGood(type))
                return "velka_mes_good";
            if (type == JudgeType::Miss)
                return "velka_mes_miss";
            // Good and Miss are already gone here, so the enum order splits the rest: NearEarly
            // and anything before it is fast, anything after it slow.
            return type <= JudgeType::NearEarly ? "velka_mes_fast" : "velka_mes_slow";
        case Input::OtherButton: return IsNearOrBetter(type) ? "velka_mes_good" : "velka_mes_push";
        case Input::Knob: return IsNearOrBetter(type) ? "velka_mes_good" : "velka_mes_vol";
    }
    return {};
}

// Weights are percentage points for the draw in React: a critical gives 4, a critical hold 2, a
// knob error 1 and another error 2. A near gives 0 because it fails IsGood but passes
// IsNearOrBetter. Ten plain criticals in a row thus bring the sum to 40, if no voice plays on the
// way.
int GetTutorialReactionWeight(JudgePointKind kind, JudgeType type) {
    if (IsGood(type))
        return type == JudgeType::CriticalHold ? 2 : 4;
    if (!IsNearOrBetter(type))
        return GetInput(kind) == Input::Knob ? 1 : 2;
    return 0;
}

}  // namespace Hud

namespace {

using namespace Hud;
namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;

constexpr int kPagePackage = 82;
constexpr int kTextPackage = 83;
constexpr int kSystemBank = 3;
constexpr int kPageSound = 22;
constexpr int kNavigatorInSound = 59;
constexpr int kNavigatorVoiceBank = 31;
constexpr int kMissVoices[] = {3, 2};
constexpr std::uint32_t kBalloonLoopFrames = 60;
constexpr int kChanceRange = 100;

// Looks the package up by its resource name first, so one that is already loaded is reused rather
// than loaded again.
QZ2D::CFileData* FindOrLoad(int package) {
    QZ2D::CFileData* loaded = QZ2D::FindFileData(GetIfsResourceName(package));
    return loaded ? loaded : GraphicUtility::LoadIfs(package);
}

SharedLayer MakeTutorialLayer(std::string_view symbol, QZ2D::Priority priority) {
    SharedLayer layer = Field::MakeLayer(kPagePackage, symbol, priority);
    layer->SetEffectFilter(QZ2D::kSmoothFilter);
    return layer;
}

class TutorialGameDescription final : public ITutorialGameDescription {
public:
    TutorialGameDescription(std::uint32_t skipPriority, std::uint32_t layerPriority)
        : m_pages(FindOrLoad(kPagePackage)),
          m_texts(FindOrLoad(kTextPackage)),
          m_priority(layerPriority),
          m_navigator(MakeTutorialLayer("play_velka", layerPriority)),
          m_message(MakeTutorialLayer("velka_mes", layerPriority)),
          m_skip(MakeTutorialLayer("skip_text", layerPriority)) {
        // Both layers are visible but held at rate 0; MoveNavigator and React set the rate to 1
        // when there is something to play.
        for (const SharedLayer& layer : {m_navigator, m_message}) {
            layer->SetPlayRate(0);
            layer->SetVisible(true);
        }
        m_skip->SetPriority(skipPriority);
        m_skip->SetPlayRate(1);
        m_skip->SetVisible(true);
    }

    void Update() override {
        if (!m_message->IsPastLabel("out")) {
            const QZ2D::CMovieClip& root = m_message->RootClip();
            const std::uint32_t loop = root.HasLabel("loop") ? root.GetLabelFrame("loop") : 0;
            // A balloon stays for 60 frames past its "loop" label: with the label at frame 20 it
            // leaves at frame 80. Clearing the name lets the same message open a new balloon
            // later, since React ignores a name that equals the current one.
            if (m_messageShown && root.GetCurrentFrame() >= loop + kBalloonLoopFrames) {
                m_messageName.clear();
                m_messageShown = false;
                Field::EnterLabel(*m_message, "out");
            }
        }
        // The text clip may not exist yet on the frame React starts the balloon, so the flag stays
        // set and the picture is tried again on each Update until the clip is found.
        if (m_pictureDue && m_message->GetMovieClip("text_usr")) {
            m_message->SetClipTexture("text_usr", m_messageName);
            m_pictureDue = false;
        }
    }

    // Events apply in list order, so a navigator that comes in earlier in the list can already
    // react to a judgement later in it.
    void Process(const std::vector<TutorialEvent>& events) override {
        for (const TutorialEvent& event : events) {
            if (const auto* page = event.As<Event::TutorialPage>())
                ShowPage(page->symbol);
            else if (const auto* navigator = event.As<Event::TutorialNavigator>())
                MoveNavigator(navigator->comesIn);
            else if (const auto* judgement = event.As<Event::TutorialJudgement>())
                React(*judgement);
        }
    }

    const std::string& GetMessageName() const { return m_messageName; }

private:
    void ShowPage(std::string_view symbol) {
        m_page = MakeTutorialLayer(symbol, m_priority);
        m_page->SetPlayRate(1);
        m_page->Play(true);
        if (CtrlSound::IsSoundLoaded(kSystemBank, kPageSound))
            CtrlSound::Play(kSystemBank, kPageSound);
        // A new page starts with an empty sum, so reactions gathered on the previous page don't
        // bring a voice forward.
        m_reactions = 0;
    }

    void MoveNavigator(bool comesIn) {
        m_navigator->SetPlayRate(1);
        m_navigator->Play(true);
        Field::EnterLabel(*m_navigator, comesIn ? "play_in" : "byebye");
        if (comesIn && CtrlSound::IsSoundLoaded(kSystemBank, kNavigatorInSound))
            CtrlSound::Play(kSystemBank, kNavigatorInSound);
        // Cleared as soon as the navigator is sent off, so judgements that arrive during the
        // "byebye" animation don't pull it back to "good" or "miss".
        m_navigatorActive = comesIn;
    }

    void React(const Event::TutorialJudgement& judgement) {
        if (!m_navigatorActive || !m_navigator->IsPlaying())
            return;
        const JudgeType type = judgement.type;
        const int weight = GetTutorialReactionWeight(judgement.kind, type);
        if (weight > 0)
            Field::EnterLabel(*m_navigator, IsGood(type) ? "good" : "miss");
        m_reactions += weight;
        // Shifts the draw up by one so that it starts at 1 and a sum of 0 can't succeed. With a
        // sum of 4, the draws 1 to 4 out of 100 play a voice.
        const auto draw = static_cast<int>(GetRandomEngine().Below(kChanceRange)) + 1;
        if (draw <= m_reactions && !IsNavigatorVoicePlaying()) {
            CtrlSound::StopBank(kNavigatorVoiceBank);
            // The current judgement picks the voice group, whatever built up the sum. The low bit
            // of each counter alternates the two voices: 0, 1 for good and 3, 2 for the rest.
            if (IsGood(type))
                CtrlSound::Play(kNavigatorVoiceBank, static_cast<int>(m_goodVoices++ & 1));
            else
                CtrlSound::Play(kNavigatorVoiceBank, kMissVoices[m_missVoices++ & 1]);
            m_reactions = 0;
        }
        const std::string_view message = SelectTutorialMessage(judgement.kind, type);
        // A repeated message leaves the running balloon alone instead of restarting its "in"
        // animation on every judgement.
        if (message != m_messageName) {
            m_messageName = message;
            m_pictureDue = true;
            m_messageShown = true;
            m_message->SetPlayRate(1);
            m_message->Play(true);
            Field::EnterLabel(*m_message, "in");
        }
    }

    static bool IsNavigatorVoicePlaying() {
        if (!CtrlSound::IsBankCreated(kNavigatorVoiceBank))
            return false;
        const auto& voices = CtrlSound::GetSoundBank(kNavigatorVoiceBank);
        for (int i = 0; i < static_cast<int>(voices.size()); ++i) {
            // Empty slots are skipped before the play state is asked for.
            if (voices[static_cast<std::size_t>(i)] && CtrlSound::IsPlaying(kNavigatorVoiceBank, i))
                return true;
        }
        return false;
    }

    // Members initialise in declaration order, so both packages are looked up or loaded before the
    // layers below are made from kPagePackage.
    QZ2D::CFileData* m_pages;
    QZ2D::CFileData* m_texts;
    QZ2D::Priority m_priority;
    // Starts as an empty layer, so the pointer is not null before the first page arrives.
    SharedLayer m_page = std::make_shared<QZ2D::CLayer>();
    SharedLayer m_navigator;
    SharedLayer m_message;
    SharedLayer m_skip;
    std::string m_messageName;
    bool m_pictureDue = false;
    bool m_messageShown = false;
    bool m_navigatorActive = false;
    int m_reactions = 0;
    std::uint32_t m_goodVoices = 0;
    std::uint32_t m_missVoices = 0;
};

}  // namespace

std::shared_ptr<ITutorialGameDescription> MakeTutorialGameDescription(std::uint32_t skipPriority,
                                                                      std::uint32_t layerPriority) {
    return std::make_shared<TutorialGameDescription>(skipPriority, layerPriority);
}

}  // namespace Game
