#!/usr/bin/env bash
# Starts the game in a window, clicks its Play button with the X pointer as a player would, checks that the
# mode page came into view, then presses Escape (the back key) and checks that the page closed. Needs a display (scripts/test runs it under xvfb-run) and xdotool; without
# them it reports itself skipped (exit 77).
# usage: desktop_click_test.sh PATH/TO/cricket
set -uo pipefail
game=$1
if [ -z "${DISPLAY:-}" ]; then echo "no display: skipped"; exit 77; fi
if ! command -v xdotool >/dev/null; then echo "xdotool is missing: skipped"; exit 77; fi

work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 20 s for a line starting with $1 in the game's output.
wait_for() {
  local i
  for i in $(seq 200); do
    if grep -q "^$1" "$work/out"; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "FAIL: the game never printed '$1'"
  echo "--- stdout"; cat "$work/out"; echo "--- stderr"; tail -20 "$work/err"
  return 1
}

CRICKET_AUDIO_DEVICE=none timeout 60 "$game" --data "$work/data" --size 1280x720 \
  --report MainMenu/Play --report MainMenu/Modes --report MainMenu/Welcome/Card/Collect >"$work/out" 2>"$work/err" &
pid=$!

wait_for "shown MainMenu/Play " || exit 1
read -r _ _ x y < <(grep "^shown MainMenu/Play " "$work/out")
window=$(timeout 10 xdotool search --sync --name "^Willow Cricket$" 2>/dev/null | tail -1)
if [ -z "$window" ]; then echo "FAIL: no window of the game"; exit 1; fi
if grep -q "^shown MainMenu/Modes " "$work/out"; then echo "FAIL: the mode page was open before the click"; exit 1; fi

# A new player's welcome card covers the menu first: its Collect button is clicked like any other.
wait_for "shown MainMenu/Welcome/Card/Collect " || exit 1
read -r _ _ cx cy < <(grep "^shown MainMenu/Welcome/Card/Collect " "$work/out")
xdotool mousemove --window "$window" "$cx" "$cy" click 1
wait_for "hidden MainMenu/Welcome/Card/Collect" || exit 1

xdotool mousemove --window "$window" "$x" "$y" click 1
wait_for "shown MainMenu/Modes " || exit 1
echo "clicking Play at $x,$y opened the mode page"

xdotool key --window "$window" Escape
wait_for "hidden MainMenu/Modes" || exit 1
echo "PASS: Escape closed it again"
