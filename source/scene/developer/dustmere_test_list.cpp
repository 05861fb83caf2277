/*
 * Holds the table of this namespace's developer pages and hands it out through TestList as a
 * read-only span. Each row pairs a function that makes the page with a title text, and some rows
 * add a preparation function of the page's class. No page is made or prepared here: the table only
 * stores the functions, and whoever reads the list decides when to call them.
 */
#include "scene/developer/engine/aka_name_test.h"
#include "scene/developer/engine/camera_preview_test.h"
#include "scene/developer/engine/capture_pages.h"
#include "scene/developer/engine/coin_consume_test.h"
#include "scene/developer/engine/external_character_test.h"
#include "scene/developer/engine/font_ex_test.h"
#include "scene/developer/engine/glyph_font_pages.h"
#include "scene/developer/engine/information_scene_test.h"
#include "scene/developer/engine/kazari_rotation_test.h"
#include "scene/developer/engine/monitor_ddc_test.h"
#include "scene/developer/engine/result_print_serif_test.h"
#include "scene/developer/engine/sound_volume_test.h"
#include "scene/developer/generator/automa_ruzurazo_test.h"
#include "scene/developer/generator/taisen_ruzurazo_test.h"
#include "scene/developer/input_pages.h"
#include "scene/developer/test_page.h"

namespace DustmereTest {

namespace {

// The span keeps the order of these rows. A title is free text and need not match the class name.
// The third function is named without a page object, so it has to be a static member; rows without
// one leave it out.
constexpr TestEntry kTestList[] = {
    {MakePage<NvapiI2CDdcCiMccsTest>, "NVAPI I2C DDC/CI MCCS Test", NvapiI2CDdcCiMccsTest::PrepareTexts},
    {MakePage<NewIOGetTickCountTest>, "IO Utility Test"},
    {MakePage<TaisenRuzurazoTest>, "Vizavu Varadozo"},
    {MakePage<DebugInputTest>, "Debug Input"},
    {MakePage<SimpleCameraPreviewTest>, "PlayVideo - CameraPreviewTest", SimpleCameraPreviewTest::PrepareDecoder},
    {MakePage<SoundVolumeTest>, "SoundVolumeTest", SoundVolumeTest::PrepareGlyphs},
    {MakePage<AutomaRuzurazoTest>, "Zudorizidi Ruzurazo v3.0"},
    {MakePage<ParticleEmitterTest>, "Perticle Emitter Test", ParticleEmitterTest::PrepareBuffer},
    {MakePage<PriorityRangeMaskTest>, "Priority Range Mask Test", PriorityRangeMaskTest::PrepareMask},
    {MakePage<VemRenderBufferTest>, "VemRenderBuffer Test", VemRenderBufferTest::PrepareBuffer},
    {MakePage<FontExTest>, "FontEx", FontExTest::PrepareSamples},
    {MakePage<Test1>, "Test1"},
    {MakePage<FontRenderingPerformanceTest>, "Font Rendering Performance Test"},
    {MakePage<QZ2DFontManagerTest>, "QZ2DFontManager Test", QZ2DFontManagerTest::PrepareGlyphs},
    {MakePage<QZ2DFontManagerTrial>, "QZ2DFontManager IROIRO Trial", QZ2DFontManagerTrial::PrepareGlyphs},
    {MakePage<InformationSceneTest>, "Information Scene Test"},
    {MakePage<KazariRotationTest>, "Kazari Rotation Test"},
    {MakePage<CoinConsumeTest>, "Coin Consume Test"},
    {MakePage<AkaNameTest>, "A.K.A. Name Test"},
    {MakePage<ResultPrintSerifTest>, "Result Print SERIF Test"},
};

}  // namespace

// The span points into a constant of static lifetime, so it stays valid, and its length follows
// the table.
std::span<const TestEntry> TestList() {
    return kTestList;
}

}  // namespace DustmereTest
