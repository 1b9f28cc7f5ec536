#!/usr/bin/env bash
# The layer check on small trees: one file with one include each, which the
# check must pass or refuse.
set -uo pipefail
check="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/check-layers.sh"

# expected  file                                         included header
cases='
pass  frontend/shell/a.cpp                         frontend/common/random_numbers.h
fail  frontend/common/a.cpp                        frontend/shell/front_end.h
fail  frontend/campaign/a.cpp                      frontend/generator/battle_generator.h
pass  frontend/generator/a.cpp                     frontend/campaign/campaign_record.h
fail  frontend/shell/a.cpp                         frontend/generator/screens/generator_screens.h
pass  frontend/varnok/varnok_main.cpp              frontend/generator/screens/generator_screens.h
fail  gamedata/a.cpp                               mapview/dib_image.h
fail  frontend/common/a.cpp                        frontend/common/testing/test_folder.h
pass  frontend/generator/tests/a_test.cpp          frontend/common/testing/test_folder.h
pass  frontend/generator/tests/a_test.cpp          tools/mkgamedir/game_folder_builder.h
pass  frontend/generator/tests/a_test.cpp          orgedit/name_lists.h
fail  gamedata/tests/a_test.cpp                    orgedit/name_lists.h
fail  frontend/generator/screens/tests/a_test.cpp  frontend/shell/tests/local_fixture.h
pass  frontend/shell/tests/a_test.cpp              frontend/shell/tests/local_fixture.h
pass  mapview/tests/a_test.cpp                     platform/gdi/testing/bmp_builder.h
fail  platform/core/tests/a_test.cpp               gamedata/scenario.h
fail  newmodule/a.cpp                              gamedata/scenario.h
'

failures=0
while read -r expected file header; do
  [ -n "$expected" ] || continue
  tree="$(mktemp -d)"
  mkdir -p "$tree/$(dirname "$file")"
  printf '#include <string>\n#include "%s"\n' "$header" >"$tree/$file"
  output="$("$check" "$tree" 2>&1)"
  rc=$?
  rm -rf "$tree"
  if { [ "$expected" = pass ] && [ $rc -ne 0 ]; } || { [ "$expected" = fail ] && [ $rc -eq 0 ]; }; then
    echo "FAILED: $file including $header should $expected; the check said: $output"
    failures=$((failures + 1))
  elif [ "$expected" = fail ] && ! grep -q "$file: includes \"$header\"" <<<"$output"; then
    echo "FAILED: $file including $header was refused without naming the include: $output"
    failures=$((failures + 1))
  fi
done <<<"$cases"

[ "$failures" -eq 0 ] && echo "every case as expected"
exit $((failures > 0))
