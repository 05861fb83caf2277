set(packages nlohmann_json)
