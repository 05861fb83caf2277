#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "chart/script/nyl_script.h"

namespace NylScript {

using Variable = float ScriptParams::*;
/// The tokens of a line that have not been read yet.
using Tokens = std::span<const std::string_view>;

/// The variable that a token names, if a script may assign it.
std::optional<Variable> FindTarget(std::string_view token);

/// Arithmetic over the script variables. It is kept in postfix order, so that neither running nor
/// destroying a long one recurses.
class Expression {
public:
    using Arithmetic = float (*)(float, float);

    static constexpr size_t kMaxNesting = 200;

    explicit Expression(float constant) : m_steps{{.constant = constant}} {}
    explicit Expression(Variable variable) : m_steps{{.variable = variable}} {}

    /// Makes this the left operand of an operator.
    void ReduceOperator(Arithmetic function, const Expression& right);

    float operator()(const ScriptParams& params) const;

private:
    /// Applies `function` if there is one; else pushes `variable` if there is one; else `constant`.
    struct Step {
        Arithmetic function = nullptr;
        Variable variable = nullptr;
        float constant = 0.0f;
    };

    std::vector<Step> m_steps;
};

/// Reads tokens up to, not including, the first of `terminators`; unknown tokens are skipped.
/// Nothing when operands and operators do not pair up, or parentheses nest too deeply.
std::optional<Expression> ParseExpression(Tokens& tokens, std::span<const std::string_view> terminators);

}  // namespace NylScript
