#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>

#include "framework/scene_id.h"

namespace framework {

/// What one process hands to another as a parameter or a result: a number, a scene id or an object. The object is
/// shared, because a scene is gone by the time its caller reads its result.
class SceneValue {
public:
    SceneValue(std::int64_t number = 0) : m_number(number) {}
    SceneValue(SceneId id) : m_number(static_cast<std::uint32_t>(id)) {}
    template <class T>
    SceneValue(std::shared_ptr<T> object)
        : m_object(std::const_pointer_cast<std::remove_const_t<T>>(std::move(object))), m_type(&typeid(T)) {}

    /// A value that owns a copy of `object`.
    template <class T>
    static SceneValue Of(T object) {
        return std::make_shared<T>(std::move(object));
    }

    /// False for the number 0 and for a null object.
    explicit operator bool() const { return m_number != 0 || m_object != nullptr; }

    /// 0 for an object.
    std::int64_t AsNumber() const { return m_number; }
    SceneId AsSceneId() const { return static_cast<SceneId>(m_number); }

    /// Null unless the value holds an object of exactly this type.
    template <class T>
    std::shared_ptr<T> As() const {
        return m_type && *m_type == typeid(T) ? std::static_pointer_cast<T>(m_object) : nullptr;
    }

private:
    std::int64_t m_number = 0;
    std::shared_ptr<void> m_object;
    const std::type_info* m_type = nullptr;
};

}  // namespace framework
