#!/usr/bin/env bash
# Fails when a source file includes a header of a folder above its own in
# the order below, or of another module's tests/.
#   scripts/check-layers.sh [ROOT]   ROOT: the source tree (default: this one)
#
# Every folder that holds C++ sources is a module (the longest name that
# matches decides). Inside a module:
#   code        may include its own module and the modules it stands on
#   testing/    also the testing/ of those modules, and the extra reach below
#   tests/ bench/ fuzz/
#               also what testing/ may, and their own folder
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"

# The order: each module with the modules it stands on directly (what those
# stand on follows).
layers='
platform/core              :
platform/gdi               : platform/core
platform/ddraw             : platform/gdi
platform/ui                : platform/core
gamedata                   : platform/core
mapview                    : gamedata platform/ddraw platform/ui
scenedit                   : mapview platform/ui
orgedit                    : gamedata scenedit
frontend/common            : gamedata platform/core
frontend/shell             : frontend/common platform/ui
frontend/campaign          : frontend/common
frontend/generator         : frontend/campaign
frontend/campaign/flow     : frontend/generator
frontend/generator/screens : frontend/generator frontend/shell
frontend/campaign/screens  : frontend/campaign/flow frontend/shell
frontend/browser           : frontend/common
frontend/browser/screens   : frontend/browser frontend/shell
frontend/varnok            : frontend/generator/screens frontend/campaign/screens frontend/browser/screens
tools/mkgamedir            : gamedata
tools/mkgamedir/art        : tools/mkgamedir
tools/scramble             : tools/mkgamedir
tools/engine-standin       : gamedata
'

# Folders that belong to a module under another name.
#   platform/testing: the header-only test support of the whole platform layer
aliases='
platform/testing : platform/core/testing
'

# Where test support, tests, benchmarks and fuzz targets reach beyond their
# module's order (the module named, its code and its testing/, or only the
# testing/ folder named; never what the module stands on):
#   every module: the demo folder's builder and its art, for fixtures made of
#   real data; the hand-made BMP files and the ImageMagick helper;
#   the front end: the organization editor's readers, which read back what
#   the generator writes, and the engine stand-in, which reads what the
#   front end starts it on.
reach='
*        : tools/mkgamedir tools/mkgamedir/art platform/gdi/testing
frontend : orgedit tools/engine-standin
'

# Single files above their folder's place: a program's main that brings in
# a module its library does not use.
programs='
tools/mkgamedir/mkgamedir_main.cpp : tools/mkgamedir/art
'

declare -A uses=() closure=() alias_of=() program_uses=() reach_of=()
modules=()
trim() { local -a words; read -ra words <<<"$1"; echo "${words[*]}"; }
while IFS=: read -r module below; do
  module="$(trim "$module")"
  [ -n "$module" ] || continue
  uses[$module]="$(trim "$below")"
  modules+=("$module")
done <<<"$layers"
while IFS=: read -r from to; do
  from="$(trim "$from")"
  [ -n "$from" ] && alias_of[$from]="$(trim "$to")"
done <<<"$aliases"
while IFS=: read -r file extra; do
  file="$(trim "$file")"
  [ -n "$file" ] && program_uses[$file]="$(trim "$extra")"
done <<<"$programs"

# Longest names first, so that frontend/generator/screens wins over frontend/generator.
mapfile -t modules < <(for m in "${modules[@]}"; do echo "${#m} $m"; done | sort -rn | cut -d' ' -f2-)

# The modules below each one, itself included.
add_below() {
  local m="$1" u
  [[ " $found " == *" $m "* ]] && return
  found="$found $m"
  for u in ${uses[$m]}; do add_below "$u"; done
}
for m in "${modules[@]}"; do
  found=""
  add_below "$m"
  closure[$m]="$found"
done

# The extra reach of each module's test support, tests, benchmarks and fuzz targets.
while IFS=: read -r key extra; do
  key="$(trim "$key")"
  [ -n "$key" ] || continue
  for m in "${modules[@]}"; do
    if [ "$key" = "*" ] || [ "$m" = "$key" ] || [[ "$m" == "$key/"* ]]; then
      reach_of[$m]="${reach_of[$m]:-} $extra"
    fi
  done
done <<<"$reach"

# Sets cm and ck to the module and kind (code, testing, tests, bench, fuzz)
# of a path; cm is empty for a path outside every module.
declare -A class_cache=()
classify() {
  local path="$1" from m rest first
  if [ -n "${class_cache[$path]+set}" ]; then
    read -r cm ck <<<"${class_cache[$path]}"
    return
  fi
  cm="" ck=""
  for from in "${!alias_of[@]}"; do
    if [[ "$path" == "$from/"* ]]; then path="${alias_of[$from]}/${path#"$from/"}"; fi
  done
  for m in "${modules[@]}"; do
    if [[ "$path" == "$m/"* ]]; then
      rest="${path#"$m/"}"
      first="${rest%%/*}"
      cm="$m" ck=code
      if [[ "$rest" == */* ]] && [[ "$first" =~ ^(testing|tests|bench|fuzz)$ ]]; then ck="$first"; fi
      break
    fi
  done
  class_cache[$1]="$cm $ck"
}

in_list() {
  local x="$1" y
  shift
  for y in "$@"; do [ "$x" = "$y" ] && return 0; done
  return 1
}

failures=0
report() {
  echo "$1: includes \"$2\" ($3)" >&2
  failures=$((failures + 1))
}

cd "$root"
while IFS= read -r line; do
  file="${line%%:*}"
  header="${line#*\"}"
  header="${header%%\"*}"
  [[ "$header" == */* ]] || continue
  classify "$file"
  fm="$cm" fk="$ck"
  if [ -z "$fm" ]; then
    report "$file" "$header" "the file's folder is not in the layer list of scripts/check-layers.sh"
    continue
  fi
  classify "$header"
  hm="$cm" hk="$ck"
  if [ -z "$hm" ]; then
    [ -e "$header" ] || [ -e "$(dirname "$file")/$header" ] || continue  # a system or generated header
    report "$file" "$header" "its folder is not in the layer list of scripts/check-layers.sh"
    continue
  fi
  # shellcheck disable=SC2206
  allowed=(${closure[$fm]})
  if [ -n "${program_uses[$file]+set}" ]; then
    for extra in ${program_uses[$file]}; do allowed+=(${closure[$extra]}); done
  fi
  case "$fk" in
    code)
      if [ "$hk" != code ]; then
        report "$file" "$header" "code never includes test support"
      elif ! in_list "$hm" "${allowed[@]}"; then
        report "$file" "$header" "$hm is not below $fm"
      fi
      ;;
    *)
      ok=false
      if in_list "$hm" "${allowed[@]}" && [[ "$hk" == code || "$hk" == testing ]]; then ok=true; fi
      if [ "$fk" != testing ] && [ "$hm" = "$fm" ] && [ "$hk" = "$fk" ]; then ok=true; fi
      if in_list "$hm" ${reach_of[$fm]:-} && [[ "$hk" == code || "$hk" == testing ]]; then ok=true; fi
      if [ "$hk" = testing ] && in_list "$hm/testing" ${reach_of[$fm]:-}; then ok=true; fi
      if ! $ok; then
        if [ "$hk" = tests ] || [ "$hk" = bench ] || [ "$hk" = fuzz ]; then
          report "$file" "$header" "another module's $hk/: shared test support belongs in $hm/testing/"
        else
          report "$file" "$header" "$hm${hk:+ $hk} is out of reach of $fm $fk"
        fi
      fi
      ;;
  esac
done < <(find . -path ./.git -prune -o -path './build*' -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print |
           sed 's#^\./##' | sort | xargs grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' || true)

if [ "$failures" -gt 0 ]; then
  echo "check-layers: $failures include(s) against the order in scripts/check-layers.sh" >&2
  exit 1
fi
echo "check-layers: every include follows the order"
