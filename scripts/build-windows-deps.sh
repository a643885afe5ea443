#!/usr/bin/env bash
# Cross-builds GMP and MPFR for 64-bit Windows, static only, from Debian's own source packages, so
# the Windows program computes with the very arithmetic the Linux one links. The result is cached:
# once DIR/prefix holds both libraries this returns at once, so only a fresh build tree pays.
#
#   build-windows-deps.sh DIR        (DIR/src: the sources, DIR/prefix: include/ and lib/)
set -euo pipefail

dir=$(realpath -m "$1")
host=x86_64-w64-mingw32
prefix=$dir/prefix
# Both libraries report failed internal checks with __FILE__, which would carry this folder into
# every program that links them: the map leaves "./mpfr4-4.2.0/src/add1.c" instead, the same in any
# folder. Given as CPPFLAGS, not CFLAGS, because GMP picks its own optimisation flags only while
# CFLAGS is unset. A library built with other flags than these is built again.
flags="CPPFLAGS=-ffile-prefix-map=$dir/src=."
recipe="$host $flags"
done_with() { [[ -f $prefix/.$1-done && $(<"$prefix/.$1-done") == "$recipe" ]]; }
done_with gmp && done_with mpfr && exit 0

jobs=$(nproc)
mkdir -p "$dir/src"
cd "$dir/src"
if [[ ! -f .fetched ]]; then
  echo "build-windows-deps: fetching Debian's gmp and mpfr4 sources" >&2
  rm -rf gmp* mpfr4*
  apt-get source -qq gmp mpfr4 >source.log 2>&1 || { cat source.log >&2; exit 1; }
  touch .fetched
fi

# Debian's gmp source leaves out doc/ (its licence is not free by Debian's rules), and its
# Exclude-doc-Makefile patch drops it from Makefile.am and configure.ac only; Debian regenerates the
# rest with autoreconf. The same two edits on the generated files spare the autotools.
gmp=$(echo gmp-*/)
sed -i -e 's| doc/Makefile||' -e '/"doc\/Makefile")/d' "$gmp/configure"
sed -i -e 's/^\(SUBDIRS = .*\) doc$/\1/' "$gmp/Makefile.in"

# build NAME SOURCE_DIR CONFIGURE_ARGS...: out of tree, quiet unless it fails; a library once
# installed is kept, so an interrupted run resumes with the next one.
build() {
  local name=$1 src=$2
  shift 2
  done_with "$name" && return
  echo "build-windows-deps: building $name for $host" >&2
  rm -f "$prefix/.mpfr-done"  # MPFR is built against this GMP
  rm -rf "build-$name"
  mkdir -p "build-$name"
  (cd "build-$name" &&
     "$dir/src/$src/configure" --host=$host --prefix="$prefix" --enable-static --disable-shared "$flags" "$@" &&
     make -j"$jobs" && make install) >"build-$name.log" 2>&1 || {
    tail -n 40 "build-$name.log" >&2
    echo "build-windows-deps: $name failed; the whole log is $dir/src/build-$name.log" >&2
    exit 1
  }
  echo "$recipe" >"$prefix/.$name-done"
}
# With --host alone GMP targets the baseline x86-64 rather than this machine's processor, so the
# program runs on any 64-bit PC.
build gmp "$gmp"
build mpfr "$(echo mpfr4-*/)" --with-gmp="$prefix" --disable-maintainer-mode
