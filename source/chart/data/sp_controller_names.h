#pragma once

#include <span>

#include "platform/text/symbol_table.h"

namespace NYLTYPES {

/// Every name that a special-control row may use in place of a number. Values repeat between
/// groups: a value means nothing without the column that it stands in.
extern const std::span<const SymbolTable::Entry> SpControllerNameTable;

/// That table, to look names up in.
const SymbolTable& SpControllerNames();

}  // namespace NYLTYPES
