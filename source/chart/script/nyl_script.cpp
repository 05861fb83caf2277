/*
 * Compiles the lines of a script block into guarded assignments and runs them on a note's
 * parameters. Compile splits each line into tokens and hands them to ParseStatement, which uses
 * ParseExpression for the value and ParseCondition for what follows `when`. A failure at any of
 * these stages drops that line alone. At run time a Script tries its statements in order and stops
 * after the first one that applies.
 */
#include "chart/script/nyl_script.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "chart/script/expression.h"
#include "platform/text/strings.h"

namespace NylScript {

using Comparison = bool (*)(float, float);

struct Condition {
    Expression left;
    Comparison compare;
    Expression right;

    bool operator()(const ScriptParams& params) const { return compare(left(params), right(params)); }
};

/// `target = value`, or `target = value when condition`.
struct Statement {
    Variable target;
    Expression value;
    std::optional<Condition> condition;
};

namespace {

constexpr std::string_view kWhen[] = {"when"};
constexpr std::array<std::string_view, 6> ComparisonOperators = {"==", "!=", ">", "<", ">=", "<="};
// Must stay in the order of ComparisonOperators, because ParseCondition uses the position found
// there as the index here.
constexpr std::array<Comparison, ComparisonOperators.size()> ComparisonFunctions = {
    [](float a, float b) { return a == b; }, [](float a, float b) { return a != b; },
    [](float a, float b) { return a > b; },  [](float a, float b) { return a < b; },
    [](float a, float b) { return a >= b; }, [](float a, float b) { return a <= b; },
};

std::vector<std::string_view> Tokenize(std::string_view line) {
    return platform::SplitTokens(line, " \t\n\v\f\r");
}

std::optional<Condition> ParseCondition(Tokens tokens) {
    auto left = ParseExpression(tokens, ComparisonOperators);
    if (!left || tokens.empty())
        return std::nullopt;

    // The search cannot miss: ParseExpression succeeds only at one of these operators or at the
    // end of the line, and the end was ruled out above.
    const auto kind = std::ranges::find(ComparisonOperators, tokens.front()) - ComparisonOperators.begin();
    tokens = tokens.subspan(1);
    // Without terminators this reads to the end of the line. In `$offsetX > 1 > 2` the second `>`
    // is skipped, two operands remain without an operator, and the condition fails.
    auto right = ParseExpression(tokens, {});
    if (!right)
        return std::nullopt;
    return Condition{std::move(*left), ComparisonFunctions[kind], std::move(*right)};
}

std::optional<Statement> ParseStatement(Tokens tokens) {
    // The equals sign has to be a token of its own, in second place.
    if (tokens.size() < 2 || tokens[1] != "=")
        return std::nullopt;
    const auto target = FindTarget(tokens[0]);
    tokens = tokens.subspan(2);
    auto value = ParseExpression(tokens, kWhen);
    if (!target || !value)
        return std::nullopt;
    if (tokens.empty())
        return Statement{*target, std::move(*value), std::nullopt};

    // Skips `when` itself. If nothing follows it, the condition fails and the line is dropped
    // instead of becoming unconditional.
    auto condition = ParseCondition(tokens.subspan(1));
    if (!condition)
        return std::nullopt;
    return Statement{*target, std::move(*value), std::move(condition)};
}

}  // namespace

Script::Script(std::vector<Statement> statements) : m_statements(std::move(statements)) {}

// Defined here because the header only declares Statement, and destroying the vector needs the
// complete type.
Script::~Script() = default;

void Script::operator()(ScriptParams& params) const {
    for (const Statement& statement : m_statements) {
        if (!statement.condition || (*statement.condition)(params)) {
            // The value is computed before it is stored, so `$offsetX = $offsetX * 2` reads the
            // old offset.
            params.*statement.target = statement.value(params);
            return;
        }
    }
}

std::shared_ptr<const Script> Compile(std::span<const std::string_view> lines) {
    std::vector<Statement> statements;
    for (const std::string_view line : lines) {
        // The token list is gone after this line; a Statement can outlive it because it holds
        // numbers and pointers but no text.
        if (auto statement = ParseStatement(Tokenize(line)))
            statements.push_back(std::move(*statement));
    }
    return std::make_shared<const Script>(std::move(statements));
}

void RunScripts(const ScriptList& scripts, ScriptParams& params) {
    for (const auto& script : scripts)
        (*script)(params);
}

}  // namespace NylScript
