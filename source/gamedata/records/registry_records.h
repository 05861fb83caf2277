#pragma once

namespace gamedata {

/// Constructs one record of every class and puts it into its slot of the registry.
void InstallGameDataRecords();

}  // namespace gamedata
