#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (skipped when all are present),
# then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(g++ cmake ninja-build pkg-config qtbase5-dev libqt5printsupport5 libmupdf-dev
    libharfbuzz-dev libfreetype-dev libjpeg-dev libopenjp2-7-dev libjbig2dec0-dev libmujs-dev
    libgumbo-dev zlib1g-dev libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev
    xvfb xauth fonts-liberation2 fonts-dejavu-core fonts-crosextra-carlito fonts-noto-color-emoji
    poppler-utils cups printer-driver-cups-pdf fonts-wqy-microhei)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    echo "Installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$(nproc)"
