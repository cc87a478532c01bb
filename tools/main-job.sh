#!/usr/bin/env bash
# The program's main job, run from a build folder. With a display, the window
# opens the build's copy of the sample project; without one, the batch modes
# convert the shipped standard models (NodeSet2 XML) into binary model files
# (*.ua) in <build>/bin/models, in dependency order, and generate the sample's
# code into <build>/bin/examples/sample/generated.
set -euo pipefail
build=$(cd "$1" && pwd); shift || true
folder="$build/bin"
program="$folder/quorvelle"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$program" "$folder/examples/sample/sample.vo2pro" "$@"
fi
# Runs one batch mode, which answers 1 for success; anything else ends the job.
batch() {
    local what=$1 status=0
    shift
    "$program" "$@" || status=$?
    if [ "$status" -ne 1 ]; then
        echo "$what failed (exit code $status)" >&2
        exit 1
    fi
}
cd "$folder/models"
mapfile -t models < conversion-order
batch "Converting the shipped models" -c "${models[@]}"
ls -l ./*.ua

sample="$folder/examples/sample"
batch "Generating the sample's code" -g "$sample/sample.vo2pro"
ls -l "$sample/generated"
