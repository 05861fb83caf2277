#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

/// The little language in which a chart moves its notes while they are on screen (docs/charts.md).
namespace NylScript {

/// What a script works on. It reads all four and may write all but `currentStep`.
struct ScriptParams {
    float targetStep = 0.0f;  ///< where the note is drawn: its time x 0.1
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float currentStep = 0.0f;  ///< the play time x 0.1
};

struct Statement;

/// A compiled block: guarded assignments of which a run performs the first that applies.
/// Immutable, so any number of notes and threads may share it.
class Script {
public:
    explicit Script(std::vector<Statement> statements);
    ~Script();

    void operator()(ScriptParams& params) const;

private:
    std::vector<Statement> m_statements;
};

using ScriptList = std::vector<std::shared_ptr<const Script>>;

/// Never fails: a malformed line is left out.
std::shared_ptr<const Script> Compile(std::span<const std::string_view> lines);

/// Runs a note's scripts in order, each on what the one before it left.
void RunScripts(const ScriptList& scripts, ScriptParams& params);

}  // namespace NylScript
