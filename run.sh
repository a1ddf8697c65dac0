#!/bin/sh
# Installs what is missing, builds, and starts qingmu.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps
./scripts/build build -DQINGMU_TESTS=OFF -DQINGMU_BENCH=OFF
exec ./build/bin/qingmu "$@"
