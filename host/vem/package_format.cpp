/*
 * Turns a package into bytes and back. The Fields overloads name each record's members once, and
 * both Writer and Reader pass themselves in as `io`, so the two directions cannot drift apart.
 * Nested records lead back into Fields until plain numbers are reached. Read accepts a package
 * only after the magic number, the complete decoding, the end of the data and Validate have all
 * passed.
 */
#include "host/vem/package_format.h"

#include <bit>
#include <cmath>
#include <type_traits>

namespace vem::format {
namespace {

// Stored low byte first, so the file begins with the letters in reading order.
constexpr std::uint32_t kMagic = 0x314D4556;  // "VEM1"

// The fields of each record in file order, shared by the writer and the reader.
template <class Record, class Type>
concept Is = std::is_same_v<std::remove_const_t<Record>, Type>;

// `Is` ignores const, so one overload serves the writer's const record and the reader's mutable
// one. The order of the arguments is the file format: changing it makes existing files unreadable.
void Fields(auto& io, Is<Page> auto& r) {
    io(r.width, r.height);
}
void Fields(auto& io, Is<Image> auto& r) {
    io(r.name, r.page, r.x, r.y, r.width, r.height);
}
void Fields(auto& io, Is<Key> auto& r) {
    io(r.frame, r.value, r.ease);
}
void Fields(auto& io, Is<Curve> auto& r) {
    io(r.channel, r.keys);
}
void Fields(auto& io, Is<Filter> auto& r) {
    io(r.matrix, r.brightnessContrast, r.hsvShift, r.colorize, r.toneCurves);
}
void Fields(auto& io, Is<Label> auto& r) {
    io(r.name, r.frame);
}
void Fields(auto& io, Is<Action> auto& r) {
    io(r.frame, r.kind, r.target);
}
// The pose is passed as its bare array, since Pose has no Fields overload of its own.
void Fields(auto& io, Is<Placement> auto& r) {
    io(r.name, r.content, r.index, r.width, r.height, r.fit, r.firstFrame, r.lastFrame, r.pose.values, r.curves,
       r.blend, r.masks, r.maskInverted, r.outline, r.filter);
}
void Fields(auto& io, Is<Symbol> auto& r) {
    io(r.name, r.width, r.height, r.frameCount, r.labels, r.actions, r.placements);
}
void Fields(auto& io, Is<Package> auto& r) {
    io(r.pages, r.images, r.filters, r.symbols);
}

/// Numbers are little-endian; texts and lists are a count followed by their elements.
class Writer {
public:
    // The comma fold runs from left to right, which keeps the fields in file order.
    void operator()(const auto&... values) { (Put(values), ...); }

    std::vector<std::uint8_t> bytes;

private:
    template <class T>
    void Put(const T& value) {
        // Arrays, optionals, vectors and strings have closer overloads, so the classes that arrive
        // here are records.
        if constexpr (std::is_class_v<T>) {
            Fields(*this, value);
        } else if constexpr (sizeof(T) == 1) {
            bytes.push_back(static_cast<std::uint8_t>(value));
        } else {
            // Everything wider than a byte takes four: 1024 becomes 00 04 00 00. The bit_cast does
            // not compile for a type of another size, so a 64-bit field cannot slip in cut short.
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<std::uint8_t>(std::bit_cast<std::uint32_t>(value) >> shift));
        }
    }
    template <class T, std::size_t N>
    void Put(const std::array<T, N>& values) {
        for (const T& value : values)
            Put(value);
    }
    template <class T>
    void Put(const std::optional<T>& value) {
        // One byte tells whether a value follows.
        Put(value.has_value());
        if (value)
            Put(*value);
    }
    template <class T>
    void Put(const std::vector<T>& values) {
        PutList(values);
    }
    void Put(const std::string& text) { PutList(text); }

    void PutList(const auto& values) {
        Put(static_cast<std::uint32_t>(values.size()));
        for (const auto& value : values)
            Put(value);
    }
};

/// After its first error it reads only zeros, so that lists come to an end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_rest(bytes) {}

    void operator()(auto&... values) { (Get(values), ...); }
    bool AtEnd() const { return m_rest.empty(); }

    const char* error = nullptr;

private:
    // Keeps the first reason, since later ones only follow from it. Dropping the remaining bytes
    // makes each later Take fail too and return 0.
    void Fail(const char* why) {
        if (!error)
            error = why;
        m_rest = {};
    }

    // Joins up to four bytes, lowest first: 00 04 00 00 gives 1024.
    std::uint32_t Take(std::size_t size) {
        if (m_rest.size() < size) {
            Fail("the file is truncated");
            return 0;
        }
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < size; ++i)
            word |= std::uint32_t{m_rest[i]} << (8 * i);
        m_rest = m_rest.subspan(size);
        return word;
    }

    template <class T>
    void Get(T& value) {
        if constexpr (std::is_class_v<T>)
            Fields(*this, value);
        else
            value = static_cast<T>(Take(sizeof(T)));
    }
    // Chosen over the template for floats, so that no NaN or infinity gets into a package.
    void Get(float& value) {
        value = std::bit_cast<float>(Take(sizeof value));
        if (!std::isfinite(value))
            Fail("a number is not finite");
    }
    template <class T, std::size_t N>
    void Get(std::array<T, N>& values) {
        for (T& value : values)
            Get(value);
    }
    template <class T>
    void Get(std::optional<T>& value) {
        // Any byte but 0 means that a value follows.
        if (Take(1) != 0)
            Get(value.emplace());
    }
    template <class T>
    void Get(std::vector<T>& values) {
        GetList(values);
    }
    void Get(std::string& text) { GetList(text); }

    // Grows with what is really there, so a wild count reserves nothing.
    void GetList(auto& values) {
        // The error is tested before each element, so a count of four billion in a short file
        // stops after the first element that cannot be read in full.
        for (std::uint32_t count = Take(sizeof count); count > 0 && !error; --count) {
            values.push_back({});
            Get(values.back());
        }
    }

    std::span<const std::uint8_t> m_rest;
};

}  // namespace

std::string PageFileName(int page) {
    return "page_" + std::to_string(page) + ".bgra";
}

// Does not validate; an invalid package is written as it stands and refused by Read.
std::vector<std::uint8_t> Write(const Package& package) {
    Writer writer;
    writer(kMagic, package);
    return std::move(writer.bytes);
}

std::optional<Package> Read(std::span<const std::uint8_t> bytes, std::string& error) {
    Reader reader(bytes);
    std::uint32_t magic = 0;
    reader(magic);
    // With fewer than four bytes the number stays 0, so a very short file also gets this message.
    if (magic != kMagic) {
        error = "the file is not a graphics package";
        return std::nullopt;
    }
    Package package;
    reader(package);
    // The error comes first because a failed reader has dropped its bytes and would seem to be at
    // the end. Each branch assigns `error`, so text left in it by the caller does not count as a
    // failure.
    if (reader.error)
        error = reader.error;
    else if (!reader.AtEnd())
        error = "bytes follow the end of the package";
    else
        error = Validate(package);
    if (!error.empty())
        return std::nullopt;
    return package;
}

}  // namespace vem::format
