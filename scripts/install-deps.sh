#!/usr/bin/env bash
# Brings a Debian 12 machine to everything the build, the tests and the program need.
# apt-get runs only when a package is actually missing, so a prepared machine starts at once.
set -euo pipefail

packages=(
  build-essential cmake make pkg-config
  g++ clang-14 libclang-rt-14-dev
  libmpfr-dev libgmp-dev libfontconfig-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils libx11-dev
  fonts-liberation fonts-dejavu-core fonts-dejavu-extra
  desktop-file-utils
  qt6-translations-l10n
  dbus at-spi2-core python3-pyatspi
  orca openbox xdotool
  qt6-wayland weston
  dpkg-dev file lintian appstream
)

# One query for all of them. A package may be installed for several architectures (an arm64
# libmpfr-dev beside the amd64 one); only the copy for this machine's architecture counts, or the
# one for all architectures. Querying "pkg:arch" instead would miss the Architecture: all packages.
arch=$(dpkg --print-architecture)
installed=$(dpkg-query -W -f='${Package}\t${Architecture}\t${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for pkg in "${packages[@]}"; do
  awk -F '\t' -v pkg="$pkg" -v arch="$arch" \
      '$1 == pkg && ($2 == arch || $2 == "all") && $3 == "install ok installed" { found = 1 }
       END { exit !found }' <<<"$installed" || missing+=("$pkg")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

if ! command -v apt-get >/dev/null 2>&1; then
  echo "install-deps: this machine has no apt-get. Install these packages (or their equivalents) yourself:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "install-deps: need root (or sudo) to install: ${missing[*]}" >&2
    exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
