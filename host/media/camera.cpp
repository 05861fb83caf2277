/*
 * Simulates the cabinet's cameras with a drawn test picture. An open camera has a thread of its
 * own, which wakes at the frame rate of the current format and answers a pending read request with
 * one JPEG frame through the completion callback. Callers on other threads change the format, the
 * settings and the request, and the thread picks them up when it next wakes. Two process-wide
 * flags inject faults into all cameras at once.
 */
#include "host/media/camera.h"

#include <algorithm>
#include <atomic>

#include "host/media/encoder.h"
#include "host/media/test_picture.h"
#include "host/zel/thread.h"

namespace media {
namespace {

// A camera as the game can find it. The first format is the one a newly opened camera has, and the
// ranges stand in the order of PictureProperty, whose values index them.
struct Model {
    const char* link;
    std::array<CaptureFormat, 3> formats;
    std::array<PropertyRange, kPicturePropertyCount> ranges;
};

// A range reads minimum, maximum, step, initial value and, where given, whether it can be
// automatic. Rates are fractions, so 2997 over 100 is 29.97 frames a second.
constexpr Model kModels[] = {
    {"usb#vid_05a3&pid_9230&mi_00#0000",
     {{{kFourCcMjpg, 640, 480, 30, 1}, {kFourCcMjpg, 1280, 720, 60, 1}, {kFourCcMjpg, 1280, 720, 30, 1}}},
     {{{-64, 64, 1, 0},
       {0, 64, 1, 32},
       {-40, 40, 1, 0},
       {0, 100, 1, 50},
       {0, 8, 1, 4},
       {50, 300, 1, 100},
       {0, 1, 1, 1},
       {2800, 6500, 10, 3800, true},
       {0, 2, 1, 1},
       {0, 100, 1, 0}}}},
    {"usb#vid_288c&pid_0002&mi_00#0000",
     {{{kFourCcMjpg, 640, 480, 30, 1}, {kFourCcMjpg, 1280, 720, 2997, 100}, {kFourCcMjpg, 1280, 720, 30, 1}}},
     {{{-127, 127, 1, 0},
       {0, 127, 1, 63},
       {-90, 90, 1, 0},
       {0, 100, 1, 50},
       {0, 24, 1, 12},
       {1, 10, 1, 5},
       {0, 1, 1, 1},
       {0, 210, 5, 105},
       {0, 200, 10, 100},
       {0, 15, 1, 5}}}},
};

// The poses together fill one second, whatever the frame rate, so the picture moves at the same
// speed in each format.
constexpr Time kPoseDuration = kSecond / kTestPicturePoses;

// Atomic because the camera threads read them while another thread may set them.
std::atomic<bool> g_unplugged = false;
std::atomic<bool> g_silent = false;

/// Each pose is compressed once for a given look, so a camera that nobody watches costs next to nothing.
class PoseCache {
public:
    // A new size needs a new encoder and empties the cache; new offsets only empty the cache. The
    // reference holds until a later call replaces that pose. There is no lock, as the cache is a
    // local of one camera's thread.
    const Packet& Get(Size size, int pose, const PropertyOffsets& offsets) {
        if (size != m_size)
            m_encoder = Encoder::Create({.codec = Codec::Jpeg, .size = size});
        if (size != m_size || offsets != m_offsets)
            m_poses = {};
        m_size = size;
        m_offsets = offsets;
        // Empty bytes mark a pose that is not compressed yet. Without an encoder, or when it gives
        // nothing, the packet stays empty and the next call for the pose tries again.
        if (m_poses[pose].bytes.empty() && m_encoder) {
            for (Packet& packet : m_encoder->Encode(DrawTestPicture(size, pose, offsets)))
                m_poses[pose] = std::move(packet);
        }
        return m_poses[pose];
    }

private:
    Size m_size;
    PropertyOffsets m_offsets{};
    std::unique_ptr<Encoder> m_encoder;
    std::array<Packet, kTestPicturePoses> m_poses;
};

// The mutex guards the format and the settings, which callers and the camera's thread share; the
// read request is a lone atomic flag.
class TestCamera final : public Camera {
public:
    TestCamera(const Model& model, ReadCompletion completion)
        : m_model(model), m_completion(std::move(completion)), m_format(model.formats.front()) {
        for (std::size_t i = 0; i < m_settings.size(); ++i)
            m_settings[i] = {model.ranges[i].initial, model.ranges[i].canBeAutomatic};
        // Started last, because Run uses the members set up before it.
        m_thread = zel::Thread("Camera", [this] { Run(); });
    }
    // Wakes Run out of its wait and ends it. m_thread is the last member and so is destroyed
    // first, while everything that Run uses still exists.
    ~TestCamera() override { m_closing.Set(); }

    bool HasThread() const { return m_thread.Joinable(); }

    std::span<const CaptureFormat> GetFormats() const override { return m_model.formats; }

    CaptureFormat GetFormat() const override {
        const std::scoped_lock lock(m_mutex);
        return m_format;
    }

    bool SetFormat(const CaptureFormat& format) override {
        // The format has to equal a listed one in every field, which also keeps a zero frame rate
        // out of the division in Run.
        if (g_unplugged || std::ranges::find(m_model.formats, format) == m_model.formats.end())
            return false;
        const std::scoped_lock lock(m_mutex);
        m_format = format;
        return true;
    }

    // A flag and not a count: several requests before the next frame are answered by one frame.
    void RequestRead() override { m_readRequested = true; }
    void CancelRead() override { m_readRequested = false; }

    std::optional<PropertyRange> GetRange(PictureProperty property) const override {
        const auto index = static_cast<std::size_t>(property);
        return index < m_model.ranges.size() ? std::optional(m_model.ranges[index]) : std::nullopt;
    }

    std::optional<PropertySetting> Get(PictureProperty property) const override {
        const std::scoped_lock lock(m_mutex);
        // GetRange also checks the index, so a property outside the table gives nothing instead of
        // reading past the settings.
        return GetRange(property) ? std::optional(m_settings[static_cast<std::size_t>(property)]) : std::nullopt;
    }

    bool Set(PictureProperty property, PropertySetting setting) override {
        const auto range = GetRange(property);
        if (!range || setting.value < range->minimum || setting.value > range->maximum ||
            (setting.automatic && !range->canBeAutomatic))
            return false;
        const std::scoped_lock lock(m_mutex);
        m_settings[static_cast<std::size_t>(property)] = setting;
        return true;
    }

private:
    // How far the settings are from their initial values, as a fraction of the whole range. On the
    // first model brightness 32 gives (32 - 0) / (64 + 64) = 0.25. An automatic property counts as
    // 0, whatever its value.
    PropertyOffsets GetOffsets() const {
        const std::scoped_lock lock(m_mutex);
        PropertyOffsets offsets{};
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            const PropertyRange& range = m_model.ranges[i];
            if (!m_settings[i].automatic)
                offsets[i] = static_cast<float>(m_settings[i].value - range.initial) /
                             static_cast<float>(range.maximum - range.minimum);
        }
        return offsets;
    }

    void Run() {
        PoseCache poses;
        while (true) {
            const CaptureFormat current = GetFormat();
            const Time period = kSecond * current.frameRateDenominator / current.frameRateNumerator;
            // Waits for the next multiple of the period on the host clock, so the time spent
            // drawing does not add up to a drift. With a period of 33 and a clock at 100 it waits
            // 32, until 132.
            if (m_closing.Wait(Span(period - Now() % period)))
                return;
            // Silence is tested first, so a request made meanwhile is not used up and is answered
            // once the silence ends. The exchange takes the request, so it is served once.
            if (g_silent || !m_readRequested.exchange(false))
                continue;
            if (g_unplugged) {
                m_completion(std::nullopt);
                continue;
            }
            const Time now = Now();
            // Read again, since SetFormat may have run during the wait.
            const CaptureFormat format = GetFormat();
            // A copy of the cached packet, so that stamping it and moving it away leave the cache
            // as it was.
            Packet frame = poses.Get({static_cast<int>(format.width), static_cast<int>(format.height)},
                                     static_cast<int>(now / kPoseDuration % kTestPicturePoses), GetOffsets());
            frame.time = frame.decodeTime = now;
            frame.duration = period;
            m_completion(std::move(frame));
        }
    }

    // Refers to an entry of kModels, which lasts as long as the program.
    const Model& m_model;
    ReadCompletion m_completion;
    mutable std::mutex m_mutex;
    CaptureFormat m_format;
    std::array<PropertySetting, kPicturePropertyCount> m_settings;
    std::atomic<bool> m_readRequested = false;
    zel::Event m_closing;
    zel::Thread m_thread;
};

}  // namespace

std::vector<std::string> Camera::ListLinks() {
    std::vector<std::string> links;
    for (const Model& model : kModels) {
        if (!g_unplugged)
            links.emplace_back(model.link);
    }
    return links;
}

std::unique_ptr<Camera> Camera::Open(const std::string& link, ReadCompletion completion) {
    const auto model = std::ranges::find_if(kModels, [&](const Model& known) { return link == known.link; });
    if (g_unplugged || model == std::end(kModels))
        return nullptr;
    auto camera = std::make_unique<TestCamera>(*model, std::move(completion));
    // A camera whose thread did not start could never complete a read, so it is given up here and
    // the caller gets null, as for an unknown link.
    return camera->HasThread() ? std::move(camera) : nullptr;
}

void UnplugCameras(bool unplugged) {
    g_unplugged = unplugged;
}

void SilenceCameras(bool silent) {
    g_silent = silent;
}

}  // namespace media
