#!/usr/bin/env bash
# Builds what users download a second time, from a copy of the source in another folder, later, in
# another time zone and under another umask, and requires the same bytes as the first build:
# rebarcalc.exe, the installer, the zip, the Debian package, and every file of the site with the
# site's zip. Then looks for the folders of both builds in all of it, where a path that both builds
# share (GMP's and MPFR's, below) would not show as a difference.
#
#   rebuild-and-compare.sh BUILD WINDOWS_BUILD WEB_BUILD JOBS
#
# BUILD, WINDOWS_BUILD and WEB_BUILD are the first builds, as `make`, `make windows` and `make web`
# leave them. To keep the cost down the second build leaves out the tests and the benchmarks (they
# ship nothing), builds the Windows downloads and the site only, and reuses what the first fetched
# or built: Qt's private Wayland headers (copied into the second tree, so their folder is its own),
# the Windows GMP and MPFR and the browser's MPFR, which take minutes. Their sources read no clock,
# so sharing them hides no time; their folders are the first build's, and the search for those
# folders in the downloads is what would catch them.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
build=$(realpath "$1")
windows=$(realpath "$2")
web=$(realpath "$3")
jobs=${4:-2}
compare=$here/compare.sh

epoch=$(<"$build/source-date-epoch")
if [[ $(<"$windows/source-date-epoch") != "$epoch" || $(<"$web/source-date-epoch") != "$epoch" ]]; then
  echo "FAIL: the first builds were configured for different source times; run make, make windows and make web again" >&2
  exit 1
fi
cache() { sed -n "s/^$1:[A-Z]*=//p" "$2/CMakeCache.txt"; }
deps=$(cache REBARCALC_WINDOWS_DEPS_DIR "$windows")
version=$(cache CMAKE_PROJECT_VERSION "$build")
site=$(cache REBARCALC_WEB_SITE_DIR "$web")
web_deps=$(cache REBARCALC_WEB_DEPS_CACHE "$web")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
started=$SECONDS

# The first build's package, packed into a folder of its own as `make package` packs it.
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/first" >"$work/first.log" 2>&1; then
  cat "$work/first.log" >&2
  echo "FAIL: cpack could not pack the first build" >&2
  exit 1
fi

# The source as it is in the work tree, committed or not, in a folder of another name and depth.
copy=$work/elsewhere/rebarcalc-copy
mkdir -p "$copy"
# (Outside git: everything but the build folder.)
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
     tar --null --no-recursion --ignore-failed-read -cf - -T -) | tar -xf - -C "$copy"
else
  tar -C "$source" --exclude=./build -cf - . | tar -xf - -C "$copy"
fi
headers=ui/wayland/qtwayland-private
if [[ -d $build/$headers ]]; then
  mkdir -p "$copy/build/$headers"
  cp -a "$build/$headers/." "$copy/build/$headers/"
fi

# Another zone whose offset is no whole number of hours, another umask, and no git: the source's
# time is the first build's.
second_build() {
  (cd "$copy" &&
   export SOURCE_DATE_EPOCH=$epoch TZ=Asia/Kathmandu &&
   umask 0077 &&
   cmake -S . -B build -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE "$build")" \
     -DREBARCALC_WAYLAND_FRAME="$(cache REBARCALC_WAYLAND_FRAME "$build")" \
     -DREBARCALC_TEST=OFF -DREBARCALC_BENCH=OFF &&
   cmake --build build -j "$jobs" &&
   cpack --config build/CPackConfig.cmake -B "$work/second" &&
   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
     -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE "$windows")" -DREBARCALC_TEST=OFF \
     -DREBARCALC_WINDOWS_DEPS_DIR="$deps" &&
   cmake --build build/windows -j "$jobs" --target windows_downloads &&
   emcmake cmake -S . -B build/web-build -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE "$web")" -DREBARCALC_TEST=OFF \
     -DREBARCALC_WEB_SITE_DIR="$copy/build/web" -DREBARCALC_WEB_DEPS_CACHE="$web_deps" &&
   cmake --build build/web-build -j "$jobs" --target web_site)
}
if ! second_build >"$work/second.log" 2>&1; then
  tail -n 40 "$work/second.log" >&2
  echo "FAIL: the second build failed (above, the end of its log)" >&2
  exit 1
fi

deb=$(cd "$work/first" && ls ./*.deb)
deb=${deb#./}
pairs=(
  "$windows/rebarcalc.exe" "$copy/build/windows/rebarcalc.exe"
  "$windows/rebarcalc-$version-setup.exe" "$copy/build/windows/rebarcalc-$version-setup.exe"
  "$windows/rebarcalc-$version-windows-x64.zip" "$copy/build/windows/rebarcalc-$version-windows-x64.zip"
  "$work/first/$deb" "$work/second/$deb"
  "$(dirname "$site")/rebarcalc-$version-web.zip" "$copy/build/rebarcalc-$version-web.zip"
)
# Every file of the site, and none that only one of the two has.
if ! diff <(cd "$site" && find . | LC_ALL=C sort) <(cd "$copy/build/web" && find . | LC_ALL=C sort) >"$work/site.diff"; then
  echo "FAIL: the two sites hold different files (- first, + second):" >&2
  sed -n '3,20p' "$work/site.diff" >&2
  exit 1
fi
while IFS= read -r -d '' file; do
  pairs+=("$site/$file" "$copy/build/web/$file")
done < <(cd "$site" && find . -type f -printf '%P\0' | LC_ALL=C sort -z)
failures=0
for ((i = 0; i < ${#pairs[@]}; i += 2)); do
  "$compare" "${pairs[i]}" "${pairs[i + 1]}" || failures=$((failures + 1))
done

# No folder of either build in what ships, the compressed contents included (the installer's are
# the program and the licence, whose uncompressed bytes the zip holds too).
unzip -q "${pairs[4]}" -d "$work/zip"
dpkg-deb -x "${pairs[6]}" "$work/deb"
folders=("$source" "$build" "$windows" "$web" "$(realpath -m "$deps")" "$(realpath -m "$web_deps")" "$copy")
# (Into a file first: grep -q would stop reading early, and strings, cut off, fail the pipe.)
while IFS= read -r -d '' file; do
  strings -a "$file" >"$work/strings"
  for folder in "${folders[@]}"; do
    if grep -qF -- "$folder" "$work/strings"; then
      echo "FAIL: ${file#"$work"/} holds the build folder $folder:" >&2
      grep -F -m 3 -- "$folder" "$work/strings" | sed 's/^/  /' >&2
      failures=$((failures + 1))
    fi
  done
done < <(printf '%s\0' "${pairs[@]}"; find "$work/zip" "$work/deb" -type f -print0)

if ((failures)); then
  exit 1
fi
echo "same bytes from $copy as from $source ($((SECONDS - started)) s): rebarcalc.exe, the installer," \
     "the zip, $deb, the site's $(( ${#pairs[@]} / 2 - 5 )) files and its zip, none of them holding a build folder"
