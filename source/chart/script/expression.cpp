/*
 * Turns the tokens of one line into a flat postfix program and runs that program on a small stack.
 * ParseExpression starts ParseNested at nesting level 0, which collects operands and operators in
 * two lists and calls itself for each parenthesis. Reduce then folds the two lists into a single
 * Expression by precedence. The token span is passed by reference throughout, so each caller goes
 * on exactly where the callee stopped reading.
 */
#include "chart/script/expression.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace NylScript {
namespace {

struct NamedVariable {
    std::string_view token;
    Variable variable;
};

constexpr NamedVariable TargetVariables[] = {
    {"$targetStep", &ScriptParams::targetStep},
    {"$offsetX", &ScriptParams::offsetX},
    {"$offsetY", &ScriptParams::offsetY},
};
// Scripts can read this but not assign it: ReadOperand searches this table as well, FindTarget
// only the one above.
constexpr NamedVariable InputVariables[] = {{"$currentStep", &ScriptParams::currentStep}};

struct Operator {
    std::string_view token;
    bool bindsTightly;
    Expression::Arithmetic function;
};

constexpr Operator ArithmeticOperators[] = {
    {"+", false, [](float a, float b) { return a + b; }},
    {"-", false, [](float a, float b) { return a - b; }},
    {"*", true, [](float a, float b) { return a * b; }},
    {"/", true, [](float a, float b) { return a / b; }},
};

constexpr std::string_view kCloseParenthesis[] = {")"};

/// Each level of nesting keeps at most a sum and a product waiting.
constexpr size_t kMaxOperands = 2 * (Expression::kMaxNesting + 1) + 1;

std::optional<Variable> FindVariable(std::span<const NamedVariable> table, std::string_view token) {
    const auto found = std::ranges::find(table, token, &NamedVariable::token);
    return found == table.end() ? std::nullopt : std::optional(found->variable);
}

/// A variable, or the number that the token begins with.
std::optional<Expression> ReadOperand(std::string_view token) {
    if (const auto target = FindTarget(token))
        return Expression(*target);
    if (const auto input = FindVariable(InputVariables, token))
        return Expression(*input);
    float number = 0.0f;
    // Text after the number is ignored, so `2x` reads as 2. A number out of range for a float is
    // an error here, and the token then counts as unknown.
    if (std::from_chars(token.data(), token.data() + token.size(), number).ec == std::errc())
        return Expression(number);
    return std::nullopt;
}

/// Joins operands from left to right, first by the tight operators, then by the loose ones.
Expression Reduce(std::vector<Expression> operands, std::span<const Operator* const> operators) {
    // Operator i stands between operands i and i + 1. For `1 + 2 * 3 - 4` the first loop leaves
    // the terms 1, 2 * 3 and 4, and the second joins them as (1 + 2 * 3) - 4.
    std::vector<Expression> terms;
    terms.push_back(std::move(operands.front()));
    for (size_t i = 0; i < operators.size(); ++i) {
        if (operators[i]->bindsTightly)
            terms.back().ReduceOperator(operators[i]->function, operands[i + 1]);
        else
            terms.push_back(std::move(operands[i + 1]));
    }

    size_t nextTerm = 1;
    for (const Operator* joiner : operators) {
        if (!joiner->bindsTightly)
            terms.front().ReduceOperator(joiner->function, terms[nextTerm++]);
    }
    return std::move(terms.front());
}

std::optional<Expression> ParseNested(Tokens& tokens, std::span<const std::string_view> terminators, size_t nesting) {
    // Bounds the recursion here and also the operand stack at run time, whose size is derived from
    // the same limit.
    if (nesting > Expression::kMaxNesting)
        return std::nullopt;

    std::vector<Expression> operands;
    std::vector<const Operator*> operators;
    // A terminator stays unread for the caller. Within parentheses only `)` ends the loop, so a
    // `when` or a comparison there is skipped like any unknown token.
    while (!tokens.empty() && std::ranges::find(terminators, tokens.front()) == terminators.end()) {
        const std::string_view token = tokens.front();
        tokens = tokens.subspan(1);

        if (const auto* found = std::ranges::find(ArithmeticOperators, token, &Operator::token);
            found != std::end(ArithmeticOperators)) {
            operators.push_back(found);
        } else if (auto operand = ReadOperand(token)) {
            operands.push_back(std::move(*operand));
        } else if (token == "(") {
            // On success the nested call has stopped at its `)` or run out of tokens.
            auto nested = ParseNested(tokens, kCloseParenthesis, nesting + 1);
            if (!nested)
                return std::nullopt;
            operands.push_back(std::move(*nested));
            // The end of the line closes what is still open.
            if (!tokens.empty())
                tokens = tokens.subspan(1);
        }
    }

    // An empty expression or `()` fails here with 0 operands. So does `- 1`, which has one of
    // each, while `-1` is a single number token and passes.
    if (operands.size() != operators.size() + 1)
        return std::nullopt;
    return Reduce(std::move(operands), operators);
}

}  // namespace

std::optional<Variable> FindTarget(std::string_view token) {
    return FindVariable(TargetVariables, token);
}

void Expression::ReduceOperator(Arithmetic function, const Expression& right) {
    // The left steps are already in place, so adding the right ones and then the operator keeps
    // postfix order. `right` must be a different object, since a vector cannot insert a range of
    // its own elements.
    m_steps.insert(m_steps.end(), right.m_steps.begin(), right.m_steps.end());
    m_steps.push_back({.function = function});
}

float Expression::operator()(const ScriptParams& params) const {
    // Has no bounds check: the size holds only while kMaxNesting limits the parser and there are
    // just two levels of precedence. With 200 nested levels it comes to 403.
    std::array<float, kMaxOperands> operands;
    size_t count = 0;
    for (const Step& step : m_steps) {
        if (step.function) {
            // The right operand is on top. For 7, 2 and minus, count drops from 2 to 1 and slot 0
            // becomes 7 - 2 = 5.
            --count;
            operands[count - 1] = step.function(operands[count - 1], operands[count]);
        } else {
            operands[count++] = step.variable ? params.*step.variable : step.constant;
        }
    }
    return operands.front();
}

std::optional<Expression> ParseExpression(Tokens& tokens, std::span<const std::string_view> terminators) {
    return ParseNested(tokens, terminators, 0);
}

}  // namespace NylScript
