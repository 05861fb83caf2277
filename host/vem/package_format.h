#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// What a graphics package holds, as plain data, with its writer and reader.
///
/// On disk a package is a zip archive of `kPackageFile` and one `PageFileName(i)` per atlas page.
/// Lengths are pixels with y down, angles radians (clockwise), frames count from 0.
namespace vem::format {

inline constexpr char kPackageFile[] = "package.bin";
inline constexpr int kFramesPerSecond = 60;
inline constexpr int kMaxPageSide = 8192;
/// Limits on one symbol with everything nested in it.
inline constexpr int kMaxNesting = 32;
inline constexpr int kMaxClips = 60000;

/// An atlas page. Its file holds width x height pixels, top row first, as the bytes B, G, R, A
/// with straight (not premultiplied) alpha. Pages are sampled bilinearly, so an image needs its
/// edge pixels repeated around it and a sensible colour under its transparent pixels.
struct Page {
    int width = 0;
    int height = 0;
    bool operator==(const Page&) const = default;
};

/// A rectangle of a page. The game finds named images; unnamed ones serve layouts only.
struct Image {
    std::string name;
    int page = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Image&) const = default;
};

/// The animatable values of a placement. A point p of its content lands in the parent at
/// position + rotation * scale * (p - pivot); a colour c becomes c * multiply + add.
enum class Channel : std::uint8_t {
    X,
    Y,
    PivotX,
    PivotY,
    ScaleX,
    ScaleY,
    Rotation,
    Red,
    Green,
    Blue,
    Alpha,
    AddRed,
    AddGreen,
    AddBlue,
    AddAlpha,
};
inline constexpr int kChannelCount = 15;

/// One value per channel.
struct Pose {
    std::array<float, kChannelCount> values{0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 0, 0, 0};

    float& operator[](Channel channel) { return values[static_cast<std::size_t>(channel)]; }
    float operator[](Channel channel) const { return values[static_cast<std::size_t>(channel)]; }
    bool operator==(const Pose&) const = default;
};

/// How a value travels to a key from the key before it. In and Out are cubic, InOut is half a
/// cosine, OutBack overshoots a little; Hold keeps the earlier value and then jumps.
enum class Ease : std::uint8_t { Linear, Hold, In, Out, InOut, OutBack };

struct Key {
    int frame = 0;  ///< Of the symbol that holds the placement.
    float value = 0;
    Ease ease = Ease::Linear;
    bool operator==(const Key&) const = default;
};

/// Replaces one channel of the pose. It has at least one key, in strictly rising frames; before
/// the first key and after the last the value is that key's.
struct Curve {
    Channel channel = Channel::X;
    std::vector<Key> keys;
    bool operator==(const Curve&) const = default;
};

enum class Content : std::uint8_t {
    Empty,   ///< A placeholder: only a box.
    Image,   ///< `Package::images[index]`, laid into the box by `fit`.
    Symbol,  ///< `Package::symbols[index]`, with a timeline of its own, at the box's top left.
    Fill,    ///< The box (or `outline`) in white, tinted by the pose's colour.
};

/// How a picture, the placement's own or one that the game puts there, lies in the box.
enum class Fit : std::uint8_t {
    Natural,  ///< Its own size, at the top left; the clip then reports the picture's size.
    Stretch,  ///< Fills the box.
    Center,   ///< Centred; shrunk with its aspect kept when it is larger than the box.
    Left,     ///< As Center, but against the left edge.
    Right,    ///< As Center, but against the right edge.
};

/// The renderer's blend numbers. Normal inherits the parent's blend.
enum class Blend : std::uint8_t {
    Normal = 0,
    Multiply = 3,
    Lighten = 5,
    Darken = 6,
    Add = 8,
    Subtract = 9,
    Overlay = 13,
    SubtractAlternate = 70,
    Exclude = 75,
};

/// A colour correction of a placement and all that is nested in it.
struct Filter {
    /// Sixteen factors (R' = m0 r + m4 g + m8 b, and so on) and four offsets.
    std::optional<std::array<float, 20>> matrix;
    /// Both in percent.
    std::optional<std::array<float, 2>> brightnessContrast;
    /// Hue, saturation and value, shifted or, with `colorize`, set.
    std::optional<std::array<float, 3>> hsvShift;
    bool colorize = false;
    /// Master, red, green, blue, alpha.
    std::array<std::optional<std::array<std::uint8_t, 256>>, 5> toneCurves;
    bool operator==(const Filter&) const = default;
};

inline constexpr int kLastFrame = 0x7FFFFFFF;

/// A clip inside a symbol. Several may share a name; the game cannot find an unnamed one.
///
/// A picture that the game puts on a clip takes the place of its content, except that named
/// clips nested in it stay. A symbol that the game swaps in replaces the content and the box.
struct Placement {
    std::string name;
    Content content = Content::Empty;
    int index = 0;
    /// The box, from (0, 0). When both are 0 it is the size of the image or symbol.
    float width = 0, height = 0;
    Fit fit = Fit::Natural;
    /// The frames on which the clip exists, both inclusive. Each time it appears, its own
    /// timeline starts again.
    int firstFrame = 0, lastFrame = kLastFrame;
    Pose pose;
    std::vector<Curve> curves;
    Blend blend = Blend::Normal;
    /// Above 0: the clip is not drawn but masks that many placements after it. A mask is the
    /// geometry of its fills and pictures; their transparency does not count.
    int masks = 0;
    bool maskInverted = false;  ///< Shows what lies outside the mask instead.
    /// For a Fill: x, y of a convex polygon's corners. Empty means the box.
    std::vector<float> outline;
    int filter = -1;  ///< Into `Package::filters`, or none.
    bool operator==(const Placement&) const = default;
};

struct Label {
    std::string name;
    int frame = 0;
    bool operator==(const Label&) const = default;
};

enum class ActionKind : std::uint8_t {
    Stop,  ///< The timeline rests as soon as it is on the frame, also after a jump to it.
    Loop,  ///< The frame is shown, and the one that follows it is `target`.
};

struct Action {
    int frame = 0;
    ActionKind kind = ActionKind::Stop;
    int target = 0;
    bool operator==(const Action&) const = default;
};

/// A timeline. Without an action it wraps from its last frame to 0. The game finds named symbols;
/// unnamed ones serve as nested content only.
struct Symbol {
    std::string name;
    int width = 0, height = 0;  ///< Its box, from (0, 0). Nothing is cut off at the box.
    int frameCount = 1;
    std::vector<Label> labels;          ///< In timeline order.
    std::vector<Action> actions;        ///< At most one per frame.
    std::vector<Placement> placements;  ///< Back to front.
    bool operator==(const Symbol&) const = default;
};

struct Package {
    std::vector<Page> pages;
    std::vector<Image> images;
    std::vector<Filter> filters;
    std::vector<Symbol> symbols;
    bool operator==(const Package&) const = default;
};

/// The name of a page's file inside the archive.
std::string PageFileName(int page);

/// What is wrong with a package (an index or frame out of range, a name given twice, a symbol
/// that contains itself), or an empty text.
std::string Validate(const Package& package);

/// The bytes of `kPackageFile`. Equal packages give equal bytes.
std::vector<std::uint8_t> Write(const Package& package);

/// Reads and validates the bytes of `kPackageFile`; on failure `error` says why.
std::optional<Package> Read(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace vem::format
