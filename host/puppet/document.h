#pragma once

// For this folder's readers only.

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "host/zel/log.h"

namespace puppet {

using Json = nlohmann::json;

inline void Require(bool holds, const char* fault) {
    if (!holds)
        throw std::runtime_error(fault);
}

/// A member that is an array; empty when it is absent.
inline const Json& List(const Json& object, const char* name) {
    static const Json kEmpty = Json::array();
    const auto found = object.find(name);
    Require(found == object.end() || found->is_array(), "a list is expected");
    return found == object.end() ? kEmpty : *found;
}

inline std::string Text(const Json& object, const char* name) {
    return object.value(name, std::string());
}

/// Runs a reader over a JSON text. What it throws is logged and gives nothing.
template <class Reader>
auto ReadDocument(const char* kind, std::string_view text, Reader read)
    -> std::optional<std::invoke_result_t<Reader, const Json&>> {
    try {
        const Json root = Json::parse(text);
        Require(root.is_object(), "an object is expected");
        return read(root);
    } catch (const std::exception& fault) {
        zel_log_warning("puppet", "damaged %s file: %s", kind, fault.what());
        return std::nullopt;
    }
}

}  // namespace puppet
