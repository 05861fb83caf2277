/*
 * Shows a megamix deck on one animation layer that the window and its five cards share. The view
 * makes the layer and hands it to each card, which finds its own clips there by paths built from
 * its key. Most setters change clips or texts at once, but a jacket is kept as a function that
 * runs on each Update. Animations are started by a label and then polled: PlayPhase with
 * IsPastPhase for the window, SetSelected with IsPastSelectLabel for a card. The view's own Update
 * and Draw pass only through the cards.
 */
#include "scene/music_select/megamix_level_select_view.h"

#include <array>
#include <string>

#include "assets/pictures/music_clips.h"
#include "assets/pictures/texture_managers.h"
#include "game/view/field/field_layers.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/rules/level_display.h"
#include "platform/text/format.h"
#include "platform/text/markup.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "scene/music_select/music_title.h"

namespace MusicSelectComponent {
namespace {

constexpr int kMusicSelectPackage = 36;
constexpr QZ2D::Priority kViewPriority = 42;
constexpr int kCardCount = 5;
// Stored levels count from 0, so 0 to 19 show as 01 to 20. The value 20 itself is out of range and
// leads to 00.
constexpr int kLevelsShown = 20;
constexpr int kChartSlots = 5;
// Indexed by IMegamixLevelSelectView::Phase, so the order here must follow that enum.
constexpr const char* kPhaseLabels[] = {"in", "in_end", "out", "out_end"};

struct PickModeLook {
    const char* info;
    const char* guide;
    const char* top;
    const char* flash;
};

// The row number is the mode given to SetPickMode: row 0 for the own deck, rows 1 to 4 for the
// rival's. Moving a row changes what callers get.
constexpr PickModeLook kPickModes[] = {
    {"text_info_mega_zisen", "text_sousa_mega_zisen", "text_top_zisen", "bg_flash_green"},
    {"text_info_mega_tasen_intro", "text_sousa_mega_tasen_intro", "text_top_tasen", "bg_flash_orange"},
    {"text_info_mega_tasen_outro", "text_sousa_mega_tasen_outro", "text_top_tasen", "bg_flash_orange"},
    {"text_info_mega_tasen_intro_rank", "text_sousa_mega_tasen_intro_rank", "text_top_tasen", "bg_flash_orange"},
    {"text_info_mega_tasen_outro_rank", "text_sousa_mega_tasen_outro_rank", "text_top_tasen", "bg_flash_orange"},
};
// Taken for a mode of 5 or more; it shares the heading and the flash with the rival's rows.
constexpr PickModeLook kOtherPickMode{"", "", "text_top_tasen", "bg_flash_orange"};

class MegamixLevelSelectPartialCardView final : public IMegamixLevelSelectPartialCardView {
public:
    // Keys count from 0 and clip names from 1, so key 0 owns "jk_01_usr" and "track_01_usr". The
    // parameter is moved from before the body runs, which is why the body uses m_layer.
    MegamixLevelSelectPartialCardView(std::shared_ptr<QZ2D::CLayer> layer, int key)
        : m_layer(std::move(layer)),
          m_cardPath(FormatString("jk_0%d_usr", key + 1)),
          m_trackPath(FormatString("track_0%d_usr", key + 1)) {
        m_title.SetupOnClip(m_layer.get(), m_trackPath + "/text_usr", kViewPriority);
        m_title.SetOffset(0, 3.0f);
        m_title.SetMarquee(qz2d::Marquee{});
        // The plate's symbol is set before the number is attached, because the number's clip is
        // looked up beneath this one.
        GraphicUtility::SetClipSymbol(m_layer.get(), m_trackPath + "/level_usr", assets::kLevelPlatePackage,
                                      "level_small");
        m_level.SetupOnClip(m_layer.get(), m_trackPath + "/level_usr/num_usr", kViewPriority);
        m_level.SetOffset(0, -3.0f);
        // The level reads 00 until a music is set, the same as for a level that cannot be shown.
        m_level.SetTextF("[f:11][sz:24][c:FFFFFF]%02d", 0);
        m_layer->SetClipVisible(m_trackPath + "/icon_usr", false);
        m_layer->SetClipVisible(m_cardPath + "/icon_usr", false);
    }

    void Update() override {
        // Empty until SetMusicEntry has received an entry, and calling an empty std::function
        // throws.
        if (m_jacket)
            m_jacket();
        m_title.Update();
        m_level.Update();
    }
    void Draw() override {
        m_title.Draw();
        m_level.Draw();
    }
    const std::string& GetTitleText() const override { return m_title.GetText(); }
    void SetSelected(std::int32_t state) override {
        if (state != 0 && state != 1)
            return;
        const char* label = state == 1 ? "select_on" : "select_off";
        for (const std::string& path : {m_cardPath, m_trackPath}) {
            if (QZ2D::CMovieClip* clip = m_layer->GetMovieClip(path))
                clip->SetFrameLabel(label, false, true);
        }
    }
    // Asking the track clip is enough, since SetSelected sends both clips to the same label.
    // Without that clip the answer is false.
    bool IsPastSelectLabel(std::int32_t state) const override {
        const QZ2D::CMovieClip* clip = m_layer->GetMovieClip(m_trackPath);
        const char* label = state == 1 ? "select_on" : state == 0 ? "select_off" : "";
        return clip && clip->IsPastLabel(label);
    }
    void SetCursorVisible(bool visible) override {
        m_layer->SetClipVisible(m_trackPath + "/cursor_usr/arrow_usr", visible);
    }
    // A null entry keeps the previous music on the card. The artist is escaped so that characters
    // in the name are not read as markup.
    void SetMusicEntry(const MusicInfoEntry* entry, std::uint32_t chart) override {
        if (!entry)
            return;
        const DifficultyKind type = GetDifficultyType(*entry, static_cast<int>(chart));
        const int musicId = entry->id;
        // A chart named apart from its music goes by that name here too.
        m_title.SetText("[f:12][c:FFFFFFFF][sz:22]" + scene::GetMusicTitle(musicId, static_cast<int>(chart)) + "/" +
                        platform::EscapeMarkup(scene::GetMusicArtist(musicId, static_cast<int>(chart))));
        // The texture is asked for again on each Update, so a bitmap that the manager returns only
        // later still reaches the clip. The function holds copies of all that it needs and does
        // not depend on the entry staying alive.
        m_jacket = [layer = m_layer, path = m_cardPath + "/jk_usr", musicId, chart] {
            const VEM_BITMAP_INFO jacket = ThreadedTextureLoader::GetJacketTextureManager().GetJacketTexture(
                musicId, static_cast<int>(chart), assets::JacketSize::Normal);
            if (QZ2D::CMovieClip* clip = layer->GetMovieClip(path))
                clip->SetBitmapInfo(jacket);
        };
        m_layer->SetClipTexture(m_trackPath + "/level_usr/level_usr",
                                GetDifficultyFrameLabel(LevelDisplayStyle::Small, type));
        // A chart past the five slots takes 20, which fails the range test below and shows 00. For
        // a real slot, a stored 11 shows 12 and a stored -1 shows 00.
        const int stored = chart < kChartSlots ? entry->level[chart] : kLevelsShown;
        m_level.SetTextF("[f:11][sz:24][c:FFFFFF]%02d", stored >= 0 && stored < kLevelsShown ? stored + 1 : 0);
    }
    void SetMusic(std::uint32_t musicId, std::uint32_t chart) override {
        if (const MusicInfoEntry* entry = FindMusic(static_cast<int>(musicId)))
            SetMusicEntry(entry, chart);
    }
    // Kind 0 hides both icons. Of the others only 1 gives the intro symbols; the track row takes
    // the small version and the card the large one.
    void SetTrackIcon(std::int32_t kind) override {
        m_layer->SetClipVisible(m_trackPath + "/icon_usr", kind != 0);
        m_layer->SetClipVisible(m_cardPath + "/icon_usr", kind != 0);
        const bool intro = kind == 1;
        if (QZ2D::CMovieClip* icon = m_layer->GetMovieClip(m_trackPath + "/icon_usr"))
            icon->SetSymbol(intro ? "icon_megasel_intro_s" : "icon_megasel_outro_s");
        if (QZ2D::CMovieClip* icon = m_layer->GetMovieClip(m_cardPath + "/icon_usr"))
            icon->SetSymbol(intro ? "icon_megasel_intro" : "icon_megasel_outro");
    }

private:
    std::shared_ptr<QZ2D::CLayer> m_layer;
    std::string m_cardPath;
    std::string m_trackPath;
    CKazariFont m_title;
    CKazariFont m_level;
    std::function<void()> m_jacket;
};

class MegamixLevelSelectPartialView final : public IMegamixLevelSelectView,
                                            public std::enable_shared_from_this<MegamixLevelSelectPartialView> {
public:
    MegamixLevelSelectPartialView()
        : m_layer(Game::Field::MakeLayer(kMusicSelectPackage, "window_megamix_level_sel", kViewPriority,
                                         Game::Field::kPlainLayerMode)) {
        // The layer stands still until PlayPhase starts it.
        m_layer->Stop(false);
        m_layer->SetPlayRate(1.0f);
        for (int key = 0; key < kCardCount; ++key)
            m_cards[key] = std::make_shared<MegamixLevelSelectPartialCardView>(m_layer, key);
    }

    void Update() override {
        for (const auto& [key, card] : m_cards)
            card->Update();
    }
    void Draw() override {
        for (const auto& [key, card] : m_cards)
            card->Draw();
    }
    // A phase outside 0 to 3 still sets the layer playing, but from where it stands, without a
    // jump to a label.
    void PlayPhase(std::int32_t phase) override {
        m_layer->SetPlayRate(1.0f);
        m_layer->Play(true);
        if (phase >= 0 && phase < static_cast<std::int32_t>(std::size(kPhaseLabels)))
            m_layer->SetFrameLabel(kPhaseLabels[phase], false, true);
    }
    // The range test comes first because it guards the array access; an unknown phase is never
    // past.
    bool IsPastPhase(std::int32_t phase) const override {
        return phase >= 0 && phase < static_cast<std::int32_t>(std::size(kPhaseLabels)) &&
               m_layer->IsPastLabel(kPhaseLabels[phase]);
    }
    void SetStartText(std::int32_t kind) override {
        if (kind == 0 || kind == 1)
            m_layer->SetClipTexture("start_usr/text_usr", kind == 0 ? "text_start" : "text_megamix_wait");
    }
    void SetBackHidden(bool hidden) override { m_layer->SetVisibleOfClipsNamed("text_back_usr", !hidden); }
    // The mode is unsigned, so a negative number converted to it lands in kOtherPickMode too. Info
    // and guide are exchanged as textures, heading and flash as symbols.
    void SetPickMode(std::uint32_t mode) override {
        const PickModeLook& look = mode < std::size(kPickModes) ? kPickModes[mode] : kOtherPickMode;
        m_layer->SetClipTexture("text_info_usr", look.info);
        m_layer->SetClipTexture("text_sousa_usr", look.guide);
        if (QZ2D::CMovieClip* top = m_layer->GetMovieClip("text_top_usr"))
            top->SetSymbol(look.top);
        if (QZ2D::CMovieClip* flash = m_layer->GetMovieClip("bg_flash_usr"))
            flash->SetSymbol(look.flash);
    }
    // Uses find because operator[] would insert an empty card for an unknown key, which Update
    // would then dereference.
    std::shared_ptr<IMegamixLevelSelectPartialCardView> GetCard(std::int32_t key) const override {
        const auto found = m_cards.find(key);
        return found == m_cards.end() ? nullptr : found->second;
    }

private:
    std::shared_ptr<QZ2D::CLayer> m_layer;
    std::map<std::int32_t, std::shared_ptr<IMegamixLevelSelectPartialCardView>> m_cards;
};

}  // namespace

std::shared_ptr<IMegamixLevelSelectView> CreateMegamixLevelSelectView() {
    return std::make_shared<MegamixLevelSelectPartialView>();
}

}  // namespace MusicSelectComponent
