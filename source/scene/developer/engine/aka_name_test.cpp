#include "scene/developer/engine/aka_name_test.h"

#include "gamedata/progress/aka_name_unlocks.h"
#include "platform/text/sjis.h"
#include "qz2d/text/text_types.h"
#include "scene/developer/page_controls.h"

namespace DustmereTest {

namespace {

constexpr float kTextX = 10;
constexpr float kTextY = 30;
constexpr int kHeadingX = 10;
constexpr int kHeadingY = 10;

}  // namespace

void AkaNameTest::Init() {
    UpdateAkaNameUnlocks();
    FixedFormatString<256> names;
    BuildUnlockableAkaNameText(names);
    m_text.Setup(developer::kPageTextPriority, names.c_str(), kTextX, kTextY);
    m_text.SetColor(developer::kWhite);
    // From its top left, as the heading above it: centred on a point so near the edge, half of it would be off the
    // screen.
    m_text.SetAlign(TextAlign::kLeft | TextAlign::kTop);
    m_frames = 0;
}

bool AkaNameTest::Update() {
    ++m_frames;
    return developer::IsBackCombination();
}

void AkaNameTest::Draw() {
    developer::DrawPageText(kHeadingX, kHeadingY, "今から解禁されるもの: ZキーでUnlock"_sjis);
    m_text.Draw();
}

}  // namespace DustmereTest
