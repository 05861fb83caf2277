/*
 * Puts node handles on top of the zel property calls: the raw pointer and a path go down, and a
 * value, a flag or another handle comes back. The Sjis variants convert text on its way in or out,
 * while the plain ones pass the bytes through. Failed reads show as false or a fallback, the
 * Require calls throw, and a failed Put yields an absent node. CZelProperty is both the owner of a
 * tree and a handle to its top, so its tree pointer and its base handle have to change together.
 */
#include "platform/property.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "platform/text/characters.h"
#include "platform/text/code_page.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"

namespace {

// The name is copied into a string because %s needs a terminating zero, which a view does not
// promise. It goes in unconverted beside the Shift-JIS wording, and the finished message is cut to
// 255 bytes.
std::string ExceptionMessage(const char* format, std::string_view name) {
    constexpr std::size_t kMaxBytes = 255;
    return std::string(platform::CutToBytes(FormatString(format, std::string(name).c_str()), kMaxBytes));
}

// The braces pick the range constructor, and each pointer becomes a handle through PropertyNode's
// implicit constructor. The handles own nothing.
std::vector<platform::PropertyNode> Wrap(const std::vector<ZelNode*>& nodes) {
    return {nodes.begin(), nodes.end()};
}

}  // namespace

namespace PropertyUtility {

PropertyNotFoundException::PropertyNotFoundException(std::string_view name)
    : PropertyException(ExceptionMessage("%s が見つかりませんでした"_sjis, name)) {}

PropertyInvalidPathException::PropertyInvalidPathException(std::string_view name)
    : PropertyException(ExceptionMessage("%s のパスが不正です。"_sjis, name)) {}

}  // namespace PropertyUtility

namespace platform {

std::string_view PropertyNode::GetName() const {
    return zel_property_node_name(m_node);
}

ZelType PropertyNode::GetType() const {
    return zel_property_node_type(m_node);
}

PropertyNode PropertyNode::Find(std::string_view path) const {
    return zel_property_search(m_node, path);
}

PropertyNode PropertyNode::FirstChild() const {
    return zel_property_node_traverse(m_node, ZelStep::FirstChild);
}

PropertyNode PropertyNode::NextSibling() const {
    return zel_property_node_traverse(m_node, ZelStep::NextSibling);
}

std::vector<PropertyNode> PropertyNode::All(std::string_view path) const {
    return Wrap(zel::FindAll(m_node, path));
}

std::vector<PropertyNode> PropertyNode::Children() const {
    return Wrap(zel::Children(m_node));
}

bool PropertyNode::Read(std::string_view path, std::string& text) const {
    return zel::Read(m_node, path, text);
}

bool PropertyNode::ReadSjis(std::string_view path, std::string& text) const {
    if (!Read(path, text))
        return false;
    // The target first receives the UTF-8 text and is then converted in place. A failed read
    // returns before this, so the old text survives.
    text = Utf8ToSjis(text);
    return true;
}

bool PropertyNode::ReadBytes(std::string_view path, std::span<std::byte> bytes) const {
    // Reads into a buffer of its own, so that a failed or short read cannot leave the caller's
    // bytes half overwritten. For a target of 4 bytes, a result of 3 or a negative one gives
    // false; cmp_not_equal keeps a negative result from turning into a large unsigned size.
    std::vector<std::byte> stored(bytes.size());
    if (std::cmp_not_equal(zel_property_node_read(m_node, path, ZelType::Bytes, stored), bytes.size()))
        return false;
    std::ranges::copy(stored, bytes.begin());
    return true;
}

bool PropertyNode::ReadAddress(std::string_view path, Address& address) const {
    return zel_property_node_read(m_node, path, ZelType::Address, std::as_writable_bytes(std::span(address))) > 0;
}

std::string PropertyNode::GetText(std::string_view path, std::string_view fallback) const {
    return zel::ReadText(m_node, path, fallback);
}

std::string PropertyNode::GetSjis(std::string_view path, std::string_view fallback) const {
    // The fallback is returned without conversion, so it must already be in the game's code page.
    // It survives because ReadSjis changes the text only on success.
    std::string text(fallback);
    ReadSjis(path, text);
    return text;
}

PropertyNode PropertyNode::RequireNode(std::string_view path) const {
    const PropertyNode node = Find(path);
    if (!node)
        throw PropertyUtility::PropertyNotFoundException(path);
    return node;
}

std::string PropertyNode::RequireSjis(std::string_view path) const {
    return Utf8ToSjis(Require<std::string>(path));
}

PropertyNode PropertyNode::Child(std::string_view path) const {
    // Looks before it creates, so repeated calls for one path share a container, where Append adds
    // another. If the creation fails too, the result is an absent node.
    const PropertyNode existing = Find(path);
    return existing ? existing : zel_property_node_create(m_node, ZelType::Void, path);
}

PropertyNode PropertyNode::Append(std::string_view path) const {
    return zel::Append(m_node, path);
}

PropertyNode PropertyNode::AppendCopy(PropertyNode node) const {
    return zel_property_node_copy(m_node, node.m_node);
}

void PropertyNode::Remove(std::string_view path) const {
    zel_property_node_remove(Find(path).m_node);
}

PropertyNode PropertyNode::Put(std::string_view path, std::string_view text) const {
    // ThisIf turns the created node into this one, so a following Put writes beside the new value
    // and not below it. Once a Put fails, the rest of the chain works on a null node.
    return ThisIf(zel::Write(m_node, path, text));
}

PropertyNode PropertyNode::PutSjis(std::string_view path, std::string_view text) const {
    return Put(path, SjisToUtf8(text));
}

PropertyNode PropertyNode::PutBytes(std::string_view path, std::span<const std::byte> bytes) const {
    return ThisIf(zel_property_node_create(m_node, ZelType::Bytes, path, bytes));
}

PropertyNode PropertyNode::PutAddress(std::string_view path, const Address& address) const {
    return ThisIf(zel_property_node_create(m_node, ZelType::Address, path, std::as_bytes(std::span(address))));
}

PropertyNode PropertyNode::OrThrow(std::string_view name) const {
    // Only this handle is tested; the name serves the message alone. At the end of a chain of Puts
    // it therefore reports that one of them failed, not which.
    if (!m_node)
        throw PropertyUtility::PropertyInvalidPathException(name);
    return *this;
}

std::string PropertyNode::ToXml() const {
    return zel_property_write(m_node);
}

}  // namespace platform

namespace {

/// A file that is there but cannot be read, whose caller has no word of its own for it: once a run, as it is read again
/// at each use.
void LogDamageOnce(std::string_view path, const std::string& reason) {
    static std::mutex guard;
    static std::set<std::string, std::less<>> logged;
    // The lock covers the lookup and the logging, as loads may come from several threads. The set
    // is keyed by path alone, so a second, different reason for the same file is not logged.
    const std::scoped_lock lock(guard);
    if (logged.emplace(path).second)
        zel_log_warning("property", "%.*s %s; it is read as empty", static_cast<int>(path.size()), path.data(),
                        reason.c_str());
}

}  // namespace

CZelProperty& CZelProperty::operator=(CZelProperty&& other) noexcept {
    // Release empties the other object before the tree is stored here, and the base handle is then
    // pointed at the new top node. Handles into the tree held before must not be used after this.
    m_tree = other.Release();
    platform::PropertyNode::operator=(m_tree.get());
    return *this;
}

CZelProperty CZelProperty::Create() {
    return CZelProperty(zel_property_create());
}

CZelProperty CZelProperty::Load(std::string_view path, std::string* error) {
    std::string reason;
    CZelProperty tree(zel_property_read_file(path, &reason));
    if (tree)
        return tree;
    // Makes sure that a failure comes with some text, even when the reader gave no reason.
    if (reason.empty())
        reason = "cannot be read";
    // A caller that passes `error` gets the reason and nothing is logged. Without it, a missing
    // file stays silent, as the stat tells it apart from a damaged one. On success `error` is not
    // touched.
    if (error)
        *error = reason;
    else if (zel_fs_stat(path))
        LogDamageOnce(path, reason);
    return tree;
}

CZelProperty CZelProperty::Parse(std::string_view xml) {
    return CZelProperty(zel_property_read_memory(xml));
}

bool CZelProperty::Save(std::string_view path) const {
    return m_tree && zel_property_write_file(m_tree.get(), path) >= 0;
}

ZelTree CZelProperty::Release() {
    // The handle is cleared first, so this object reads as an absent node once the caller owns the
    // tree. The move constructor and the move assignment both rely on that.
    platform::PropertyNode::operator=(nullptr);
    return std::move(m_tree);
}
