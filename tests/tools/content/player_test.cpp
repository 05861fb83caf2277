// What the builder writes, as the game's player reads and plays it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "host/vem/callbacks.h"
#include "host/vem/vem.h"
#include "host/zel/fs.h"
#include "tests/tools/content/project.h"

namespace {

// Builds clips.xml into a package, mounts that package in a sandbox and loads it through the
// player before each test body runs. Tests get a root clip from Start, move time on with Advance
// and read the state back with Get.
class BuiltPackage : public testing::Test {
protected:
    BuiltPackage() {
        // Each texture gets the same handle and uploads are dropped, so the tests can check clip
        // properties but not pictures.
        m_textures.createTexture = [](vem::TextureFormat, int, int) { return 1; };
        m_textures.deleteTexture = [](int) {};
        m_textures.setTextureImage = [](int, vem::TextureFormat, int, int, int, int, const void*) {};
        m_textures.allocate = [](void*, std::size_t size) { return std::malloc(size); };
        m_textures.release = [](void*, void* block) { std::free(block); };
        vem_core_init(&m_render);
        vem_utils_init({}, &m_textures);

        const test::Project project;
        project.Put("graphics/p/a.xml", *content::ReadFile(test::CheckoutFolder() / "content/samples/clips.xml"));
        project.Build();
        // The result of Build isn't looked at above: if no package was written, value() throws
        // here and the test fails in its set-up.
        m_sandbox.Put("/p.ifs", project.Built("/data/graphics/p.ifs").value());
        zel_fs_mount("/mnt/p", "/p.ifs", "imagefs");
        m_package = vemu_ngp_read("p.ifs", "/mnt/p");
        vemu_create_stream_call_all(m_package);
    }
    ~BuiltPackage() override {
        // Takes down in the reverse order of the set-up: objects first, then the packages they
        // came from, then the two libraries.
        vem_object_release_all();
        vem_utils_release(vem::PackageId::All);
        vem_utils_shutdown();
        vem_core_shutdown();
    }

    // An unknown symbol fails the expectation but doesn't stop the test, which goes on with an
    // unfound record.
    vem::ClipId Start(const char* symbol) {
        vem::SymbolRecord record;
        EXPECT_EQ(vem_utils_find_symbol(&record, m_package, symbol), vem::kOk);
        return vem_clip_find(vem_layer_create(record.id), "/");
    }
    static void Advance(int frames) {
        for (int i = 0; i < frames; ++i)
            vem_player_advance(1.0f / 60);
    }
    // T has to be the type that the property writes, as the player fills it through a pointer.
    template <typename T, typename Property>
    static T Get(vem::ClipId clip, Property property) {
        T value{};
        EXPECT_EQ(vem_clip_get_property(clip, property, &value), vem::kOk);
        return value;
    }
    static std::uint32_t Frame(vem::ClipId clip) { return Get<std::uint32_t>(clip, vem::CountProperty::CurrentFrame); }

private:
    test::Sandbox m_sandbox;
    vem::RenderCallbacks m_render;
    vem::TextureCallbacks m_textures;
    vem::PackageId m_package{};
};

TEST_F(BuiltPackage, AFieldReportsItsBoxAndFadesWithItsWindow) {
    const vem::ClipId root = Start("ranking");
    const vem::ClipId field = vem_clip_find(root, "ranking_rival_usr/2nd_usr/score_usr");
    const auto alpha = [&] {
        const auto [red, green, blue, opacity] = Get<vem::Color>(field, vem::ColorProperty::ScreenMultiply);
        return opacity;
    };
    EXPECT_EQ(alpha(), 0);
    Advance(100);
    // The 100 steps are more than the opening needs: the timeline stops by itself on frame 12.
    EXPECT_EQ(Frame(root), 12u);
    EXPECT_EQ(alpha(), 1);

    // The game finds a text's corner as position less pivot.
    const auto position = Get<vem::Point>(field, vem::PointProperty::ScreenPosition);
    const auto pivot = Get<vem::Point>(field, vem::PointProperty::Pivot);
    EXPECT_EQ(position.x - pivot.x, 48 + 400);
    EXPECT_EQ(position.y - pivot.y, 144 + 56);
    EXPECT_EQ(Get<float>(field, vem::FloatProperty::Width), 220);
    // The pivot is the middle of the box, 220 / 2, so the screen position is 448 + 110 = 558
    // across.
    EXPECT_EQ(pivot.x, 110);

    vem_clip_control(root, vem::LabelCommand::Play, "out");
    Advance(100);
    EXPECT_EQ(Frame(root), 21u);
    EXPECT_EQ(alpha(), 0);
}

TEST_F(BuiltPackage, ATimelineLoopsUntilItIsSentOnAndThenRestsOnItsLastFrame) {
    const vem::ClipId root = Start("ready");
    constexpr int kLoopStart = 20 + 10 + 12;
    // One step is one frame: 407 steps reach 42, go three times round the 120 frames of the loop
    // and end 5 into it, on frame 47.
    Advance(kLoopStart + 3 * 120 + 5);
    EXPECT_EQ(Frame(root), kLoopStart + 5u);
    vem_clip_control(root, vem::LabelCommand::Play, "matching_out");
    Advance(200);
    // Frames count from 0, so the last one is the count less one.
    EXPECT_EQ(Frame(root) + 1, Get<std::uint32_t>(root, vem::CountProperty::FrameCount));
}

}  // namespace
