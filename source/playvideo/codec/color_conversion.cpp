/*
 * Converts NV12 pictures to four-byte pixels, sixteen pixels of two rows at a time. Convert walks
 * the picture and loads luma and chroma as 16-bit words, parted into even and odd places; a
 * callable turns them into channels, and Merge puts the pixels back in order. The two BT.601 and
 * BT.709 routines weigh in 16-bit integers, while ConvertNv12ToBgra uses a float matrix built for
 * the selected standard.
 */
#include "playvideo/codec/color_conversion.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Video {
namespace {

constexpr int kBlackLevel = 16;
constexpr int kNeutralChroma = 128;

// The compiler turns these into the machine's vector instructions.
using Words = std::int16_t __attribute__((vector_size(16)));
using UnsignedWords = std::uint16_t __attribute__((vector_size(16)));
using Pixels = std::int32_t __attribute__((vector_size(16)));
using Floats = float __attribute__((vector_size(16)));

/// Pixels of one row that are converted together.
constexpr int kRun = 16;
constexpr int kPixelBytes = 4;
using Run = std::array<Pixels, kRun / 4>;

/// Sixteen bytes, parted into those at even and at odd places.
struct BytePairs {
    Words even;
    Words odd;
};

// The low byte of each little-endian word is the even one. Luma bytes 235, 16 load as 0x10EB and
// give 219 and 0 after the offset. For chroma, even is U and odd is V.
BytePairs LoadPairs(const std::uint8_t* bytes, std::int16_t offset) {
    UnsignedWords words;
    std::memcpy(&words, bytes, sizeof words);
    return {Words(words & 0xFF) - offset, Words(words >> 8) - offset};
}

template <typename Vector>
Vector ClampToByte(Vector level) {
    level = level < 0 ? 0 : level;
    return level > 255 ? 255 : level;
}

struct Channels {
    Words blue;
    Words green;
    Words red;
};

std::array<Pixels, 2> Interleave(Words low, Words high) {
    return {Pixels(__builtin_shufflevector(low, high, 0, 8, 1, 9, 2, 10, 3, 11)),
            Pixels(__builtin_shufflevector(low, high, 4, 12, 5, 13, 6, 14, 7, 15))};
}

// Channels must be within 0 to 255, or one spills into its neighbour's byte. Blue 0x11, green
// 0x22, red 0x33 make the words 0x2211 and 0xFF33, in memory 11 22 33 FF; -0x100 supplies the 255.
std::array<Pixels, 2> Pack(const Channels& channels) {
    return Interleave(channels.blue | Words(UnsignedWords(channels.green) << 8), channels.red | -0x100);
}

Run Merge(const Channels& evenPixels, const Channels& oddPixels) {
    const auto even = Pack(evenPixels);
    const auto odd = Pack(oddPixels);
    // even[0] holds pixels 0, 2, 4, 6 and odd[0] holds 1, 3, 5, 7; lanes 0, 4, 1, 5 of the two are
    // pixels 0 to 3.
    return {__builtin_shufflevector(even[0], odd[0], 0, 4, 1, 5), __builtin_shufflevector(even[0], odd[0], 2, 6, 3, 7),
            __builtin_shufflevector(even[1], odd[1], 0, 4, 1, 5), __builtin_shufflevector(even[1], odd[1], 2, 6, 3, 7)};
}

/// `toChannels` takes luma, U and V without their offsets. A picture's pitch always covers whole runs.
[[gnu::flatten]] int Convert(const PixelRows& destination, const media::Picture& picture, const auto& toChannels) {
    const int width = std::min(destination.width, picture.format.size.width) & ~1;
    const int height = std::min(destination.height, picture.format.size.height) & ~1;
    for (std::ptrdiff_t y = 0; y < height; y += 2) {
        const std::uint8_t* chroma = picture.Chroma() + y / 2 * picture.pitch;
        const std::uint8_t* luma = picture.Luma() + y * picture.pitch;
        std::uint8_t* pixels = destination.bits + y * destination.pitch;
        for (int x = 0, pitch = picture.pitch, targetPitch = destination.pitch; x < width; x += kRun) {
            // A U and V pair takes two bytes and serves two pixels, so the byte offset in the
            // chroma row equals x. Both luma rows share it.
            const auto [u, v] = LoadPairs(chroma + x, kNeutralChroma);
#pragma GCC unroll 2
            for (int row = 0; row < 2; ++row) {
                const auto [even, odd] = LoadPairs(luma + row * pitch + x, kBlackLevel);
                const Run run = Merge(toChannels(even, u, v), toChannels(odd, u, v));
                std::uint8_t* target = pixels + row * targetPitch + x * kPixelBytes;
                // At a width of 852 the last run starts at 848 and only 4 pixels, 16 bytes, are
                // copied; a whole run would write past the row.
                if (width - x >= kRun)
                    std::memcpy(target, run.data(), sizeof run);
                else
                    std::memcpy(target, Run(run).data(), (width - x) * kPixelBytes);
            }
        }
    }
    return height;
}

/// The weights are in 32nds.
template <std::int16_t blueOfU, std::int16_t greenOfU, std::int16_t greenOfV, std::int16_t redOfV>
int ConvertInIntegers(const PixelRows& destination, const media::Picture& picture) {
    return Convert(destination, picture, [](Words luma, Words u, Words v) {
        // White is 219 * 37 = 8103, and 8103 >> 5 is 253. Sums must fit 16 bits: the largest with
        // these weights is 239 * 37 + 127 * 67 = 17352.
        const Words y = luma * 37;
        return Channels{ClampToByte((y + u * blueOfU) >> 5), ClampToByte((y - (u * greenOfU + v * greenOfV)) >> 5),
                        ClampToByte((y + v * redOfV) >> 5)};
    });
}

using EightFloats = std::array<Floats, 2>;

/// The words at even places, then those at odd places.
EightFloats ToFloats(Words words) {
    const Pixels pairs = Pixels(words);
    // The shifts carry the sign along: the words -3 and 5 become -3.0 and 5.0.
    return {__builtin_convertvector(pairs << 16 >> 16, Floats), __builtin_convertvector(pairs >> 16, Floats)};
}

Words Weigh(const std::array<float, 3>& row, const EightFloats& y, const EightFloats& u, const EightFloats& v) {
    const auto half = [&](int i) {
        // The conversion cuts off the fraction, so the added 0.5 rounds to nearest: 99.7 becomes
        // 100. Negative levels end at 0 in the clamp anyway.
        return __builtin_convertvector(y[i] * row[0] + (u[i] * row[1] + v[i] * row[2] + 0.5f), Pixels);
    };
    return ClampToByte(Words((half(0) & 0xFFFF) | half(1) << 16));
}

}  // namespace

int ConvertNv12ToBgrxBt601(const PixelRows& destination, const media::Picture& picture) {
    return ConvertInIntegers<64, 13, 26, 51>(destination, picture);
}

int ConvertNv12ToBgrxBt709(const PixelRows& destination, const media::Picture& picture) {
    return ConvertInIntegers<67, 7, 17, 57>(destination, picture);
}

YuvMatrix MakeYuvToRgbMatrix(ColorMatrix selector) {
    struct Standard {
        float red, blue;
        double black, white, maximum;
    };
    // BT.2020 levels are given in 16 bits, but only their ratio is used: 65535 / 56064 is 1.1689,
    // against 255 / 219 = 1.1644 for the others.
    const auto [kr, kb, black, white, maximum] = selector == ColorMatrix::Bt601 ? Standard{0.299f, 0.114f, 16, 235, 255}
                                                 : selector == ColorMatrix::Bt2020
                                                     ? Standard{0.2627f, 0.0593f, 4096, 60160, 65535}
                                                     : Standard{0.2126f, 0.0722f, 16, 235, 255};
    const float kg = 1 - kb - kr;
    YuvMatrix matrix = {
        {{1, 0, 2 * (1 - kr)}, {1, 2 * (kb - 1) * kb / kg, 2 * (kr - 1) * kr / kg}, {1, 2 * (1 - kb), 0}}};
    for (auto& row : matrix) {
        for (float& entry : row)
            entry = static_cast<float>(static_cast<double>(entry) * (maximum / (white - black)));
    }
    return matrix;
}

int ConvertNv12ToBgra(const PixelRows& destination, const media::Picture& picture, ColorMatrix selector) {
    return Convert(destination, picture, [matrix = MakeYuvToRgbMatrix(selector)](Words luma, Words cb, Words cr) {
        const EightFloats y = ToFloats(luma), u = ToFloats(cb), v = ToFloats(cr);
        // Matrix rows run red, green, blue, while Channels starts with blue.
        return Channels{Weigh(matrix[2], y, u, v), Weigh(matrix[1], y, u, v), Weigh(matrix[0], y, u, v)};
    });
}

}  // namespace Video
