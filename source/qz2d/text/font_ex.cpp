/*
 * Keeps the process-wide font sets, each built under a lock on its first request and then given
 * its faces and, for some, picture glyphs. Callers get a plain reference, and later calls on it
 * rely on the set's own lock. The music set can be filled on a background worker: its getters wait
 * for that job, while the job reaches the set directly. Released sets are built again by the next
 * request, and may then be preloaded again. Centred prints go to the main screen's set, in a
 * colour kept between calls.
 */
#include "qz2d/text/font_ex.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

#include "host/zel/log.h"
#include "platform/config.h"
#include "platform/worker_pool.h"
#include "qz2d/immortal.h"

namespace {

constexpr int kStandardSlot = 0;
constexpr int kTitleSlot = 10;
constexpr int kBodySlot = 12;
constexpr int kKoreanSlot = 14;

/// A process-wide font set.
class StaticFont {
public:
    using SetUp = void (*)(FontSet&);

    /// `firstRows`: how tall its texture is from the start, where it grows with its shelves otherwise.
    StaticFont(int capacity, QZ2D::Size textureSize, SetUp setUp, unsigned group = QZ2D::kMainScreenGroup,
               int firstRows = 0)
        : m_set(capacity), m_textureSize(textureSize), m_setUp(setUp), m_firstRows(firstRows) {
        // There is nothing to draw yet, so this only notes the group; creating the set hooks it
        // into that group's drawing.
        m_set.AttachDrawCallbacks(group);
    }

    FontSet& Get() {
        const std::scoped_lock lock(m_mutex);
        if (!m_set.IsCreated()) {
            // The one capacity counts both the glyphs that can be cached and the records that can
            // be queued.
            m_set.Create(m_set.GetCapacity(), m_textureSize.width, m_textureSize.height);
            // Comes before the set-up, whose picture glyphs may already take room in the texture.
            m_set.ReserveTextureRows(m_firstRows);
            m_setUp(m_set);
            // A new set has an empty glyph cache, so whatever an earlier preload did is lost and
            // the next one must run.
            m_preloaded = false;
        }
        return m_set;
    }

    // Runs the action with the lock held, so it must not call back into this object. A set that
    // was never asked for is not created just for this.
    template <class Action>
    void IfCreated(Action action) {
        const std::scoped_lock lock(m_mutex);
        if (m_set.IsCreated())
            action(m_set);
    }

    /// Whether a preload has begun since the set was last created.
    bool IsPreloaded() {
        const std::scoped_lock lock(m_mutex);
        return m_set.IsCreated() && m_preloaded;
    }

    /// The set for the first caller since it was created, and null for the others.
    FontSet* BeginPreload() {
        // Get takes the same lock, which is not recursive, so it has to return before the lock is
        // taken here.
        Get();
        const std::scoped_lock lock(m_mutex);
        return std::exchange(m_preloaded, true) ? nullptr : &m_set;
    }

private:
    std::mutex m_mutex;
    FontSet m_set;
    const QZ2D::Size m_textureSize;
    const SetUp m_setUp;
    const int m_firstRows;
    bool m_preloaded = false;
};

/// The music set's preload while it runs on the background worker.
class BackgroundPreload {
public:
    void Start(std::function<void()> body) {
        const std::scoped_lock lock(m_mutex);
        m_job = GetBackgroundWorkerPool().Post(std::move(body));
        // Set after the job is stored, so that a waiter that sees the flag also finds the job.
        m_pending.store(true, std::memory_order_release);
    }

    void Wait() {
        // Spares the usual call, with no preload under way, the lock.
        if (!m_pending.load(std::memory_order_acquire))
            return;
        platform::BackgroundJob job;
        {
            const std::scoped_lock lock(m_mutex);
            job = m_job;
        }
        // Waits on a copy with the lock released, so other threads can still enter. The copy is
        // null when another waiter cleared the job after the flag was read above.
        if (job)
            job->Wait();
        const std::scoped_lock lock(m_mutex);
        // A newer job may have been started during the wait; it must stay pending, so only the job
        // that was waited for is cleared.
        if (m_job == job) {
            m_job.reset();
            m_pending.store(false, std::memory_order_release);
        }
    }

private:
    std::mutex m_mutex;
    platform::BackgroundJob m_job;
    std::atomic<bool> m_pending = false;
};

BackgroundPreload& GetMusicPreload() {
    static BackgroundPreload preload;
    return preload;
}

void RegisterPictureGlyphs(FontSet& set) {
    constexpr int kLastPictureSlot = 14;
    // Emptying the caches also drops the ordinary glyphs, which are added again when texts next
    // need them.
    set.ResetGlyphs();
    for (int slot = 0; slot <= kLastPictureSlot; ++slot)
        set.RegisterPictureGlyphs(slot);
}

void SetUpScreenFont(FontSet& set) {
    const struct {
        int slot;
        const char* face;
        qz2d::Charset charset = qz2d::Charset::ShiftJis;
    } slots[] = {
        {kStandardSlot, FontFace::kStandard},
        {4, FontFace::kHeavy},
        {6, FontFace::kDigital, qz2d::Charset::Ansi},
        {7, FontFace::kBold},
        {8, FontFace::kExtended, qz2d::Charset::Ansi},
        {9, FontFace::kWide, qz2d::Charset::Ansi},
        {kTitleSlot, FontFace::kTitle},
        {11, FontFace::kNumbers, qz2d::Charset::Ansi},
        {kBodySlot, FontFace::kBody},
        {13, FontFace::kBodyFixed},
        {kKoreanSlot, FontFace::kKorean, qz2d::Charset::Hangul},
    };
    for (const auto& [slot, face, charset] : slots)
        set.SetFont(slot, face, charset);
    RegisterPictureGlyphs(set);
}

void SetUpMusicFont(FontSet& set) {
    set.SetFont(kStandardSlot, FontFace::kStandard);
    set.SetFont(kTitleSlot, FontFace::kTitle);
    set.SetFont(kBodySlot, FontFace::kBody);
    set.RegisterPictureGlyphs(kBodySlot);
}

/// The words read in Korean in Korea, behind the Korean face's tag.
void SetUpPlayerTitleFont(FontSet& set) {
    set.SetFont(kBodySlot, FontFace::kBody);
    set.SetFont(kKoreanSlot, FontFace::kKorean, qz2d::Charset::Hangul);
}

/// The messages read in Korean in Korea, behind the Korean face's tag.
void SetUpAppealMessageFont(FontSet& set) {
    set.SetFont(kStandardSlot, FontFace::kBody);
    set.SetFont(kKoreanSlot, FontFace::kKorean, qz2d::Charset::Hangul);
    set.RegisterPictureGlyphs(kStandardSlot);
}

// Both slots hold the face that the screen sets keep in slot 12, so a text looks the same with or
// without the tag that selects that slot.
void SetUpLocationFont(FontSet& set) {
    set.SetFont(kStandardSlot, FontFace::kBody);
    set.SetFont(kBodySlot, FontFace::kBody);
}

struct StaticFonts {
    static constexpr int kScreenCapacity = 98304;
    // The height is a limit, not the first size. From 2,048 rows the next growth is to 3,072, as
    // doubling to 4,096 would pass it.
    static constexpr QZ2D::Size kScreenTexture{2048, 3072};
    /// The main screen's texts of a credit fill more than 1,024 rows, in a play, a battle or a result: as tall from
    /// the start, its texture is made with its storage as the main flow starts, and no frame that lays out the glyph
    /// past those rows makes a taller one.
    static constexpr int kMainScreenRows = 2048;

    StaticFont mainScreen{kScreenCapacity, kScreenTexture, SetUpScreenFont, QZ2D::kMainScreenGroup, kMainScreenRows};
    StaticFont subScreen{kScreenCapacity, kScreenTexture, SetUpScreenFont, QZ2D::kSubScreenGroup};
    StaticFont music{16384, {4096, 4096}, SetUpMusicFont};
    StaticFont playerTitles{2048, {1024, 1024}, SetUpPlayerTitleFont};
    StaticFont location{1024, {1024, 1024}, SetUpLocationFont};
    StaticFont appealMessages{8192, {2048, 2048}, SetUpAppealMessageFont};
};

StaticFonts& Fonts() {
    // Never destroyed at exit, so the sets' contents are given back by ReleaseStaticFontSets
    // instead.
    static auto& fonts = QZ2D::MakeImmortal<StaticFonts>();
    return fonts;
}

// The layouts themselves are thrown away; what stays is the glyphs they put into the cache. Two
// styles and 100 texts make 200 layouts, each under its own hold of the set's lock, so a drawing
// thread can get in between them.
void LayOutInStyles(FontSet& set, std::initializer_list<const char*> styles, std::span<const std::string> texts) {
    for (const char* style : styles)
        for (const std::string& text : texts)
            set.LayoutText(style + text);
}

QZ2D::ColorF g_printColor = vem::kWhite;

[[gnu::format(printf, 3, 0)]] void DrawCentered(int x, int y, const char* format, va_list arguments) {
    char text[4096] = "";
    // The result is the length that the whole text would have: 4,095 bytes still fit beside the
    // terminator, 4,096 do not. A text that is too long is logged and drawn cut short.
    if (std::vsnprintf(text, sizeof text, format, arguments) >= static_cast<int>(sizeof text))
        zel_log_warning("FontEx::Work::Draw", "文字数オーバー");
    FontSet& font = FontEx::GetDefaultFont();
    const qz2d::TextBounds bounds = font.Measure(text);
    if (bounds.IsEmpty())
        return;
    font.DrawText(static_cast<float>(x - bounds.left - bounds.Width() / 2),
                  static_cast<float>(y - bounds.top - bounds.Height() / 2), 0, text, {.color = g_printColor});
}

}  // namespace

std::unique_ptr<FontSet> FontEx::CreateOwnFontSet(int glyphs, int chipTextureSize, std::string_view face) {
    auto set = std::make_unique<FontSet>(glyphs);
    // Must come before the calls below, which do nothing on a set that is not created.
    set->Create(glyphs, chipTextureSize, chipTextureSize);
    set->SetFont(0, face);
    set->SetFont(kKoreanSlot, FontFace::kKorean, qz2d::Charset::Hangul);
    set->RegisterPictureGlyphs(0);
    return set;
}

FontSet& FontEx::GetStaticFontSet(Screen screen) {
    return (screen == Screen::Sub ? Fonts().subScreen : Fonts().mainScreen).Get();
}

void FontEx::PrepareScreenLayouts() {
    for (const Screen screen : {Screen::Main, Screen::Sub})
        GetStaticFontSet(screen).PrepareLayouts();
}

void FontEx::ReloadPictureGlyphs() {
    // A screen's set that is not created yet is left alone, since its set-up registers the
    // pictures anyway.
    Fonts().mainScreen.IfCreated(RegisterPictureGlyphs);
    Fonts().subScreen.IfCreated(RegisterPictureGlyphs);
}

void FontEx::Print(int x, int y, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    DrawCentered(x, y, format, arguments);
    va_end(arguments);
}

void FontEx::PrintColor(int x, int y, const QZ2D::ColorF& color, const char* format, ...) {
    g_printColor = color;
    va_list arguments;
    va_start(arguments, format);
    DrawCentered(x, y, format, arguments);
    va_end(arguments);
}

void FontEx::DiscardQueuedTexts() {
    // The names bind by position and their number must match the members of StaticFonts. A new set
    // has to be added here, in the list below and in ReleaseStaticFontSets.
    auto& [mainScreen, subScreen, music, playerTitles, location, appealMessages] = Fonts();
    for (StaticFont* font : {&mainScreen, &subScreen, &music, &playerTitles, &location, &appealMessages})
        font->IfCreated([](FontSet& set) { set.EndFrame(); });
}

void FontEx::ReleaseStaticFontSets() {
    // The preload works through a plain pointer to the music set, so it must be over before that
    // set's contents are destroyed.
    GetMusicPreload().Wait();
    auto& [mainScreen, subScreen, music, playerTitles, location, appealMessages] = Fonts();
    for (StaticFont* font : {&mainScreen, &subScreen, &music, &playerTitles, &location, &appealMessages})
        font->IfCreated([](FontSet& set) { set.Release(); });
    g_printColor = vem::kWhite;
}

FontSet& MusicFontUtility::GetFont() {
    GetMusicPreload().Wait();
    return Fonts().music.Get();
}

void MusicFontUtility::StartPreloadingAllCharacters(std::vector<std::string> musicTexts,
                                                    std::vector<std::string> headlineTexts) {
    // The job owns the texts, because it may run after the caller has returned.
    GetMusicPreload().Start([musicTexts = std::move(musicTexts), headlineTexts = std::move(headlineTexts)] {
        PreloadAllCharacters(musicTexts, headlineTexts);
    });
}

bool MusicFontUtility::IsPreloaded() {
    // The flag is raised when a preload begins, so the background one has to end first for the
    // answer to mean that its glyphs are cached.
    GetMusicPreload().Wait();
    return Fonts().music.IsPreloaded();
}

void MusicFontUtility::PrepareTexture() {
    GetFont().PrepareTexture();
}

void MusicFontUtility::PreloadAllCharacters(std::span<const std::string> musicTexts,
                                            std::span<const std::string> headlineTexts) {
    // Reaches the set without GetFont, which waits for the background job: called from inside that
    // job, it would wait for itself forever.
    FontSet* set = Fonts().music.BeginPreload();
    if (!set)
        return;
    // Setting this to 0 skips the menu styles only; the headline styles below are cached
    // regardless. Without the setting, both are.
    if (GetApplicationConfig().GetInt("debug_env/MUSIC_FONT_PRELOAD", 1) != 0)
        LayOutInStyles(*set,
                       {"[f:12][c:FFFFFFFF][sz:36]", "[c:FF545754][dsc:33666666:88666666][ds:2][sz:22]",
                        "[f:12][c:FFFFFFFF][sz:22]", "[c:FFFFFFFF][dsc:33666666:88666666][ds:2][sz:16]",
                        "[c:FF545754][dsc:33666666:88666666][ds:2][sz:16]"},
                       musicTexts);
    LayOutInStyles(*set,
                   {"[f:10][c:ffffff][ol:6][olc:000000][sz:65]", "[f:10][c:ffffff][ol:6][olc:000000][sz:46]",
                    "[f:10][c:ffffff][ol:4][olc:000000][sz:30]"},
                   headlineTexts);
    set->LogUsage("MusicFontUtility::PreloadAllCharacters");
}

FontSet& AkaNameFontUtility::GetFont() {
    return Fonts().playerTitles.Get();
}

void AkaNameFontUtility::PreloadAllCharacters(std::span<const std::string> words) {
    if (FontSet* set = Fonts().playerTitles.BeginPreload()) {
        LayOutInStyles(*set, {"[f:12][c:FFFFFFFF][sz:18]"}, words);
        set->LogUsage("AkaNameFontUtility::PreloadAllCharacters");
    }
}

FontSet* AppealCardFontUtility::BeginPreload() {
    // Only marks the preload as begun; the caller that gets the set has to lay the messages out
    // itself, as later callers get null.
    return Fonts().appealMessages.BeginPreload();
}

FontSet& AppealCardFontUtility::GetFont() {
    return Fonts().appealMessages.Get();
}

FontSet& GetSharedF12TextFont() {
    return Fonts().location.Get();
}
