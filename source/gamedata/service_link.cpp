#include "gamedata/service_link.h"

namespace {

IServiceLink* g_serviceLink = nullptr;

}  // namespace

void SetServiceLink(IServiceLink* link) {
    g_serviceLink = link;
}

IServiceLink* GetServiceLink() {
    return g_serviceLink;
}
