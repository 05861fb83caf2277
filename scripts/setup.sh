# Shared by ./play, ./check and .ci/run, which call it from the top of the checkout.

install_packages() {
    local name purpose missing=() reasons=""
    while read -r name purpose; do
        [[ -z $name || $name == \#* ]] && continue
        if [[ $(dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null) != installed ]]; then
            missing+=("$name")
            reasons+=$(printf '  %-20s %s' "$name" "$purpose")$'\n'
        fi
    done <packages.txt
    ((${#missing[@]})) || return 0

    if ! command -v apt-get >/dev/null; then
        [[ -f build/build.ninja ]] || printf 'Quillmarrow needs your equivalents of these Debian packages:\n%s' "$reasons"
        return 0
    fi
    printf 'Installing the packages that Quillmarrow needs:\n%s' "$reasons"
    local as_root=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "That takes root, and there is no sudo. As root, run: apt-get install ${missing[*]}" >&2
            return 1
        fi
        echo "That takes root, so sudo may ask for your password."
        as_root=(sudo)
    fi
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure FOLDER [CMAKE OPTIONS]
configure() {
    [[ -f $1/build.ninja ]] || cmake -G Ninja -S . -B "$@" --log-level=WARNING
}

# run_tests FOLDER [CTEST OPTIONS]
run_tests() {
    ctest --test-dir "$@" -j "$(nproc)" --output-on-failure --no-tests=error
}
