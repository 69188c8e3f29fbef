#!/usr/bin/env bash
# The layer map's script: the project itself passes, and every kind of wrong-way include planted in a small
# tree is caught and named with its file and line (while the includes the map allows pass).
set -uo pipefail
script="$1"
project="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out="$("$script" "$project" 2>&1)" || fail "the project breaks its own layer map:"$'\n'"$out"

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

# A tree where every include is one the map allows.
plant() { mkdir -p "$tree/$(dirname "$1")"; printf '%s\n' "${@:2}" >> "$tree/$1"; }
plant platform/ui.h '#pragma once' '#include <string>'
plant platform/engine.cpp '#include "platform/ui.h"' '#include "platform/backend/web/web_backend.h"'
plant platform/backend/web/web_backend.h '#include "platform/ui.h"' '#include <emscripten.h>'
plant ui/style.h '#include "platform/ui.h"'
plant core/records/team_info.h '#include "ui/style.h"'
plant progression/profile_store.h '#include "core/records/team_info.h"' '#include "platform/ui.h"'
plant localisation/texts.h '#include "progression/profile_store.h"'
plant modes/data/names.h '#include "localisation/texts.h"'
plant core/game_model.h '#include "ground/ground_view.h"' '#include "modes/data/names.h"'
plant ground/ground_view.h '#include "core/game_model.h"' '#include "ui/style.h"'
plant modes/menu/page.cpp '#include "page.h"' '#include "core/game_model.h"'
plant modes/menu/page.h '#include "ui/style.h"'
plant core/tools/preview.cpp '#include "platform/backend/desktop/window.h"' '#include "core/game_model.h"'
plant app/web_main.cpp '#include "modes/menu/page.h"' '#include "platform/backend/web/web_backend.h"' \
      '#include <emscripten.h>'
out="$("$script" "$tree" 2>&1)" || fail "a tree that keeps the map is refused:"$'\n'"$out"

# Each case: the file that gets the include, the include line, and what the report must say.
cases=(
  'ui/style.h|#include "modes/menu/page.h"|ui/style.h:2: includes "modes/menu/page.h": a ui file may not include a game file'
  'platform/ui.h|#include "ui/style.h"|platform/ui.h:3: includes "ui/style.h": a platform file may not include a ui file'
  'progression/profile_store.h|#include "core/game_model.h"|progression/profile_store.h:3: includes "core/game_model.h": a game_base file may not include a game file'
  'core/records/team_info.h|#include "localisation/../ground/ground_view.h"|core/records/team_info.h:2: includes "localisation/../ground/ground_view.h": a path through . or .. hides its layer'
  'localisation/texts.h|#include "app/cli.h"|localisation/texts.h:2: includes "app/cli.h": a game_base file may not include an app file'
  'ground/ground_view.h|#include "app/cli.h"|ground/ground_view.h:3: includes "app/cli.h": a game file may not include an app file'
  'ground/ground_view.h|#include "platform/backend/web/web_backend.h"|ground/ground_view.h:3: includes "platform/backend/web/web_backend.h": a game file may not include a backend file'
  'modes/data/names.h|#include "names_menu.h"|'
  'ground/ground_view.h|#include <GLFW/glfw3.h>|ground/ground_view.h:3: <GLFW/glfw3.h> is for platform/backend/ only'
  'modes/menu/page.cpp|#include <emscripten.h>|modes/menu/page.cpp:3: <emscripten.h> is for platform/backend/ only'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$entry"
  cp "$tree/$file" "$tree/$file.kept"
  printf '%s\n' "$include" >> "$tree/$file"
  out="$("$script" "$tree" 2>&1)"
  status=$?
  if [ -z "$expected" ]; then
    [ "$status" -eq 0 ] || fail "$file: '$include' is allowed, but was refused:"$'\n'"$out"
  elif [ "$status" -ne 1 ]; then
    fail "$file: '$include' was not refused (exit $status):"$'\n'"$out"
  elif ! grep -qF -- "$expected" <<<"$out"; then
    fail "$file: '$include' was refused without naming it as '$expected':"$'\n'"$out"
  fi
  mv "$tree/$file.kept" "$tree/$file"
done

# A folder of sources the map does not know is refused, not passed over.
plant online/server_link.cpp '#include "app/cli.h"'
out="$("$script" "$tree" 2>&1)" && fail "a folder outside the map was passed over"
grep -qF "online/: sources in a folder the layer map does not place" <<<"$out" ||
  fail "a folder outside the map was refused without naming it:"$'\n'"$out"
rm -r "$tree/online"

[ "$failures" -eq 0 ] && echo "check-layers: all cases passed"
exit $(( failures > 0 ))
