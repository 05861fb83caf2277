/*
 * Draws the moving parts of the walk's board: the cursors over the map overview and the scrolling
 * backgrounds. Cursors are separate layers, so PawAdvMapInfoImpl::Update lays them over the
 * overview clip each time, copying its bounds and colour. A background turns steps into a frame
 * offset that slides with time, and its Update wraps that offset into each loop clip. The tables
 * at the end choose the background for a world and list the packages that the screen uses.
 */
#include "scene/events/walk/walk_board.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "host/gfx/device.h"
#include "host/zel/time.h"
#include "platform/screen.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/render_context.h"
#include "scene/events/walk/walk_squares.h"
#include "ui/adventure/adventure_character.h"

namespace PawletAdventure::TotalResult {

namespace {

constexpr double kSlideSeconds = 0.1666;
constexpr double kFastSlideSeconds = 0.08333;
constexpr int kWindowPackage = 390;
constexpr int kLevelPackage = 179;
constexpr int kFramePackage = 392;

// LoopClips("back", 4) gives back_01_usr to back_04_usr. The stem is read as a C string, so it has
// to end in a null character, as a literal does.
std::vector<std::string> LoopClips(std::string_view stem, int count) {
    std::vector<std::string> clips;
    for (int i = 1; i <= count; ++i)
        clips.push_back(FormatString("%s_%02d_usr", stem.data(), i));
    return clips;
}

}  // namespace

// Dividing by a double keeps the milliseconds: 1500 gives 1.5. SetStep, Advance and Update all
// have to use this clock, since the track's keys are times from it.
double NowSeconds() {
    return static_cast<double>(zel_time_now_msec(ZelClock::Own)) / 1000.0;
}

// The layer never plays by itself; SetProgress picks its frame. It stays hidden until the first
// FitToRect.
PawAdvMapCursorImpl::PawAdvMapCursorImpl(QZ2D::Priority priority) {
    if (const QZ2D::CFileData* package = FindIfsFileData(kProgressPackage))
        m_layer.reset(
            GraphicUtility::CreateLayer(package, "map_position", priority, GraphicUtility::kCreateDefault, false));
    if (m_layer) {
        m_layer->SetPlayRate(0);
        m_layer->SetVisible(false);
    }
    SetProgress(0);
}

void PawAdvMapCursorImpl::SetProgress(float ratio) {
    if (!m_layer)
        return;
    // Written so that a NaN fails both comparisons and becomes 0.
    const float r = ratio > 1.0f ? 1.0f : ratio >= 0.0f ? ratio : 0.0f;
    const auto first = static_cast<float>(m_layer->RootClip().GetLabelFrame("0_per"));
    const auto last = static_cast<float>(m_layer->RootClip().GetLabelFrame("100_per"));
    // The fraction is dropped: with 90 frames between the labels, a ratio of 0.25 gives 22.5 and
    // so frame 22. The lower limit keeps a negative value out of the unsigned cast.
    m_layer->SetFrame(static_cast<std::uint32_t>(std::max(0.0f, std::trunc((last - first) * r))), false, false);
}

void PawAdvMapCursorImpl::SetIcon(Icon icon) {
    if (!m_layer)
        return;
    const bool character = icon == Icon::Character;
    // The symbol is changed before the texture, because image_usr is looked up inside the symbol
    // just set.
    GraphicUtility::SetClipSymbol(m_layer.get(), "icon_usr", kProgressPackage, character ? "icon_chara" : "icon_item");
    if (m_layer->GetMovieClip("icon_usr/image_usr")) {
        m_layer->SetClipTexture("icon_usr/image_usr", character                   ? "pin"
                                                      : icon == Icon::ChestOpened ? "icon_advmap_chest_check"
                                                                                  : "icon_advmap_chest_cmn");
    }
}

// Stretches the layer over the rectangle: a layer 200 wide in a rectangle of 400 gets a scale of
// 2. A layer with no size keeps a scale of 1, which avoids dividing by zero.
void PawAdvMapCursorImpl::FitToRect(const QZ2D::Bounds& rect, const QZ2D::ColorF& colour) {
    if (!m_layer)
        return;
    m_layer->SetVisible(true);
    m_layer->SetPositionF(rect.left, rect.top);
    const auto scaleOf = [](float wanted, int size) { return size > 0 ? wanted / static_cast<float>(size) : 1.0f; };
    m_layer->SetScale(scaleOf(rect.right - rect.left, m_layer->GetWidth()),
                      scaleOf(rect.bottom - rect.top, m_layer->GetHeight()));
    m_layer->SetColorMulPercent(static_cast<int>(colour.a * 100), colour.r, colour.g, colour.b);
}

PawAdvMapInfoImpl::PawAdvMapInfoImpl(QZ2D::CLayerBase* layer, std::string clipName, QZ2D::Priority mainPriority,
                                     QZ2D::Priority cursorPriority)
    : m_layer(layer), m_clipName(std::move(clipName)), m_cursorPriority(cursorPriority) {
    if (QZ2D::CMovieClip* map = m_layer ? m_layer->GetMovieClip(m_clipName) : nullptr) {
        m_layer->SetClipVisible(m_clipName + "/progress_usr", false);
        map->Pause(true);
    }
    // Made even when the layer or the clip is missing.
    m_mainCursor = std::make_unique<PawAdvMapCursorImpl>(mainPriority);
}

void PawAdvMapInfoImpl::ClearCursors() {
    m_cursors.clear();
}

// A key already present keeps its cursor, with the icon and progress set on it. A new cursor
// appears at the next Update that fits it.
void PawAdvMapInfoImpl::AddCursor(int key) {
    if (!m_cursors.contains(key))
        m_cursors.emplace(key, std::make_unique<PawAdvMapCursorImpl>(m_cursorPriority));
}

// The map owns the cursor, so the pointer is good only until ClearCursors.
PawAdvMapCursorImpl* PawAdvMapInfoImpl::GetCursor(int key) {
    const auto found = m_cursors.find(key);
    return found == m_cursors.end() ? nullptr : found->second.get();
}

// Returns a copy, so the caller may add or clear cursors while going through the keys.
std::vector<int> PawAdvMapInfoImpl::GetCursorKeys() const {
    std::vector<int> keys;
    for (const auto& [key, cursor] : m_cursors)
        keys.push_back(key);
    return keys;
}

void PawAdvMapInfoImpl::Update() {
    // While the layer is not playing, the cursors keep the place and colour of their last fit.
    if (!m_layer || !m_layer->IsPlaying())
        return;
    QZ2D::Bounds rect{0, static_cast<float>(platform::kMainScreenWidth), 0,
                      static_cast<float>(platform::kMainScreenHeight)};
    // Without the clip the cursors are given the whole screen, but with zero alpha.
    QZ2D::ColorF colour{0, 0, 0, 0};
    if (const QZ2D::CMovieClip* map = m_layer->GetMovieClip(m_clipName)) {
        rect = map->GetScreenBounds();
        colour = map->GetScreenColor();
    }
    for (const auto& [key, cursor] : m_cursors)
        cursor->FitToRect(rect, colour);
    m_mainCursor->FitToRect(rect, colour);
}

PawAdvBackground::PawAdvBackground(QZ2D::CLayerBase* layer, const std::string& clipPath, int package,
                                   const PawAdvBackgroundPart& part)
    : m_layer(layer), m_framesPerStep(part.framesPerStep), m_framesWithChildren(part.framesWithChildren) {
    QZ2D::CMovieClip* clip = m_layer ? m_layer->GetMovieClip(clipPath) : nullptr;
    if (!clip)
        return;
    if (!FindIfsFileData(package))
        GraphicUtility::LoadIfs(package);
    const QZ2D::CFileData* data = FindIfsFileData(package);
    if (part.drawToTexture && data) {
        // On failure m_loopClips and m_offscreen both stay empty, which makes SetStep, Advance and
        // Update do nothing.
        if (!StartOffscreen(*clip, *data, part.symbol))
            return;
    } else {
        GraphicUtility::SetClipSymbol(m_layer, clipPath, package, part.symbol);
    }
    for (const std::string& name : part.loopClips) {
        // Offscreen, the symbol is the root of its own layer, so the name alone is the path;
        // otherwise the loop lies under the board's clip.
        const std::string path = m_offscreen ? name : clipPath + "/" + name;
        if (const QZ2D::CMovieClip* loop = GetContentLayer()->GetMovieClip(path)) {
            // A missing label counts as frame 0, and a loop of no frames as one.
            const int length =
                static_cast<int>(loop->GetLabelFrame("loop_end")) - static_cast<int>(loop->GetLabelFrame("loop"));
            // Update takes a remainder by this length, so it must not be zero.
            m_loopClips.push_back({path, length == 0 ? 1 : length});
        }
    }
    // Sets the loops to their first frame and, offscreen, fills the texture before the board is
    // first shown.
    Update();
}

// Gives the symbol a layer of its own and a target of the clip's size, then makes the clip show
// that target. The clip is changed only once both exist. A set m_offscreen is what tells the other
// methods that this way is in use.
bool PawAdvBackground::StartOffscreen(QZ2D::CMovieClip& clip, const QZ2D::CFileData& package, std::string_view symbol) {
    const QZ2D::Size size = clip.GetSize();
    m_offscreen.reset(GraphicUtility::CreateLayer(&package, symbol, 0, GraphicUtility::kCreateDefault, false));
    if (!m_offscreen || !m_target.Create(size.width, size.height)) {
        m_offscreen.reset();
        return false;
    }
    // Drawn in every frame that updates the board.
    m_target.MarkDrawnEachFrame();
    m_offscreen->SetPlayRate(1.0f);
    m_offscreen->SetVisible(false);
    m_texture = MakeVemTextureEx(m_target.GetTexture());
    clip.SetBitmapInfo(m_texture->GetBitmapInfo());
    return true;
}

void PawAdvBackground::DrawOffscreen() {
    m_target.Begin();
    qz2d::GetRenderContext().GetDevice().Clear({.color = gfx::Color{0}});
    // Visible only while it is rendered into the target, so that it is not drawn to the screen as
    // a layer of its own.
    m_offscreen->SetVisible(true);
    m_offscreen->Render();
    m_offscreen->SetVisible(false);
    m_target.End();
}

// Jumps without a slide, as both keys hold the same offset: step 3 at 205 frames a step is 615.
// The next Advance counts on from there.
void PawAdvBackground::SetStep(int step) {
    if (m_loopClips.empty())
        return;
    const double now = NowSeconds();
    m_track = Interpolations::MakeLinearInterpolation<double, int>(
        {{now, m_framesPerStep * step}, {now, m_framesPerStep * step}});
}

// Slides from the offset shown now, but adds the step to the last target, so a slide cut short
// loses no distance. With 80 frames a step, a second call when the first has reached 40 slides
// from 40 to 160.
void PawAdvBackground::Advance(bool fast) {
    if (m_loopClips.empty())
        return;
    const double now = NowSeconds();
    const int from = m_track ? m_track->Evaluate(now) : 0;
    const int target = (m_track ? m_track->GetLast().second : 0) + m_framesPerStep;
    m_track = Interpolations::MakeLinearInterpolation<double, int>(
        {{now, from}, {now + (fast ? kFastSlideSeconds : kSlideSeconds), target}});
}

// The loops are set before the offscreen drawing, so the texture shows this frame's position. With
// a loop of 60 frames, offset 205 gives frame 25.
void PawAdvBackground::Update() {
    if (m_loopClips.empty() && !m_offscreen)
        return;
    const int offset = m_track ? m_track->Evaluate(NowSeconds()) : 0;
    for (const LoopClip& loop : m_loopClips) {
        // Counted from the clip's first frame, with the sign of the offset; a frame before the first is the first.
        if (QZ2D::CMovieClip* clip = GetContentLayer()->GetMovieClip(loop.path))
            clip->SetFrame(static_cast<std::uint32_t>(std::max(offset % loop.length, 0)), m_framesWithChildren, false);
    }
    if (m_offscreen)
        DrawOffscreen();
}

PawAdvBackgroundSet GetPawAdvBackgroundSet(int worldId) {
    constexpr int kFrontFramesPerStep = 80;
    const auto set = [](int package, int backLoops, int backFrames, bool backOwnPicture, std::string frontLoop) {
        return PawAdvBackgroundSet{
            package,
            {"bg_back", LoopClips("back", backLoops), backFrames, backOwnPicture, backOwnPicture},
            {"bg_front", {std::move(frontLoop)}, kFrontFramesPerStep, false, false}};
    };
    // World 3 is the one whose back part is drawn through a texture and has its frames set with
    // the children flag.
    static const std::map<int, PawAdvBackgroundSet> sets = {
        {0, set(396, 4, 205, false, "front_02_usr")}, {1, set(393, 4, 205, false, "front_01_usr")},
        {2, set(394, 5, 205, false, "front_01_usr")}, {3, set(395, 5, 225, true, "front_01_usr")},
        {4, set(403, 4, 205, false, "front_01_usr")},
    };
    const auto found = sets.find(worldId);
    // A world without an entry gets the set of world 1.
    return found == sets.end() ? sets.at(1) : found->second;
}

std::vector<int> GetTotalResultPackageIds() {
    const int map = GetCurrentMapId();
    // A map missing from the table counts as world 0, which has its own set, so the fallback to
    // world 1 is not used for it.
    const int world = MapTable().contains(map) ? MapTable().at(map).worldId : 0;
    const CharacterPackageIds character = GetCharacterPackageIds(GetSelectedCharacter());
    return {kProgressPackage, kFramePackage,      kWindowPackage, kLevelPackage, GetPawAdvBackgroundSet(world).package,
            character.common, character.character};
}

}  // namespace PawletAdventure::TotalResult
