#!/usr/bin/env bash
# Builds tools/gen_game_media, regenerates the game's media into a temporary folder and compares
# every file byte for byte with game/media/. Exits non-zero, naming the file, on any difference,
# on a file missing on either side, or when the generator fails.
# Usage: scripts/check-media.sh <build-dir>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?build folder}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
fonts=/usr/share/fonts/truetype/dejavu

cmake -S "$root" -B "$build" -DBRIGHTLOOM_BUILD_TOOLS=ON > /dev/null
cmake --build "$build" --target gen_game_media
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$build/tools/gen_game_media" "$fonts" "$fresh" > /dev/null

status=0
for file in "$root"/game/media/*; do
  name=$(basename "$file")
  if [ ! -f "$fresh/$name" ]; then
    echo "media: $name is committed but the generator no longer makes it" >&2
    status=1
  elif ! cmp -s "$file" "$fresh/$name"; then
    echo "media: $name differs from what the generator makes" >&2
    status=1
  fi
done
for file in "$fresh"/*; do
  name=$(basename "$file")
  if [ ! -f "$root/game/media/$name" ]; then
    echo "media: $name is made by the generator but not committed" >&2
    status=1
  fi
done
if [ "$status" -eq 0 ]; then
  echo "media: $(ls "$fresh" | wc -l) files match"
fi
exit "$status"
