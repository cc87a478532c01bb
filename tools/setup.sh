#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds, and then either runs
# the program's main job ("run") or the whole test suite ("test"), the latter
# also in a second build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail

mode=${1:-run}
shift || true
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev libxml2-dev libxml2-utils libssl-dev openssl xvfb xauth doxygen)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)

build() { # folder, extra cmake arguments...
    local dir=$1; shift
    cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
}

case "$mode" in
    run)
        build "$top/build"
        exec "$top/tools/main-job.sh" "$top/build" "$@"
        ;;
    test)
        build "$top/build"
        ctest --test-dir "$top/build" --output-on-failure --parallel "$jobs"
        build "$top/build-sanitize" -DQUORVELLE_SANITIZE=ON -DQUORVELLE_SHARED_LAYERS=ON -DQUORVELLE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
        ctest --test-dir "$top/build-sanitize" --output-on-failure --parallel "$jobs"
        ;;
    *)
        echo "Usage: $0 run|test" >&2
        exit 2
        ;;
esac
