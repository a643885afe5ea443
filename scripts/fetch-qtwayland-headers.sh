#!/usr/bin/env bash
# Puts the two headers a Wayland title-bar plugin is written against into OUT/QtWaylandClient/private.
# Debian ships Qt's Wayland client library but not these (they are Qt's private interface, which
# only holds for the exact Qt version), so they come from Debian's own source package of the very
# version installed, fetched and checked by apt-get source. Nothing is done when they are there.
#
#   fetch-qtwayland-headers.sh OUT
set -euo pipefail

out=$1/QtWaylandClient/private
headers=(qwaylandabstractdecoration_p.h qwaylanddecorationplugin_p.h)
version=$(dpkg-query -W -f='${Version}' libqt6waylandclient6 2>/dev/null) || {
  echo "fetch-qtwayland-headers: libqt6waylandclient6 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
}
stamp=$out/.version
if [[ -f $stamp && $(<"$stamp") == "$version" ]]; then
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Downloaded only: the source is not unpacked or built, just the two files read out of it.
if ! apt-get source -qq --download-only "qt6-wayland=$version" >source.log 2>&1; then
  cat source.log >&2
  echo "fetch-qtwayland-headers: could not fetch Debian's qt6-wayland $version source (is deb-src enabled?)" >&2
  exit 1
fi
tarball=$(ls qt6-wayland_*.orig.tar.*)
top=$(tar -tf "$tarball" | sed -n 1p | cut -d/ -f1)
tar -xf "$tarball" "${headers[@]/#/$top/src/client/}"
mkdir -p "$out"
cp "${headers[@]/#/$top/src/client/}" "$out/"
echo "$version" >"$stamp"
