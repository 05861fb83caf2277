/*
 * Logs one warning at Init to say the page is absent.
 */
#include "scene/developer/absent_page.h"

#include "host/zel/log.h"

namespace developer {

void CAbsentPage::Init() {
    zel_log_warning("developer", "this page is not part of this build.");
}

}  // namespace developer
