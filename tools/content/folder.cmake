set(packages pugixml libcrypto fontconfig librsvg-2.0 cairo libzip libpng libavcodec libavformat libavutil)
set(uses chart platform)
