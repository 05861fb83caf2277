/*
 * Picks the concrete generator for a spec's version number and passes on its params, with a flag
 * that is 0 for the plain variants and 1 for the handmade ones.
 */
#include "generator/track/track_generator.h"

#include "generator/track/track_generator_ver3.h"
#include "generator/track/track_generator_ver4.h"

namespace AutoDj::TrackGenerator {
namespace {

enum class TrackGeneratorVersion : std::uint32_t {
    Third = 1,
    Fourth = 2,
    HandmadeThird = 1001,
    HandmadeFourth = 1002,
};

constexpr std::int32_t kHandmade = 1;

}  // namespace

std::shared_ptr<TrackGenerator> CreateTrackGenerator(const GenerateParam::GeneratorSpec& spec) {
    // The enum's fixed underlying type makes the cast defined for any number; one without a case
    // reaches the null return.
    switch (static_cast<TrackGeneratorVersion>(spec.version)) {
        case TrackGeneratorVersion::Third: return std::make_shared<TrackGeneratorVer3>(spec.params, 0);
        case TrackGeneratorVersion::Fourth: return std::make_shared<TrackGeneratorVer4>(spec.params, 0);
        case TrackGeneratorVersion::HandmadeThird: return std::make_shared<TrackGeneratorVer3>(spec.params, kHandmade);
        case TrackGeneratorVersion::HandmadeFourth: return std::make_shared<TrackGeneratorVer4>(spec.params, kHandmade);
    }
    return nullptr;
}

}  // namespace AutoDj::TrackGenerator
