#include "tools/content/kinds.h"

#include "tools/content/fonts/fonts.h"
#include "tools/content/tables/tables.h"

namespace content {

std::span<const SourceKind> SourceKinds() {
    static constexpr SourceKind kKinds[] = {
        {"tools/content/tables", PlanTables},
        {"tools/content/fonts", PlanFonts},
    };
    return kKinds;
}

}  // namespace content
