#!/usr/bin/env bash
# What exists of the program's main job, run from a build folder: convert the
# shipped standard models from NodeSet2 XML (validated) to binary model files
# (*.ua) in <build>/models, load those back and print what was loaded.
set -euo pipefail
build=$1; shift || true
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -eq 0 ]; then
    set -- "$top"/models/*.xml
fi
exec "$build/bench/bench_convertmodels" "$build/models" "$@"
