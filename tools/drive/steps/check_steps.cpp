#include <algorithm>
#include <fstream>
#include <ranges>

#include "app/frame_threads.h"
#include "assets/sound/sound_control.h"
#include "framework/process.h"
#include "host/cabinet/cabinet.h"
#include "host/gfx/capture.h"
#include "host/gfx/image.h"
#include "host/launcher/boot.h"
#include "host/zel/allocation_tally.h"
#include "host/zel/missing.h"
#include "io/volumes.h"
#include "platform/config.h"
#include "sound/ctrl_sound.h"
#include "tools/drive/session.h"
#include "tools/drive/steps/allocation_checks.h"

// Looking at the game.

namespace drive {
namespace {

void SavePng(const gfx::Image& image, const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    const std::vector<std::uint8_t> png = gfx::EncodePng(image);
    std::ofstream file(path, std::ios::binary);
    if (!file.write(reinterpret_cast<const char*>(png.data()), std::ssize(png)).flush())
        throw StepFailure("cannot write " + path.string());
}

// With vertical sync the sub screen is presented in every other frame only.
template <display::Screen screen>
constexpr int kFramesToPresent = screen == display::Screen::Sub ? 2 : 1;

/// While it lives the screens are drawn, even with --no-draw; then as the options say.
class ScreensDrawn {
public:
    explicit ScreensDrawn(const Session& session) : m_session(session) { gfx::SetScreenDrawing(true); }
    ~ScreensDrawn() { gfx::SetScreenDrawing(!m_session.GetDrawOptions().noDraw); }
    ScreensDrawn(const ScreensDrawn&) = delete;
    ScreensDrawn& operator=(const ScreensDrawn&) = delete;

private:
    const Session& m_session;
};

/// The screen as the next frames present it, drawn even with --no-draw.
template <display::Screen screen>
gfx::Image DrawScreen(Session& session) {
    const ScreensDrawn drawn(session);
    session.RunFrames(kFramesToPresent<screen>);
    gfx::Image image = gfx::CaptureScreen(screen);
    if (image.IsEmpty())
        throw StepFailure("only --cabinet wlk has that screen");
    return image;
}

/// Takes the same frames whether or not it draws, so that the options do not change the game's course.
template <display::Screen screen>
void Shot(Session& session, const Arguments& arguments) {
    const DrawOptions& options = session.GetDrawOptions();
    if (options.noShots)
        return session.RunFrames(kFramesToPresent<screen>);
    SavePng(DrawScreen<screen>(session), options.shotFolder / arguments[0]);
}

/// That part of a screen, drawn as for a shot, has at least that share of light (or dark) pixels, in per cent: a pixel
/// is light where its brightest channel is at least half. A picture that the game fails to draw leaves its place dark.
template <display::Screen screen, bool light>
void ExpectLit(Session& session, const Arguments& arguments) {
    constexpr gfx::Color kLightChannel = 0x80;
    constexpr std::int64_t kWhole = 100;
    const gfx::Image image = DrawScreen<screen>(session);
    const int left = ToInt(arguments[0]), top = ToInt(arguments[1]);
    const int right = left + ToInt(arguments[2]), bottom = top + ToInt(arguments[3]);
    if (left < 0 || top < 0 || right > image.width || bottom > image.height || left >= right || top >= bottom)
        throw StepFailure("the area is not within the screen's " + std::to_string(image.width) + " x " +
                          std::to_string(image.height) + " pixels");
    std::int64_t counted = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const gfx::Color pixel = image.At(x, y);
            counted += (std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}) >= kLightChannel) == light;
        }
    }
    const std::int64_t pixels = std::int64_t{right - left} * (bottom - top);
    if (counted * kWhole < ToInt(arguments[4]) * pixels)
        throw StepFailure(std::to_string(counted * kWhole / pixels) + " % of it is " + (light ? "light" : "dark") +
                          " (" + std::to_string(counted) + " of " + std::to_string(pixels) + " pixels)");
}

void ExpectLog(Session& session, const Arguments& arguments) {
    if (!session.TakeLog(arguments[0]))
        throw StepFailure("that was not logged");
}

/// The log as its file in the state folder holds it, which is only what its storage could take.
void ExpectLogFile(Session& session, const Arguments& arguments) {
    std::ifstream file(session.GetStateFolder() / launcher::kLogFileName, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    if (text.find(arguments[0]) == std::string::npos)
        throw StepFailure("the log file does not hold that");
}

void ExpectNoLog(Session& session, const Arguments& arguments) {
    if (session.TakeLog(arguments[0]))
        throw StepFailure("that was logged");
}

/// What the scenario has damaged: the game has asked for it in vain, which is no failure of the run from then on.
void ExpectMissing(Session& session, const Arguments& arguments) {
    if (!IsAnyMissing(zel::MissingReports(), arguments[0]))
        throw StepFailure("nothing of that has been asked for in vain");
    session.GetReport().excused.push_back(arguments[0]);
}

void ExpectScene(Session& session, const Arguments& arguments) {
    if (!framework::FindProcess(ToSceneId(arguments[0]))) {
        const std::vector<std::string>& scenes = session.GetReport().scenes;
        throw StepFailure("it is not alive" + (scenes.empty() ? "" : "; the last to attach was " + scenes.back()));
    }
}

/// A scenario that follows one cabinet's flow names it, so that a run on the other, which the command line may ask
/// for, fails at once and says why, not at a wait that the other cabinet's flow never reaches.
void ExpectCabinet(Session&, const Arguments& arguments) {
    if (arguments[0] != "qxr" && arguments[0] != "wlk")
        throw StepFailure("there is no cabinet " + arguments[0]);
    const std::string running = IsAppModeWLK() ? "wlk" : "qxr";
    if (arguments[0] != running)
        throw StepFailure("the scenario is --cabinet " + arguments[0] + "'s alone; this run is on " + running);
}

void ExpectStage(Session& session, const Arguments& arguments) {
    const std::vector<StageFields>& stages = session.GetReport().stages;
    if (stages.empty())
        throw StepFailure("no stage has been played");
    const auto field = stages.back().find(arguments[0]);
    if (field == stages.back().end())
        throw StepFailure("a stage has no field " + arguments[0]);
    if (field->second != ToInt(arguments[1]))
        throw StepFailure("it is " + std::to_string(field->second));
}

void ExpectStageCount(Session& session, const Arguments& arguments) {
    if (const std::size_t count = session.GetReport().stages.size();
        count != static_cast<std::size_t>(ToInt(arguments[0])))
        throw StepFailure(std::to_string(count) + " have been played");
}

/// The button lamps that the cabinet's board lights now.
void ExpectLamps(Session&, const Arguments& arguments) {
    const auto lamps = cabinet::GetOutputs().buttonLamps;
    const auto lit = std::ranges::count(lamps, true);
    if (lit != ToInt(arguments[0]))
        throw StepFailure(std::to_string(lit) + " are lit");
}

/// The volumes last applied to the speakers, the woofer and the headphones, each 0 to 30.
void ExpectVolumes(Session&, const Arguments& arguments) {
    const IOUtility::OutputVolumes& volumes = IOUtility::GetOutputVolumes();
    if (volumes.sound != ToInt(arguments[0]) || volumes.woofer != ToInt(arguments[1]) ||
        volumes.headphone != ToInt(arguments[2]))
        throw StepFailure("they are " + std::to_string(volumes.sound) + " " + std::to_string(volumes.woofer) + " " +
                          std::to_string(volumes.headphone));
}

/// The piece of menu music that is loaded, and that it plays.
void ExpectMenuMusic(Session&, const Arguments& arguments) {
    const CtrlSdNameSpace2::CtrlSound::BgmPlayer& player = CtrlSdNameSpace2::CtrlSound::GetInstance().GetBgmPlayer();
    if (const int piece = player.GetCustomMusicNumber(); piece != ToInt(arguments[0]))
        throw StepFailure("piece " + std::to_string(piece) + " is loaded");
    if (!player.IsPlaying())
        throw StepFailure("it is silent");
}

/// Whether a sound of a bank plays now, as the word after the numbers asks.
template <bool Playing>
void ExpectSound(Session&, const Arguments& arguments) {
    if (CtrlSound::IsPlaying(ToInt(arguments[0]), ToInt(arguments[1])) != Playing)
        throw StepFailure(Playing ? "it is silent" : "it plays");
}

/// Runs the frames; fails at the first in which one of the threads allocated.
void ExpectNoAllocations(Session& session, const Arguments& arguments) {
    AllocationCheck check(session, arguments[0]);
    const int frames = ToInt(arguments[1]);
    for (int frame = 1; frame <= frames; ++frame)
        check.RunFrame();
    check.Record();
}

/// The same over frames that are drawn even with --no-draw, as a shot's are.
void ExpectNoAllocationsDrawn(Session& session, const Arguments& arguments) {
    const ScreensDrawn drawn(session);
    ExpectNoAllocations(session, arguments);
}

constexpr Step kSteps[] = {
    {"shot main FILE", Shot<display::Screen::Main>},
    {"shot sub FILE", Shot<display::Screen::Sub>},
    {"expect main X Y WIDTH HEIGHT lit PERCENT", ExpectLit<display::Screen::Main, true>},
    {"expect sub X Y WIDTH HEIGHT lit PERCENT", ExpectLit<display::Screen::Sub, true>},
    {"expect main X Y WIDTH HEIGHT dark PERCENT", ExpectLit<display::Screen::Main, false>},
    {"expect sub X Y WIDTH HEIGHT dark PERCENT", ExpectLit<display::Screen::Sub, false>},
    {.form = "expect log TEXT", .run = ExpectLog, .readsLog = true},
    {.form = "expect no log TEXT", .run = ExpectNoLog, .readsLog = true},
    {"expect log file TEXT", ExpectLogFile},
    {"expect missing TEXT", ExpectMissing},
    {"expect scene SCENE", ExpectScene},
    {"expect cabinet CABINET", ExpectCabinet},
    {"expect stage FIELD NUMBER", ExpectStage},
    {"expect stages NUMBER", ExpectStageCount},
    {"expect no allocations on THREADS for FRAMES drawn", ExpectNoAllocationsDrawn},
    {"expect no allocations on THREADS for FRAMES", ExpectNoAllocations},
    {"expect lamps NUMBER", ExpectLamps},
    {"expect menu music NUMBER", ExpectMenuMusic},
    {"expect volumes SOUND WOOFER HEADPHONE", ExpectVolumes},
    {"expect sound BANK NUMBER playing", ExpectSound<true>},
    {"expect sound BANK NUMBER silent", ExpectSound<false>},
};

}  // namespace

std::span<const Step> CheckSteps() {
    return kSteps;
}

}  // namespace drive
