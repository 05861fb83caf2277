/*
 * Tests how the game's layer classes sit on top of the player: creation and draw order, fixed-size
 * tables, lent clips, sprites, digit displays, layer sets and the touch effect pool. Most tests
 * load a small sample package, make layers of its symbols, move the player on by frames and then
 * read back state or rendered pixels. Clips and sprites are lent from tables that an advance on
 * the main thread starts over, while layers keep their places until they are destroyed. Two tests
 * bring in a second thread, and the last one works largely with the player's own functions.
 */
#include <gmock/gmock.h>

#include <array>
#include <thread>

#include "host/vem/player.h"
#include "host/vem/vem.h"
#include "platform/text/format.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/layers/movie_clip_pool.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/layers/touch_effect_pool.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "tests/support/layer_stage.h"

using namespace QZ2D;
using namespace vem::format;
using test::Fill;
using test::Named;
using testing::ElementsAre;

namespace {

constexpr gfx::Color kRed = 0xFFFF0000, kGreen = 0xFF00FF00;

class Layers : public test::LayerStage {
protected:
    static constexpr int kNumber = 91;

    // The numbers chosen here come back in the tests: the panel's 20 by 10 size gives the pivot
    // (10, 5), and its 120 frames with "end_decide" at 90 leave a length of 30.
    CFileData* LoadSample() {
        test::TestPackage package;
        package.AddImage("red", {4, 2, kRed});
        package.AddImage("green", {2, 2, kGreen});
        package.AddSymbol({.name = "panel",
                           .width = 20,
                           .height = 10,
                           .frameCount = 120,
                           .labels = {{"in", 0}, {"out", 60}, {"end_decide", 90}},
                           .placements = {Named("slot")}});
        package.AddSymbol({.name = "touch_effect"});
        // The rows of a layer set name their package by number, so the number has to lead to a
        // package name before a set can be made.
        GetIfsResourceNameMap().Set(kNumber, "test.ifs");
        return Load(package);
    }
};

TEST_F(Layers, PrioritiesBecomeDrawOrders) {
    const CFileData* package = LoadSample();
    // The expected orders turn priorities round up to 200, as 210 minus the priority, so 200 gives
    // 10. From 201 on the priority is itself the order.
    for (const auto& [priority, order] : {std::pair{0, 210}, {200, 10}, {201, 201}})
        EXPECT_EQ(CreateLayer(package, "panel", priority)->GetStateWord(), order);
}

// Layers made ahead of a symbol on another thread wait for the next layers made of it on the main thread: as many as
// were asked for, none for a symbol that the package lacks or a package not read, and those that nothing took go
// when the scene lets go of them.
TEST_F(Layers, AsManyLayersAsAskedForAreMadeAheadOfTheirSymbol) {
    CFileData* package = LoadSample();
    vem::SymbolRecord panel;
    ASSERT_GE(vem_utils_find_symbol(&panel, package->GetPackageId(), "panel"), 0);
    // Takes and destroys each that waits.
    const auto waiting = [&] {
        // Held over the whole count, because the loop works on the player directly. Counting also
        // empties the store, so the next check starts from none.
        const vem::PlayerLock player;
        // Keeps the library alive while its raw pointer is passed to the player in the loop.
        const std::shared_ptr<const vem::Library> library = player->FindPlayable(panel.id)->library;
        int count = 0;
        for (vem::Layer* layer; (layer = player->TakePrepared(panel.id, library.get())); ++count)
            player->DestroyLayer(*layer);
        return count;
    };
    const auto prepare = [](const CFileData* from, const char* symbol, int count) {
        // The join makes the count that follows exact: the other thread has finished its work by
        // then.
        std::thread([&] { PrepareLayers(from, symbol, count); }).join();
    };
    prepare(package, "panel", 3);
    EXPECT_EQ(waiting(), 3);
    prepare(package, "none", 2);
    prepare(nullptr, "panel", 2);
    EXPECT_EQ(waiting(), 0);
    prepare(package, "panel", 2);
    DropPreparedLayers();
    EXPECT_EQ(waiting(), 0);
}

TEST_F(Layers, FullTablesLogAndGiveNull) {
    const CFileData* package = LoadSample();
    CLayerBase* layer = nullptr;
    for (int i = 0; i < 1024; ++i)
        ASSERT_TRUE(layer = CreateLayer(package, "panel", 0));
    // The table is full now. The last layer made stays in use below for the clip and sprite
    // limits.
    EXPECT_FALSE(CreateLayer(package, "panel", 0));
    EXPECT_TRUE(m_log.Contains("CreateLayer() レイヤー最大数を超えています 1024"));

    // A search that finds nothing must not use up a place, since the full 2048 are still expected
    // after it.
    EXPECT_FALSE(layer->GetMovieClip("absent"));
    for (int i = 0; i < 2048; ++i)
        ASSERT_TRUE(layer->GetMovieClip("slot"));
    EXPECT_FALSE(layer->GetMovieClip("slot"));
    EXPECT_TRUE(m_log.Contains("ムービークリップの最大数を超えています 2048"));

    for (int i = 0; i < 4096; ++i)
        ASSERT_TRUE(DrawSprite("red", 0, 0, 1, 0));
    EXPECT_FALSE(DrawSprite("red", 0, 0, 1, 0));
    EXPECT_TRUE(m_log.Contains("DrawSprite() スプライト最大数を超えています 4096"));

    // The advance starts the clip and sprite tables over, so both can be lent again. The layers
    // stay, and their table is still full.
    Advance();
    EXPECT_TRUE(layer->GetMovieClip("slot") && DrawSprite("red", 0, 0, 1, 0));
    const vem::LayerHandle stale = layer->Handle();
    layer->Destroy();
    EXPECT_FALSE(CreateLayer(package, "absent", 0));
    EXPECT_TRUE(m_log.Contains("指定したレイヤーは存在しません absent"));
    // With 1023 of 1024 places taken, the new layer has to get the one just freed, hence the same
    // address. The failed creation before it must not have kept that place, and the old handle
    // must not become valid again with the reuse.
    EXPECT_EQ(CreateLayer(package, "panel", 0), layer);
    EXPECT_LT(vem_object_is_valid(stale), 0);
}

TEST_F(Layers, AClipLentByItsIdKnowsItsPackage) {
    const CFileData* package = LoadSample();
    const LayerPtr layer(CreateLayer(package, "panel", 0));
    const vem::ClipId slot = layer->GetMovieClip("slot")->Id();
    const int used = MovieClipPool::Current().UseCount();

    // An unbound id gives null and takes nothing from the pool, while the bound one below takes
    // exactly one entry.
    EXPECT_FALSE(CMovieClip::FromId(vem::ClipId::Unbound));
    EXPECT_EQ(MovieClipPool::Current().UseCount(), used);
    CMovieClip* const byId = CMovieClip::FromId(slot);
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->Id(), slot);
    // The clip was made from a bare id, so finding a picture by name shows that it got to its
    // package through that id.
    EXPECT_TRUE(byId->SetTextureByName("red"));
    EXPECT_EQ(MovieClipPool::Current().UseCount(), used + 1);
}

TEST_F(Layers, ASpriteShowsOnlyInTheFrameThatDrewIt) {
    LoadSample();
    DrawSprite("red", 3, 4, 1, 10);
    gfx::Image picture = Render();
    // The red picture is 4 by 2, so at (3, 4) it covers x 3 to 6 and y 4 to 5. The four points are
    // the first and last pixel inside and their neighbours outside.
    EXPECT_THAT((std::array{picture.At(2, 4), picture.At(3, 4), picture.At(6, 5), picture.At(7, 5)}),
                ElementsAre(gfx::kBlack, kRed, kRed, gfx::kBlack));
    Advance();
    EXPECT_EQ(Render().At(3, 4), gfx::kBlack);
    EXPECT_FALSE(DrawSprite("absent", 3, 4, 1, 10));
    EXPECT_EQ(Render().At(3, 4), gfx::kBlack);
    DrawSprite("green", 3, 4, 1, 10);
    EXPECT_EQ(Render().At(3, 4), kGreen);

    // Unlike a drawn sprite, a created one is a layer of its own. It outlives the advance and goes
    // with its owner.
    const LayerPtr kept(CreateSprite("red", 10));
    Advance();
    EXPECT_EQ(kept->GetSize(), (Size{4, 2}));
    EXPECT_EQ(Render().At(0, 0), kRed);
}

TEST_F(Layers, SettersReachAllSiblingsOfOneName) {
    // "other" stands between clips named "mark", so a walk over the namesakes has to step past it
    // and not stop there.
    CLayerBase* layer = Show({Named("mark", Fill({0, 0, 1, 1})), Named("other", Fill({1, 0, 2, 1})),
                              Named("mark", Fill({2, 0, 3, 1})), Named("mark", Fill({3, 0, 4, 1}))});
    layer->GetMovieClip("mark")->SetVisible(false);
    const gfx::Image picture = Render();
    EXPECT_THAT(std::span(picture.pixels).first(4), ElementsAre(gfx::kBlack, gfx::kWhite, gfx::kBlack, gfx::kBlack));
    // Index 1 is right only if the hidden first "mark" is still listed and the children come in
    // their own order.
    EXPECT_EQ(GraphicUtility::CollectChildClips(&layer->RootClip()).at(1).clip->Id(),
              layer->GetMovieClip("other")->Id());
}

TEST_F(Layers, APictureLiesInItsClipAsTheLayoutSays) {
    LoadSample();
    // The picture is 4 by 2 and the slot 8 by 8. Centred, it starts at (8 - 4) / 2 = 2 and (8 - 2)
    // / 2 = 3; to the right, it starts at 8 - 4 = 4. At its natural size the pivot (2, 1) lies on
    // the slot's position (4, 4), which gives the same rectangle as centring.
    const std::pair<Fit, gfx::Rect> cases[] = {{Fit::Natural, {2, 3, 6, 5}},
                                               {Fit::Stretch, {0, 0, 8, 8}},
                                               {Fit::Center, {2, 3, 6, 5}},
                                               {Fit::Right, {4, 3, 8, 5}}};
    for (const auto& [fit, expected] : cases) {
        Placement slot = Named("slot", {.width = 8, .height = 8, .fit = fit}, 4, 4);
        // A pivot of 4 at position 4 puts the slot's corner on the origin, so the expected
        // rectangles are screen coordinates.
        slot.pose[Channel::PivotX] = slot.pose[Channel::PivotY] = 4;
        // Owned by the loop body, so that one case's picture is gone before the next is counted.
        const LayerPtr layer(Show({slot}));
        CMovieClip* clip = layer->GetMovieClip("slot");
        ASSERT_TRUE(clip->SetTextureByName("red"));
        clip->AlignPivot(Anchor::Center, Anchor::Center);
        const gfx::Image picture = Render();
        // The area alone would accept a picture in the wrong place, and the corners alone one that
        // is too large. Together they fix the rectangle.
        EXPECT_EQ(std::ranges::count(picture.pixels, kRed), expected.Width() * expected.Height());
        EXPECT_EQ(picture.At(expected.left, expected.top) & picture.At(expected.right - 1, expected.bottom - 1), kRed);
    }
}

TEST_F(Layers, WritesNumbersIntoDigitClips) {
    static constexpr const char* kClips[] = {"c100", "c10", "c1"};
    static constexpr const char* kTextures[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    test::TestPackage digits;
    // Each digit is one pixel whose low four bits are the digit itself, so a rendered row can be
    // read back as text.
    for (gfx::Color digit = 0; digit < 10; ++digit)
        digits.AddImage(kTextures[digit], {1, 1, gfx::kBlack | digit});
    CLayerBase* layer = Show({Named("c100"), Named("c10", {}, 1), Named("c1", {}, 2)}, digits);
    const auto show = [&](int value, bool keepZeros) {
        EXPECT_EQ(GraphicUtility::SetDigitClips(value, &layer->RootClip(), kClips, kTextures, keepZeros), 3);
        std::string text;
        // The image is declared in the loop's head because the span does not own the pixels it
        // runs over. A pixel still white shows a clip without a digit.
        for (const gfx::Image picture = Render(gfx::kWhite);
             const gfx::Color pixel : std::span(picture.pixels).first(3))
            text += pixel == gfx::kWhite ? ' ' : static_cast<char>('0' + (pixel & 0xF));
        return text;
    };
    // A value too large for the three places becomes 999, and below zero it becomes 0. A zero
    // after the first digit, as in 100, is always written.
    EXPECT_EQ(show(1234, false), "999");
    EXPECT_EQ(show(7, false), "  7");
    EXPECT_EQ(show(100, false), "100");
    EXPECT_EQ(show(-5, false), "  0");
    EXPECT_EQ(show(7, true), "007");

    // In 050 the hundreds stand above the first digit and get 40 percent. The last zero comes
    // after the 5 and keeps its full 100.
    GraphicUtility::SetDigitClipsOfLayer(50, layer, kClips, kTextures, 40);
    EXPECT_FLOAT_EQ(layer->GetMovieClip("c100")->GetScreenAlpha(), 0.4f);
    EXPECT_EQ(GraphicUtility::GetMovieClipAlphaPercent(layer->GetMovieClip("c1")), 100);
}

// The adventure's numbers: clamped to their places, the zeros above the first digit dimmed to a quarter.
TEST_F(Layers, WritesAdventureNumbersWithDimLeadingZeros) {
    static constexpr const char* kClips[] = {"c100", "c10", "c1"};
    test::TestPackage digits;
    // The function under test is given clip names but no texture names, so the pictures have to
    // carry the names it looks for.
    for (gfx::Color digit = 0; digit < 10; ++digit)
        digits.AddImage(FormatString("num_pawadv_%u", digit), {1, 1, gfx::kBlack | digit});
    CLayerBase* layer = Show({Named("c100"), Named("c10", {}, 1), Named("c1", {}, 2)}, digits);
    // For 42 the hundreds are the one leading zero, so the alphas are 25, 100, 100. For 0 the last
    // place stays full, as the number itself.
    const struct {
        int value;
        const char* shown;
        int alphas[3];
    } cases[] = {{0, "..0", {25, 25, 100}}, {42, ".42", {25, 100, 100}}, {1234, "999", {100, 100, 100}}};
    for (const auto& c : cases) {
        GraphicUtility::SetAdventureDigitClips(c.value, &layer->RootClip(), kClips);
        // A dimmed digit blends with the ground, so only the full ones are read.
        const gfx::Image picture = Render(gfx::kWhite);
        std::string text;
        for (std::size_t i = 0; i < std::size(kClips); ++i) {
            const int alpha = GraphicUtility::GetMovieClipAlphaPercent(layer->GetMovieClip(kClips[i]));
            EXPECT_EQ(alpha, c.alphas[i]) << c.value << " " << kClips[i];
            text += alpha < 100 ? '.' : static_cast<char>('0' + (picture.pixels[i] & 0xF));
        }
        EXPECT_EQ(text, c.shown) << c.value;
    }
}

TEST_F(Layers, PlacesALayerOverAClip) {
    CLayerBase* layer = CreateLayer(LoadSample(), "panel", 0);
    // The fractions are chosen to round different ways: 100.4 becomes 100 and 50.6 becomes 51.
    Placement slot = Named("slot", {.width = 20, .height = 10}, 100.4f, 50.6f);
    slot.pose[Channel::PivotX] = 10;
    slot.pose[Channel::ScaleX] = 2;
    CLayerBase* parent = Show({slot});
    GraphicUtility::PlaceLayerAtLayerClip(layer, parent, "slot", true, 5);
    // The offset of 5 moves x to 105. The pivot of 10 at scale 2 reaches 20 to the left, so the
    // left edge is 85, and the width of 20 at the same scale ends at 125. The height is unscaled,
    // 51 to 61.
    EXPECT_EQ(layer->RootClip().GetScreenBounds(), (Bounds{85, 125, 51, 61}));
    EXPECT_FALSE(parent->GetMovieClip("slot")->IsVisible());

    // With no such clip the layer turns transparent but keeps the position it had.
    GraphicUtility::PlaceLayerAtLayerClip(layer, parent, "absent", true);
    EXPECT_EQ(layer->RootClip().GetScreenAlpha(), 0);
    EXPECT_EQ(layer->GetScreenPosition(), (Point{105, 51}));
    // Frames from the label to the end: 120 - 90 = 30. A layer without the label gives 0.
    EXPECT_EQ(GraphicUtility::GetEndDecideLength(layer), 30);
    EXPECT_EQ(GraphicUtility::GetEndDecideLength(parent), 0);
}

TEST_F(Layers, ASetIsMadeWholeOrNotAtAll) {
    const CFileData& package = *LoadSample();
    using namespace GraphicUtility;
    // The middle row is empty on purpose. It keeps its index and has no layer, so the third row is
    // still reached as 2.
    const CLayerSet::Row rows[] = {
        {kNumber, "panel", 2, kCreateStopped | kCreateCentered, false}, {}, {kNumber, "panel"}};
    CLayerSet set;
    ASSERT_TRUE(set.Create(rows, 30));
    EXPECT_FALSE(set.GetLayer(1) || set.GetLayer(-1) || set.GetLayer(3));
    CLayerBase* first = set.GetLayer(0);
    // The set's priority of 30 is added to the row's 2 before it is turned into an order: 210 - 32
    // = 178.
    EXPECT_EQ(first->GetStateWord(), 210 - 32);
    EXPECT_EQ(first->GetPivot(), (Point{10, 5}));
    EXPECT_FALSE(first->IsShown() || first->IsPlaying());

    set.PlayVisible(false);
    set.SetFrameLabel("out");
    // For this layer the second label must leave the first in force: after one advance it is
    // expected on frame 61, one past "out" at 60.
    set.SetFrameLabel("in");
    Advance();
    EXPECT_TRUE(first->IsShown() && first->IsAtLabel("out", 1));
    EXPECT_STREQ(set.ReplaceLayer(0, "touch_effect", 0, true)->GetName(), "touch_effect");
    // Still two, so the replaced layer was destroyed and not merely dropped from the set.
    EXPECT_EQ(CountLayersOfFileData(package), 2);

    // One row fails for its symbol, the other for its number. The good row ahead of it and the
    // layers of the earlier, complete set must be gone as well.
    for (const CLayerSet::Row bad : {CLayerSet::Row{kNumber, "absent"}, {kNumber + 1, "panel"}}) {
        EXPECT_FALSE(set.Create(std::array{rows[0], bad}, 0));
        // Neither count can be negative, so a sum of 0 means that both are 0.
        EXPECT_EQ(set.GetCount() + CountLayersOfFileData(package), 0);
    }
}

TEST_F(Layers, TheTouchPoolMakesAsManyAsItCan) {
    const CFileData* package = LoadSample();
    // Leaves two free places in the layer table, so a pool asked for four can get two, and that
    // still counts as success.
    for (int i = 0; i < kLayerTableSize - 2; ++i)
        CreateLayer(package, "panel", 0);
    GraphicUtility::TouchEffectPool pool;
    ASSERT_TRUE(pool.Create(4, package));
    CLayerBase* taken = pool.TakeLayer();
    EXPECT_TRUE(taken && pool.TakeLayer() && !pool.TakeLayer());
    taken->Play(true);
    pool.ReturnLayer(taken);
    // A second return of the same layer must change nothing. Two were taken and one came back, so
    // one is in use.
    pool.ReturnLayer(taken);
    EXPECT_FALSE(taken->IsShown());
    EXPECT_EQ(pool.GetUsedCount(), 1);
}

TEST_F(Layers, ALoadThreadCanBuildLayersWhileFramesGoOn) {
    const CFileData* package = LoadSample();
    std::atomic<bool> done = false;
    std::jthread loader([&] {
        const LayerPtr first(CreateLayer(package, "panel", 0));
        CMovieClip* const firstSlot = first->GetMovieClip("slot");
        const vem::ClipId firstId = firstSlot->Id();
        // The clip taken before the loop is the first, so round i asks for clip i + 1. The last
        // that fits comes at kCapacity - 1, and the later rounds go on with no clip.
        for (int i = 1; i < 3000; ++i) {
            const LayerPtr layer(CreateLayer(package, "panel", 0));
            CMovieClip* const slot = layer->GetMovieClip("slot");
            // The thread's pool does not start over under the clips that it has lent.
            EXPECT_EQ(slot != nullptr, i < MovieClipPool::kCapacity);
            EXPECT_TRUE(!slot || slot->SetTextureByName("red"));
        }
        EXPECT_EQ(firstSlot->Id(), firstId);
        done = true;
    });
    // Keeps making layers, advancing and drawing on the main thread for as long as the loader
    // works, so that both use the player at once.
    while (!done) {
        const LayerPtr layer(CreateLayer(package, "panel", 0));
        Advance();
        vem_render(vem::RenderScope::Group, kMainScreenGroup);
    }
    EXPECT_EQ(CountLayersOfFileData(*package), 0);
}

TEST_F(Layers, ListsThePicturesThatTheLayersShowOnAnyFrameOnceEach) {
    gfx::Image twoColours(2, 1, kRed);
    twoColours.pixels[1] = kGreen;
    test::TestPackage sample;
    const Placement early = sample.AddImage("early", twoColours);
    const Placement late = sample.AddImage("late", twoColours);
    sample.AddImage("unused", twoColours);
    // Shown by the layer but of one colour, so it has no texture to list. "unused" is missing for
    // another reason: no symbol places it.
    const Placement flat = sample.AddImage("flat", {2, 2, kRed});
    Placement later = late;
    // Appears from frame 60 on, yet it is expected while the layer stands on frame 0.
    later.firstFrame = 60;
    const Placement inner = sample.AddSymbol({.name = "inner", .frameCount = 90, .placements = {early, later}});
    // "early" is reached twice, directly and through "inner", and must be listed once.
    sample.AddSymbol({.name = "outer", .frameCount = 90, .placements = {inner, early, flat}});
    const CFileData* package = Load(sample);
    const auto textureOf = [package](const char* name) {
        vem::ImageRecord image;
        EXPECT_EQ(vem_utils_find_texture(&image, package->GetPackageId(), name), vem::kOk);
        return image.textureId;
    };

    std::vector<std::int32_t> textures;
    vem_layer_list_textures(textures);
    EXPECT_THAT(textures, testing::IsEmpty());
    CLayerBase* layer = CreateLayer(package, "outer", 0);
    ASSERT_TRUE(layer);
    vem_layer_list_textures(textures);
    EXPECT_THAT(textures, testing::UnorderedElementsAre(textureOf("early"), textureOf("late")));
    layer->Destroy();
    // The vector still holds the two textures from before, so the call has to replace its contents
    // and not add to them.
    vem_layer_list_textures(textures);
    EXPECT_THAT(textures, testing::IsEmpty());

    // A layer that shows a bitmap counts its texture, even the first; one that shows no texture counts nothing.
    const auto shown = vem_layer_create_from_bitmap({.id = 1, .width = 2, .height = 2});
    const auto empty = vem_layer_create_from_bitmap({});
    vem_layer_list_textures(textures);
    EXPECT_THAT(textures, testing::ElementsAre(1));
    // Its extent is its bitmap's; one that shows nothing has none.
    const auto dot = vem_layer_create_from_bitmap({.id = 1, .width = 1, .height = 1});
    for (const auto& [layer, side] : {std::pair{shown, 2}, {dot, 1}, {empty, 0}}) {
        vem::LayerState state;
        ASSERT_EQ(vem_layer_get_state(layer, &state), vem::kOk);
        EXPECT_EQ(state.width, side);
        EXPECT_EQ(state.height, side);
    }
    vem_object_destroy(dot);

    // A group's list holds the pictures of its own layers alone; there are as many groups as the player names.
    const auto grouped = vem_layer_create_from_bitmap({.id = 2, .width = 2, .height = 2});
    EXPECT_EQ(vem_layer_set_group(grouped, vem::kGroupCount - 1), vem::kOk);
    // Groups run from 0 to kGroupCount - 1. The refused call leaves the layer in group 0, where it
    // is listed below.
    EXPECT_EQ(vem_layer_set_group(shown, vem::kGroupCount), vem::kErrorInvalid);
    vem_layer_list_group_textures(vem::kGroupCount - 1, textures);
    EXPECT_THAT(textures, testing::ElementsAre(2));
    vem_layer_list_group_textures(0, textures);
    EXPECT_THAT(textures, testing::ElementsAre(1));
    std::array<vem::LayerHandle, 4> listed{};
    ASSERT_EQ(vem_layer_list(listed), 3);
    EXPECT_THAT(std::span(listed).first(3), testing::UnorderedElementsAre(shown, empty, grouped));
    // These layers are bare handles without an owner, so the test destroys them itself.
    vem_object_destroy(shown);
    vem_object_destroy(empty);
    vem_object_destroy(grouped);
}

}  // namespace
