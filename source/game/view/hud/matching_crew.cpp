/*
 * Makes and runs the large crew figure of the matching view, either from a 2D package or as a
 * Live2D model. The factories return null when the crew cannot be shown, so callers have to check.
 * Enter and Leave of the 2D figure only pick a state; the state function does its set-up in the
 * first frame of that state and then follows the animation on each Update. The model's figure
 * passes the same calls on to the shared crew component and releases it when destroyed.
 */
#include "game/view/hud/matching_crew.h"

#include <algorithm>

#include "assets/sound/crew_sounds.h"
#include "gamedata/crew/crew_queries.h"
#include "live2d/crew/async_crew_component.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/types.h"

namespace Game::Hud {
namespace {

constexpr float kScale = 1.8f;
constexpr QZ2D::Point kCentre{540, 1000};
constexpr int kMatchingTop = 100;
constexpr std::uint32_t kSecondSoundFrame = 212;
constexpr std::int32_t kGreetingMusic = 826;
constexpr std::uint32_t kMatchingCrewScene = 43;
constexpr QZ2D::Point kModelPlace{440, 1300};
constexpr float kModelScale = 0.85f;
constexpr int kPackageLevel = 5;

enum CrewSound { kEntered = 0, kLeft = 2, kSettled = 3 };
enum CrewVoice { kPlainFarewell = 0, kGreetingFarewell = 2 };

}  // namespace

// Stays at 0 for the first 500 ms, then rises over one second: 1000 ms gives 0.5, and from 1500 ms
// on it is 1.
float GetCrewFadeIn(std::uint32_t ms) {
    return std::clamp(static_cast<float>(ms) * 0.001f - 0.5f, 0.0f, 1.0f);
}

// The mirror of the fade in: 1 up to 500 ms, 0.5 at 1000 ms and 0 from 1500 ms on.
float GetCrewFadeOut(std::uint32_t ms) {
    return std::clamp(1.5f - static_cast<float>(ms) * 0.001f, 0.0f, 1.0f);
}

// The package is held by reference, since the states take symbols from it later, so it has to stay
// loaded as long as the figure lives.
HudMatchingCrewVem::HudMatchingCrewVem(QZ2D::Priority priority, QZ2D::CFileData& package, bool characterMode,
                                       std::optional<std::int32_t> extra)
    : m_package(package), m_layer(std::make_shared<QZ2D::CLayer>()), m_characterMode(characterMode), m_extra(extra) {
    m_layer->Create(&package, characterMode ? "chara_anime" : "mach_neu", priority);
    if (characterMode)
        m_layer->SetFrameLabel("in", true, true);
    else
        SetAlpha(0);
    m_layer->SetScale(kScale);
    const QZ2D::Size size = m_layer->GetSize();
    // Half the scaled size is taken off to centre the figure: a width of 500 scales to 900, so the
    // layer's x becomes 540 - 450 = 90. The character animation is centred on y 1000 in the same
    // way, while the matching animation starts at y 100.
    const int x = -(static_cast<int>(static_cast<float>(size.width) * kScale) / 2);
    const int y = characterMode ? -(static_cast<int>(static_cast<float>(size.height) * kScale) / 2) : 0;
    m_layer->SetEffectFilter(QZ2D::kSmoothFilter);
    m_layer->SetPlayRate(0);
    m_layer->SetVisible(false);
    m_layer->SetPosition(kCentre.x + x, (characterMode ? kCentre.y : kMatchingTop) + y);
    m_runner.Start(this, &HudMatchingCrewVem::StateIdle);
}

void HudMatchingCrewVem::SetAlpha(float alpha) {
    m_layer->SetColorMulPercent(static_cast<int>(alpha * 100), 1, 1, 1);
}

// The character animation has its entrance and exit as labels of one symbol. The matching
// animations are two symbols, so there the symbol is swapped and the alpha follows the time in the
// state.
void HudMatchingCrewVem::StateEnter() {
    QZ2D::CMovieClip& root = m_layer->RootClip();
    if (m_runner.IsFirstFrameOfState()) {
        m_layer->SetPlayRate(1);
        m_layer->Play(true);
        if (m_characterMode) {
            root.SetFrameLabel("in", true, true);
        } else {
            SetAlpha(0);
            root.SetSymbolFromFileData(m_package, "mach_neu");
        }
        PlaySpecialCrewSound(kEntered);
    }
    const std::uint32_t frame = root.GetCurrentFrame();
    // Tests for crossing the frame and not for landing on it, so the sound still plays once when
    // the animation jumps from frame 210 to 214.
    if (m_lastFrame < kSecondSoundFrame && frame >= kSecondSoundFrame)
        PlaySpecialCrewSound(kSettled);
    if (!m_characterMode)
        SetAlpha(GetCrewFadeIn(m_runner.GetMsInState()));
    m_lastFrame = frame;
}

void HudMatchingCrewVem::StateLeave() {
    QZ2D::CMovieClip& root = m_layer->RootClip();
    if (m_runner.IsFirstFrameOfState()) {
        m_layer->SetPlayRate(1);
        m_layer->Play(true);
        if (m_characterMode) {
            root.SetFrameLabel("out", true, true);
        } else {
            SetAlpha(1);
            root.SetSymbolFromFileData(m_package, "mach_go");
        }
        PlaySpecialCrewSound(kLeft);
        // Without an extra value the comparison is false, and the plain farewell is played.
        PlayCrewSituationSound(m_extra == kGreetingMusic ? kGreetingFarewell : kPlainFarewell);
    }
    // The character animation is hidden at the end of its exit; the other one vanishes through its
    // alpha, which reaches 0 at 1500 ms.
    if (m_characterMode && m_layer->IsPastLabel("out_end"))
        m_layer->SetVisible(false);
    if (!m_characterMode)
        SetAlpha(GetCrewFadeOut(m_runner.GetMsInState()));
}

HudMatchingCrewLive2d::HudMatchingCrewLive2d(std::shared_ptr<CLive2DAsyncCrewComponent> crew)
    : m_crew(std::move(crew)) {}

// The pointer is used here without a check, so it must not be null; MakeHudMatchingCrewLive2d
// passes only a component that it has tested.
HudMatchingCrewLive2d::~HudMatchingCrewLive2d() {
    m_crew->Release();
}

void HudMatchingCrewLive2d::Update() {
    m_crew->PreUpdate();
    m_crew->Update();
}

void HudMatchingCrewLive2d::Draw() {
    m_crew->Draw();
}

void HudMatchingCrewLive2d::Enter() {
    m_crew->PlayIn();
    m_crew->SetVisible(true);
}

void HudMatchingCrewLive2d::Leave() {
    m_crew->PlayOut();
}

std::shared_ptr<IHudMatchingCrew> MakeHudMatchingCrewVem(QZ2D::Priority priority, std::uint32_t crewId,
                                                         std::uint32_t variant, std::optional<std::int32_t> extra) {
    int costume = static_cast<int>(variant);
    // The marker for the player's own choice is no real variant, so it is replaced before the
    // crew's data is looked up.
    if (variant == kChosenVariant)
        costume = GetCrewCharacterNumber(static_cast<int>(crewId));
    const CrewData* crew = crewId == 0 ? nullptr : GetCrewData(static_cast<int>(crewId), costume);
    if (!crew || (crew->matchingPackage.empty() && crew->package.empty()))
        return nullptr;
    // With no matching package, or one that is the same as the ordinary package, the character
    // animation is used; only a separate matching package gives the fading pair.
    const bool characterMode = crew->matchingPackage.empty() || crew->matchingPackage == crew->package;
    QZ2D::CFileData* package =
        GraphicUtility::LoadIfsByPath(characterMode ? crew->package : crew->matchingPackage, kPackageLevel);
    if (!package)
        return nullptr;
    return std::make_shared<HudMatchingCrewVem>(priority, *package, characterMode, extra);
}

std::shared_ptr<IHudMatchingCrew> MakeHudMatchingCrewLive2d(QZ2D::Priority priority, std::uint32_t crewId) {
    std::shared_ptr<CLive2DAsyncCrewComponent> crew = GetSharedCrewComponent();
    // Evaluated from left to right: the crew is set before the component is created, and a refusal
    // at one step skips the rest.
    if (!crew || !crew->SetCrew(crewId, kMatchingCrewScene) ||
        !crew->Create(static_cast<int>(priority), kModelPlace.x, kModelPlace.y))
        return nullptr;
    crew->SetScale(kModelScale);
    // Stays hidden until Enter shows it.
    crew->SetVisible(false);
    return std::make_shared<HudMatchingCrewLive2d>(std::move(crew));
}

}  // namespace Game::Hud
