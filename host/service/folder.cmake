set(packages sqlite3 libcrypto)
