set(packages pugixml libcrypto fontconfig librsvg-2.0 cairo libzip libpng)
set(uses "")
