/*
 * Builds the row of entries for the open group, moves the cursor along it and fills the seven
 * cards from it. An accepted step changes m_cursor at once, while the cards follow the frame value
 * of the scroll clip, so the two can differ while a scroll runs. Rebuild replaces the whole list,
 * whereas MoveCursor just sets a new scroll target. The clip's callbacks then refresh the cards
 * and the bar as it runs.
 */
#include <algorithm>
#include <utility>

#include "assets/pictures/loose_pictures.h"
#include "assets/sound/sound_control.h"
#include "gamedata/adventure/map_progress.h"
#include "io/input.h"
#include "platform/config.h"
#include "qz2d/layers/movie_clip.h"
#include "scene/events/adventure/map_select.h"

// The list of the map select: its entries, the cursor, the scroll and the seven cards.

namespace PawletAdventure {

namespace {

constexpr int kCursorSound = 14;
constexpr int kMiddleSlot = 4;
constexpr float kScrollSpeed = 32.3f;
constexpr float kFastScrollFactor = 2.0f;

/// Where the last accepted step started, over every map select of the process.
int& PreviousCursor() {
    static int previous = -1;
    return previous;
}

}  // namespace

// Scroll frames per entry, or 0 without a clip, so test it before dividing by it.
int CMapSelectComponent::GetScrollStep() const {
    return m_scrollClip ? m_scrollClip->GetSpan() : 0;
}

int CMapSelectComponent::GetTopIndex() const {
    const int step = GetScrollStep();
    // Counts whole steps scrolled: at a step of 10, a value of 34 gives entry 3.
    return step > 0 ? m_scrollClip->value / step : 0;
}

void CMapSelectComponent::BuildEntries() {
    m_entries = BuildMapSelectEntries(m_lists, m_openGroupId);
    if (const int step = GetScrollStep(); step > 0) {
        m_scrollClip->value = m_scrollClip->target = 0;
        // The scroll value of the last entry: five entries at a step of 10 give 40.
        m_scrollMax = (static_cast<int>(m_entries.size()) - 1) * step;
        m_scrollClip->Update();
    }
    m_imageCache.clear();
}

void CMapSelectComponent::Rebuild(int focusGroup) {
    BuildEntries();
    m_cursor = FindEntryCursor(m_entries, focusGroup, m_selectedMapId);
    if (m_scrollClip) {
        // The strip runs from the first entry to the cursor. RefreshListSlots reads this value, so
        // entry 0 is in the middle at first.
        m_scrollClip->value = 0;
        m_scrollClip->target = GetScrollStep() * m_cursor;
    }
    RefreshListSlots();
    RefreshDetail();
    UpdateScrollBar();
}

void CMapSelectComponent::MoveCursor() {
    using IOUtility::Knob;
    int direction = 0;
    if (IOUtility::IsKnobTurnedRight(Knob::Left) || IOUtility::IsKnobTurnedRight(Knob::Right))
        direction = 1;
    else if (IOUtility::IsKnobTurnedLeft(Knob::Left) || IOUtility::IsKnobTurnedLeft(Knob::Right))
        direction = -1;
    const int count = static_cast<int>(m_entries.size());
    if (direction == 0 || count == 0)
        return;
    const bool skipDone = IOUtility::IsHeld(IOUtility::Switch::FxL) || IOUtility::IsHeld(IOUtility::Switch::FxR);
    const int next = FindNextEntry(m_entries, m_cursor, direction, skipDone);
    int& previous = PreviousCursor();
    if (previous < 0)
        previous = m_cursor;
    // Reaching entry 0 while going right, or the last entry while going left, means that the step
    // went round the end.
    const bool wrap = (next == 0 && direction > 0) || (next == count - 1 && direction < 0);
    const float modeFactor = IsAppModeQXR() ? kFastScrollFactor : 1.0f;
    if (m_scrollClip) {
        // A wrapping step in QXR mode runs at 2 * 32.3 * 2 = 129.2.
        m_scrollClip->speed = modeFactor * kScrollSpeed * (wrap ? kFastScrollFactor : 1.0f);
        const bool lastWrapped = (m_cursor == 0 && previous == count - 1) || (m_cursor == count - 1 && previous == 0);
        // An ordinary step may retarget a running scroll. A wrapping step, or the one after it, is
        // dropped until the scroll has arrived.
        if (m_scrollClip->value != m_scrollClip->target && (wrap || lastWrapped))
            return;
    }
    CtrlSound::Play(Sound::Bank::System, kCursorSound);
    previous = m_cursor;
    m_cursor = next;
    if (m_scrollClip)
        m_scrollClip->target = GetScrollStep() * m_cursor;
    RefreshDetail();
}

qz2d::VemTexturePtr CMapSelectComponent::GetCardImage(const std::string& name) {
    auto found = m_imageCache.find(name);
    if (found == m_imageCache.end()) {
        qz2d::VemTexturePtr picture = m_cardPictures.Find(name);
        // The loader is used when m_cardPictures has no picture, and the result is kept until
        // BuildEntries clears the cache.
        found = m_imageCache.emplace(name, picture ? std::move(picture) : LoadPawAdvMapTexture(name)).first;
    }
    return found->second;
}

void CMapSelectComponent::RefreshListSlots() {
    const int top = GetTopIndex();
    for (int i = 1; i <= kListSlots; ++i) {
        MapListSlot& slot = *m_listSlots[i - 1];
        // Slot 4 gets top itself. With top at 0, slots 1 to 3 get -3 to -1 and are hidden.
        const int k = top - kMiddleSlot + i;
        const bool shown = k >= 0 && k < static_cast<int>(m_entries.size());
        if (QZ2D::CLayerBase* layer = slot.GetLayer())
            layer->SetVisible(shown);
        if (!shown)
            continue;
        const MapSelectEntry& entry = m_entries[k];
        slot.image = GetCardImage(GetEntryPictureName(entry));
        if (entry.kind == MapSelectEntryKind::Map) {
            slot.mapId = entry.id;
            slot.complete = !HasRewardsLeft(entry.id);
            slot.locked = !IsMapUnlocked(entry.id);
            slot.selected = entry.id == m_selectedMapId;
        } else if (entry.kind == MapSelectEntryKind::Group) {
            slot.complete = AreAllGroupMapsCleared(entry.id);
        }
        slot.kind = entry.kind;
    }
    for (const auto& slot : m_listSlots)
        slot->Apply();
}

void CMapSelectComponent::UpdateScrollBar() {
    QZ2D::CMovieClip* bar = m_mainLayer ? m_mainLayer->GetMovieClip("bar_usr") : nullptr;
    if (!bar || !m_scrollClip)
        return;
    const auto last = static_cast<float>(bar->GetLabelFrame("max"));
    // A list of one entry has a maximum of 0, which must not be divided by.
    const float ratio = m_scrollMax > 0 ? static_cast<float>(m_scrollClip->value) / static_cast<float>(m_scrollMax) : 0;
    // Clamped because converting a negative float to an unsigned integer is undefined.
    bar->SetFrame(static_cast<std::uint32_t>(std::max(0.0f, last * ratio)), false, false);
}

}  // namespace PawletAdventure
