#!/usr/bin/env bash
# Builds the Debian package into build/ (veradesk_<version>_<arch>.deb). Needs dpkg-dev for the
# library dependencies; installs it when missing, as setup.sh does for the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q "install ok installed"; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends dpkg-dev
fi
cd build
cpack -G DEB
