set(packages pugixml libzip libcrypto zlib)
