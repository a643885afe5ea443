#!/usr/bin/env bash
# Cross-builds the arithmetic the calculation links (MPFR on GMP), static only, from Debian's own
# source packages, so every program computes with the very arithmetic the Linux one links.
#
#   build-deps.sh windows DIR   GMP and MPFR for 64-bit Windows; DIR/src: the sources, DIR/prefix:
#                               include/ and lib/. Once DIR/prefix holds both, returns at once.
#   build-deps.sh wasm CACHE    MPFR on GMP's mini-gmp for WebAssembly (Emscripten), kept in
#                               CACHE/KEY/prefix, KEY naming both source versions, the compiler
#                               and the flags: another clone on this machine finds it there.
#
# Either way the prefix is printed on standard output; everything else goes to standard error.
set -euo pipefail

target=${1:-}
case $target in
  windows | wasm) ;;
  *) echo "usage: build-deps.sh windows|wasm DIR" >&2; exit 2 ;;
esac
dir=$(realpath -m "${2:?usage: build-deps.sh windows|wasm DIR}")
say() { echo "build-deps: $*" >&2; }
jobs=$(nproc)

# fetch_sources DEST: Debian's gmp and mpfr4 source packages, unpacked in DEST.
fetch_sources() {
  mkdir -p "$1"
  (
    cd "$1"
    [[ -f .fetched ]] && exit 0
    say "fetching Debian's gmp and mpfr4 sources"
    rm -rf gmp* mpfr4*
    apt-get source -qq gmp mpfr4 >source.log 2>&1 || { cat source.log >&2; exit 1; }
    touch .fetched
  )
}

# configure_and_install NAME LOG_DIR SOURCE_DIR CONFIGURE_COMMAND...: out of tree in LOG_DIR/build-NAME,
# quiet unless it fails.
configure_and_install() {
  local name=$1 logs=$2 src=$3
  shift 3
  rm -rf "$logs/build-$name"
  mkdir -p "$logs/build-$name"
  (cd "$logs/build-$name" && "$@" && make -j"$jobs" && make install) >"$logs/build-$name.log" 2>&1 || {
    tail -n 40 "$logs/build-$name.log" >&2
    say "$name failed; the whole log is $logs/build-$name.log"
    exit 1
  }
}

if [[ $target == windows ]]; then
  host=x86_64-w64-mingw32
  prefix=$dir/prefix
  # Both libraries report failed internal checks with __FILE__, which would carry this folder into
  # every program that links them: the map leaves "./mpfr4-4.2.0/src/add1.c" instead, the same in
  # any folder. Given as CPPFLAGS, not CFLAGS, because GMP picks its own optimisation flags only
  # while CFLAGS is unset. A library built with other flags than these is built again.
  flags="CPPFLAGS=-ffile-prefix-map=$dir/src=."
  recipe="$host $flags"
  done_with() { [[ -f $prefix/.$1-done && $(<"$prefix/.$1-done") == "$recipe" ]]; }
  if done_with gmp && done_with mpfr; then echo "$prefix"; exit 0; fi

  fetch_sources "$dir/src"
  cd "$dir/src"
  # Debian's gmp source leaves out doc/ (its licence is not free by Debian's rules), and its
  # Exclude-doc-Makefile patch drops it from Makefile.am and configure.ac only; Debian regenerates
  # the rest with autoreconf. The same two edits on the generated files spare the autotools.
  gmp=$(echo gmp-*/)
  sed -i -e 's| doc/Makefile||' -e '/"doc\/Makefile")/d' "$gmp/configure"
  sed -i -e 's/^\(SUBDIRS = .*\) doc$/\1/' "$gmp/Makefile.in"

  # A library once installed is kept, so an interrupted run resumes with the next one.
  build() {
    local name=$1 src=$2
    shift 2
    done_with "$name" && return
    say "building $name for $host"
    rm -f "$prefix/.mpfr-done"  # MPFR is built against this GMP
    configure_and_install "$name" "$dir/src" "$src" \
      "$dir/src/$src/configure" --host=$host --prefix="$prefix" --enable-static --disable-shared "$flags" "$@"
    echo "$recipe" >"$prefix/.$name-done"
  }
  # With --host alone GMP targets the baseline x86-64 rather than this machine's processor, so the
  # program runs on any 64-bit PC.
  build gmp "$gmp"
  build mpfr "$(echo mpfr4-*/)" --with-gmp="$prefix" --disable-maintainer-mode
  echo "$prefix"
  exit 0
fi

# WebAssembly. GMP's full build is long and its assembly is of no use to wasm32; its mini-gmp, one C
# file, is all MPFR needs, and MPFR rounds correctly whatever the limb arithmetic below it, so the
# digits stay the same. The limb is pinned to 64 bits, as on the desktop, where the calculation keeps
# a whole significand in one limb.
#
# Emscripten's optimising link runs a script that needs Debian's acorn module; without it MPFR's
# configure finds no working compiler and guesses wrongly. Its configure cannot run what it
# builds (the .js, not the .wasm, is what it inspects), so the formats it would measure are given.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
host=wasm32-unknown-emscripten
# Neither library's checks of itself go into the page: a failed one could only print a message to a
# console no user sees and stop, and the code that would print it is most of what they add to the
# module. MPFR's tests, and every program's digits against the desktop's (tests/digits/), are what
# shows the arithmetic right. (NDEBUG is mini-gmp's switch, MPFR_WANT_ASSERT=-1 MPFR's.)
cflags="-O2 -DNDEBUG -DMPFR_WANT_ASSERT=-1"
cache_vars=(mpfr_cv_c_double_format="IEEE double, little endian"
            mpfr_cv_c_long_double_format="IEEE quad, little endian")
limb="long long"
# The versions apt-get source would fetch, read without fetching.
versions=$(apt-get source --print-uris gmp mpfr4 2>/dev/null | grep -oE "'[^']*/(gmp|mpfr4)_[^/']*\.dsc'" |
             sed -E -e "s|.*/([^/']*)\.dsc'|\1|" -e 's/%2b/+/gi' | sort | tr '\n' ' ')
[[ $versions == gmp_*mpfr4_* ]] || { say "apt-get source cannot find gmp and mpfr4 (is deb-src enabled? make deps does it)"; exit 1; }
compiler=$(emcc --version | sed -n 1p)
recipe="$host mini-gmp limb=$limb CFLAGS=$cflags ${cache_vars[*]} $versions $compiler"
key=$(printf '%s' "$recipe" | sha256sum | cut -c 1-16)
read -r gmp_version mpfr_version <<<"$versions"
final=$dir/wasm32-$mpfr_version-$gmp_version-$key
if [[ -f $final/prefix/.done ]]; then echo "$final/prefix"; exit 0; fi

mkdir -p "$dir"
# One build at a time per key; a second clone building at the same moment waits, then finds it done.
exec 9>"$dir/.lock-$key"
flock 9
if [[ -f $final/prefix/.done ]]; then echo "$final/prefix"; exit 0; fi

say "building MPFR on mini-gmp for WebAssembly once, into $final (a few minutes)"
# Built where it stays (a prefix is recorded in what configure writes); .done marks it whole.
rm -rf "$final"
fetch_sources "$final/src"
gmp=$(echo "$final"/src/gmp-*/)
mpfr=$(echo "$final"/src/mpfr4-*/)
# mini-gmp with its limb pinned in the header itself, so MPFR and everything compiled against the
# installed header agree on it.
mkdir -p "$final/src/mini-gmp"
{ echo "#define MINI_GMP_LIMB_TYPE $limb"; cat "$gmp/mini-gmp/mini-gmp.h"; } >"$final/src/mini-gmp/mini-gmp.h"
cp "$gmp/mini-gmp/mini-gmp.c" "$final/src/mini-gmp/"
configure_and_install mpfr "$final/src" "$mpfr" \
  emconfigure "$mpfr/configure" --host=$host --prefix="$final/prefix" --enable-static --disable-shared \
  --disable-maintainer-mode --with-mini-gmp="$final/src/mini-gmp" \
  "CFLAGS=$cflags" "CPPFLAGS=-ffile-prefix-map=$final/src=." "${cache_vars[@]}"
# What a program includes as <gmp.h>: mini-gmp, with the two things MPFR's header asks of its user
# when built on mini-gmp, and the limb width GMP's own header states. (MPFR's pkg-config file names
# a libgmp that this build has no need of: mini-gmp is inside libmpfr.a.)
cat >"$final/prefix/include/gmp.h" <<GMP_H
#pragma once
// GMP for this build is mini-gmp (${gmp_version}), limbs of $limb.
#define MPFR_USE_MINI_GMP 1
#include <mini-gmp.h>
#include <limits.h>
#ifndef GMP_NUMB_BITS
#define GMP_NUMB_BITS ((int) (sizeof(mp_limb_t) * CHAR_BIT))
#endif
typedef long int gmp_randstate_t[1];
GMP_H
echo "$recipe" >"$final/prefix/.done"
say "MPFR for WebAssembly is in $final/prefix"
echo "$final/prefix"
