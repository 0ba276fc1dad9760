#!/usr/bin/env bash
# Builds the application and starts it (development layout: data under data_local/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec ./build/veradesk
