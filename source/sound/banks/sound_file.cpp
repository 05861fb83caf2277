/*
 * Turns sound files into voices of the sound device. LoadSoundFile takes the bytes from memory or
 * disk, and the first four of them choose the reader. Each reader checks its ranges, decodes its
 * entries into a FileSound, and lets AppendVoice create and set up the voice. A failure yields an
 * empty result rather than an error code, and a pack loads either completely or not at all.
 */
#include "sound/banks/sound_file.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/missing.h"
#include "sound/banks/overstride_sound.h"
#include "sound/wave/riff.h"
#include "sound/wave/wave_decoding.h"

namespace Sound {
namespace {

using audio::FourCc;
using audio::ReadField;
using Bytes = std::span<const std::byte>;

// One byte more than the magic, so ReadSoundFile can read four bytes without a further check.
constexpr std::size_t kSmallestFile = 5;
constexpr std::uint32_t kS3pMagic = FourCc("S3P0");
// A lone S3V file is recognised by this, since it starts with its audio data and carries its S3V
// header at the end.
constexpr std::uint32_t kAsfMagic = 0x75B22630;

/// Both kinds of entry begin alike: a magic, the distance to the sound's data, and the size of that.
constexpr std::size_t kEntryDataOffset = 4;
constexpr std::size_t kEntryDataSize = 8;

namespace S3v {
constexpr std::uint32_t kMagic = FourCc("S3V0");
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kLoopStartFrame = 16;
constexpr std::size_t kFirstVolume = 20;
constexpr std::size_t kSecondVolume = 22;
constexpr std::size_t kPan = 28;
}  // namespace S3v

namespace Wpk {
constexpr std::uint32_t kMagic = FourCc("WPK9");
constexpr std::size_t kHeaderSize = 24;
constexpr std::size_t kPan = 16;
constexpr std::size_t kVolume = 18;
constexpr std::size_t kLoopStartByte = 20;
constexpr int kCentrePan = 64;
constexpr int kSilentVolume = 128;
}  // namespace Wpk

/// A sound as its file describes it; the wave is null when it could not be decoded.
struct FileSound {
    QZSoundLib2017::WavePtr wave;
    int loopStart = 0;
    float gain = 1.0f;
    float baseGain = 1.0f;
    float pan = 0.0f;
};

// What differs between the two pack formats, so that ReadPack can serve both. bytesBesideTable is
// the room a file must have in addition to its rows: an S3P pack of 3 sounds needs at least 3 * 8
// + 20 = 44 bytes.
struct PackLayout {
    std::size_t smallestFile;
    std::size_t countOffset;
    std::size_t tableOffset;
    std::size_t rowSize;
    std::size_t bytesBesideTable;
    std::uint32_t entryMagic;
    std::size_t entryHeaderSize;
    FileSound (*decodeEntry)(Bytes header, Bytes data);
};

/// Nothing when the range is not inside the bytes.
std::optional<Bytes> Slice(Bytes bytes, std::uint64_t offset, std::uint64_t size) {
    // Subtracting after the offset check avoids the sum offset + size, which could wrap around for
    // large values and seem to fit.
    if (offset > bytes.size() || size > bytes.size() - offset)
        return std::nullopt;
    return bytes.subspan(offset, size);
}

/// Volume terms are in 256ths of a decibel.
float TermsToGain(int terms) {
    // The factor 0.05 is the division by 20 that turns decibels into amplitude: -1536 terms are -6
    // dB, a gain of about 0.5, and 0 terms give 1.
    return std::pow(10.0f, static_cast<float>(terms) / 256.0f * 0.05f);
}

// The two volumes are added as decibels, which multiplies their gains; the base gain leaves the
// second one out. Pan is scaled from 16 bits to -1 up to just under 1, so 16384 becomes 0.5.
FileSound DecodeS3vEntry(Bytes header, Bytes data) {
    const int firstVolume = ReadField<std::int16_t>(header, S3v::kFirstVolume);
    return {.wave = QZSoundLib2017::DecodeWithMediaFoundation(data),
            .loopStart = ReadField<std::int32_t>(header, S3v::kLoopStartFrame),
            .gain = TermsToGain(firstVolume + ReadField<std::int16_t>(header, S3v::kSecondVolume)),
            .baseGain = TermsToGain(firstVolume),
            .pan = ReadField<std::int16_t>(header, S3v::kPan) * (1.0f / 32768.0f)};
}

FileSound DecodeWpkEntry(Bytes header, Bytes data) {
    const QZSoundLib2017::WavePtr wave = QZSoundLib2017::DecodeRiffWithAcm(data);
    // Has to come before the loop start is worked out, which divides by the wave's block size.
    if (!wave)
        return {};
    // The header gives the loop start in bytes, while voices take frames: byte 4000 with 4-byte
    // blocks is frame 1000.
    const std::uint32_t loopStart =
        ReadField<std::uint32_t>(header, Wpk::kLoopStartByte) / wave->GetFormat().blockAlign;
    // The stored volume is an attenuation: 1 gives a gain of 127/127 = 1, and 128 gives silence.
    // The pan below is centred on 64, so 1 becomes -1 and 127 becomes 1.
    const float gain = (Wpk::kSilentVolume - ReadField<std::int16_t>(header, Wpk::kVolume)) * (1.0f / 127.0f);
    return {.wave = wave,
            .loopStart = static_cast<int>(loopStart),
            .gain = gain,
            .baseGain = gain,
            .pan = (ReadField<std::int16_t>(header, Wpk::kPan) - Wpk::kCentrePan) * (1.0f / 63.0f)};
}

constexpr PackLayout kS3pLayout = {.smallestFile = 16,
                                   .countOffset = 4,
                                   .tableOffset = 8,
                                   .rowSize = 8,
                                   .bytesBesideTable = 20,
                                   .entryMagic = S3v::kMagic,
                                   .entryHeaderSize = S3v::kHeaderSize,
                                   .decodeEntry = DecodeS3vEntry};

constexpr PackLayout kWpkLayout = {.smallestFile = 76,
                                   .countOffset = 20,
                                   .tableOffset = 72,
                                   .rowSize = 4,
                                   .bytesBesideTable = 72,
                                   .entryMagic = Wpk::kMagic,
                                   .entryHeaderSize = Wpk::kHeaderSize,
                                   .decodeEntry = DecodeWpkEntry};

// Returns false, with the result untouched, when the device gives no voice. On success both
// vectors grow together, so a voice and its base gain share an index.
bool AppendVoice(SoundFileVoices& result, const FileSound& sound, std::uint32_t flags) {
    SoundDevice& device = GetSoundDevice();
    VoicePtr voice = flags & kLoadFiltered ? device.CreateFilteredVoice(sound.wave, sound.loopStart)
                                           : device.CreateVoice(sound.wave, sound.loopStart);
    if (!voice)
        return false;
    voice->GetConnection(0).SetGain(sound.gain);
    voice->SetPan(sound.pan);
    // Unless the caller asks to stay outside, the voice joins the group of the game's ordinary
    // sounds.
    if (!(flags & kLoadOutsideGroup))
        voice->SetGroupMask(kGameSoundGroup);
    result.voices.push_back(std::move(voice));
    result.baseGains.push_back(sound.baseGain);
    return true;
}

SoundFileVoices MakeSingleVoice(const FileSound& sound, std::uint32_t flags) {
    SoundFileVoices result;
    // The return value can be ignored, because a failure leaves the result empty, which is how
    // callers recognise it.
    AppendVoice(result, sound, flags);
    return result;
}

FileSound DecodePackEntry(Bytes file, std::uint64_t offset, const PackLayout& layout) {
    const std::optional<Bytes> header = Slice(file, offset, layout.entryHeaderSize);
    if (!header || ReadField<std::uint32_t>(*header, 0) != layout.entryMagic)
        return {};
    // The distance counts from the start of the entry, not of the file. The 64-bit offset keeps
    // the sum of two 32-bit values from wrapping before Slice checks it.
    const std::optional<Bytes> data = Slice(file, offset + ReadField<std::uint32_t>(*header, kEntryDataOffset),
                                            ReadField<std::uint32_t>(*header, kEntryDataSize));
    return data ? layout.decodeEntry(*header, *data) : FileSound{};
}

SoundFileVoices ReadPack(Bytes file, std::uint32_t flags, const PackLayout& layout) {
    if (file.size() < layout.smallestFile)
        return {};
    // Widened to 64 bits so that a huge count cannot overflow the multiplication below and pass
    // the size check.
    const std::uint64_t count = ReadField<std::uint32_t>(file, layout.countOffset);
    if (file.size() < count * layout.rowSize + layout.bytesBesideTable)
        return {};
    SoundFileVoices result;
    for (std::size_t i = 0; i < count; ++i) {
        // Only the first four bytes of a row are used, as the entry's offset from the start of the
        // file; the rest of an 8-byte S3P row is not read.
        const auto offset = ReadField<std::uint32_t>(file, layout.tableOffset + i * layout.rowSize);
        // One bad entry discards the whole pack. Skipping it instead would shift the index of each
        // sound after it.
        if (!AppendVoice(result, DecodePackEntry(file, offset, layout), flags))
            return {};
    }
    return result;
}

}  // namespace

SoundFileVoices ReadS3pPack(Bytes file, std::uint32_t flags) {
    return ReadPack(file, flags, kS3pLayout);
}

SoundFileVoices ReadWpkPack(Bytes file, std::uint32_t flags) {
    return ReadPack(file, flags, kWpkLayout);
}

SoundFileVoices ReadS3vFile(Bytes file, std::uint32_t flags) {
    if (file.size() < S3v::kHeaderSize)
        return {};
    // The header is the last 32 bytes. The data starts at byte 0, so only its size is taken from
    // the header and the distance field is not used.
    const Bytes trailer = file.last(S3v::kHeaderSize);
    const std::optional<Bytes> data = Slice(file, 0, ReadField<std::uint32_t>(trailer, kEntryDataSize));
    if (ReadField<std::uint32_t>(trailer, 0) != S3v::kMagic || !data)
        return {};
    return MakeSingleVoice(DecodeS3vEntry(trailer, *data), flags);
}

SoundFileVoices ReadRiffWave(Bytes file, std::uint32_t flags) {
    // Plain waves carry no settings that are read here, so gain 1, centre pan and loop start 0
    // come from the defaults of FileSound.
    return MakeSingleVoice({.wave = QZSoundLib2017::DecodeRiffWithAcm(file)}, flags);
}

SoundFileVoices ReadSoundFile(Bytes file, std::uint32_t flags) {
    if (file.size() < kSmallestFile)
        return {};
    switch (ReadField<std::uint32_t>(file, 0)) {
        case kS3pMagic: return ReadS3pPack(file, flags);
        case QZSoundLib2017::Riff::kFileId: return ReadRiffWave(file, flags);
        case kAsfMagic: return ReadS3vFile(file, flags);
        // Files with no known magic are tried as WPK packs; a wrong guess is caught by the size
        // checks or by the magic of the entries.
        default: return ReadWpkPack(file, flags);
    }
}

// Returns an empty vector when the file is absent, its status cannot be read, it may not be read
// whole, or the read fails.
std::vector<std::byte> ReadWholeFile(std::string_view path) {
    const zel::ScopedFile file(path);
    if (!file) {
        zel_log_warning("Sound", "ファイルがない: %s", std::string(path).c_str());
        return {};
    }
    const std::optional<ZelFileStatus> status = zel_fs_fstat(file.Get());
    if (!status || !zel::MayReadWhole(path, status->size))
        return {};
    std::vector<std::byte> bytes(static_cast<std::size_t>(status->size));
    const std::int64_t count = zel_fs_read(file.Get(), bytes);
    // A short read trims the buffer to what arrived, and a negative count from a failed read
    // empties it.
    bytes.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return bytes;
}

SoundFileVoices LoadSoundFile(std::string_view path, std::uint32_t flags) {
    // A file held in memory is read where it lies, and a wave in it that needs no decoding is played from there.
    const std::optional<zel::SharedBytes> held = zel::ShareMemoryFile(path);
    const QZSoundLib2017::WavePtr shared = held ? QZSoundLib2017::ShareRiffImage(*held) : nullptr;
    // Tries the cheapest way first: play the held wave in place, then decode from the held bytes,
    // then read the file from disk. The temporary vector of the last case lives until the whole
    // expression is done, so the span over it stays valid while decoding.
    SoundFileVoices result = shared ? MakeSingleVoice({.wave = shared}, flags)
                             : held ? ReadSoundFile(held->Get(), flags)
                                    : ReadSoundFile(ReadWholeFile(path), flags);
    // Covers more than an absent file: one that cannot be decoded, or whose voices could not be
    // created, is reported the same way.
    if (result.voices.empty())
        zel::ReportMissing("sound", path);
    return result;
}

}  // namespace Sound
