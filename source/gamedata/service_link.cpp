/*
 * Holds the one pointer through which records reach the service client, without owning it.
 */
#include "gamedata/service_link.h"

namespace {

gamedata::IServiceLink* g_serviceLink = nullptr;

}  // namespace

namespace gamedata {

void SetServiceLink(IServiceLink* link) {
    g_serviceLink = link;
}

IServiceLink* GetServiceLink() {
    return g_serviceLink;
}

}  // namespace gamedata
