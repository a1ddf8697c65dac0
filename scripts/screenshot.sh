#!/bin/sh
# Starts the program on a virtual X display with a fresh data folder holding
# docs/sample-project.vmp as its default project (ProjectFiles/Project1.vmp,
# which the first showing opens; SCREENSHOT_PROJECT names another file, an
# empty SCREENSHOT_PROJECT starts on an empty data folder), waits for the main
# window and saves a picture of the screen to docs/main-window.png (or the
# path given as the first argument). With SCREENSHOT_PREVIEW=1 it opens the
# dynamic preview of the project's current program first and pictures that.
# Needs Xvfb and ImageMagick's "import" (scripts/install-deps installs both).
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$here/docs/main-window.png"}
bin="$here/build/bin/qingmu"
wait_s=${SCREENSHOT_WAIT:-5}

for tool in Xvfb import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "screenshot: $tool is missing (run scripts/install-deps)" >&2
    exit 1
  fi
done
if [ ! -x "$bin" ]; then
  echo "screenshot: $bin is missing (build first: cmake --build build)" >&2
  exit 1
fi

home=$(mktemp -d)
project=${SCREENSHOT_PROJECT-"$here/docs/sample-project.vmp"}
if [ -n "$project" ]; then
  mkdir -p "$home/ProjectFiles"
  cp "$project" "$home/ProjectFiles/Project1.vmp"
fi
display=":$(( 90 + $$ % 50 ))"
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT INT TERM

Xvfb "$display" -screen 0 1200x780x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

preview_ms=""
[ "${SCREENSHOT_PREVIEW:-0}" = 1 ] && preview_ms=1500
DISPLAY=$display QT_QPA_PLATFORM=xcb QINGMU_HOME="$home" QINGMU_SPLASH_MS=0 QINGMU_OPEN_PREVIEW_MS="$preview_ms" "$bin" >/dev/null 2>&1 &
app_pid=$!
sleep "$wait_s"

if ! kill -0 "$app_pid" 2>/dev/null; then
  echo "screenshot: the program ended before the picture was taken" >&2
  exit 1
fi
mkdir -p "$(dirname "$out")"
DISPLAY=$display import -window root "$out"
echo "screenshot: wrote $out"
