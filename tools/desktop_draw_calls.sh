#!/usr/bin/env bash
# The desktop game's 3D view as the renderer counts it: runs the window build under Xvfb into a quick match
# with --stats for some frames and prints each two-second report's frame rate, the 3D view's draw calls
# (its shadow passes included), triangles and shadow time, then the last report's figures.
#
#   tools/desktop_draw_calls.sh [--build build/release] [--frames 900] [--size 390x844] [--stage NAME]
#
# --stage bowling (or batting, catch, review) holds one staged moment instead of the quick match's play,
# which keeps the figures of two builds comparable frame for frame. The profile goes in a temporary folder,
# removed afterwards. Mesa's software renderer draws under Xvfb, so the times say more about the CPU than a
# phone's GPU; the draw calls and triangles are the same on any machine.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
frames=900
size=390x844
stage=""

usage() {
  echo "usage: tools/desktop_draw_calls.sh [--build DIR] [--frames N] [--size WxH] [--stage NAME]" >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case "$1" in
    --build) [ $# -ge 2 ] || usage; build="$2"; shift 2 ;;
    --frames) [ $# -ge 2 ] || usage; frames="$2"; shift 2 ;;
    --size) [ $# -ge 2 ] || usage; size="$2"; shift 2 ;;
    --stage) [ $# -ge 2 ] || usage; stage="$2"; shift 2 ;;
    -h|--help) usage ;;
    *) echo "desktop_draw_calls: unknown option $1" >&2; usage ;;
  esac
done
[[ "$frames" =~ ^[1-9][0-9]*$ ]] || { echo "desktop_draw_calls: --frames needs a positive whole number" >&2; exit 2; }
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "desktop_draw_calls: --size takes WxH" >&2; exit 2; }

game="$build/app/cricket"
if [ ! -x "$game" ]; then
  echo "desktop_draw_calls: no $game; build it first (cmake --preset release && cmake --build --preset release)" >&2
  exit 1
fi
command -v xvfb-run >/dev/null || { echo "desktop_draw_calls: xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }

data="$(mktemp -d)"
log="$(mktemp)"
trap 'rm -rf "$data" "$log"' EXIT

args=(--quickmatch --stats --frames "$frames" --size "$size" --data "$data")
[ -n "$stage" ] && args+=(--stage "$stage")
# The screen is a little larger than the window, whichever way the window is turned.
width="${size%x*}"
height="${size#*x}"
screen="$(( (width > height ? width : height) + 64 ))"
xvfb-run -a -s "-screen 0 ${screen}x${screen}x24" "$game" "${args[@]}" >"$log" 2>&1 || {
  cat "$log" >&2
  echo "desktop_draw_calls: the game failed" >&2
  exit 1
}

if [ -n "$stage" ]; then what="the staged $stage"; else what="a quick match"; fi
echo "desktop $size, $frames frames of $what"
# "[info] stats: 64 fps, frame 15.71 ms: logic 0.16 ms (worst 0.24), drawing 15.55 ms (shadows 1.86 ms),
#  734 draw calls, 61k triangles"
sed -n 's/.*stats: \([0-9.]*\) fps, .*drawing \([0-9.]*\) ms (shadows \([0-9.]*\) ms), \([0-9.]*\) draw calls, \([0-9.kM]*\) triangles.*/\1 \2 \3 \4 \5/p' "$log" |
  awk 'BEGIN { printf "%8s %6s %11s %10s %11s %11s\n", "report", "fps", "draw calls", "triangles", "shadows ms", "drawing ms" }
       { n++; printf "%8d %6s %11s %10s %11s %11s\n", n, $1, $4, $5, $3, $2; last = $0 }
       END {
         if (!n) { print "no report with the renderer'"'"'s figures (too few frames? a report comes every 120)"; exit 1 }
         split(last, f, " ");
         printf "last report: %s draw calls, %s triangles, shadows %s ms, drawing %s ms, %s fps\n", f[4], f[5], f[3], f[2], f[1]
       }'
grep -o 'desktop: .*' "$log" || true
