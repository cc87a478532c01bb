#!/usr/bin/env bash
# The program's main job, run from a build folder. With a display, the window
# opens the build's copy of the sample project; without one, the batch modes
# convert the shipped standard models (NodeSet2 XML) into binary model files
# (*.ua) in <build>/models, in dependency order, and generate the sample's
# code into <build>/examples/sample/generated.
set -euo pipefail
build=$(cd "$1" && pwd); shift || true
program="$build/quorvelle"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$program" "$build/examples/sample/sample.vo2pro" "$@"
fi
cd "$build/models"
mapfile -t models < conversion-order
set +e
"$program" -c "${models[@]}"
status=$?
set -e
# The batch modes answer 1 for success.
if [ "$status" -ne 1 ]; then
    echo "Converting the shipped models failed (exit code $status)" >&2
    exit 1
fi
ls -l ./*.ua

sample="$build/examples/sample"
set +e
"$program" -g "$sample/sample.vo2pro"
status=$?
set -e
if [ "$status" -ne 1 ]; then
    echo "Generating the sample's code failed (exit code $status)" >&2
    exit 1
fi
ls -l "$sample/generated"
