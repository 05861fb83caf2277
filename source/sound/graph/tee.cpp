/*
 * Passes float blocks through unchanged and shows each one to a callback, either as floats or
 * converted to integers. The source fills the buffer before the lock is taken; the callback then
 * runs under the same lock that guards its replacement. The converting tees differ from the plain
 * one only in the block they prepare for the callback.
 */
#include "sound/graph/tee.h"

#include <cstdint>
#include <mutex>
#include <utility>

#include "host/zel/priority_mutex.h"
#include "sound/base/logger.h"

namespace QZSoundLib2017 {
namespace {

class CAudioTee : public IAudioTeeFeeder {
public:
    explicit CAudioTee(FeederPtr source) : m_source(std::move(source)) {}

    void SetCallback(TapCallback callback) override {
        const std::scoped_lock lock(m_mutex);
        // The swap leaves the old callback in the parameter, which outlives the lock, so whatever
        // it captured is destroyed after the mutex is free.
        m_callback.swap(callback);
    }

    std::size_t Feed(std::span<std::byte> buffer) override {
        const std::size_t bytes = m_source->Feed(buffer);
        const std::scoped_lock lock(m_mutex);
        if (m_callback)
            m_callback(BlockForTap(buffer, bytes));
        return bytes;
    }

private:
    virtual std::span<const std::byte> BlockForTap(std::span<const std::byte> buffer, std::size_t /*fedBytes*/) {
        return buffer;
    }

    FeederPtr m_source;
    zel::PriorityInheritingMutex m_mutex;
    TapCallback m_callback;
};

template <typename Sample, std::size_t (*kConvert)(std::span<Sample>, std::span<const float>)>
class CAudioConvertTee final : public CAudioTee {
public:
    using CAudioTee::CAudioTee;

private:
    std::span<const std::byte> BlockForTap(std::span<const std::byte> buffer, std::size_t fedBytes) override {
        const std::span<const float> samples = AsSamples<float>(buffer.first(fedBytes));
        // Sized by the target type: 1024 fed bytes are 256 floats, which need 512 bytes as 16-bit
        // samples. The converter's result is then taken as a count of bytes.
        const std::span<std::byte> work = m_work.Get(samples.size() * sizeof(Sample));
        return work.first(kConvert(AsSamples<Sample>(work), samples));
    }

    WorkBuffer m_work;
};

}  // namespace

std::shared_ptr<IAudioTeeFeeder> CreateAudioTee(FeederPtr source, TapCallback callback) {
    auto tee = std::make_shared<CAudioTee>(std::move(source));
    tee->SetCallback(std::move(callback));
    return tee;
}

std::shared_ptr<IAudioTeeFeeder> CreateTee(FeederPtr source, SampleKind kind) {
    switch (kind) {
        case SampleKind::Int16:
            return std::make_shared<CAudioConvertTee<std::int16_t, ConvertFloatToInt16>>(std::move(source));
        case SampleKind::Int32:
            return std::make_shared<CAudioConvertTee<std::int32_t, ConvertFloatToInt32>>(std::move(source));
        case SampleKind::Float: return CreateAudioTee(std::move(source));
    }
    // Reached only by a value outside the three kinds above.
    GetSoundLibLogger().Log("Failed to Create Tee.");
    return nullptr;
}

}  // namespace QZSoundLib2017
