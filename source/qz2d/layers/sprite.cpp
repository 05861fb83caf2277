/*
 * Looks up images by name, by package or from a bitmap info, and shows them with sprites from two
 * tables of fixed slots. Persistent sprites take the first free slot under the table's lock and
 * keep it until they are destroyed. Frame sprites are handed out in order by a counter, without
 * that lock, and their layers are used again after ResetFrameSprites. A failed lookup travels as
 * an empty FoundImage, for which no layer is made and no picture is replaced.
 */
#include "qz2d/layers/sprite.h"

#include <string>

#include "host/vem/vem.h"
#include "host/zel/log.h"
#include "qz2d/immortal.h"
#include "qz2d/layers/slot_table.h"
#include "qz2d/log.h"
#include "qz2d/packages/file_data.h"

namespace QZ2D {
namespace {

struct SpriteTables {
    SlotTable<CSprite, kSpriteTableSize> persistent;
    SlotTable<CSprite, kSpriteTableSize> perFrame;
    // The slots below this count are in use in the current frame; the next sprite takes the slot
    // at this index.
    int perFrameCount = 0;
};

SpriteTables& Tables() {
    static auto& tables = MakeImmortal<SpriteTables>();
    return tables;
}

using FoundImage = std::optional<VEM_BITMAP_INFO>;

// An id of 0 or less stands for no image.
FoundImage IfFound(const VEM_BITMAP_INFO& info) {
    return info.id > 0 ? FoundImage(info) : std::nullopt;
}

FoundImage FindImage(std::string_view name) {
    return IfFound(FindBitmapInfo(name));
}

// Without a package nothing is found; there is no fall back to the search by name alone.
FoundImage FindImage(const CFileData* package, std::string_view name) {
    return package ? IfFound(package->GetBitmapInfo(name)) : std::nullopt;
}

// Without an image the sprite is not created, so a slot of the table stays free and
// CreateInFreeSlot returns null for it.
void CreateOrSetPriority(CSprite& sprite, const FoundImage& image, Priority priority) {
    if (image)
        sprite.CreateFromBitmapInfo(*image, priority);
    else
        sprite.SetPriority(priority);
}

bool Show(CSprite& sprite, const FoundImage& image) {
    if (image)
        sprite.SetBitmapInfo(*image);
    return image.has_value();
}

/// Nothing, after a message, when the table is full.
std::optional<CSprite*> CreatePersistent(const FoundImage& image, Priority priority) {
    // The result has two kinds of failure: no value for a full table, and a null pointer for a
    // slot whose sprite was not created. The table's lock is held while the sprite is created, so
    // two threads cannot get the same slot.
    const auto sprite =
        Tables().persistent.CreateInFreeSlot([&](CSprite& slot) { CreateOrSetPriority(slot, image, priority); });
    if (!sprite)
        zel_log_info(kLogCategory, "CreateSprite() スプライト最大数を超えています %d\n", kSpriteTableSize);
    return sprite;
}

CSprite* CreateNamed(const FoundImage& image, std::string_view name, Priority priority) {
    const auto sprite = CreatePersistent(image, priority);
    // A full table has had its message in CreatePersistent, so this one is for the null pointer
    // alone. Callers get null for both.
    if (sprite && !*sprite)
        zel_log_info(kLogCategory, "CreateSprite() 指定したスプライトは存在しません %s\n", std::string(name).c_str());
    return sprite.value_or(nullptr);
}

CSprite* DrawForFrame(const FoundImage& image, int x, int y, float alpha, Priority priority, BlendMode blend) {
    SpriteTables& tables = Tables();
    if (tables.perFrameCount >= kSpriteTableSize) {
        zel_log_info(kLogCategory, "DrawSprite() スプライト最大数を超えています %d\n", kSpriteTableSize);
        return nullptr;
    }
    // Without an image the slot stays unused: it would show the picture of an earlier frame.
    if (!image)
        return nullptr;
    CSprite& sprite = tables.perFrame.slots[tables.perFrameCount++];
    // This makes a layer only when the slot has none. Otherwise the layer of an earlier frame
    // lives on with its old picture, which is why the picture is set again below, along with the
    // properties that an earlier caller may have changed.
    sprite.CreateFromBitmapInfo(*image, priority);
    sprite.SetBitmapInfo(*image);
    sprite.SetEffectId(EffectId::None);
    sprite.SetVisible(true);
    sprite.SetRotation(0);
    sprite.SetPosition(x, y);
    // Alpha is the first of the four factors; the colours stay at 1.
    sprite.SetColorMul(alpha, 1, 1, 1);
    sprite.SetColorAdd(0, 0, 0, 0);
    sprite.SetPivot(0, 0);
    sprite.SetScale(1, 1);
    sprite.SetBlendMode(blend);
    return &sprite;
}

}  // namespace

void CSprite::Create(std::string_view imageName, Priority priority) {
    CreateOrSetPriority(*this, FindImage(imageName), priority);
}

void CSprite::CreateFromFileData(const CFileData* package, std::string_view imageName, Priority priority) {
    CreateOrSetPriority(*this, FindImage(package, imageName), priority);
}

void CSprite::CreateFromBitmapInfo(const VEM_BITMAP_INFO& info, Priority priority) {
    // An existing layer keeps its picture here; only SetBitmapInfo replaces it.
    if (!IsCreated())
        Adopt(vem_layer_create_from_bitmap(info));
    SetPriority(priority);
}

bool CSprite::SetImage(std::string_view imageName) {
    return Show(*this, FindImage(imageName));
}

bool CSprite::SetImageFromFileData(const CFileData* package, std::string_view imageName) {
    return Show(*this, FindImage(package, imageName));
}

void CSprite::SetBitmapInfo(const VEM_BITMAP_INFO& info) {
    vem_layer_replace_bitmap(Handle(), info);
}

CSprite* CreateSprite(std::string_view imageName, Priority priority) {
    return CreateNamed(FindImage(imageName), imageName, priority);
}

CSprite* CreateSpriteFromFileData(const CFileData* package, std::string_view imageName) {
    constexpr Priority kPriority = 10;
    return CreateNamed(FindImage(package, imageName), imageName, kPriority);
}

CSprite* CreateSpriteFromBitmapInfo(const VEM_BITMAP_INFO& info, Priority priority) {
    // The info is taken as it is, without the test of its id that a lookup by name makes, so a bad
    // one shows only when the creation fails.
    const auto sprite = CreatePersistent(info, priority);
    if (sprite && !*sprite)
        zel_log_info(kLogCategory, "CreateSprite() 指定したBitmapInfoは存在しません %x\n",
                     static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&info)));
    return sprite.value_or(nullptr);
}

CSprite* DrawSprite(std::string_view imageName, int x, int y, float alpha, Priority priority, BlendMode blend) {
    return DrawForFrame(FindImage(imageName), x, y, alpha, priority, blend);
}

CSprite* DrawSpriteFromBitmapInfo(const VEM_BITMAP_INFO& info, int x, int y, float alpha, Priority priority,
                                  BlendMode blend) {
    return DrawForFrame(info, x, y, alpha, priority, blend);
}

CSprite* DrawDot(const CFileData* package, int x, int y, float alpha) {
    return DrawForFrame(FindImage(package, "dot2"), x, y, alpha, 0, BlendMode::Normal);
}

// Goes through the slots handed out since the last reset and hides their layers without destroying
// them, so that the next frame can use them again.
void ResetFrameSprites() {
    SpriteTables& tables = Tables();
    for (int i = 0; i < tables.perFrameCount; ++i) {
        CSprite& sprite = tables.perFrame.slots[i];
        sprite.SetVisible(false);
        sprite.SetPivot(0, 0);
        // DrawForFrame sets neither the clip rectangle nor the group, so a caller's changes to
        // them have to be undone here or they would pass to the next user of the slot.
        sprite.EnableClipRect(false);
        sprite.SetGroup(kMainScreenGroup);
    }
    tables.perFrameCount = 0;
}

void DestroyFrameSprites() {
    Tables().perFrame.DestroyAll();
    // The count goes back as well, so that the next sprite starts at the first slot.
    Tables().perFrameCount = 0;
}

void DestroyAllSprites() {
    Tables().persistent.DestroyAll();
    DestroyFrameSprites();
}

// With a package only that package is searched. When nothing is found, the size keeps its old
// value.
bool GetImageSize(std::string_view imageName, const CFileData* package, Size& size) {
    const FoundImage image = package ? FindImage(package, imageName) : FindImage(imageName);
    if (image)
        size = {image->width, image->height};
    return image.has_value();
}

}  // namespace QZ2D
