# Shared by ./play, ./check and .ci/run, which call it from the top of the checkout.

install_packages() {
    local i name purpose status names=() purposes=() missing=() reasons=""
    local -A installed=()
    while read -r name purpose; do
        [[ -z $name || $name == \#* ]] && continue
        names+=("$name")
        purposes+=("$purpose")
    done <packages.txt
    # One question for all of them: asked one by one, dpkg takes half a second at every start.
    while read -r status name; do
        [[ $status == installed ]] && installed[$name]=1
    done < <(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "${names[@]}" 2>/dev/null)
    for i in "${!names[@]}"; do
        name=${names[i]}
        if [[ -z ${installed[$name]:-} ]]; then
            missing+=("$name")
            reasons+=$(printf '  %-20s %s' "$name" "${purposes[i]}")$'\n'
        fi
    done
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
    echo "With what they need in turn, that may take a few minutes."
    # dpkg tells of every file that it unpacks; only a failure needs its words.
    local said
    said=$(mktemp)
    if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >"$said" 2>&1; then
        cat "$said" >&2
        rm -f "$said"
        echo "The packages could not be installed; apt-get's words are above." >&2
        return 1
    fi
    rm -f "$said"
    echo "Installed."
}

# configure FOLDER [CMAKE OPTIONS]
configure() {
    [[ -f $1/build.ninja ]] || cmake -G Ninja -S . -B "$@" --log-level=WARNING
}

# run_tests FOLDER [CTEST OPTIONS]
run_tests() {
    ctest --test-dir "$@" -j "$(nproc)" --output-on-failure --no-tests=error
}
