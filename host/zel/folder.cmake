set(packages pugixml libzip libdeflate libcrypto zlib)
