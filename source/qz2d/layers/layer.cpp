/*
 * Carries each operation on a layer to the player, either through the layer's handle or through
 * the root clip bound to "/". Adopt joins the two and Destroy parts them again. Effect settings
 * are gathered in m_effect and go to the player as one block. Operations on a path or a name
 * search for the clips at each call and keep no result. CLayer adds the way from a package and a
 * symbol name to a handle.
 */
#include "qz2d/layers/layer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "host/vem/vem.h"
#include "qz2d/layers/held_layers.h"
#include "qz2d/packages/file_data.h"

namespace QZ2D {
namespace {

vem::LayerState StateOf(const CDrawable& layer) {
    vem::LayerState state;
    vem_layer_get_state(layer.Handle(), &state);
    return state;
}

// 50 gives 0.5. Nothing is clamped, so 150 gives 1.5.
float FromPercent(int percent) {
    return static_cast<float>(percent) * 0.01f;
}

}  // namespace

// Named with its class because virtual dispatch no longer reaches a derived class here: the
// derived part is already gone, and only the base's steps run.
CLayerBase::~CLayerBase() {
    CLayerBase::Destroy();
}

void CLayerBase::Destroy() {
    if (!IsCreated())
        return;
    // The root clip is let go while its layer still exists. DestroyObject comes last, because once
    // the handle is gone another thread may create a new layer in this slot, and later writes
    // would hit that one.
    m_root.Unbind();
    m_effect = {};
    DestroyObject();
}

// A handle of None leaves the layer uncreated, and Note passes over it.
void CLayerBase::Adopt(vem::LayerHandle handle) {
    SetHandle(handle);
    m_root.Bind(handle, "/");
    CHeldLayers::Note(handle);
}

void CLayerBase::SetPriority(Priority priority) {
    SetPlayerPriority(priority);
    // Changes only the local copy. A SetEffectFilter after this, for example, sends effect None
    // together with the new filter.
    m_effect.effect = EffectId::None;
}

void CLayerBase::SetPositionF(float x, float y) {
    vem_layer_set_position(Handle(), {x, y});
}

void CLayerBase::SetRotation(float radians) {
    vem::Matrix matrix;
    vem_layer_get_matrix(Handle(), &matrix);
    vem_layer_set_matrix(Handle(), vem_matrix_rotate(matrix, radians));
    // Without this the player would go on using only the position and ignore the matrix just set.
    SetDefaultTransform(false);
}

void CLayerBase::AlignToAnchor(Anchor horizontal, Anchor vertical) {
    const Size size = GetSize();
    const PointF pivot = GetPivotF();
    SetPivotF(AnchorOffset(horizontal, size.width, pivot.x), AnchorOffset(vertical, size.height, pivot.y));
}

void CLayerBase::SetPivotF(float x, float y) {
    m_root.SetPivotF(x, y);
    SetDefaultTransform(false);
}

void CLayerBase::SetScale(float x, float y) {
    m_root.SetScale(x, y);
    SetDefaultTransform(false);
}

void CLayerBase::SetLayerScale(float x, float y) {
    vem_layer_set_param(Handle(), vem::LayerParam::Scale, {x, y});
}

void CLayerBase::SetColorMulPercent(int alphaPercent, float red, float green, float blue) {
    SetColorMul(FromPercent(alphaPercent), red, green, blue);
}

void CLayerBase::SetColorAddPercent(int alphaPercent, float red, float green, float blue) {
    SetColorAdd(FromPercent(alphaPercent), red, green, blue);
}

void CLayerBase::SetEffectFilter(std::uint32_t filter) {
    m_effect.filter = filter;
    HandOverEffect();
}

void CLayerBase::SetEffectId(EffectId effect) {
    m_effect.effect = effect;
    HandOverEffect();
}

void CLayerBase::SetEffectParams(float first, float second, float third) {
    m_effect.params = {first, second, third};
    HandOverEffect();
}

// Callback and context are stored first, so the one hand-over in SetEffectId carries all three.
// The layer keeps the bare context pointer and does not own it.
void CLayerBase::SetEffectCallback(EffectCallback callback, void* context) {
    m_effect.callback = callback;
    m_effect.context = context;
    SetEffectId(EffectId::Callback);
}

// Sends the whole block each time, so a change of one setting repeats the others as they stand.
// The assertion stops the build if the block outgrows what the player accepts.
void CLayerBase::HandOverEffect() {
    static_assert(sizeof m_effect <= vem::kMaxEffectBlockSize);
    vem_layer_set_effect_block(Handle(), &m_effect, sizeof m_effect);
}

void CLayerBase::Render() {
    vem_render(Handle());
}

const char* CLayerBase::GetName() const {
    return vem_layer_get_name(Handle());
}

bool CLayerBase::IsShown() const {
    std::uint32_t flags = 0;
    vem_layer_get_flags(Handle(), &flags);
    return flags & vem::kLayerVisible;
}

std::uint16_t CLayerBase::GetStateWord() const {
    return StateOf(*this).drawOrder;
}

void CLayerBase::SetPlayRate(float rate) {
    vem_layer_set_play_rate(Handle(), rate);
}

void CLayerBase::Play(bool show) {
    SetPlayRate(1);
    SetVisible(show);
}

void CLayerBase::Stop(bool show) {
    SetPlayRate(0);
    SetVisible(show);
}

bool CLayerBase::IsPlaying() const {
    // Any rate other than 0 counts, so a layer slowed to 0.5 is still playing.
    return StateOf(*this).playRate != 0;
}

void CLayerBase::SetClipTexture(std::string_view path, std::string_view textureName) {
    if (CMovieClip* clip = GetMovieClip(path))
        clip->SetTextureByName(textureName);
}

void CLayerBase::SetTextureOfClips(std::string_view path, const VEM_BITMAP_INFO& info) {
    ForEachNamesake(vem_clip_find(Handle(), path), [&](vem::ClipId id) { vem_clip_replace_bitmap(id, info); });
}

void CLayerBase::SetClipVisible(std::string_view path, bool visible) {
    // Binds a clip on the stack instead of taking a pooled one. If the path leads nowhere, nothing
    // happens.
    if (CMovieClip clip; clip.Bind(m_root.Id(), path))
        clip.SetVisible(visible);
}

// Leaves the clips inside each namesake on their own frames, unlike RewindClips, which passes true
// for withChildren.
void CLayerBase::SetClipFrame(std::string_view path, std::uint32_t frame, bool play) {
    ForEachNamesake(vem_clip_find(Handle(), path),
                    [&](vem::ClipId id) { CMovieClip::SetFrameById(id, frame, false, play, path); });
}

void CLayerBase::SetClipLabel(std::string_view path, std::string_view label, bool play) {
    ForEachNamesake(vem_clip_find(Handle(), path),
                    [&](vem::ClipId id) { CMovieClip::SetFrameLabelById(id, label, false, play, path); });
}

void CLayerBase::SetClipsVisible(std::string_view path, bool visible) {
    ForEachNamesake(vem_clip_find(Handle(), path), [visible](vem::ClipId id) {
        vem_clip_set_property(id, vem::FlagProperty::Visible, visible);
        vem_clip_set_property(id, vem::FlagProperty::Dirty, true);
    });
}

void CLayerBase::RewindClips(std::string_view path) {
    ForEachNamesake(vem_clip_find(Handle(), path),
                    [&](vem::ClipId id) { CMovieClip::SetFrameById(id, 0, true, false, path); });
}

namespace {

template <class Visit>
void ForEachClipNamed(vem::ClipId parent, std::string_view name, const Visit& visit) {
    // Room for the usual few on the stack, so that a steady frame allocates nothing.
    constexpr std::size_t kNamesakesAtOnce = 32;
    std::array<vem::ClipId, kNamesakesAtOnce> some{};
    const auto count = static_cast<std::size_t>(vem_clip_find_all_named(parent, name, some));
    // The count covers all matches, even those that did not fit. With 5, the first 5 entries are
    // visited; with 40, the 32 on the stack are dropped and a second search fills a vector of 40,
    // so no clip is visited twice.
    if (count <= some.size()) {
        std::for_each_n(some.begin(), count, visit);
        return;
    }
    std::vector<vem::ClipId> all(count);
    vem_clip_find_all_named(parent, name, all);
    std::ranges::for_each(all, visit);
}

}  // namespace

void CLayerBase::SetVisibleOfClipsNamed(std::string_view name, bool visible) const {
    ForEachClipNamed(m_root.Id(), name, [&](vem::ClipId id) {
        vem_clip_set_property(id, vem::FlagProperty::Visible, visible);
        vem_clip_set_property(id, vem::FlagProperty::Dirty, true);
    });
}

void CLayerBase::SetTextureOfClipsNamed(std::string_view name, const VEM_BITMAP_INFO& info) const {
    ForEachClipNamed(m_root.Id(), name, [&](vem::ClipId id) { vem_clip_replace_bitmap(id, info); });
}

void CLayer::Create(const CFileData* package, std::string_view symbolName, Priority priority, std::uint32_t mode) {
    if (package && !IsCreated()) {
        const vem::PackageId packageId = package->GetPackageId();
        // Such a package ends the call early: the slot stays uncreated, and its priority is not
        // touched either.
        if (packageId < vem::PackageId::None)
            return;
        // Stored before Adopt sets the handle, so a thread that sees the layer as created also
        // finds its package id. If the symbol is lacking, the id stays behind but counts for
        // nothing while there is no handle.
        m_fileDataId = package->GetId();
        if (vem::SymbolRecord symbol; vem_utils_find_symbol(&symbol, packageId, symbolName) >= 0)
            Adopt(vem_layer_create(symbol.id));
        if (mode == kDefaultLayerMode)
            vem_layer_set_flags(Handle(), vem::kLayerCreationMode, vem::kLayerCreationMode);
    }
    SetPriority(priority);
}

// The first failure ends the loop, so fewer than `count` layers may be ready. Layers prepared
// before it are kept.
void PrepareLayers(const CFileData* package, std::string_view symbolName, int count) {
    if (!package || package->GetPackageId() < vem::PackageId::None)
        return;
    vem::SymbolRecord symbol;
    if (vem_utils_find_symbol(&symbol, package->GetPackageId(), symbolName) < 0)
        return;
    // One at a time: the main thread's frames wait for the player's lock while each is made.
    for (int i = 0; i < count; ++i)
        if (vem_layer_prepare(symbol.id) < 0)
            return;
}

void DropPreparedLayers() {
    vem_layer_drop_prepared();
}

void CLayer::Destroy() {
    if (!IsCreated())
        return;
    // Reset before the base gives up the handle. Afterwards the slot may already belong to another
    // thread's layer, and this would wipe that layer's package id.
    m_fileDataId = kNoPackage;
    CLayerBase::Destroy();
}

Size CLayer::GetSize() const {
    const vem::LayerState state = StateOf(*this);
    return {state.width, state.height};
}

}  // namespace QZ2D
