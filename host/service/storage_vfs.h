#pragma once

namespace service {

/// Makes SQLite open its files through the system's own file layer with one change: a write that grows a file asks
/// the host's storage for the room first (zel/host_storage.h), so that the storage's faults reach the service's
/// database as a full disk would. Once is enough; later calls do nothing.
void UseHostStorageForDatabases();

}  // namespace service
