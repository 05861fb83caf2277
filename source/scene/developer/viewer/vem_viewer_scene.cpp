/*
 * Lets a developer browse graphics packages, play their layers and look at their textures. Each
 * page is a state function that m_runner calls once per update; it draws its page first and then
 * reads the input, so a change made by a key shows in the page's text on the next update. The
 * category page fills the shared lists through OpenPackage, and only then may CreateLayer or
 * CreateSprite run, because they take the package and the name under the cursor from there. The
 * layer and texture pages release what they show before they go back.
 */
#include "scene/developer/viewer/vem_viewer_scene.h"

#include <algorithm>

#include "framework/key_table.h"
#include "framework/test_mode.h"
#include "gamedata/player/player_settings.h"
#include "host/vem/vem.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_loading.h"
#include "scene/developer/page_controls.h"

namespace {

using IOUtility::Switch;
using namespace developer;

constexpr const char* kGraphicsFolder = "/data/graphics/";
constexpr std::size_t kMaxFiles = 2048;
constexpr std::size_t kMaxItems = 1024;
constexpr std::size_t kMaxPath = 256;
constexpr int kWindowRows = 18;
// The 18 rows that follow the cursor have three more above and three below, 24 in all, so that the
// neighbours of the window's edges are seen too.
constexpr int kShownBefore = 3;
constexpr int kShownRows = 24;
constexpr int kListX = 50;
constexpr int kRowHeight = 20;
constexpr int kShiftFactor = 10;
constexpr std::uint32_t kShiftKey = 0x10;
constexpr std::int32_t kShiftHeld = 2;
constexpr std::int32_t kStepHeld = 18;
constexpr std::int32_t kFilterKeyFirstTick = 30;
constexpr std::int32_t kFilterKeyPeriod = 6;
constexpr std::uint32_t kLevelKey = 'D';
constexpr std::uint32_t kPhaseKey = 'F';
constexpr std::uint32_t kClipDisplayKey = 'M';
constexpr QZ2D::Priority kLayerPriority = 30;
constexpr QZ2D::Priority kBackgroundPriority = 79;
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
constexpr QZ2D::ColorF kBackground{0.1f, 0.1f, 0.1f, 1};
constexpr QZ2D::ColorF kLabelCurrent{1, 0.5f, 0.5f, 1};
constexpr QZ2D::ColorF kLabelOther{0.5f, 1, 0.5f, 1};
constexpr int kHeadX = 350;
constexpr int kValueX = 370;
constexpr int kLabelsX = 1070;
constexpr int kLabelsY = 10;
constexpr int kLabelStep = 16;

void Print(int x, int y, const QZ2D::ColorF& color, const std::string& text, std::uint32_t align = TextAlign::kLeft) {
    // Names from packages may hold a percent sign, so the text is passed as an argument and never
    // as the format.
    FontManager::PrintEx(x, y, color, FontManager::kDefaultFont, align, "%s", text.c_str());
}

void PrintLines(int x, int y, std::initializer_list<const char*> lines) {
    for (const char* line : lines) {
        Print(x, y, kWhite, line);
        y += kRowHeight;
    }
}

bool IsShiftHeld() {
    return framework::GetKeyTable().GetCounter(kShiftKey) > kShiftHeld;
}

bool IsFilterKeyTick(std::uint32_t key) {
    const std::int32_t count = framework::GetKeyTable().GetCounter(key);
    // True at counts 30, 36, 42 and so on; a short press that ends before 30 does nothing.
    return count >= kFilterKeyFirstTick && (count - kFilterKeyFirstTick) % kFilterKeyPeriod == 0;
}

/// TEST and SERVICE held together, as of the frame that the second of them went down: holding them on takes one
/// page back, not every page at once.
bool IsBackPressed() {
    return IOUtility::IsHeld(Switch::Test) && IOUtility::IsHeld(Switch::Service) &&
           (IOUtility::IsTriggered(Switch::Test) || IOUtility::IsTriggered(Switch::Service));
}

std::vector<vem::LabelRecord> LabelsOf(const QZ2D::CMovieClip& clip) {
    std::vector<vem::LabelRecord> labels;
    vem::LabelRecord label;
    // The number of labels is not asked for: the index runs up until the call returns a negative
    // value.
    for (std::uint32_t i = 0; vem_clip_get_property(clip.Id(), vem::LabelListProperty::NameAndFrame, i, &label) >= 0;
         ++i)
        labels.push_back(label);
    return labels;
}

}  // namespace

namespace scene {

bool ViewerList::Move() {
    const int count = static_cast<int>(names.size());
    int step = IOUtility::GetKnobDelta(IOUtility::Knob::Right);
    // The arrow keys count only while the knob is still, and Down wins over Up.
    if (step == 0)
        step = IsKeyRepeatTick(VirtualKey::kDown) ? 1 : IsKeyRepeatTick(VirtualKey::kUp) ? -1 : 0;
    if (IsShiftHeld())
        step *= kShiftFactor;
    if (step == 0 || count == 0)
        return false;
    const int before = cursor;
    // The step wraps round the ends: with 25 names, 10 on from 20 is 5. The window then moves just
    // far enough to hold the cursor, so cursor 18 with top 0 makes top 1.
    cursor = WrapIndex(cursor + step, count);
    if (cursor < top)
        top = cursor;
    else if (cursor >= top + kWindowRows)
        top = cursor - kWindowRows + 1;
    // A step can land where it began, as with a single name or ten names and Shift. That returns
    // false, which spares the texture page a new sprite.
    return cursor != before;
}

void ViewerList::Draw() const {
    for (int row = 0; row < kShownRows; ++row) {
        // Row 3 shows the name at top, so with top 0 the first three rows fall before the list and
        // stay blank.
        const int index = top - kShownBefore + row;
        if (index < 0 || index >= static_cast<int>(names.size()))
            continue;
        Print(kListX, kRowHeight * row, index == cursor ? kRed : kWhite, names[index]);
    }
}

}  // namespace scene

int CVemViewerScene::CategoryOf(std::string_view name) {
    // The length is tested first, as the four digits and the dot are read without further checks.
    // "0123.ifs" gives 1, but a folder "0123/" gives 0, because its fifth character is the slash.
    const bool numbered = name.size() > 4 &&
                          std::all_of(name.begin(), name.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }) &&
                          name[4] == '.';
    if (numbered)
        return 1;
    return name.starts_with("i_") ? 2 : 0;
}

bool CVemViewerScene::OnAttach(const framework::SceneValue&) {
    CBaseScene::OnAttach();
    m_runner.Start(this, &CVemViewerScene::StateFuncCategory);
    m_background.Create(kBackgroundPriority, 1);
    // ListFolder builds the folder from m_path, so the path is emptied first and every attach
    // starts at the top.
    m_path.clear();
    ListFolder();
    // The viewer keys off the jack's switches, so the headphones keep their volume meanwhile.
    gamedata::SetHeadphoneWatch(false);
    return true;
}

void CVemViewerScene::OnDetach() {
    m_layer.reset();
    m_sprite.reset();
    m_background.Destroy();
    gamedata::SetHeadphoneWatch(true);
    CBaseScene::OnDetach(true);
}

void CVemViewerScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    // TEST is half of the way back, so it does not lead to the test mode here.
    framework::GetTestModeState().switchEnabled = false;
    m_runner.Update();
    // The box is built anew on each update, so the old one is cleared before the next is added.
    m_background.Clear();
    m_background.AddBox(0, 0, kScreenWidth, kScreenHeight, kBackground);
    m_background.Commit();
    CBaseScene::OnUpdate(childReturned, result);
}

void CVemViewerScene::ListFolder() {
    m_files.clear();
    const std::string folder = kGraphicsFolder + m_path;
    // A folder that can't be read counts as an empty one.
    for (const std::string& name : zel_fs_readdir(folder).value_or(std::vector<std::string>())) {
        if (m_files.size() >= kMaxFiles)
            break;
        // The slash added to a folder's name is what StateFuncCategory later knows it by, and lets
        // the name be appended to m_path as it is. A file counts as a package if ".ifs" stands
        // anywhere in its name; an entry whose status can't be read is judged by its name too.
        const auto status = zel_fs_stat(folder + name);
        if (status && status->isFolder)
            m_files.push_back(name + "/");
        else if (name.find(".ifs") != std::string::npos)
            m_files.push_back(name);
    }
    // Replacing the whole list also puts cursor and top back to 0; the old values could lie past
    // the end of the new names.
    m_filtered = {};
    constexpr int kAllCategory = 3;
    for (const std::string& name : m_files) {
        if (m_category == kAllCategory || CategoryOf(name) == m_category)
            m_filtered.names.push_back(name);
    }
    zel_log_info("developer", "viewer: %zu entries in %s", m_filtered.names.size(), folder.c_str());
}

bool CVemViewerScene::OpenPackage() {
    // The list must not be empty here; StateFuncCategory checks that before it calls.
    const std::string& name = m_filtered.names[m_filtered.cursor];
    // A package that the game holds already stays at its own level.
    const std::string path = m_path + name;
    const QZ2D::CFileData* loaded = QZ2D::FindFileData(path);
    m_package = GraphicUtility::LoadIfsByPath(path, loaded ? loaded->GetLevel() : GraphicUtility::kCatalogueLevel);
    // Both lists are emptied before the load is checked, so that after a failure no names of the
    // previous package are left beside the new m_package.
    m_symbols = {};
    m_textures = {};
    if (!m_package || !m_package->IsLoaded())
        return false;
    vem::SymbolRecord symbol;
    // The limit is tested before the call, so no symbol past 1024 is fetched. A symbol without a
    // name is kept as an empty string.
    for (int i = 0;
         m_symbols.names.size() < kMaxItems && vem_utils_get_symbol(&symbol, m_package->GetPackageId(), i) >= 0; ++i)
        m_symbols.names.emplace_back(symbol.name ? symbol.name : "");
    for (int i = 0; m_textures.names.size() < kMaxItems && m_package->GetTextureName(i); ++i)
        m_textures.names.emplace_back(m_package->GetTextureName(i));
    // After sorting, a position in the list is no longer the package's own index, which is why
    // layers and sprites are created by name.
    std::ranges::sort(m_symbols.names);
    std::ranges::sort(m_textures.names);
    zel_log_info("developer", "viewer: %s has %zu symbols and %zu textures", name.c_str(), m_symbols.names.size(),
                 m_textures.names.size());
    return true;
}

void CVemViewerScene::CreateLayer() {
    // The old layer goes first, so with no symbols the page is left without one. Creation may also
    // yield none, and the users of m_layer test for that.
    m_layer.reset();
    if (m_symbols.names.empty())
        return;
    constexpr std::uint32_t kOnceMode = 1;
    constexpr std::uint32_t kLoopMode = 0;
    m_layer.reset(QZ2D::CreateLayer(m_package, m_symbols.names[m_symbols.cursor], kLayerPriority,
                                    m_loop ? kLoopMode : kOnceMode));
    // Both belong to the layer just replaced: the new one has not been stopped for stepping, and
    // its clip count may not suit the old level and phase.
    m_stepping = false;
    m_filter = {};
}

void CVemViewerScene::CreateSprite() {
    m_sprite.reset();
    if (!m_textures.names.empty())
        m_sprite.reset(QZ2D::CreateSpriteFromFileData(m_package, m_textures.names[m_textures.cursor]));
}

void CVemViewerScene::DrawCategoryPage() const {
    m_filtered.Draw();
    Print(kHeadX, 50, kWhite, "[CATEGORY]");
    Print(kValueX, 70, kWhite, " SYS ANM INT ALL");
    // Each label takes four characters, or 36 pixels, so category 2 puts the brackets at 370 + 72
    // = 442, around INT.
    Print(kValueX + 36 * m_category, 70, kWhite, "<<     >");
    Print(kHeadX, 110, kWhite, "[FILENUM]");
    Print(kValueX, 130, kWhite, FormatString("%04d/%04zu", m_filtered.cursor + 1, m_filtered.names.size()));
    Print(kHeadX, 270, kWhite, "[COMMAND]");
    PrintLines(kValueX, 290,
               {"UP/DOWN    : CURSOR", "LEFT/RIGHT : CATEGORY", "RETURN     : DECIDE", "SPACE      : TEXTURE",
                "BACKSPACE  : EXIT"});
}

// The start button enters a folder or opens a package, preferring its layers and falling back on
// its textures; an FX button goes straight to the textures. A package that fails to load or has
// nothing to show leaves this page up. The cursor moves only in an update without any of these
// presses, so the entry acted on is the one just drawn as current.
void CVemViewerScene::StateFuncCategory() {
    DrawCategoryPage();
    const bool any = !m_filtered.names.empty();
    const bool folder = any && m_filtered.names[m_filtered.cursor].ends_with('/');
    if (any && IsStartTriggered()) {
        if (folder) {
            // The path grows by one folder name with its slash. One that reaches 256 characters is
            // replaced by "/" instead of growing on.
            m_path += m_filtered.names[m_filtered.cursor];
            if (m_path.size() >= kMaxPath)
                m_path = "/";
            ListFolder();
        } else if (OpenPackage()) {
            if (!m_symbols.names.empty()) {
                CreateLayer();
                m_runner.ChangeState(&CVemViewerScene::StateFuncLayer);
            } else if (!m_textures.names.empty()) {
                CreateSprite();
                m_runner.ChangeState(&CVemViewerScene::StateFuncTexture);
            }
        }
    } else if (any && !folder && IOUtility::IsAnyFxTriggered()) {
        if (OpenPackage() && !m_textures.names.empty()) {
            CreateSprite();
            m_runner.ChangeState(&CVemViewerScene::StateFuncTexture);
        }
    } else if (IsBackPressed()) {
        Return();
    } else {
        m_filtered.Move();
    }
}

void CVemViewerScene::DrawLayerPage() {
    m_symbols.Draw();
    Print(kHeadX, 50, kWhite, "[LAYERNUM]");
    Print(kValueX, 70, kWhite, FormatString("%04d/%04zu", m_symbols.cursor + 1, m_symbols.names.size()));
    const QZ2D::CMovieClip* root = m_layer ? &m_layer->RootClip() : nullptr;
    Print(kHeadX, 100, kWhite, "[TIME]");
    Print(kValueX, 120, kWhite,
          FormatString("%04u/%04u", root ? root->GetCurrentFrame() : 0u, root ? root->GetFrameCount() : 0u));
    Print(kHeadX, 150, kWhite, "[MC DISP]");
    Print(kValueX, 170, kWhite, scene::ClipDisplayLine(m_clipDisplay));
    Print(kHeadX, 200, kWhite, "[LAYER LOOP]");
    Print(kValueX, 220, kWhite, m_loop ? "<<LOOP> STOP" : " LOOP <<STOP>");
    if (m_layer) {
        const QZ2D::Size size = m_layer->GetSize();
        Print(kHeadX, 250, kWhite, "[LAYER RECT]");
        Print(kValueX, 270, kWhite, FormatString("%d,%d", size.width, size.height));
    }
    Print(kHeadX, 320, kWhite, "[COMMAND]");
    PrintLines(kValueX, 340,
               {"UP/DOWN    : CURSOR", "LEFT/RIGHT : TIME", "RETURN     : REPLAY", "'M'Key     : DISP MC",
                "'B'Key     : BACKGROUND", "F4         : LAYER LOOP", "'sp'Key    : Disp toggle"});
    Print(kValueX, 500, kWhite, "'E'Key     : EXIT");
    if (!root)
        return;
    // The counter drives the colour of the clips' marks and advances only when a layer is there to
    // draw.
    scene::DrawClipList(*m_layer, m_clipDisplay, m_filter, m_drawnFrames++);
    const std::uint32_t frame = root->GetCurrentFrame();
    const std::vector<vem::LabelRecord> labels = LabelsOf(*root);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The number before the colon is the digit that StateFuncLayer takes to jump to this
        // label. The name is printed by its length, so it needs no terminating zero.
        Print(kLabelsX, kLabelsY + kLabelStep * static_cast<int>(i),
              labels[i].frame == frame ? kLabelCurrent : kLabelOther,
              FormatString("%zu:%.*s[%u]", i, static_cast<int>(labels[i].name.size()), labels[i].name.data(),
                           labels[i].frame),
              TextAlign::kRight);
    }
}

bool CVemViewerScene::StepFrames() {
    const auto held = [](std::uint32_t key) { return framework::GetKeyTable().GetCounter(key) >= kStepHeld; };
    // Left wins when both are held. A key acts from count 18 on and then in every update, not in
    // ticks.
    const bool left = held(VirtualKey::kLeft);
    const bool right = !left && held(VirtualKey::kRight);
    if (!left && !right)
        return false;
    if (!m_layer)
        return true;
    QZ2D::CMovieClip& root = m_layer->RootClip();
    const std::uint32_t frame = root.GetCurrentFrame();
    if (IsShiftHeld()) {
        // By the label before or after the frame shown.
        const std::vector<vem::LabelRecord> labels = LabelsOf(root);
        if (left) {
            // Searching from the back finds the nearest earlier label as long as the labels run in
            // frame order. With labels at 0, 30 and 60 and frame 45 shown, Left goes to 30 and
            // Right to 60. Left with no earlier label goes to frame 0; Right with no later one
            // stays.
            const auto before = std::find_if(labels.rbegin(), labels.rend(),
                                             [&](const vem::LabelRecord& label) { return label.frame < frame; });
            root.SetFrame(before != labels.rend() ? before->frame : 0, true, true);
        } else if (const auto after =
                       std::ranges::find_if(labels, [&](const vem::LabelRecord& label) { return label.frame > frame; });
                   after != labels.end()) {
            root.SetFrame(after->frame, true, true);
        }
        return true;
    }
    // Only the first step stops the layer. The flag stays set until a replay or a new layer clears
    // it, and the next step then stops the layer again.
    if (!std::exchange(m_stepping, true))
        m_layer->Stop(true);
    // The frame is unsigned, so going back from 0 without the test would wrap to the largest
    // value.
    root.SetFrame(left ? (frame > 0 ? frame - 1 : 0) : frame + 1, true, true);
    return true;
}

int CVemViewerScene::CountRootClips() const {
    // Counts the names as the list gets them, cut at its buffer, so that the filter's levels and
    // phases fit the indexes drawn.
    return m_layer ? static_cast<int>(scene::RootClipNames(*m_layer).size()) : 0;
}

bool CVemViewerScene::StepClipListFilter() {
    // When both keys tick together, F wins and D is passed over. Between ticks this returns false,
    // and StateFuncLayer goes on to the frame steps.
    if (IsFilterKeyTick(kPhaseKey)) {
        m_filter.StepPhase(CountRootClips(), IsShiftHeld());
    } else if (IsFilterKeyTick(kLevelKey)) {
        m_filter.StepLevel(CountRootClips(), IsShiftHeld());
    } else {
        return false;
    }
    zel_log_info("developer", "viewer: clip list level %d phase %d", m_filter.level, m_filter.phase);
    return true;
}

void CVemViewerScene::StateFuncLayer() {
    DrawLayerPage();
    // Kept from before the input, to tell at the end whether another symbol needs a new layer.
    const int cursor = m_symbols.cursor;
    const bool loop = m_loop;
    if (IsKeyPressed(kClipDisplayKey)) {
        m_clipDisplay =
            static_cast<scene::ClipDisplay>((static_cast<int>(m_clipDisplay) + 1) % scene::kClipDisplayCount);
        zel_log_info("developer", "viewer: clip display %s", scene::ClipDisplayLine(m_clipDisplay));
    }
    if (m_layer && IsStartTriggered()) {
        // Clearing the flag lets the next frame step stop the layer that starts to play here.
        m_stepping = false;
        m_layer->RootClip().SetFrame(0, true, true);
        m_layer->Play(true);
    }
    // One of these a frame: the filter keys come first, then the frame steps, then the way back.
    if (!StepClipListFilter() && !StepFrames() && IsBackPressed()) {
        m_layer.reset();
        m_runner.ChangeState(&CVemViewerScene::StateFuncCategory);
        zel_log_info("developer", "viewer: back to the packages");
        // Leaving at once matters: further down, a cursor move would create a layer for a page
        // that is no longer shown.
        return;
    }
    if (const int digit = IOUtility::GetTriggeredTenKey(true); m_layer && digit != IOUtility::kNoTenKey) {
        const std::vector<vem::LabelRecord> labels = LabelsOf(m_layer->RootClip());
        // A digit with no label is ignored: with three labels only 0, 1 and 2 jump.
        if (digit < static_cast<int>(labels.size()))
            m_layer->RootClip().SetFrame(labels[digit].frame, true, true);
    }
    m_symbols.Move();
    if (m_symbols.cursor != cursor || m_loop != loop) {
        CreateLayer();
        if (m_layer)
            m_layer->SetDefaultTransform(false);
    }
}

void CVemViewerScene::StateFuncTexture() {
    m_textures.Draw();
    Print(kHeadX, 50, kWhite, "[TEXTURENUM]");
    Print(kValueX, 70, kWhite, FormatString("%04d/%04zu", m_textures.cursor + 1, m_textures.names.size()));
    Print(kHeadX, 270, kWhite, "[COMMAND]");
    PrintLines(kValueX, 290,
               {"UP/DOWN    : CURSOR", "'I'Key     : DISP INFO", "'B'Key     : BACKGROUND", "BACKSPACE  : EXIT"});
    // Going back comes before the cursor, so no sprite is created after the last one is released.
    // The first sprite was made by StateFuncCategory before it changed to this page.
    if (IsBackPressed()) {
        m_sprite.reset();
        m_runner.ChangeState(&CVemViewerScene::StateFuncCategory);
        zel_log_info("developer", "viewer: back to the packages");
        return;
    }
    if (m_textures.Move())
        CreateSprite();
}
