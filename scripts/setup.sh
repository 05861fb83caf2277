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

# The tests that start several cabinets at once. Each cabinet holds what one holds alone, and a megamix cabinet
# its generator's source waves as well: about 2 GiB each without the sanitizers and 3 GiB with them.
kCabinetGroupTests='^Driver\.(Two|Three|AMegamix|ASilent|AVanished)'

# run_tests FOLDER GIB_PER_TEST [CTEST OPTIONS]: as many tests at once as there are processors, but no more than
# the memory holds at GIB_PER_TEST each; the tests that start several cabinets run after the others, at four times
# that each. Options that choose tests (-R, -E) run what they choose in one pass.
run_tests() {
    local folder=$1 gib=$2
    shift 2
    local memory_gib=$(($(awk '/^MemTotal:/ {print $2}' /proc/meminfo) / 1048576))
    local jobs=$((memory_gib / gib))
    ((jobs > $(nproc))) && jobs=$(nproc)
    ((jobs < 1)) && jobs=1
    local group_jobs=$((jobs / 4 > 0 ? jobs / 4 : 1))
    local run=(ctest --test-dir "$folder" --output-on-failure --no-tests=error)
    if [[ " $* " == *" -R "* || " $* " == *" -E "* ]]; then
        "${run[@]}" -j "$jobs" "$@"
        return
    fi
    "${run[@]}" -j "$jobs" -E "$kCabinetGroupTests" "$@"
    "${run[@]}" -j "$group_jobs" -R "$kCabinetGroupTests" "$@"
}
