#!/usr/bin/env bash
# Builds the Debian package from the build directory, unpacks it into a fresh root and checks it as
# Debian and a desktop would: the files it holds, its control fields, the desktop entry, the icons
# and the software centre's metadata, each also through the ecosystem's own validator, and lintian.
#
#   check_package.sh CPACK BUILD_DIR VERSION TITLE      (TITLE: the program's, form's kTitle)
set -euo pipefail

cpack=$1
build=$2
version=$3
title=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A private output directory, so that a `make package` or another run at the same time is no matter.
if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
debs=("$work"/out/*.deb)
if ((${#debs[@]} != 1)); then
  echo "FAIL: expected one package, cpack wrote: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$work/control"

failures=0
check() {
  if ! eval "$2"; then
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
  fi
}

id=org.rebarcalc.RebarCalc
sizes=(16 32 48 64 128 256)

# --- What the package holds, and nothing else ------------------------------------------------
expected=(
  usr/bin/rebarcalc
  # The window's own Wayland frame, where the program looks for it: ../lib/rebarcalc/plugins.
  usr/lib/rebarcalc/plugins/wayland-decoration-client/librebarcalc_wayland_frame.so
  usr/share/applications/$id.desktop
  usr/share/metainfo/$id.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/$id.svg
  usr/share/doc/rebarcalc/copyright
  usr/share/doc/rebarcalc/changelog.gz
  usr/share/lintian/overrides/rebarcalc
)
for size in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/$id.png"); done
actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
check "the package holds exactly the expected files; differences (< expected, > held):
$(diff <(echo "$wanted") <(echo "$actual") || true)" '[[ $actual == "$wanted" ]]'

# --- Control fields ----------------------------------------------------------------------------
field() { sed -n "s/^$1: //p" "$work/control/control"; }
check "the package is rebarcalc $version (control says $(field Package) $(field Version))" \
  '[[ $(field Package) == rebarcalc && $(field Version) == "$version" ]]'
check "the section is science or misc, the maintainer has an address" \
  '[[ $(field Section) =~ ^(science|misc)$ && $(field Maintainer) =~ \<[^@\>]+@[^\>]+\>$ ]]'
depends=$(field Depends)
check "Depends names the Wayland platform plugin and the Qt libraries dpkg-shlibdeps found: $depends" \
  '[[ $depends =~ (^|, )qt6-wayland(,|$) && $depends == *libqt6widgets6* && $depends == *libc6* ]]'
check "Depends names the Wayland client library the frame plugin links: $depends" \
  '[[ $depends == *libqt6waylandclient6* ]]'
# Statically linked MPFR and GMP are named by their sources in Built-Using; linked dynamically
# they would be among the dependencies instead.
if readelf -d "$root/usr/bin/rebarcalc" | grep -q 'NEEDED.*libmpfr'; then
  check "MPFR is linked dynamically and is a dependency" '[[ $depends == *libmpfr* ]]'
else
  built_using=$(field Built-Using)
  check "Built-Using names the sources of the static MPFR and GMP with their versions: '$built_using'" \
    '[[ $built_using =~ (^|, )mpfr4\ \(=\ [^\)]+\) && $built_using =~ (^|, )gmp\ \(=\ [^\)]+\) ]]'
  check "MPFR and GMP are not dependencies, being linked in" '[[ $depends != *libmpfr* && $depends != *libgmp* ]]'
fi
# No maintainer scripts and no configuration files: removing the package removes every file of it.
members=$(ls "$work/control" | sort | tr '\n' ' ')
check "the control archive has only control and md5sums (it has: $members)" '[[ $members == "control md5sums " ]]'

# --- Desktop entry -----------------------------------------------------------------------------
entry=$root/usr/share/applications/$id.desktop
if [[ -f $entry ]]; then
  value() { sed -n "s/^$1=//p" "$entry"; }
  check "desktop-file-validate accepts the entry" 'desktop-file-validate "$entry"'
  check "the entry's name is the program's title" '[[ $(value Name) == "$title" ]]'
  check "the entry starts the installed program" '[[ $(value Exec) == rebarcalc && -x $root/usr/bin/$(value Exec) ]]'
  check "the entry is an application in the calculator category" \
    '[[ $(value Type) == Application && $(value Categories) == *Calculator* ]]'
  icon=$(value Icon)
  check "the entry's icon $icon is installed as the scalable SVG" \
    '[[ -s $root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]]'
  for size in "${sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    # PNG signature, then IHDR: width and height, 8 bits per channel, colour type 6 (RGBA).
    header=$(od -An -tx1 -N26 "$png" 2>/dev/null | tr -d ' \n')
    want=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x0806' "$size" "$size")
    check "the entry's icon is installed as a $size x $size RGBA PNG (header ${header:-missing})" \
      '[[ $header == "$want" ]]'
  done
fi

# --- Software centre metadata ------------------------------------------------------------------
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
if [[ -f $metainfo ]]; then
  check "appstreamcli validates the metadata" 'appstreamcli validate --no-net "$metainfo"'
  # Id, launchable entry, newest release and categories, as the software centre pairs them.
  summary=$(python3 - "$metainfo" <<'PY'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.findtext("id"))
print(root.findtext("launchable[@type='desktop-id']"))
print(root.find("releases/release").get("version"))
print(";".join(c.text for c in root.findall("categories/category")) + ";")
print(root.findtext("name[@{http://www.w3.org/XML/1998/namespace}lang='ru']"))
PY
)
  mapfile -t meta <<<"$summary"
  check "the metadata's id is the application id ($id)" '[[ ${meta[0]} == "$id" ]]'
  check "the metadata launches the installed entry (${meta[1]})" \
    '[[ -f $root/usr/share/applications/${meta[1]} ]]'
  check "the newest release in the metadata is this version (${meta[2]})" '[[ ${meta[2]} == "$version" ]]'
  check "the metadata's categories are the entry's (${meta[3]})" '[[ ${meta[3]} == "$(value Categories)" ]]'
  check "the metadata's Russian name is the program's title (${meta[4]})" '[[ ${meta[4]} == "$title" ]]'
fi

# --- Debian documentation ----------------------------------------------------------------------
changelog=$root/usr/share/doc/rebarcalc/changelog.gz
check "the change log's newest entry is this version" \
  '[[ $(zcat "$changelog" | head -1) == "rebarcalc ($version) "* ]]'
copyright=$root/usr/share/doc/rebarcalc/copyright
check "the copyright file is machine-readable and carries the MIT licence text" \
  '[[ $(head -1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] &&
   grep -q "^License: MIT$" "$copyright" && grep -q "^ Permission is hereby granted" "$copyright"'

# --- lintian -----------------------------------------------------------------------------------
# What lintian reports by design is overridden inside the package, with the reason; anything else
# at warning level or above fails.
check "lintian reports no error or warning" 'lintian --allow-root --fail-on error,warning "$deb"'

((failures == 0)) && echo "package $(basename "$deb"): files, control fields, entry, icons, metadata and lintian all pass"
exit $((failures > 0))
