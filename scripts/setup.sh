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

kLargestTestMib=12800

# run_tests FOLDER [CTEST OPTIONS]: all the tests of a build in one pass, as many at once as there are processors and
# as the memory that is free holds at what each test holds at its peak (tests.cmake says how much). A test that starts
# several cabinets counts as that many tests; the kinds of test that take longest start first. With
# `--repeat until-pass:2`, the run names each test that passed only on its second try.
run_tests() {
    local folder=$1
    shift
    # At least what the largest test holds, four cabinets at once sanitized, so that each runs, if alone.
    local memory_mib=$(($(awk '/^MemAvailable:/ {print $2}' /proc/meminfo) / 1024))
    ((memory_mib < kLargestTestMib)) && memory_mib=$kLargestTestMib
    mkdir -p "$folder/Testing"
    local resources log
    resources=$(readlink -f "$folder/Testing")/resources.json
    log=$folder/Testing/run.log
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"memory": [{"id": "free", "slots": %d}]}]}\n' \
        "$memory_mib" >"$resources"
    local status=0
    ctest --test-dir "$folder" --output-on-failure --no-tests=error -j "$(nproc)" --resource-spec-file "$resources" \
        --output-log "$log" "$@" || status=$?
    # ctest reports each try: "Test #12: Name ....***Failed", then "Test #12: Name ....   Passed".
    local retried
    retried=$(awk '/Test +#[0-9]+: / {
            name = $0; sub(/.*Test +#[0-9]+: /, "", name); sub(/ .*/, "", name)
            if ($0 ~ / Passed /) { if (name in failed) print name } else failed[name] = 1
        }' "$log")
    if [[ -n $retried ]]; then
        echo "These tests failed once and passed on their second try:"
        sed 's/^/  /' <<<"$retried"
    elif [[ " $* " == *" until-pass:"* ]]; then
        echo "No test needed a second try."
    fi
    return "$status"
}
