#!/usr/bin/env bash
# Opens the game in a window; without a display, says how to run it headless instead.
bin="$1"; shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found. Run the game headless:  $bin --headless --frames 600"
  echo "or in a virtual display:                   xvfb-run -s '-screen 0 720x1280x24' $bin"
  exit 0
fi
exec "$bin" "$@"
