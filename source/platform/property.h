#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/zel/property.h"

namespace PropertyUtility {

class PropertyException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A required node is missing.
class PropertyNotFoundException : public PropertyException {
public:
    explicit PropertyNotFoundException(std::string_view name);
};

/// A node cannot be created.
class PropertyInvalidPathException : public PropertyException {
public:
    explicit PropertyInvalidPathException(std::string_view name);
};

}  // namespace PropertyUtility

namespace platform {

/// A node of a property tree, or none: every call on an absent node fails quietly, so calls chain. It is a handle,
/// passed by value and valid while its tree is.
///
/// A value's type is that of the C++ variable: numbers, enums, bool and std::string. Paths are as in "info/title";
/// "id@" is an attribute, and "" is the node itself.
///
///     for (PropertyNode item : reply.All("item/info"))
///         items.push_back({item.Get<std::uint32_t>("id"), item.Get("count", 1), item.GetSjis("name")});
///
///     request.Append("track").Put("music_id", musicId).Put<std::uint8_t>("mode", mode).PutSjis("name", name);
class PropertyNode {
public:
    using Address = std::array<std::uint8_t, 4>;

    PropertyNode(ZelNode* node = nullptr) : m_node(node) {}

    explicit operator bool() const { return m_node != nullptr; }
    ZelNode* Raw() const { return m_node; }

    std::string_view GetName() const;
    ZelType GetType() const;

    PropertyNode Find(std::string_view path) const;
    bool Has(std::string_view path) const { return static_cast<bool>(Find(path)); }
    PropertyNode FirstChild() const;
    PropertyNode NextSibling() const;
    /// The node at the path and its later siblings of the same name.
    std::vector<PropertyNode> All(std::string_view path) const;
    std::vector<PropertyNode> Children() const;

    /// Each `Read` gives false, and leaves its target alone, when the node is missing or has no such value.
    template <zel::Scalar T>
    bool Read(std::string_view path, T& value) const {
        return zel::Read(m_node, path, value);
    }
    /// The text's bytes as they are stored.
    bool Read(std::string_view path, std::string& text) const;
    /// A text that is stored in UTF-8, as the service's are, in the game's code page.
    bool ReadSjis(std::string_view path, std::string& text) const;
    /// Also false when the stored length is not that of `bytes`.
    bool ReadBytes(std::string_view path, std::span<std::byte> bytes) const;
    bool ReadAddress(std::string_view path, Address& address) const;

    /// Fills the front of an array, vector or span, and gives the number of values read.
    template <class Values>
    std::size_t ReadArray(std::string_view path, Values&& values) const {
        return zel::ReadArray(m_node, path, std::span(values));
    }

    /// Each `Get` gives the value, or the fallback.
    template <zel::Scalar T = std::int32_t>
    T Get(std::string_view path, T fallback = {}) const {
        return zel::ReadOr(m_node, path, fallback);
    }
    std::string GetText(std::string_view path, std::string_view fallback = {}) const;
    std::string GetSjis(std::string_view path, std::string_view fallback = {}) const;

    template <zel::Scalar T = std::int32_t>
    std::vector<T> GetArray(std::string_view path) const {
        std::vector<T> values(zel::ValueCount(m_node, path));
        values.resize(ReadArray(path, values));
        return values;
    }

    template <class T = std::int32_t>
    std::optional<T> TryGet(std::string_view path) const {
        T value{};
        return Read(path, value) ? std::optional<T>(std::move(value)) : std::nullopt;
    }

    /// Each `Require` throws PropertyNotFoundException in place of failing.
    PropertyNode RequireNode(std::string_view path) const;
    std::string RequireSjis(std::string_view path) const;
    template <class T = std::int32_t>
    T Require(std::string_view path) const {
        T value{};
        if (!Read(path, value))
            throw PropertyUtility::PropertyNotFoundException(path);
        return value;
    }

    /// The container at the path, made when it is not there.
    PropertyNode Child(std::string_view path) const;
    /// A further container of that name: one element of a list.
    PropertyNode Append(std::string_view path) const;
    /// Appends a deep copy of a node of any tree.
    PropertyNode AppendCopy(PropertyNode node) const;
    void Remove(std::string_view path) const;

    /// Each `Put` makes the path, sets its value and gives this node again, to chain. It gives an absent node when
    /// the path cannot be made, so the end of a chain tells whether all of it worked.
    template <zel::Scalar T>
    PropertyNode Put(std::string_view path, T value) const {
        return ThisIf(zel::Write(m_node, path, value));
    }
    /// Stores the text's bytes as they are.
    PropertyNode Put(std::string_view path, std::string_view text) const;
    /// Stores a text of the game's code page as UTF-8.
    PropertyNode PutSjis(std::string_view path, std::string_view text) const;
    PropertyNode PutBytes(std::string_view path, std::span<const std::byte> bytes) const;
    PropertyNode PutAddress(std::string_view path, const Address& address) const;

    template <class Values>
    PropertyNode PutArray(std::string_view path, const Values& values) const {
        return ThisIf(zel::WriteArray(m_node, path, std::span(values)));
    }

    /// Like `Put`, but adds a further node when one of that name exists.
    template <class T>
    PropertyNode PutAnother(std::string_view path, const T& value) const {
        return Put(std::string(path).append(kZelAppend), value);
    }

    /// This node; throws PropertyInvalidPathException with `name` when it is absent, as after a failed `Put`.
    PropertyNode OrThrow(std::string_view name) const;

    std::string ToXml() const;

private:
    PropertyNode ThisIf(const ZelNode* created) const { return created ? *this : PropertyNode(); }

    ZelNode* m_node;
};

}  // namespace platform

/// Owns a property tree and is its nameless top node, so paths begin with the root element: "mdb/music". It is an
/// absent node when it holds no tree. Share one through a std::shared_ptr.
class CZelProperty : public platform::PropertyNode {
public:
    CZelProperty() = default;
    explicit CZelProperty(ZelTree tree) : platform::PropertyNode(tree.get()), m_tree(std::move(tree)) {}
    CZelProperty(CZelProperty&& other) noexcept : CZelProperty(other.Release()) {}
    CZelProperty& operator=(CZelProperty&& other) noexcept;

    /// An empty tree to write into.
    static CZelProperty Create();
    /// No tree when the file is missing or malformed; then `error`, when given, says why, as in "line 3: ...".
    /// Without it, a file that is there but malformed is logged with its reason, once a run.
    static CZelProperty Load(std::string_view path, std::string* error = nullptr);
    static CZelProperty Parse(std::string_view xml);

    /// Replaces the file whole or not at all.
    bool Save(std::string_view path) const;

    ZelTree Release();

private:
    ZelTree m_tree;
};
