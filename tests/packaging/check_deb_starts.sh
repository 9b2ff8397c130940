#!/usr/bin/env bash
# Unpacks the Debian package into a scratch root and starts the program from
# there, first with no display, then on a private X server until its main
# window shows.
set -euo pipefail
source "$(dirname "$0")/common.sh"
packages=$1
version=$2

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
deb=$(single_package "$packages" 'zel_*.deb') || exit 1
root=$work/root
dpkg -x "$deb" "$root"
zel=$root/usr/bin/zel

# Over SSH, with no display at all: zel says what it needs and where to turn,
# instead of Qt's abort; --version still answers.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM HOME="$work" \
    "$zel" >"$work/out" 2>"$work/err" || status=$?
((status == 1)) || fail "zel without a display ended with status $status, not 1: $(cat "$work/err")"
grep -q 'zel needs a desktop session' "$work/err" && grep -q "keyturn" "$work/err" ||
    fail "zel without a display does not say it needs a desktop session: $(cat "$work/err")"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$zel" --version >/dev/null ||
    fail "zel --version fails without a display"

# -displayfd picks a free display and writes its number once the server is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
    cat "$work/xvfb.log" >&2
    fail "Xvfb did not start"
    finish
fi
export DISPLAY=:$(tr -d '\n' <"$work/display")

# A user's first start: no Oracle client configured, an empty home.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
env -u ZEL_OCI_LIBRARY -u ORACLE_HOME -u LD_LIBRARY_PATH -u QT_QPA_PLATFORM \
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
    "$zel" >"$work/zel.log" 2>&1 &
zel_pid=$!
pids+=("$zel_pid")

title="Keyturn v$version"
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -n 1) || true
if [[ -z "$window" ]]; then
    cat "$work/zel.log" >&2
    fail "no visible window '$title' within 20 s"
    finish
fi
kill -0 "$zel_pid" 2>/dev/null || fail "zel ended after showing its window"

# Desktops that match windows by WM_CLASS find the entry through StartupWMClass.
wm_class=$(xprop -id "$window" WM_CLASS)
startup_class=$(desktop_value "$root/usr/share/applications/$APP_ID.desktop" StartupWMClass)
[[ "$wm_class" == *"\"$startup_class\""* ]] ||
    fail "StartupWMClass '$startup_class' does not match the window's $wm_class"
finish
