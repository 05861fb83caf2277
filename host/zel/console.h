#pragma once

#include <string>
#include <string_view>

// The process's standard input and output, for the developers' tools. Main thread only.

/// Appends what has arrived on the standard input without waiting for more. False once the input has ended or
/// cannot be read; what was appended before stays.
bool zel_console_read(std::string& text);
/// Writes the text on the standard output at once.
void zel_console_write(std::string_view text);
