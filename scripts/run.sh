#!/usr/bin/env bash
# Builds everything, makes the demo game folder in build/game and starts a
# program there (default: the front end Varnok).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

program="${1:-Varnok}"
[ $# -gt 0 ] && shift

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)"
# The sister game's edition of the organization editor reads data scrambled
# with its own key text: its demo folder is built from the same sources.
game=game
key_args=()
if [ "$program" = "vnorg-corvale" ]; then
  game=game-corvale
  sister_key="$(sed -n 's/^VARNOK_SISTER_KEY_TEXT:STRING=//p' build/CMakeCache.txt)"
  key_args=(--key "$sister_key")
fi
rm -rf "build/$game"
build/bin/mkgamedir data/demo "build/$game" "${key_args[@]}"

bin="build/bin/$program"
if [ ! -x "$bin" ]; then
  echo "The program \"$program\" is not built yet. Built programs:"
  found=0
  for p in Varnok vnedit vnorg vnorg-corvale; do
    if [ -x "build/bin/$p" ]; then echo "  $p"; found=1; fi
  done
  [ $found -eq 1 ] || echo "  (none yet; the demo game folder is in build/game)"
  exit 1
fi
# The demo's settings live beside the demo folder (Qt keeps them under
# XDG_CONFIG_HOME), so that a demo run never touches the user's own. The
# group [Programs] of the suite-wide Zendrel.conf tells how outside programs
# start; kp.exe, started on leaving the front end, has no demo counterpart
# and does nothing here; the engine vn.exe is the stand-in, which reads the
# scenario it is given and logs it to vn-standin.log (a campaign battle ends
# with its results, from vn-standin-results.txt when that file is there, and
# the front end started again); vnmap.exe is not set up.
export XDG_CONFIG_HOME="$root/build/config"
mkdir -p "$XDG_CONFIG_HOME/Zendrel"
cat > "$XDG_CONFIG_HOME/Zendrel.conf" <<EOF
[Programs]
kp.exe=true
vn.exe="$root/build/bin/engine-standin"
EOF
cd "build/$game"
exec "../bin/$program" "$@"
