#!/usr/bin/env bash
# What exists of the program's main job, run from a build folder: load the
# shipped standard models from NodeSet2 XML (validated), write them back and
# report what was loaded and whether the round trip is lossless.
set -euo pipefail
build=$1; shift || true
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -eq 0 ]; then
    set -- "$top"/models/*.xml
fi
exec "$build/bench/bench_nodesetimport" "$@"
