# Sourced by the Windows tests: a Wine session on an 800 x 600 Xvfb of its
# own, bounded and quiet, that leaves nothing running.
#   wine_session_start PREFIX [DRIVER]   Xvfb, the prefix (made once, its sound
#                               through DRIVER: alsa unless named), a detached wineserver
#   wine_session_end            wineserver -k, then Xvfb ends
# Every wine call goes under `timeout`. The demo switches the display to
# 800 x 600, which Xvfb only grants when its screen already is that size.

export WINEDEBUG=-all
export WINEARCH=win64
# No Mono or Gecko installer dialogs (they would wait for a click), no menus.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine_xvfb_pid=""

wine_session_fail() {
  echo "FAIL: $*"
  wine_session_end
  exit 1
}

wine_start_xvfb() {
  local n
  for n in $(seq 150 199); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    wine_xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      xdpyinfo >/dev/null 2>&1 && return 0
      kill -0 "$wine_xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$wine_xvfb_pid" 2>/dev/null
    wine_xvfb_pid=""
  done
  return 1
}

wine_session_start() {
  export WINEPREFIX="$1"
  local driver="${2:-alsa}"
  # Wine and the sound libraries under it (ALSA's PulseAudio plugin) keep
  # their files in the home and runtime folder they are given: the test's
  # own, so that nothing lands in the user's and no sound server of the
  # user's is reached.
  case "${HOME:-}" in "$work"/*|"$work") ;; *) mkdir -p -m 700 "$work/home" && export HOME="$work/home" ;; esac
  case "${XDG_RUNTIME_DIR:-}" in "$work"/*) ;; *) mkdir -p -m 700 "$work/run" && export XDG_RUNTIME_DIR="$work/run" ;; esac
  unset PULSE_SERVER PULSE_RUNTIME_PATH DBUS_SESSION_BUS_ADDRESS
  wine_start_xvfb || wine_session_fail "no Xvfb"
  # Wine's daemons keep the standard streams of whoever starts them: started
  # here on /dev/null, no pipe of the caller stays open after the test.
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    timeout -k 5 180 wineboot -i </dev/null >/dev/null 2>&1 || wine_session_fail "could not make the Wine prefix $WINEPREFIX"
    # Xvfb has no window manager: Wine would wait 2 s on one for every window
    # that closes (each message box).
    timeout -k 5 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    # Sound through ALSA, or the test's own PulseAudio: never a sound server
    # someone else runs here.
    timeout -k 5 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d "$driver" /f </dev/null >/dev/null 2>&1
    timeout -k 5 60 wineserver -w </dev/null >/dev/null 2>&1
  fi
  timeout -k 5 30 wineserver -p5 </dev/null >/dev/null 2>&1
  return 0
}

wine_session_end() {
  if [ -n "${WINEPREFIX:-}" ]; then
    timeout -k 5 30 wineserver -k </dev/null >/dev/null 2>&1
    timeout -k 5 30 wineserver -w </dev/null >/dev/null 2>&1
  fi
  if [ -n "$wine_xvfb_pid" ]; then
    kill "$wine_xvfb_pid" 2>/dev/null
    wait "$wine_xvfb_pid" 2>/dev/null
    wine_xvfb_pid=""
  fi
}
