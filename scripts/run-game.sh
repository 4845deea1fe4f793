#!/usr/bin/env bash
# Installs what is missing, builds and starts Gemrow.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja
cmake --build "$root/build" --target gemrow
exec "$root/build/game/gemrow"
