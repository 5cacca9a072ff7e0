#!/usr/bin/env bash
# What "cmake --install" puts in place passes the desktop's own checks, and a D-Bus call
# starts the installed Pondrel while it is not running.
#   tests/session/desktop-integration.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
name=com.pondrel.Pondrel

# Inside the private session (second stage): the bus knows the installed service file.
if [ "${1:-}" = --activate ]; then
  prefix=$2
  bus() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method "org.freedesktop.DBus.$1" "${@:2}"; }
  [ "$(bus NameHasOwner "$name")" = "(false,)" ] || { echo "Pondrel runs before the call" >&2; exit 1; }
  bus ListActivatableNames | grep -q "'$name'" || { echo "$name is not activatable" >&2; exit 1; }
  # What a launcher sends for the DBusActivatable desktop entry; the bus holds it until the
  # started Pondrel owns the name and answers. The argument carries its type: gdbus asks the
  # object for its signatures first, but gives that question only three seconds, which a
  # sanitized start on a busy machine can take, and then sends '{}' as a string.
  answer=$(gdbus call --session --timeout 60 --dest "$name" --object-path /com/pondrel/Pondrel \
    --method org.freedesktop.Application.Activate '@a{sv} {}')
  [ "$answer" = "()" ] || { echo "the started Pondrel answered: $answer" >&2; exit 1; }
  pid=$(bus GetConnectionUnixProcessID "$name" | sed 's/[^0-9]*uint32 \([0-9]*\).*/\1/')
  [ "$(readlink "/proc/$pid/exe")" = "$prefix/bin/pondrel" ] || { echo "the bus started $(readlink "/proc/$pid/exe")" >&2; exit 1; }
  gdbus call --session --dest "$name" --object-path /com/pondrel/Pondrel \
    --method org.freedesktop.Application.ActivateAction quit '@av []' '@a{sv} {}' >/dev/null
  for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || { echo "activation ok"; exit 0; }
    sleep 0.1
  done
  echo "the started Pondrel did not quit" >&2
  exit 1
fi

build=$1
prefix=$(mktemp -d -t pondrel-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

desktop-file-validate "$share/applications/$name.desktop" "$share/applications/$name.Widget.desktop"
appstreamcli validate --no-net --strict "$share/metainfo/$name.metainfo.xml" >/dev/null
for size in 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$name.png
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || { echo "$icon is not ${size}x${size}" >&2; exit 1; }
done
[ -f "$share/icons/hicolor/scalable/apps/$name.svg" ]
# The manual page reads without warnings and names itself for whatis and apropos.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/man1/pondrel.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
lexgrog "$share/man/man1/pondrel.1" | grep -q 'pondrel - ' || { echo "the manual page has no NAME line" >&2; exit 1; }
# It explains every switch the program's own usage lists.
page=$(LC_ALL=C MANWIDTH=200 man -E ascii -l "$share/man/man1/pondrel.1" 2>/dev/null)
for switch in $("$prefix/bin/pondrel" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -qF -- "$switch" <<<"$page" || { echo "the manual page does not explain $switch" >&2; exit 1; }
done
# The service file names the program where this install put it.
grep -qx "Exec=$prefix/bin/pondrel" "$share/dbus-1/services/$name.service" \
  || { echo "the service file does not start $prefix/bin/pondrel" >&2; exit 1; }
# The README's update-desktop-database makes the entry the handler of pondrel: links.
update-desktop-database "$share/applications"
grep -q "^x-scheme-handler/pondrel=$name.desktop;" "$share/applications/mimeinfo.cache" \
  || { echo "update-desktop-database did not register the link handler" >&2; exit 1; }
echo "installed files ok"

# A sanitized build reports what a quit leaves behind as leaks; only the start counts here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
PONDREL_SESSION_SERVICES=$share/dbus-1/services "$root/scripts/test-session" "$here/desktop-integration.sh" --activate "$prefix"
