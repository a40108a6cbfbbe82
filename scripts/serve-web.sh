#!/usr/bin/env bash
# Serves the web build (build-web/web, or $QV_WEB_DIR) on loopback with the headers a
# page with threads needs (cross-origin isolation). Usage: scripts/serve-web.sh [PORT]
# QV_WEB_BIND=0.0.0.0 serves the local network too, for a phone on the same network.
set -euo pipefail
cd "$(dirname "$0")/.."
PORT=${1:-8037}
DIR=${QV_WEB_DIR:-build-web/web}
BIND=${QV_WEB_BIND:-127.0.0.1}
[ -f "$DIR/index.html" ] || { echo "serve-web: no page in $DIR (cmake --preset web && cmake --build --preset web)" >&2; exit 1; }
exec python3 - "$DIR" "$BIND" "$PORT" <<'PY'
import functools, http.server, sys
directory, bind, port = sys.argv[1], sys.argv[2], int(sys.argv[3])

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream'}
    def end_headers(self):
        # SharedArrayBuffer, and so the game's threads, need a cross-origin isolated page.
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cross-Origin-Resource-Policy', 'same-origin')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()
    def log_message(self, fmt, *args):
        pass

server = http.server.ThreadingHTTPServer((bind, port), functools.partial(Handler, directory=directory))
print(f"serve-web: http://{bind if bind != '0.0.0.0' else 'localhost'}:{server.server_address[1]}/", flush=True)
server.serve_forever()
PY
