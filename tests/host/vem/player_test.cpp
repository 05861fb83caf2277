#include "host/vem/player.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/vem/library.h"

namespace {

using namespace vem;

constexpr int kWide = 0;
constexpr int kHolder = 1;
constexpr int kNarrow = 2;
constexpr std::size_t kWideChildren = 200;

/// A symbol of many plain boxes, one that holds it, and one of a single box.
std::shared_ptr<const Library> Symbols() {
    format::Package package;
    package.symbols = {{.name = "wide", .placements = std::vector<format::Placement>(kWideChildren)},
                       {.name = "holder", .placements = {{.content = format::Content::Symbol, .index = kWide}}},
                       {.name = "narrow", .placements = {{}}}};
    static const TextureCallbacks kNoTextures;
    return std::make_shared<const Library>("symbols", std::move(package), kNoTextures);
}

TEST(Player, AClipsSlotDoesNotKeepRoomForTheChildrenOfALargerSymbol) {
    Player player;
    const auto library = Symbols();
    Layer& layer = *player.CreateLayer();
    Clip& root = *(layer.root = player.CreateClip(layer, nullptr));

    ASSERT_TRUE(player.SetSymbol(root, library, kHolder));
    Clip& held = *root.children.at(0).clip;
    ASSERT_EQ(held.children.size(), kWideChildren);
    // The held clip's slot goes back to the pool, and comes out again among the wide symbol's boxes.
    ASSERT_TRUE(player.SetSymbol(root, library, kNarrow));
    ASSERT_TRUE(player.SetSymbol(root, library, kWide));
    EXPECT_LT(held.children.capacity(), kWideChildren);

    ASSERT_TRUE(player.SetSymbol(root, library, kNarrow));
    EXPECT_LT(root.children.capacity(), kWideChildren);
    EXPECT_EQ(root.children.size(), 1u);
    player.DestroyLayer(layer);
}

TEST(Player, ASymbolSetAgainStartsOverInTheClipsThatItHasUnlessTheyChanged) {
    Player player;
    const auto library = Symbols();
    Layer& layer = *player.CreateLayer();
    Clip& root = *(layer.root = player.CreateClip(layer, nullptr));
    ASSERT_TRUE(player.SetSymbol(root, library, kHolder));
    Clip& held = *root.children.at(0).clip;
    Clip& box = *held.children.at(5).clip;
    const Clip::Child* boxes = held.children.data();
    held.set.name = "renamed";
    root.children[0].nameHash = HashName("renamed");
    box.set.visible = false;

    // What the game set below is gone, as in new clips, and the clips and their room are the same.
    ASSERT_TRUE(player.SetSymbol(root, library, kHolder));
    ASSERT_EQ(root.children.at(0).clip, &held);
    EXPECT_EQ(held.children.data(), boxes);
    EXPECT_FALSE(held.set.name);
    EXPECT_EQ(root.children[0].nameHash, HashName(held.placement->name));
    EXPECT_TRUE(box.set.visible);

    // A clip attached below is not the symbol's, and so the symbol's clips are made anew.
    held.children.push_back({.clip = player.CreateClip(layer, &held)});
    ASSERT_TRUE(player.SetSymbol(root, library, kHolder));
    EXPECT_EQ(root.children.at(0).clip->children.size(), kWideChildren);
    player.DestroyLayer(layer);
}

TEST(Player, ALayerPreparedAheadIsListedOnlyWhenTakenAndThenAsALayerMadeThen) {
    Player player;
    const auto library = Symbols();
    const SymbolId holder{.package = PackageId{1}, .index = kHolder};
    Layer& prepared = *player.PrepareLayer(holder, library);
    EXPECT_TRUE(player.Layers().empty());
    ASSERT_EQ(prepared.root->children.at(0).clip->children.size(), kWideChildren);
    EXPECT_EQ(prepared.name, "holder");

    Layer& before = *player.CreateLayer();
    // Another symbol's, or the same symbol's from a package read again, is not taken.
    EXPECT_EQ(player.TakePrepared({.package = PackageId{1}, .index = kWide}, library.get()), nullptr);
    EXPECT_EQ(player.TakePrepared(holder, Symbols().get()), nullptr);
    ASSERT_EQ(player.TakePrepared(holder, library.get()), &prepared);
    EXPECT_EQ(player.Layers(), (std::vector<Layer*>{&before, &prepared}));
    EXPECT_EQ(player.TakePrepared(holder, library.get()), nullptr);

    // One that nothing takes goes with its clips.
    const ClipId left = player.PrepareLayer(holder, library)->root->Id();
    player.DropPrepared();
    EXPECT_EQ(player.Find(left), nullptr);
    EXPECT_EQ(player.TakePrepared(holder, library.get()), nullptr);
    EXPECT_EQ(player.Layers().size(), 2u);
    player.DestroyLayer(prepared);
    player.DestroyLayer(before);
}

}  // namespace
