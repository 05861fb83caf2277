/*
 * Wraps the player's clip calls around one stored id, which Bind has to fill first. Property
 * setters go through WriteNamesakes, which visits the clip and its later namesakes, while getters
 * go through Read, which turns a failure into zero. Frame commands check the clip first and log a
 * warning instead of acting on a bad one. The picture setters remember a package and a name on the
 * object; later picture calls and AlignPivot use them, and a symbol swap or Unbind forgets them.
 */
#include "qz2d/layers/movie_clip.h"

#include <string>

#include "host/vem/vem.h"
#include "host/zel/missing.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/movie_clip_pool.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/log.h"
#include "qz2d/packages/file_data.h"

namespace QZ2D {
namespace {

constexpr char kFrameCategory[] = "QZ2D_MovieClip";
constexpr char kTextureCategory[] = "CMovieClip";
constexpr char kSetFrame[] = "QZ2D::CMovieClip::SetFrame";
constexpr char kSetFrameLabel[] = "QZ2D::CMovieClip::SetFrameLabel";

/// The numbers that the warnings give as their line. They are fixed, so that logs can be compared.
enum WarningLine {
    kPlayLine = 1127,
    kPauseLine = 1151,
    kStopLine = 1175,
    kSetFrameLine = 1203,
    kSetFrameLabelLine = 1222,
    kSetFrameByIdLine = 1570,
    kSetFrameLabelByIdLine = 1612,
};

int Number(vem::ClipId id) {
    return static_cast<int>(id);
}

template <class Value>
std::optional<Value> TryRead(vem::ClipId id, auto property) {
    Value value{};
    // A negative status is a failure; whatever the call left in the value is then dropped.
    if (vem_clip_get_property(id, property, &value) < 0)
        return std::nullopt;
    return value;
}

/// A failed read counts as the value's zero.
template <class Value>
Value Read(vem::ClipId id, auto property) {
    // The result cannot tell a failed read from a real zero. Code that must know the difference,
    // such as StopAll and GetScreenCorners, calls TryRead instead.
    return TryRead<Value>(id, property).value_or(Value{});
}

void MarkDirty(vem::ClipId id) {
    vem_clip_set_property(id, vem::FlagProperty::Dirty, true);
}

void WriteNamesakes(vem::ClipId first, auto property, const auto& value) {
    // The walk starts at the given clip and only goes forward. With siblings a, b, a, a start at
    // the first a writes both, and a start at the last writes that one alone. An unbound id ends
    // the loop at once, so setters on an unbound object do nothing and log nothing.
    ForEachNamesake(first, [&](vem::ClipId id) {
        vem_clip_set_property(id, property, value);
        MarkDirty(id);
    });
}

PointF ToPointF(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

// Asks the player whether the clip still exists, where CheckBound only sees that an id was stored.
// The name is copied into a string because a view need not end in a null character, which %s
// relies on.
bool CheckAlive(vem::ClipId id, std::string_view name, const char* operation, int line) {
    if (vem_object_is_valid(id) >= 0)
        return true;
    LogWarning(kFrameCategory, "movieclip \"%s\"(%d) is invalid [func:%s,line:%d]", std::string(name).c_str(),
               Number(id), operation, line);
    return false;
}

// Serves both FrameCommand and LabelCommand, so the two enums must keep the same four names. For
// example, withChildren true and play false gives DeepStop.
template <class Command>
Command SelectCommand(bool withChildren, bool play) {
    if (withChildren)
        return play ? Command::DeepPlay : Command::DeepStop;
    return play ? Command::Play : Command::Stop;
}

/// The player's status.
int PutImage(vem::ClipId id, const CFileData& package, std::string_view name) {
    vem::ImageRecord image;
    VEM_BITMAP_INFO info;
    // Each step needs the result of the one before, so the first status other than kOk skips the
    // rest and is the one returned.
    int status = vem_utils_find_texture(&image, package.GetPackageId(), name);
    if (status == vem::kOk)
        status = vem_utils_make_bitmap_info(&info, image);
    if (status == vem::kOk)
        status = vem_clip_replace_bitmap(id, info);
    MarkDirty(id);
    return status;
}

}  // namespace

vem::ClipId NextNamesake(vem::ClipId id) {
    return vem_clip_traverse(id, vem::Traversal::NextOfSameName);
}

// Tests the id before touching a field, so a failed bind keeps the earlier binding. The remembered
// picture package and name are left alone even on success; only Unbind clears them along with the
// id.
bool CMovieClip::Attach(vem::ClipId id, std::string_view name, CFileData* owner) {
    if (!vem::IsBound(id))
        return false;
    m_id = id;
    m_name.Set(name);
    m_owner = owner;
    return true;
}

bool CMovieClip::Bind(vem::LayerHandle layer, std::string_view path) {
    return Attach(vem_clip_find(layer, path), path, FindFileDataByLayerHandle(layer));
}

bool CMovieClip::Bind(vem::ClipId parent, std::string_view path) {
    // A clip found through a bare parent id gets no owner, so SetTextureByName goes straight to
    // the search by FindTexture. Children from the pool inherit the owner of their parent instead.
    return Attach(vem_clip_find(parent, path), path, nullptr);
}

void CMovieClip::Unbind() {
    m_id = vem::ClipId::Unbound;
    m_owner = nullptr;
    m_texturePackage = nullptr;
    m_name.Set({});
    m_textureName.Set({});
}

CMovieClip* CMovieClip::GetChild(std::string_view path) const {
    return MovieClipPool::Current().Get(*this, path);
}

CMovieClip* CMovieClip::FromId(vem::ClipId id) {
    return MovieClipPool::Current().GetById(id);
}

bool CMovieClip::HasChild(std::string_view path) const {
    return vem::IsBound(vem_clip_probe(m_id, path));
}

bool CMovieClip::HasLabel(std::string_view label) const {
    vem::LabelRecord record;
    // Labels are read by index until the player refuses one, so no count is needed. A clip without
    // labels answers false on the first read.
    for (std::uint32_t i = 0; vem_clip_get_property(m_id, vem::LabelListProperty::Name, i, &record) >= 0; ++i)
        if (record.name == label)
            return true;
    return false;
}

bool CMovieClip::CheckBound(const char* operation, int line) const {
    if (!IsBound())
        LogWarning(kFrameCategory, "movieclip is invalid [%s][func:%s,line:%d]", GetName(), operation, line);
    return IsBound();
}

void CMovieClip::Play(bool withChildren) {
    if (CheckBound("QZ2D::CMovieClip::Play", kPlayLine))
        vem_clip_control(m_id, withChildren ? vem::Command::DeepPlay : vem::Command::Play);
}

void CMovieClip::Pause(bool withChildren) {
    if (!CheckBound("QZ2D::CMovieClip::Pause", kPauseLine))
        return;
    // Without children the clip is told to stop on the frame it is on now, so the picture does not
    // jump.
    if (withChildren)
        StopAll(m_id);
    else
        vem_clip_control(m_id, vem::FrameCommand::Stop, GetCurrentFrame());
}

void CMovieClip::Stop() {
    if (CheckBound("QZ2D::CMovieClip::Stop", kStopLine))
        vem_clip_control(m_id, vem::Command::Stop);
}

void CMovieClip::SetFrame(std::uint32_t frame, bool withChildren, bool play) {
    // An unbound object is reported here with its name. An id whose clip has gone passes this test
    // and is caught in SetFrameById, whose warning then shows the id but an empty name.
    if (CheckBound(kSetFrame, kSetFrameLine))
        SetFrameById(m_id, frame, withChildren, play);
}

void CMovieClip::SetFrameLabel(std::string_view label, bool withChildren, bool play) {
    if (CheckBound(kSetFrameLabel, kSetFrameLabelLine))
        SetFrameLabelById(m_id, label, withChildren, play);
}

void CMovieClip::SetFrameById(vem::ClipId id, std::uint32_t frame, bool withChildren, bool play,
                              std::string_view name) {
    if (CheckAlive(id, name, kSetFrame, kSetFrameByIdLine))
        vem_clip_control(id, SelectCommand<vem::FrameCommand>(withChildren, play), frame);
}

void CMovieClip::SetFrameLabelById(vem::ClipId id, std::string_view label, bool withChildren, bool play,
                                   std::string_view name) {
    if (CheckAlive(id, name, kSetFrameLabel, kSetFrameLabelByIdLine))
        vem_clip_control(id, SelectCommand<vem::LabelCommand>(withChildren, play), label);
}

// Walks the tree itself so that each clip is held on its own frame: a parent on frame 12 and a
// child on frame 3 get Stop with 12 and with 3.
void CMovieClip::StopAll(vem::ClipId id) {
    // With Read, a failure would look like frame 0 and send the clip there. Here the clip gets no
    // command, and its children are still visited.
    if (const auto frame = TryRead<std::uint32_t>(id, vem::CountProperty::CurrentFrame))
        vem_clip_control(id, vem::FrameCommand::Stop, *frame);
    for (vem::ClipId child = vem_clip_traverse(id, vem::Traversal::FirstChild); vem::IsBound(child);
         child = vem_clip_traverse(child, vem::Traversal::NextSibling))
        StopAll(child);
}

bool CMovieClip::IsPlaying() const {
    return Read<bool>(m_id, vem::FlagProperty::Playing);
}

std::uint32_t CMovieClip::GetCurrentFrame() const {
    return Read<std::uint32_t>(m_id, vem::CountProperty::CurrentFrame);
}

std::uint32_t CMovieClip::GetFrameCount() const {
    return Read<std::uint32_t>(m_id, vem::CountProperty::FrameCount);
}

// An empty result means that the label could not be read, which GetLabelFrame folds into frame 0.
// Call this one when a missing label must differ from one on the first frame.
std::optional<std::uint32_t> CMovieClip::FindLabelFrame(std::string_view label) const {
    std::uint32_t frame = 0;
    if (vem_clip_get_property(m_id, vem::LabelProperty::Frame, label, &frame) < 0)
        return std::nullopt;
    return frame;
}

bool CMovieClip::IsLastFrame() const {
    // Frames count from 0, so a clip of 10 frames ends on frame 9. The subtraction is unsigned: a
    // count of 0 wraps to 4294967295, and frame 0 is then not the last.
    return GetCurrentFrame() >= GetFrameCount() - 1;
}

// The offset is added with its sign: a frame before frame 0 is passed at once and never reached.
std::int64_t CMovieClip::OffsetLabelFrame(std::string_view label, int offset) const {
    // Widened before the addition so that the sum can go below zero: a label on frame 3 with
    // offset -5 gives -2 rather than a huge unsigned number.
    return static_cast<std::int64_t>(GetLabelFrame(label)) + offset;
}

bool CMovieClip::IsPastLabel(std::string_view label, int offset) const {
    // With a label on frame 30 and an offset of -5 this holds from frame 25 on.
    return GetCurrentFrame() >= OffsetLabelFrame(label, offset);
}

bool CMovieClip::IsAtLabel(std::string_view label, int offset) const {
    // Needs the exact frame. A clip that moved on between two checks is missed here, while
    // IsPastLabel still answers true.
    return GetCurrentFrame() == OffsetLabelFrame(label, offset);
}

bool CMovieClip::IsBetweenLabels(std::string_view first, std::string_view second) const {
    const std::uint32_t frame = GetCurrentFrame();
    // Labels on frames 10 and 20 cover frames 10 to 19. A missing second label counts as frame 0,
    // so the answer is then false on every frame.
    return frame >= GetLabelFrame(first) && frame < GetLabelFrame(second);
}

void CMovieClip::SetVisible(bool visible) {
    WriteNamesakes(m_id, vem::FlagProperty::Visible, visible);
}

void CMovieClip::SetPosition(int x, int y) {
    WriteNamesakes(m_id, vem::PointProperty::Position, ToPointF(x, y));
}

void CMovieClip::SetScreenPosition(int x, int y) {
    WriteNamesakes(m_id, vem::PointProperty::ScreenPosition, ToPointF(x, y));
}

void CMovieClip::SetScale(float x, float y) {
    WriteNamesakes(m_id, vem::PointProperty::Scale, PointF{x, y});
}

void CMovieClip::SetRotation(float radians) {
    WriteNamesakes(m_id, vem::FloatProperty::Rotation, radians);
}

void CMovieClip::SetPivotF(float x, float y) {
    WriteNamesakes(m_id, vem::PointProperty::Pivot, PointF{x, y});
}

void CMovieClip::AlignPivot(Anchor horizontal, Anchor vertical) {
    Size size;
    // The name is the one kept by the last picture setter that takes a name. After a symbol swap
    // it is empty, and no picture is measured.
    if (*m_textureName.Text() != '\0')
        GetImageSize(m_textureName.Text(), m_texturePackage, size);
    const PointF pivot = GetPivotF();
    SetPivotF(AnchorOffset(horizontal, size.width, pivot.x), AnchorOffset(vertical, size.height, pivot.y));
}

void CMovieClip::SetColorRGBA(const ColorF& color) {
    WriteNamesakes(m_id, vem::ColorProperty::Multiply, color);
}

void CMovieClip::SetColorAdd(float alpha, float red, float green, float blue) {
    // The arguments come alpha first but ColorF holds alpha last, so (1, 0.5, 0, 0) becomes {0.5,
    // 0, 0, 1}.
    WriteNamesakes(m_id, vem::ColorProperty::Add, ColorF{red, green, blue, alpha});
}

void CMovieClip::SetBlendMode(BlendMode mode) {
    WriteNamesakes(m_id, vem::CountProperty::Blend, static_cast<std::uint32_t>(ToBlendNumber(mode)));
}

void CMovieClip::SetClipRect(const Rect* rect) {
    // Written directly, not through WriteNamesakes, so the dirty flag has to be raised here as
    // well.
    vem_clip_set_property(m_id, vem::RectProperty::ClipRect, rect);
    MarkDirty(m_id);
}

bool CMovieClip::IsVisible() const {
    return Read<bool>(m_id, vem::FlagProperty::Visible);
}

PointF CMovieClip::GetPositionF() const {
    return Read<PointF>(m_id, vem::PointProperty::Position);
}

PointF CMovieClip::GetScreenPositionF() const {
    return Read<PointF>(m_id, vem::PointProperty::ScreenPosition);
}

Point CMovieClip::GetScreenPosition() const {
    const PointF position = GetScreenPositionF();
    return {RoundPixel(position.x), RoundPixel(position.y)};
}

PointF CMovieClip::GetPivotF() const {
    return Read<PointF>(m_id, vem::PointProperty::Pivot);
}

Point CMovieClip::GetPivot() const {
    const PointF pivot = GetPivotF();
    // The cast drops the fraction towards zero: 10.7 becomes 10 and -0.7 becomes 0.
    return {static_cast<int>(pivot.x), static_cast<int>(pivot.y)};
}

Size CMovieClip::GetSize() const {
    return {static_cast<int>(Read<float>(m_id, vem::FloatProperty::Width)),
            static_cast<int>(Read<float>(m_id, vem::FloatProperty::Height))};
}

PointF CMovieClip::GetScreenScale() const {
    return Read<PointF>(m_id, vem::PointProperty::ScreenScale);
}

float CMovieClip::GetRotation() const {
    return Read<float>(m_id, vem::FloatProperty::Rotation);
}

ColorF CMovieClip::GetColor() const {
    return Read<ColorF>(m_id, vem::ColorProperty::Multiply);
}

ColorF CMovieClip::GetScreenColor() const {
    return Read<ColorF>(m_id, vem::ColorProperty::ScreenMultiply);
}

vem::ScreenPlacement CMovieClip::GetScreenPlacement() const {
    vem::ScreenPlacement placement;
    vem_clip_get_screen_placement(m_id, &placement);
    return placement;
}

Bounds CMovieClip::GetScreenBounds() const {
    return Read<Bounds>(m_id, vem::BoundsProperty::Screen);
}

Bounds CMovieClip::GetLocalBounds() const {
    return Read<Bounds>(m_id, vem::BoundsProperty::Local);
}

// Sends the corners of the local box through the screen matrix, so the corners of a turned clip
// need not form an upright rectangle.
bool CMovieClip::GetScreenCorners(std::array<PointF, 4>& corners) const {
    const std::optional<Bounds> bounds = TryRead<Bounds>(m_id, vem::BoundsProperty::Local);
    const std::optional<vem::Matrix> screen = TryRead<vem::Matrix>(m_id, vem::MatrixProperty::Screen);
    const Bounds box = bounds.value_or(Bounds{});
    const vem::Matrix matrix = screen.value_or(vem::Matrix{});
    // When either read fails the corners are still filled, from default values, so callers must
    // look at the result before they use them.
    const bool readable = bounds && screen;
    corners = {{{box.left, box.top}, {box.right, box.top}, {box.left, box.bottom}, {box.right, box.bottom}}};
    for (PointF& corner : corners)
        corner = vem_matrix_transform_point(matrix, corner);
    return readable;
}

bool CMovieClip::SetTextureByName(std::string_view name) {
    // The search runs only while no package is remembered. If the first picture came from package
    // A, a later name is looked up in A alone, even if another package has it.
    // SetTextureFromFileData sets the same field and so steers later calls too.
    if (!m_texturePackage)
        m_texturePackage = m_owner && m_owner->HasTexture(name) ? m_owner : FindTexture(name);
    m_textureName.Set(name);
    // One clip that fails makes the answer false, but the others still get the picture. An unbound
    // object visits nothing and answers true.
    bool succeeded = true;
    ForEachNamesake(m_id, [&](vem::ClipId id) {
        if (!m_texturePackage) {
            zel::ReportMissing("picture", name);
            LogWarning(kTextureCategory, "movie clip set texture error : texture not found, mc=%d, texture=%s",
                       Number(id), m_textureName.Text());
            succeeded = false;
        } else if (const int status = PutImage(id, *m_texturePackage, name); status < 0) {
            LogWarning(kTextureCategory, "set texture error. err=%d, mc=%d, texture=%s", status, Number(id),
                       m_textureName.Text());
            succeeded = false;
        }
    });
    return succeeded;
}

bool CMovieClip::SetTextureFromFileData(CFileData& package, std::string_view name) {
    // Refused before anything is stored, so the package and name remembered earlier stay in force.
    if (package.GetPackageId() < vem::PackageId::None)
        return false;
    // Only the pointer is kept. The package must outlive its use here, until Unbind, a symbol swap
    // or another package replaces it.
    m_texturePackage = &package;
    m_textureName.Set(name);
    bool succeeded = true;
    ForEachNamesake(m_id, [&](vem::ClipId id) {
        if (const int status = PutImage(id, package, name); status < 0) {
            LogWarning(kTextureCategory, "set texture error. err=%d, mc=%d, texture=%s, file=%s", status, Number(id),
                       m_textureName.Text(), package.GetName().c_str());
            succeeded = false;
        }
    });
    return succeeded;
}

// Leaves the remembered picture name alone, so AlignPivot goes on measuring the picture that was
// last set by name.
bool CMovieClip::SetBitmapInfo(const VEM_BITMAP_INFO& info) {
    bool succeeded = true;
    ForEachNamesake(m_id, [&](vem::ClipId id) {
        // A low id or size is logged and makes the answer false, yet the bitmap is still handed to
        // the player.
        if (info.id < 1 || info.width < 1 || info.height < 1) {
            LogWarning(kTextureCategory, "set texture warning. id=%d, w=%d, h=%d", info.id, info.width, info.height);
            succeeded = false;
        }
        if (const int status = vem_clip_replace_bitmap(id, info); status < 0) {
            LogWarning(kTextureCategory, "set texture error. err=%d, mc=%d, texture=%s, w=%d", status, Number(id),
                       info.name ? info.name : "(null)", info.width);
            succeeded = false;
        }
        MarkDirty(id);
    });
    return succeeded;
}

bool CMovieClip::SetSymbol(std::string_view name) {
    return SwapSymbol(vem::PackageId::All, name);
}

bool CMovieClip::SetSymbolFromFileData(const CFileData& package, std::string_view name) {
    const vem::PackageId id = package.GetPackageId();
    return id >= vem::PackageId::None && SwapSymbol(id, name);
}

bool CMovieClip::SwapSymbol(vem::PackageId package, std::string_view name) {
    // One changed clip is enough for true, unlike the picture setters, where one failure gives
    // false.
    bool changed = false;
    ForEachNamesake(m_id, [&](vem::ClipId id) {
        vem::SymbolRecord symbol;
        if (vem_utils_find_symbol(&symbol, package, name) >= 0 && vem_clip_swap_symbol(id, symbol.id) >= 0) {
            MarkDirty(id);
            changed = true;
        }
    });
    // Forgotten even when no clip changed, so the next SetTextureByName searches afresh, from the
    // owner on.
    m_textureName.Set({});
    m_texturePackage = nullptr;
    return changed;
}

}  // namespace QZ2D
