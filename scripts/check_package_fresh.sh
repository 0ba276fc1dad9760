#!/usr/bin/env bash
# Installs the Debian package on a fresh Debian 12 and runs it there: a minimal bookworm made
# with debootstrap in a scratch folder, the package installed with apt (so every dependency
# comes from the package's Depends, nothing from this machine), then veradesk-cli --help, an
# assistant question, and the application started offscreen on an empty home folder, which
# must create its data folder and write its files. The scratch system is removed afterwards.
#
# Needs root, the Debian mirror and a few minutes, so CI does not run it:
#     sudo bash scripts/check_package_fresh.sh [path/to/veradesk_<version>_amd64.deb]
# Without an argument it takes the package in build/ (scripts/package.sh makes it).
# DEBIAN_MIRROR overrides the mirror, else the first one this machine's apt sources name.
# KEEP_ROOT=1 keeps the scratch system for a look around (its path is printed).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
    echo "check_package_fresh.sh: needs root (debootstrap, chroot, mount)" >&2
    exit 1
fi

deb=${1:-}
if [ -z "$deb" ]; then
    deb=$(find build -maxdepth 1 -name 'veradesk_*_amd64.deb' -printf '%T@ %p\n' 2>/dev/null |
        sort -rn | head -n 1 | cut -d' ' -f2- || true)
fi
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
    echo "check_package_fresh.sh: no package; run scripts/package.sh first or pass its path" >&2
    exit 1
fi
deb=$(realpath "$deb")

first_mirror() {
    local uri
    uri=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v security | head -n 1)
    [ -n "$uri" ] || uri=$(grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}' | grep -v security | head -n 1)
    echo "${uri:-http://deb.debian.org/debian}"
}
mirror=${DEBIAN_MIRROR:-$(first_mirror)}

if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

root=$(mktemp -d /tmp/deb-fresh.XXXXXX)
chmod 755 "$root" # a system's root folder: apt's download user must be able to enter it
mounted=()

cleanup() {
    local status=$?
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
    if [ "${KEEP_ROOT:-0}" = 1 ]; then
        echo "kept: $root"
    elif findmnt -rn -o TARGET | grep -q "^$root"; then
        # Never delete through a mount point into this machine's own files.
        echo "check_package_fresh.sh: $root still has mounts; not removed" >&2
        status=1
    else
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap cleanup EXIT

step() { printf '\n== %s\n' "$*"; }
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

step "debootstrap bookworm from $mirror into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -n 20 "$root.debootstrap.log" >&2; exit 1; }
rm -f "$root.debootstrap.log"

mount -t proc proc "$root/proc"
mounted+=("$root/proc")
cp /etc/resolv.conf "$root/etc/resolv.conf"
# No services start inside the scratch system.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
cp "$deb" "$root/tmp/"
package=/tmp/$(basename "$deb")

step "package $(basename "$deb"): $(du -h "$deb" | cut -f1) ($(stat -c %s "$deb") bytes)"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
echo "Installed-Size: $(dpkg-deb -f "$deb" Installed-Size) KiB"

step "apt-get install $package"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$package" >"$root/tmp/install.log" 2>&1 ||
    { tail -n 30 "$root/tmp/install.log" >&2; exit 1; }
# shellcheck disable=SC2016 # dpkg-query's own fields
in_root dpkg-query -W -f='${Package} ${Version} ${Status}\n' veradesk

failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

step "libraries the executables need"
for exe in /usr/bin/veradesk /usr/bin/veradesk-cli; do
    missing=$(in_root ldd "$exe" | grep 'not found' || true)
    if [ -z "$missing" ]; then echo "$exe: every library found"; else fail "$exe lacks: $missing"; fi
done

step "veradesk-cli --help"
in_root veradesk-cli --help || fail "veradesk-cli --help"

step 'veradesk-cli ask "What goes in Box 33a?"'
answer=$(in_root env HOME=/root veradesk-cli ask "What goes in Box 33a?") || fail "veradesk-cli ask"
echo "$answer"
echo "$answer" | grep -qi "33a" || fail "the answer does not mention Box 33a"

step "veradesk started offscreen for 15 s on an empty home folder"
home=/tmp/clerk
mkdir -p "$root$home"
set +e
in_root env HOME=$home QT_QPA_PLATFORM=offscreen timeout -s TERM 15 veradesk >"$root/tmp/app.log" 2>&1
status=$?
set -e
sed -n '1,20p' "$root/tmp/app.log"
# Still running when the time was up (124) is what an application that started looks like.
if [ "$status" -eq 124 ]; then
    echo "still running after 15 s (stopped by timeout)"
else
    fail "veradesk ended by itself with status $status"
fi
data="$root$home/Veradesk Medical Billing/data_local"
if [ -d "$data" ]; then
    echo "data folder: ${data#"$root"}"
    (cd "$data" && find . -type f -printf '  %p %s bytes\n' | sort)
    [ -n "$(find "$data" -type f -name '*.pdf')" ] || fail "no blank form in the data folder"
else
    fail "no data folder at ${data#"$root"}"
fi
(cd "$root$home" && find . -path './Veradesk Medical Billing' -prune -o -type f -printf '  %p %s bytes\n' | sort)

step "result"
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the package installs and runs on a fresh Debian 12"
