#include "qz2d/text/font_set.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <span>
#include <vector>

#include "host/gfx/capture.h"
#include "host/zel/log.h"
#include "platform/worker_pool.h"
#include "qz2d/text/glyph_cache.h"
#include "qz2d/text/glyph_strips.h"
#include "qz2d/text/layout_cache.h"
#include "qz2d/text/picture_glyphs.h"
#include "qz2d/text/text_queue.h"

using QZ2D::Anchor;

namespace {

float AnchorPoint(Anchor anchor, int first, int last) {
    return static_cast<float>(anchor == Anchor::End ? last : anchor == Anchor::Center ? (first + last) / 2 : first);
}

}  // namespace

struct FontSet::Work {
    Work(int capacity, int records, int textureWidth, int textureHeight)
        : glyphs(capacity, textureWidth, textureHeight), queue(records) {}

    Layout LayoutText(std::string_view text) {
        Layout layout;
        const auto records = queue.FreeRecords();
        layout.records = FontRenderScriptParser::Parse(text, glyphs, records, &layout.bounds);
        layout.newGlyphs = glyphs.LoadFontChipTexture(records.first(layout.records));
        return layout;
    }

    /// A text to queue, with the strips of its glyphs where they are known.
    struct Queued {
        Layout layout;
        std::shared_ptr<const qz2d::GlyphStrips> strips;
    };

    /// Lays the text out as LayoutText does, from the cache where it can: most texts are drawn unchanged frame
    /// after frame.
    Queued LayoutToDraw(std::string_view text) {
        AgeLayouts();
        const auto free = queue.FreeRecords();
        const qz2d::LayoutCache::Layout* known = layouts.Find(text, glyphs.GetMetricsVersion());
        if (known && known->records.size() <= free.size()) {
            const auto records = free.first(known->records.size());
            std::ranges::copy(known->records, records.begin());
            return {{.records = static_cast<int>(records.size()),
                     .bounds = known->bounds,
                     .newGlyphs = !known->chipsLoaded && glyphs.LoadFontChipTexture(records)},
                    known->strips};
        }
        const Layout layout = LayoutText(text);
        const auto records = free.first(layout.records);
        // A layout that took every free record may have been cut short, and a glyph that found no room for its
        // metrics is measured again at every layout, with its warnings.
        if (records.size() == free.size() || !glyphs.HasRoomForMetrics() || !layouts.IsWorthStoring(text))
            return {layout, nullptr};
        return {layout, layouts.Store(text, records, layout.bounds, glyphs)};
    }

    /// Under the lock: the queue cleared, and the cache of layouts a frame older, with the frames that ended while
    /// another thread held the set.
    void EndFrame() {
        queue.Clear();
        AgeLayouts();
        layouts.EndFrame();
    }

    /// Under the lock: the cache of layouts as old as the frames that ended without it.
    void AgeLayouts() {
        for (int frame = framesEndedUnlocked.exchange(0, std::memory_order_relaxed); frame > 0; --frame)
            layouts.EndFrame();
    }

    /// Runs the action under the set's lock; a set that is not created gives an empty result.
    template <class Action>
    static auto Use(const std::unique_ptr<Work>& work, Action action) -> decltype(action(*work)) {
        if (!work)
            return decltype(action(*work))();
        const std::scoped_lock lock(work->mutex);
        return action(*work);
    }

    std::mutex mutex;
    /// Frames that ended with nothing queued while another thread held the lock.
    std::atomic<int> framesEndedUnlocked = 0;
    qz2d::GlyphCache glyphs;
    qz2d::TextQueue queue;
    qz2d::LayoutCache layouts;
};

FontSet::FontSet(int capacity) : m_capacity(std::max(capacity, 1)) {}

FontSet::~FontSet() {
    Release();
}

void FontSet::Create(int records, int textureWidth, int textureHeight) {
    Release();
    m_work = std::make_unique<Work>(m_capacity, records, textureWidth, textureHeight);
    AttachDrawCallbacks(m_group);
}

void FontSet::Release() {
    DetachDrawCallbacks();
    m_work = nullptr;
}

void FontSet::SetFont(int slot, std::string_view faceName, qz2d::Charset charset) {
    Work::Use(m_work, [&](Work& work) { work.glyphs.SetFont(slot, faceName, charset); });
}

void FontSet::ResetGlyphs() {
    Work::Use(m_work, [](Work& work) { work.glyphs.Reset(); });
}

bool FontSet::RegisterExChip(int slot, int size, std::uint32_t code, int width, int height, int pitch,
                             std::span<const std::uint8_t> coverage) {
    return Work::Use(m_work, [&](Work& work) {
        return work.glyphs.RegisterPicture(slot, size, code, width, height, pitch, coverage);
    });
}

void FontSet::RegisterPictureGlyphs(int slot) {
    for (const qz2d::PictureGlyph& picture : qz2d::GetPictureGlyphs())
        RegisterExChip(slot, picture.size, picture.code, picture.width, picture.height, picture.width,
                       picture.coverage);
}

qz2d::TextBounds FontSet::Measure(std::string_view text) {
    return Work::Use(m_work, [&](Work& work) { return FontRenderScriptParser::Measure(text, work.glyphs); });
}

FontSet::Layout FontSet::LayoutText(std::string_view text) {
    return Work::Use(m_work, [&](Work& work) { return work.LayoutText(text); });
}

void FontSet::DrawText(float x, float y, QZ2D::Priority priority, std::string_view text,
                       const qz2d::TextOptions& options) {
    if (priority > QZ2D::kBackPriority)
        return;
    Work::Use(m_work, [&](Work& work) {
        auto [layout, strips] = work.LayoutToDraw(text);
        if (layout.records == 0)
            return;
        const qz2d::TextBounds& bounds = layout.bounds;
        const qz2d::TextTransform transform(options.scaleX, options.scaleY, options.rotation);
        const QZ2D::PointF anchor = transform({AnchorPoint(options.hAlign, bounds.left, bounds.right),
                                               AnchorPoint(options.vAlign, bounds.top, bounds.bottom)});
        work.queue.Add(priority, layout.records, {x - anchor.x, y - anchor.y}, options, std::move(strips));
    });
}

void FontSet::AttachDrawCallbacks(unsigned group) {
    m_group = group;
    if (!IsCreated())
        return;
    const int key = static_cast<int>(group);
    m_drawHook = QZ2D::AddPostLevelCallback(
        key, [this](int level) { DrawPriority(level); }, &m_work->queue.GetCommandPriorities());
    m_endHook = QZ2D::AddDrawCallback(QZ2D::DrawList::End, key, [this](int) { EndFrame(); });
}

void FontSet::DetachDrawCallbacks() {
    m_drawHook = {};
    m_endHook = {};
}

void FontSet::DrawPriority(QZ2D::Priority priority) {
    // Called for every level of every frame; most hold none of the set's texts, and pass without its lock.
    if (m_work && !m_work->queue.HasCommands(priority))
        return;
    Work::Use(m_work, [&](Work& work) { work.queue.Draw(priority, work.glyphs, m_accumulateAlpha); });
}

void FontSet::EndFrame() {
    if (!m_work)
        return;
    // A loading thread may hold the set for a long while, laying out one text after another. A frame that queued
    // nothing has nothing to clear, and does not wait for it: the cache of layouts counts its end under the next
    // lock, before any draw looks into it.
    std::unique_lock lock(m_work->mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        if (m_work->queue.IsEmpty()) {
            m_work->framesEndedUnlocked.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        lock.lock();
    }
    m_work->EndFrame();
}

void FontSet::PrepareGlyphs(std::string_view text) {
    // Room for a shadow and an outline of each character.
    constexpr std::size_t kRecordsPerCharacter = 3;
    std::vector<qz2d::GlyphCache::Character> records(text.size() * kRecordsPerCharacter);
    const int count =
        Work::Use(m_work, [&](Work& work) { return FontRenderScriptParser::Parse(text, work.glyphs, records); });
    // A glyph at a time, so that a frame that draws with the set meanwhile waits for one at most.
    for (const qz2d::GlyphCache::Character& record : std::span(records).first(static_cast<std::size_t>(count)))
        Work::Use(m_work, [&](Work& work) { work.glyphs.PrepareGlyphs({&record, 1}); });
}

void FontSet::PrepareLayouts() {
    Work::Use(m_work, [](Work& work) { work.layouts.Prepare(); });
}

void FontSet::PrepareTexture() {
    if (!gfx::IsScreenDrawing())
        return;
    // A step at a time, so that a frame that draws with the set meanwhile waits for one at most.
    while (Work::Use(m_work, [](Work& work) { return !work.glyphs.GetChipTexture().Prepare(); })) {
    }
}

void FontSet::PrepareTallerTexture() {
    const int rows = Work::Use(m_work, [](Work& work) { return work.glyphs.GetChipTexture().TallerRows(); });
    // A step at a time, as the texture's own.
    while (Work::Use(m_work, [&](Work& work) { return !work.glyphs.GetChipTexture().PrepareTaller(rows); })) {
    }
}

void FontSet::DropTallerTexture() {
    Work::Use(m_work, [](Work& work) { work.glyphs.GetChipTexture().DropTaller(); });
}

void FontSet::ReserveTextureRows(int rows) {
    Work::Use(m_work, [&](Work& work) { work.glyphs.GetChipTexture().ReserveRows(rows); });
}

bool FontSet::IsTextureMade() const {
    return Work::Use(m_work, [](Work& work) { return work.glyphs.GetChipTexture().IsMade(); });
}

gfx::TexturePtr FontSet::GetChipTexture() const {
    return Work::Use(m_work, [](Work& work) { return work.glyphs.GetChipTexture().Fetch(); });
}

int FontSet::GetTextureUsagePercent() const {
    return Work::Use(m_work, [](Work& work) { return work.glyphs.GetChipTexture().GetUsage(); });
}

int FontSet::GetCachedCount() const {
    return Work::Use(m_work, [](Work& work) { return work.glyphs.Count(); });
}

int FontSet::GetCharacterMemoryUsagePercent() const {
    return static_cast<int>(std::int64_t{GetCachedCount()} * qz2d::kFullUsage / m_capacity);
}

bool FontSet::IsFullerThan(int limit) const {
    return GetTextureUsagePercent() > limit || GetCharacterMemoryUsagePercent() > limit;
}

void FontSet::LogUsage(const char* category, const char* prefix) const {
    zel_log_misc(category, "%sTextureUsage = %2.2f%%, CharacterMemoryUsage = %2.2f%%", prefix,
                 GetTextureUsagePercent() / 100.0, GetCharacterMemoryUsagePercent() / 100.0);
}

namespace qz2d {

namespace {

/// The last holder lets go of a shared set on the main thread, in the frame that ends its scene: nothing draws it from
/// then on, but its glyph cache's memory is given back on the background worker, whose unmapping would otherwise
/// take milliseconds of that frame at load.
void DeleteOffFrame(FontSet* font) {
    font->DetachDrawCallbacks();
    GetBackgroundWorkerPool().Post([font] { delete font; });
}

}  // namespace

std::shared_ptr<FontSet> SharedFontSet::Get() {
    std::shared_ptr<FontSet> font = m_font.lock();
    if (!font) {
        m_font = font = std::shared_ptr<FontSet>(new FontSet(m_desc.glyphs), DeleteOffFrame);
        font->Create(m_desc.glyphs, m_desc.chipTexture.width, m_desc.chipTexture.height);
        font->SetFont(0, m_desc.face);
        font->DetachDrawCallbacks();
        font->SetAccumulateAlpha(m_desc.accumulateAlpha);
    }
    return font;
}

}  // namespace qz2d
