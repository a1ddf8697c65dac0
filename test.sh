#!/bin/sh
# Installs what is missing, builds, and runs every test.
# Tests that use UDP run inside a private network namespace holding only
# loopback; where no namespace can be made, they are skipped and we say so.
set -eu
cd "$(dirname "$0")"
./scripts/install-deps
BUILD_DIR="${QINGMU_BUILD_DIR:-build}"
started=$(date +%s)
./scripts/build "$BUILD_DIR" -DQINGMU_TESTS=ON -DQINGMU_BENCH=ON ${QINGMU_CMAKE_ARGS:-}
echo "test.sh: $BUILD_DIR built in $(( $(date +%s) - started )) s"
mkdir -p "$BUILD_DIR/test-artifacts"
cd "$BUILD_DIR"
# Twice as many tests as cores: many of them spend their time waiting for a
# simulated card's reply or a timer, not computing. QINGMU_TEST_JOBS sets
# another number.
JOBS="${QINGMU_TEST_JOBS:-$(( $(nproc) * 2 ))}"
if ../scripts/netns-run true 2>/dev/null; then
  exec ../scripts/netns-run ctest --no-tests=error --output-on-failure -j "$JOBS" "$@"
else
  echo "test.sh: NOTE: no private network namespace can be made here;"
  echo "test.sh: NOTE: the UDP tests (label 'udp') are SKIPPED."
  exec ctest --no-tests=error --output-on-failure -j "$JOBS" -LE udp "$@"
fi
