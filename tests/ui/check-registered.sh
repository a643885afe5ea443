#!/bin/sh
# Fails, naming the file, when a window test file has no add_window_test() in CMakeLists.txt: such a
# file is never built, so its tests would silently never run.
#
#   check-registered.sh DIR REGISTERED-NAME...
dir=$1
shift
status=0
for file in "$dir"/*.cpp; do
  [ -e "$file" ] || continue
  name=$(basename "$file" .cpp)
  case " $* " in
    *" $name "*) ;;
    *) echo "$file is not registered: add add_window_test($name) to $dir/CMakeLists.txt" >&2
       status=1 ;;
  esac
done
exit $status
