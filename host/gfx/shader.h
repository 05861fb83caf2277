#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace gfx {

/// The text of a shader. Shaders of the same text share their compiled programs, so an effect
/// that is built anew for every play is compiled once.
class Shader {
public:
    Shader(std::string_view name, std::string_view source)
        : m_name(name), m_source(source), m_id(std::hash<std::string>()(m_source) | 1) {}

    const std::string& Name() const { return m_name; }
    const std::string& Source() const { return m_source; }
    /// Never 0.
    std::size_t Id() const { return m_id; }

private:
    std::string m_name;
    std::string m_source;
    std::size_t m_id;
};

class VertexShader final : public Shader {
public:
    using Shader::Shader;
};

class PixelShader final : public Shader {
public:
    using Shader::Shader;
};

}  // namespace gfx
