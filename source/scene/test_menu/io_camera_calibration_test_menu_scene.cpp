/*
 * Lets the operator adjust the camera's picture properties and the crop of its image against a
 * live preview. StateFuncWait builds m_params, a list of rows that carry their own functions;
 * StateFuncEdit calls the functions of the row under the cursor, and OnDraw prints what their
 * value functions return. Edits act at once on the camera and on m_preview, so these hold the
 * unsaved state. StateFuncExit takes a snapshot of it, compares it with the stored settings, saves
 * it if asked, and finally applies whatever is stored.
 */
#include "scene/test_menu/io_camera_calibration_test_menu_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_devices.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "platform/config.h"
#include "playvideo/camera/camera_device.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/text/font_ex.h"
#include "scene/test_menu/io_camera_check_test_menu_scene.h"

using namespace test_menu;

namespace {

using namespace TestMenuLayout;
using Page = CIOCameraCalibrationTestMenuScene;
using Param = Page::Param;
using Kind = Param::Kind;

using gamedata::TextId;

const char* const kValueRowHelp[] = {"A/B BUTTON = SELECT ITEM", "TEST BUTTON = SELECT ITEM",
                                     "C/D BUTTON = CHANGE VALUE", nullptr};
const char* const kAutoRowHelp[] = {"A/B BUTTON = SELECT ITEM", "TEST BUTTON = SELECT ITEM",
                                    "C/D BUTTON = CHANGE VALUE", "START BUTTON = CHANGE AUTO", nullptr};

constexpr auto kWaitTime = std::chrono::milliseconds(500);
constexpr auto kRepeatAfter = std::chrono::seconds(1);
constexpr int kFastFactor = 5;
constexpr float kZoomStep = 0.01f;
constexpr float kPercent = 100.0f;
constexpr int kMaxOffsetX = 1920;
constexpr int kMaxOffsetY = 720;
constexpr QZ2D::Priority kPrimitivePriority = 30;
constexpr int kPrimitiveBoxes = 1024;
constexpr int kPreviewX = 100;
constexpr int kPreviewY = 124;
constexpr float kPreviewScale = 0.5f;
constexpr int kDescriptionGap = 134;
constexpr int kDescriptionFrameX = 90;
constexpr int kDescriptionFrameWidth = 890;
constexpr int kDescriptionFrameHeight = 77;
constexpr int kRowsGap = 120;
constexpr int kValueX = 600;
constexpr QZ2D::Priority kTextPriority = 30;
constexpr std::uint32_t kPulseMs = 3000;
constexpr float kPulseHalf = 1500;
constexpr float kPulseScale = 0.00013333333f;
constexpr float kPulseFloor = 0.25f;

// Looked up again at each use instead of being kept, and null when there is no camera, so each
// caller tests the result.
IO::CRgbCameraDevice* Camera() {
    return FindRgbCamera();
}

std::string Format(const char* format, auto... values) {
    // A result longer than 127 characters is cut off. Strings must be passed as C strings, since
    // the values go through printf's variable arguments.
    char text[128];
    std::snprintf(text, sizeof(text), format, values...);
    return text;
}

/// A localized text without the face of its language that leads it.
std::string WithoutFace(std::string text) {
    constexpr std::string_view kFaceTag = "[f:";
    // "[f:7]ABC" becomes "ABC". If the tag is never closed, find gives npos, npos + 1 wraps to 0
    // and the text comes back whole.
    return text.starts_with(kFaceTag) ? text.substr(text.find(']') + 1) : text;
}

/// A localized text drawn in the page's own bold face; Korean keeps its face, which the bold one lacks.
std::string InPageFace(std::string text) {
    return CurrentTextLanguage() == TextLanguage::Korean ? text : WithoutFace(std::move(text));
}

void DrawDecorated(int x, int y, const std::string& text) {
    FontEx::GetStaticFontSet().DrawText(static_cast<float>(x), static_cast<float>(y), kTextPriority, text);
}

}  // namespace

namespace test_menu {

std::string CameraCalibrationText(TextId id) {
    return InPageFace(GetLocalizedText(id));
}

std::string CameraPropertyName(media::PictureProperty id) {
    const int index = static_cast<int>(id);
    if (index < 0 || index >= gamedata::CameraSettings::kPropertyCount)
        return "";
    // Relies on the name texts following CameraBrightness in the order of PictureProperty:
    // property 2 takes the second text after it. An id outside the stored slots gets an empty
    // name.
    return CameraCalibrationText(static_cast<TextId>(static_cast<int>(TextId::CameraBrightness) + index));
}

std::string CameraPropertyDescription(media::PictureProperty id, bool automaticSupported) {
    // Name and hint are put into the middle of a sentence, so their own face tags are removed
    // whatever the language. InPageFace then deals only with the tag that leads the sentence.
    const std::string name = WithoutFace(CameraPropertyName(id));
    const std::string hint = automaticSupported ? WithoutFace(GetLocalizedText(TextId::CameraAutoHint)) : "";
    return InPageFace(gamedata::FormatLocalizedText(TextId::CameraAdjustProperty, {name, hint}));
}

bool CameraSettingsDiffer(const gamedata::CameraSettings& shown, const gamedata::CameraSettings& stored) {
    for (int slot = 0; slot < gamedata::CameraSettings::kPropertyCount; ++slot) {
        const CameraProperty& now = shown.properties[slot];
        const CameraProperty& kept = stored.properties[slot];
        // The value counts only when both sides are manual. Automatic at 40 against automatic at
        // 55 is no difference, manual 40 against manual 55 is one, and a change of mode always is.
        if (now.automatic ? !kept.automatic : (kept.automatic || now.value != kept.value))
            return true;
    }
    return shown.scalePercent != stored.scalePercent || shown.offsetX != stored.offsetX ||
           shown.offsetY != stored.offsetY;
}

}  // namespace test_menu

bool CIOCameraCalibrationTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("I/O CHECK");
    SetCaption("CAMERA CALIBRATION");
    SetHelpLines(kValueRowHelp);
    IO::CRgbCameraDevice* camera = Camera();
    if (camera)
        camera->Open();
    // The preview is made even without a camera, with a null capture, so the other methods use
    // m_preview without a test. The sprite is built from its output texture, so it comes second,
    // and it may be null.
    m_preview = std::make_shared<PlayVideoApp::TrimmedCameraPreviewTexture>(camera ? camera->GetCapture() : nullptr,
                                                                            IsAppModeWLK());
    m_sprite.reset(
        QZ2D::CreateSpriteFromBitmapInfo(m_preview->GetOutputTexture()->GetBitmapInfo(), kPrimitivePriority));
    if (m_sprite) {
        m_sprite->SetPlayerPriority(kPrimitivePriority);
        m_sprite->SetPosition(kPreviewX, kPreviewY);
        m_sprite->SetScale(kPreviewScale);
    }
    m_highlight.Create(kPrimitivePriority, kPrimitiveBoxes);
    m_previewFrame.Create(kPrimitivePriority, kPrimitiveBoxes);
    m_descriptionFrame.Create(kPrimitivePriority, kPrimitiveBoxes);
    // The list stays empty until StateFuncWait has run, which is why OnUpdate and OnDraw test it
    // before they index it with the cursor.
    m_params.clear();
    m_cursor = 0;
    m_end = false;
    m_snapshot.reset();
    m_holds.clear();
    m_runner.Start(this, &Page::StateFuncWait);
    return true;
}

void CIOCameraCalibrationTestMenuScene::OnDetach() {
    // Released in the reverse order of creation: the sprite shows the preview's texture.
    m_sprite.reset();
    m_preview.reset();
    m_highlight.Destroy();
    m_previewFrame.Destroy();
    m_descriptionFrame.Destroy();
    CBaseTestMenuScene::OnDetach();
}

void CIOCameraCalibrationTestMenuScene::UpdateHolds() {
    const auto now = std::chrono::steady_clock::now();
    for (const std::uint32_t key : {TestMenuKey::KEY_BT_C, TestMenuKey::KEY_BT_D}) {
        if (!(TestMenuKeyHold & key))
            m_holds.erase(key);
        else if (!m_holds.contains(key))
            m_holds[key] = now;
    }
}

void CIOCameraCalibrationTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    // Comes before the runner, because StateFuncEdit reads the hold times for this same frame.
    UpdateHolds();
    m_preview->Update();
    m_runner.Update();
    if (!m_params.empty() && m_sprite) {
        // Chosen after the runner, so it follows a cursor move made in this frame. Crop rows show
        // the uncropped source, over which OnDraw marks the chosen part; the other rows show the
        // cropped result.
        const bool crop = m_params[static_cast<std::size_t>(m_cursor)].kind == Kind::Crop;
        static_cast<QZ2D::CSprite&>(*m_sprite).SetBitmapInfo(
            (crop ? m_preview->GetSourceTexture() : m_preview->GetOutputTexture())->GetBitmapInfo());
    }
}

void CIOCameraCalibrationTestMenuScene::BuildParams() {
    m_params.clear();
    // Text rows are headings and blank lines. They have no functions, and MoveCursor passes over
    // them.
    const auto text = [this](std::string name) { m_params.push_back({Kind::Text, std::move(name), "", {}, {}, {}}); };
    text(CameraCalibrationText(TextId::CameraPictureHeading));
    IO::CRgbCameraDevice* camera = Camera();
    const std::vector<IO::SupportedCameraProperty> none;
    const auto& properties = camera ? camera->GetSupportedProperties() : none;
    for (const IO::SupportedCameraProperty& property : properties) {
        const auto id = property.id;
        Param param{Kind::Property,
                    CameraPropertyName(id),
                    CameraPropertyDescription(id, property.automaticSupported),
                    {},
                    {},
                    {}};
        // Called by OnDraw on each frame, so the row follows the camera, and shows ERR when there
        // is no camera or the property cannot be read. The limits and the default are copies taken
        // when the list was built.
        param.value = [id, property] {
            const IO::CRgbCameraDevice* device = Camera();
            const auto setting = device ? device->GetProperty(id) : std::nullopt;
            const std::string now = !setting ? "ERR " : setting->automatic ? "AUTO" : Format("%4d", setting->value);
            const std::string factory =
                property.defaultSetting.automatic ? "AUTO" : Format("%4d", property.defaultSetting.value);
            // printf leaves the doubled bracket as it is; in these texts a single one opens a tag
            // such as [c:fff]. A manual 12 in a range of 0 to 255 begins with two spaces and 12,
            // as each number is padded to four places.
            return Format("%s [[%4d - %4d] (def: %s)", now.c_str(), property.minimum, property.maximum,
                          factory.c_str());
        };
        // Only properties with an automatic mode get a start function. StateFuncEdit also goes by
        // its presence when it picks the help lines that mention START.
        if (property.automaticSupported) {
            param.start = [id] {
                // Flips the mode and hands back the value just read.
                if (IO::CRgbCameraDevice* device = Camera(); device && device->GetProperty(id))
                    device->SetProperty(id, {device->GetProperty(id)->value, !device->GetProperty(id)->automatic});
            };
        }
        param.change = [id, property](Param::Change change) {
            IO::CRgbCameraDevice* device = Camera();
            const auto setting = device ? device->GetProperty(id) : std::nullopt;
            // An automatic property ignores C and D until START has made it manual.
            if (!setting || setting->automatic)
                return;
            const int factor = change.fast ? kFastFactor : 1;
            // With a step of 5 and a maximum of 255, a fast change from 250 asks for 250 + 1 * 5 *
            // 5 = 275 and gets 255. A delta of 0 also comes here and writes the current value
            // again.
            const int value =
                std::clamp(setting->value + change.delta * factor * property.step, property.minimum, property.maximum);
            device->SetProperty(id, {value, false});
        };
        m_params.push_back(std::move(param));
    }
    if (properties.empty())
        text(CameraCalibrationText(TextId::CameraNoProperties));
    text("");
    text(CameraCalibrationText(TextId::CameraCropHeading));
    // SetTrim takes all three crop values together, so each crop row changes one and passes the
    // other two back as they are.
    const auto trim = [this](float zoom, int x, int y) { m_preview->SetTrim(zoom, x, y); };
    m_params.push_back({Kind::Crop,
                        CameraCalibrationText(TextId::CameraCropScale),
                        CameraCalibrationText(TextId::CameraCropScaleHelp),
                        [this] { return Format("%.2f", static_cast<double>(m_preview->GetZoom())); },
                        {},
                        [this, trim](Param::Change change) {
                            const float factor = change.fast ? kFastFactor : 1;
                            // A plain step changes the zoom by 0.01, a fast one by 0.05.
                            trim(m_preview->GetZoom() + static_cast<float>(change.delta) * factor * kZoomStep,
                                 m_preview->GetOffsetX(), m_preview->GetOffsetY());
                        }});
    m_params.push_back({Kind::Crop,
                        CameraCalibrationText(TextId::CameraCropHorizontal),
                        CameraCalibrationText(TextId::CameraCropHorizontalHelp),
                        [this] { return Format("%4d", m_preview->GetOffsetX()); },
                        {},
                        [this, trim](Param::Change change) {
                            const int step = change.delta * (change.fast ? kFastFactor : 1);
                            trim(m_preview->GetZoom(), std::clamp(m_preview->GetOffsetX() + step, 0, kMaxOffsetX),
                                 m_preview->GetOffsetY());
                        }});
    m_params.push_back({Kind::Crop,
                        CameraCalibrationText(TextId::CameraCropVertical),
                        CameraCalibrationText(TextId::CameraCropVerticalHelp),
                        [this] { return Format("%4d", m_preview->GetOffsetY()); },
                        {},
                        [this, trim](Param::Change change) {
                            const int step = change.delta * (change.fast ? kFastFactor : 1);
                            trim(m_preview->GetZoom(), m_preview->GetOffsetX(),
                                 std::clamp(m_preview->GetOffsetY() + step, 0, kMaxOffsetY));
                        }});
    text("");
    m_params.push_back({Kind::Factory,
                        CameraCalibrationText(TextId::CameraResetPicture),
                        CameraCalibrationText(TextId::CameraResetPictureHelp),
                        {},
                        [] {
                            IO::CRgbCameraDevice* device = Camera();
                            if (!device)
                                return;
                            for (const IO::SupportedCameraProperty& property : device->GetSupportedProperties()) {
                                // Written twice: first the default value with automatic off, then
                                // the whole default setting, which may turn automatic on again.
                                device->SetProperty(property.id, {property.defaultSetting.value, false});
                                device->SetProperty(property.id, property.defaultSetting);
                            }
                        },
                        {}});
    m_params.push_back({Kind::Factory,
                        CameraCalibrationText(TextId::CameraResetCrop),
                        CameraCalibrationText(TextId::CameraResetCropHelp),
                        {},
                        [this] {
                            gamedata::CameraSettings factory;
                            // Only the crop fields of these factory settings are used; the picture
                            // properties are left as they are. A scale of 100 percent becomes a
                            // zoom of 1.
                            ResetCameraSettings(factory);
                            m_preview->SetTrim(static_cast<float>(factory.scalePercent) / kPercent,
                                               static_cast<int>(factory.offsetX), static_cast<int>(factory.offsetY));
                        },
                        {}});
    text("");
    m_params.push_back({Kind::SaveAndExit,
                        CameraCalibrationText(TextId::CameraSaveAndExit),
                        CameraCalibrationText(TextId::CameraSaveAndExitHelp),
                        {},
                        [this] { m_end = true; },
                        {}});
    m_params.push_back({Kind::Exit,
                        CameraCalibrationText(TextId::CameraExit),
                        CameraCalibrationText(TextId::CameraExitHelp),
                        {},
                        [this] { m_end = true; },
                        {}});
}

void CIOCameraCalibrationTestMenuScene::StateFuncWait() {
    // The camera was opened in OnAttach; its supported properties are asked for only once more
    // than 500 ms have passed.
    if (m_runner.GetMsInState() <= static_cast<std::uint32_t>(kWaitTime.count()))
        return;
    BuildParams();
    m_cursor = 0;
    // Row 0 is a heading, so a move of 0 brings the cursor down to the first row that can be
    // selected.
    MoveCursor(0);
    // Puts the stored settings in force, so that editing starts from them.
    ApplyCameraSettings(gamedata::GameData<CCabinetSettingGameData>().camera);
    m_runner.ChangeState(&Page::StateFuncEdit);
}

void CIOCameraCalibrationTestMenuScene::MoveCursor(int direction) {
    const int count = static_cast<int>(m_params.size());
    if (count == 0)
        return;
    if (direction != 0)
        m_cursor = (m_cursor + direction + count) % count;
    // Goes on in the direction of travel past text rows, and downwards for a direction of 0. The
    // limit on tries ends the loop even if the list held nothing but text.
    for (int tries = 0; tries < count && m_params[static_cast<std::size_t>(m_cursor)].kind == Kind::Text; ++tries)
        m_cursor = (m_cursor + (direction < 0 ? -1 : 1) + count) % count;
}

void CIOCameraCalibrationTestMenuScene::StateFuncEdit() {
    using namespace TestMenuKey;
    // Tested before the cursor can move, because StateFuncExit still needs the row that was
    // executed. The flag is raised further down, so it takes effect on the next call.
    if (m_end) {
        m_runner.ChangeState(&Page::StateFuncExit, ExitStep::Snapshot);
        return;
    }
    if (TestMenuKeyRepeat & (KEY_BT_B | KEY_TEST))
        MoveCursor(1);
    else if (TestMenuKeyRepeat & KEY_BT_A)
        MoveCursor(-1);
    // Taken after the move, so the keys below act on the row the cursor has just reached.
    Param& param = m_params[static_cast<std::size_t>(m_cursor)];
    if (param.kind == Kind::Crop || param.kind == Kind::Property)
        SetHelpLines(param.start ? kAutoRowHelp : kValueRowHelp);
    else
        SetHelpLines(kActionHelp);
    if (IsExecuteTriggered() && param.start)
        param.start();
    if (!param.change)
        return;
    const auto now = std::chrono::steady_clock::now();
    const auto heldLong = [&](std::uint32_t key) {
        const auto held = m_holds.find(key);
        return held != m_holds.end() && now - held->second > kRepeatAfter;
    };
    // A press gives one step at once; after more than a second of holding, each frame gives
    // another. D wins over C when both apply.
    const int delta = (TestMenuKeyTrigger & KEY_BT_D) || heldLong(KEY_BT_D)   ? 1
                      : (TestMenuKeyTrigger & KEY_BT_C) || heldLong(KEY_BT_C) ? -1
                                                                              : 0;
    // Called even with a delta of 0, so a change function must cope with no change. Holding FX-L
    // makes the steps five times as large.
    param.change({delta, IOUtility::IsHeld(IOUtility::Switch::FxL)});
}

gamedata::CameraSettings CIOCameraCalibrationTestMenuScene::TakeSnapshot() const {
    gamedata::CameraSettings snapshot;
    // Rounded, so that a zoom read back from its percentage comes back as the same percentage.
    snapshot.scalePercent = static_cast<std::uint32_t>(std::lround(m_preview->GetZoom() * kPercent));
    snapshot.offsetX = static_cast<std::uint32_t>(m_preview->GetOffsetX());
    snapshot.offsetY = static_cast<std::uint32_t>(m_preview->GetOffsetY());
    if (const IO::CRgbCameraDevice* camera = Camera()) {
        for (const IO::SupportedCameraProperty& property : camera->GetSupportedProperties()) {
            const auto slot = static_cast<std::size_t>(property.id);
            // The property's id is its slot number. A property that cannot be read, or whose id
            // lies beyond the array, leaves its slot at the default of CameraSettings.
            if (const auto setting = camera->GetProperty(property.id); setting && slot < snapshot.properties.size())
                snapshot.properties[slot] = {setting->value, setting->automatic};
        }
    }
    return snapshot;
}

void CIOCameraCalibrationTestMenuScene::StateFuncExit() {
    // A reference into the game data, so the assignment in Save changes the live settings, and
    // Leave applies whatever they hold by then.
    gamedata::CameraSettings& stored = gamedata::GameData<CCabinetSettingGameData>().camera;
    switch (m_runner.GetStep<ExitStep>()) {
        case ExitStep::Snapshot:
            m_snapshot = TakeSnapshot();
            // SAVE AND EXIT saves without asking, even if nothing has changed. EXIT leaves
            // silently when the snapshot matches the stored settings and opens the prompt when it
            // does not.
            if (m_params[static_cast<std::size_t>(m_cursor)].kind == Kind::SaveAndExit) {
                m_runner.ChangeStep(ExitStep::Save);
            } else if (!CameraSettingsDiffer(*m_snapshot, stored)) {
                m_runner.ChangeStep(ExitStep::Leave);
            } else {
                OpenPrompt("YOU HAVE NOT SAVED YET. SAVE CHANGES NOW?");
                SetHelpLines(kActionHelp);
                m_runner.ChangeStep(ExitStep::Asking);
            }
            break;
        case ExitStep::Asking:
            if (!IsPromptOpen())
                m_runner.ChangeStep(IsYesChosen() ? ExitStep::Save : ExitStep::NoModification);
            break;
        case ExitStep::Save:
            if (m_snapshot) {
                stored = *m_snapshot;
                // A failed write is only logged; the game data already has the new settings, and
                // the page leaves as usual.
                if (!gamedata::SaveCabinetBlock(stored))
                    zel_log_warning("TestMenu", "the camera settings were not saved");
            }
            m_runner.ChangeStep(ExitStep::Saving);
            break;
        case ExitStep::Saving:
        case ExitStep::NoModification:
            if (m_runner.GetFramesInStep() >= kMessageFrames)
                m_runner.ChangeStep(ExitStep::Leave);
            break;
        case ExitStep::Leave:
            // Edits went straight to the camera, so this is what undoes them after a No. After a
            // save it applies the settings just stored.
            ApplyCameraSettings(stored);
            Return();
            break;
    }
}

void CIOCameraCalibrationTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    DrawCameraStatus(kPreviewX, kListY);
    const int width = m_preview->GetWidth();
    const int height = m_preview->GetHeight();
    m_highlight.Clear();
    m_previewFrame.Clear();
    m_descriptionFrame.Clear();
    const bool onCrop = !m_params.empty() && m_params[static_cast<std::size_t>(m_cursor)].kind == Kind::Crop;
    if (onCrop) {
        // Runs from 1500 down to 0 and back in 3 seconds. At 0 ms the opacity is 1500 * 0.00013333
        // + 0.25 = 0.45, and at 1500 ms it is 0.25.
        const float phase = std::abs(static_cast<float>(m_runner.GetMsInState() % kPulseMs) - kPulseHalf);
        const float zoom = m_preview->GetZoom();
        // Halved because the preview is drawn at kPreviewScale, 0.5; the two must change together.
        // An offset of 200 puts the box at 100 + 100 = 200, and a width of 1280 at a zoom of 0.5
        // makes it 320 wide.
        m_highlight.AddBox(kPreviewX + m_preview->GetOffsetX() / 2, kPreviewY + m_preview->GetOffsetY() / 2,
                           static_cast<int>(static_cast<float>(width) * zoom) / 2,
                           static_cast<int>(static_cast<float>(height) * zoom) / 2,
                           {1, 0, 0, phase * kPulseScale + kPulseFloor});
    }
    m_previewFrame.AddBox(kPreviewX, kPreviewY, static_cast<int>(static_cast<float>(width) * kPreviewScale),
                          static_cast<int>(static_cast<float>(height) * kPreviewScale), TestMenuColor::kNormal);
    // Everything below the preview hangs from this line. A picture 720 high gives 360 + 134 = 494,
    // and the first row is then drawn at 494 + 120 = 614.
    const int top = static_cast<int>(static_cast<float>(height) * kPreviewScale + kDescriptionGap);
    m_descriptionFrame.AddBox(kDescriptionFrameX, top + 19, kDescriptionFrameWidth, kDescriptionFrameHeight,
                              TestMenuColor::kNormal);
    if (!m_params.empty())
        DrawDecorated(kPreviewX, top + 24,
                      "[c:fff][f:7][sz:22]" + m_params[static_cast<std::size_t>(m_cursor)].description);
    for (std::size_t i = 0; i < m_params.size(); ++i) {
        const Param& param = m_params[i];
        const int y = top + kRowsGap + kLineHeight * static_cast<int>(i);
        DrawDecorated(
            kPreviewX, y,
            std::string(static_cast<int>(i) == m_cursor ? "[c:f00]" : "[c:fff]") + "[f:7][sz:22]" + param.name);
        if (param.value)
            DrawDecorated(kValueX, y, "[c:fff][f:7][sz:22]" + param.value());
    }
    m_highlight.Commit();
    m_previewFrame.Commit();
    m_descriptionFrame.Commit();
    // The steps with a message are the two that wait for kMessageFrames; the others draw none
    // here.
    if (m_runner.Is(&Page::StateFuncExit)) {
        if (m_runner.GetStep<ExitStep>() == ExitStep::Saving)
            DrawTestMenuMessage("NOW SAVING", TestMenuColor::kCursor);
        else if (m_runner.GetStep<ExitStep>() == ExitStep::NoModification)
            DrawTestMenuMessage("NO MODIFICATION", TestMenuColor::kNormal);
    }
}
