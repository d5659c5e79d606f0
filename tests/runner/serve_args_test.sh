#!/usr/bin/env bash
# web/serve's port: plain decimals from 1 to 65535, refused with one clear line and status 2
# before anything is built.
# Usage: serve_args_test.sh PATH/TO/web/serve
set -uo pipefail
serve=$1
status=0
for port in 0 010 08 65536 99999999999999999999999 8080x -1 +80 ""; do
  err=$("$serve" --port "$port" 2>&1 >/dev/null); code=$?
  if [ "$code" != 2 ] || [ "$err" != "web/serve: --port needs a number from 1 to 65535" ]; then
    echo "FAIL: web/serve --port '$port' -> status $code, said: $err" >&2
    status=1
  fi
done
exit $status
