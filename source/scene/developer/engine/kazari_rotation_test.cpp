/*
 * Derives size and angle of a decorated text from a single frame counter, so a given frame looks
 * the same each time the page is opened.
 */
#include "scene/developer/engine/kazari_rotation_test.h"

#include <cmath>
#include <numbers>

#include "platform/text/sjis.h"
#include "scene/developer/page_controls.h"

namespace DustmereTest {

namespace {

constexpr const char* kText =
    "[ol:8][olc:FFFFFF][ds:6][dsc:C0000000][sz:48][c:DB0505]今日は、ありがとな\nまた遊びに\n来てくれよなッ！"_sjis;
constexpr float kTextX = 600;
constexpr float kTextY = 600;
// In radians; the absolute sine repeats after pi / 0.0625, about 50 frames.
constexpr float kPulsePerFrame = 0.0625f;
constexpr float kDegreesPerFrame = 1.0f / 3;
constexpr float kPercent = 100;

}  // namespace

int KazariRotationTest::SizePercent(std::uint32_t frame) {
    // Cuts off the fraction: frame 8 gives sin(0.5) = 0.479 and thus 47.
    return static_cast<int>(std::abs(std::sin(static_cast<float>(frame) * kPulsePerFrame)) * kPercent);
}

float KazariRotationTest::RotationDegrees(std::uint32_t frame) {
    return static_cast<float>(frame) * kDegreesPerFrame;
}

void KazariRotationTest::Init() {
    m_text.Setup(developer::kPageTextPriority, kText, kTextX, kTextY);
    m_text.SetColor(developer::kWhite);
    m_frames = 0;
}

bool KazariRotationTest::Update() {
    ++m_frames;
    return developer::IsBackCombination();
}

void KazariRotationTest::Draw() {
    const float scale = static_cast<float>(SizePercent(m_frames)) / kPercent;
    m_text.SetScale(scale, scale);
    // The text takes radians: frame 90 is 30 degrees, about 0.52.
    m_text.SetRotation(RotationDegrees(m_frames) * std::numbers::pi_v<float> / 180);
    m_text.Draw();
}

}  // namespace DustmereTest
