set(packages pugixml libzip libcrypto)
