/*
 * Wires the stages between the mixers and the output once, in the constructor, and afterwards
 * hands out the mixers and passes settings on to the other stages. A pull on the output runs
 * through the sample converter into the router, which fetches the shared mix and then pulls one
 * chain for each enabled pair. Equalizers, tees and limiters are kept in vectors, and the order in
 * which the constructor adds them gives the indices that the setters take.
 */
#include "sound/graph/audio_graph.h"

#include <iterator>
#include <utility>

#include "sound/base/logger.h"
#include "sound/graph/multiplexer.h"

namespace QZSoundLib2017::QuillmarrowAudio {
namespace {

/// Only the main speakers, pairs 1 and 4, are equalized.
constexpr int kEqualizersOfPair[] = {3, 0, 0, 3};

FeederPtr ConvertForOutput(FeederPtr source, int containerBits) {
    switch (containerBits) {
        case 16: return CreateFormatConverter(std::move(source), SampleKind::Float, SampleKind::Int16);
        case 24: return CreateFormatConverter_32bitTo24bit(std::move(source));
        case 32: return CreateFormatConverter_FloatTo32bit(std::move(source));
        // Any other width is logged and leaves the samples as floats.
        default: GetSoundLibLogger().Log("Invalid bitsPerSample."); return source;
    }
}

template <typename Stage>
Stage* FindStage(const std::vector<std::shared_ptr<Stage>>& stages, int index) {
    if (index >= 0 && index < std::ssize(stages))
        return stages[index].get();
    GetSoundLibLogger().Log("Invalid index.");
    return nullptr;
}

}  // namespace

CQuillmarrowAudioGraph::CQuillmarrowAudioGraph(std::uint32_t pairMask, int containerBits) {
    GetSoundLibLogger().Log("Building Graph...");
    m_mixers = {CreateAudioMixer(), CreateAudioMixer()};
    m_mixers[0]->AddFeeder(std::make_shared<CAudioFeederForMixerWrapper>(AddEqualizers(m_mixers[1], 1)));

    const auto router = std::make_shared<CChannelReMultiplexer>();
    // The inner AddTee runs first and so becomes tee 0. The chains below read the mix from the
    // block that the router holds, so they do not pull the mixers once per pair.
    const FeederPtr mix = router->AddStereoSource(AddTee(AddTee(m_mixers[0], SampleKind::Float), SampleKind::Int16));
    for (std::size_t pair = 0; pair < std::size(kEqualizersOfPair); ++pair) {
        // A chain is built even for a pair that the mask leaves out, so that the indices do not
        // depend on the mask. Mask 9, binary 1001, enables pairs 1 and 4, which become the first
        // and second pair of the output stream.
        m_limiters.push_back(CreateGainWithHardLimiter(AddEqualizers(mix, kEqualizersOfPair[pair])));
        const FeederPtr chain = AddTee(m_limiters.back(), SampleKind::Int32);
        if (pairMask >> pair & 1)
            router->AddOutputPair(chain);
    }
    m_output = ConvertForOutput(router, containerBits);
}

FeederPtr CQuillmarrowAudioGraph::AddEqualizers(FeederPtr source, int count) {
    for (int i = 0; i < count; ++i)
        source = m_equalizers.emplace_back(CreateParamEqProcessor(source, kGraphFormat));
    return source;
}

FeederPtr CQuillmarrowAudioGraph::AddTee(FeederPtr source, SampleKind kind) {
    return m_tees.emplace_back(CreateTee(std::move(source), kind));
}

std::shared_ptr<IAudioMixer> CQuillmarrowAudioGraph::GetMixer(std::uint32_t index) const {
    return index < m_mixers.size() ? m_mixers[index] : nullptr;
}

void CQuillmarrowAudioGraph::SetEqualizer(int index, const EqualizerParameters& parameters) {
    if (auto* equalizer = FindStage(m_equalizers, index))
        equalizer->SetParameters(parameters);
}

void CQuillmarrowAudioGraph::SetLimiter(int index, float gain, float limit) {
    if (auto* limiter = FindStage(m_limiters, index))
        limiter->SetGainAndLimit(gain, limit);
}

void CQuillmarrowAudioGraph::SetTapCallback(int index, TapCallback callback) {
    if (auto* tee = FindStage(m_tees, index))
        tee->SetCallback(std::move(callback));
}

}  // namespace QZSoundLib2017::QuillmarrowAudio
