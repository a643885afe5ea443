#!/usr/bin/env bash
# The page as a desktop user meets it, for tests/screen-reader/run_orca.sh: the site served on
# 127.0.0.1 and Debian's Chromium showing it in a window of its own, with its accessibility on.
# Chromium answers on the accessibility bus only when the bus says a reader is there (IsEnabled).
#   usage: page-under-orca.sh [SITE]      (else PAGE_SITE; DISPLAY and the session bus are run_orca.sh's)
set -u
site=${1:-$PAGE_SITE}
profile=$(mktemp -d "${TMPDIR:-/tmp}/page-under-orca.XXXXXX")
port_file=$profile/port
/usr/bin/python3 - "$site" "$port_file" <<'PY' &
import functools, http.server, sys
http.server.SimpleHTTPRequestHandler.extensions_map[".wasm"] = "application/wasm"
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
open(sys.argv[2], "w").write(str(server.server_address[1]))
server.serve_forever()
PY
server=$!
for _ in $(seq 100); do [[ -s $port_file ]] && break; sleep 0.1; done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
/usr/bin/chromium --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --force-renderer-accessibility --user-data-dir="$profile/profile" \
  --lang=en-US --window-size=900,500 --app="http://127.0.0.1:$(cat "$port_file")/" &
browser=$!
trap 'kill $browser $server 2>/dev/null; wait; rm -rf "$profile"; exit 0' TERM INT
wait $browser
