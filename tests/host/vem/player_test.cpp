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

}  // namespace
