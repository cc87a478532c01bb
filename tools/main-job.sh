#!/usr/bin/env bash
# What exists of the program's main job, run from a build folder.
set -euo pipefail
build=$1; shift || true
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] && "$b" "$@"
done
