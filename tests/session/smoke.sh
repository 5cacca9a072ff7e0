#!/usr/bin/env bash
# The private session answers on its bus and keeps a secret.
set -euo pipefail
dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.GetId >/dev/null
printf 'secret value' | secret-tool store --label="Pondrel smoke" service com.pondrel.smoke account test
[ "$(secret-tool lookup service com.pondrel.smoke account test)" = "secret value" ]
[ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 || xdotool getdisplaygeometry >/dev/null
echo "session ok"
