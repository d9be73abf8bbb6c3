# A sound server of the test's own and a recording of what it plays, for the
# shell tests of the player; sourced, after $work (a scratch folder) is set.
# The functions return non-zero rather than fail, and leave each process
# they start in a variable, for the caller to end by its PID.

# sound_wait SECONDS COMMAND...: until COMMAND succeeds, for at most SECONDS
sound_wait() {
  local seconds="$1"
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# own_sound_session: a runtime folder and home in $work, so that nothing of
# the caller's desktop or sound server is reached.
own_sound_session() {
  mkdir -m 700 "$work/run" "$work/home"
  export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
  unset PULSE_SERVER PULSE_RUNTIME_PATH PIPEWIRE_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS SDL_AUDIODRIVER
}

has_sink() { pactl list short sinks | grep -q "^[0-9]*[[:space:]]sync[[:space:]]"; }

# start_pulseaudio: PulseAudio with a null sink "sync" as its default, its pid
# in $pulse_pid; it may be started again in the same session.
start_pulseaudio() {
  cat >"$work/default.pa" <<'PA'
load-module module-null-sink sink_name=sync rate=44100
set-default-sink sync
load-module module-native-protocol-unix auth-anonymous=1
PA
  pulseaudio -n -F "$work/default.pa" --daemonize=no --exit-idle-time=-1 >>"$work/server.log" 2>&1 &
  pulse_pid=$!
  sound_wait 20 has_sink
}

# start_recording: the screen's middle (the flash covers it all) and the
# sink's monitor, both stamped with the wall clock, into $work/recording.nut;
# ffmpeg's pid in $recorder. Its PulseAudio input stamps each packet late by
# about its fragment beyond 10 ms (a 100 ms fragment reads 114 ms late):
# 10 ms fragments keep that out of the figures.
start_recording() {
  ffmpeg -nostdin -v error -y -copyts \
    -thread_queue_size 4096 -f x11grab -framerate 60 -video_size 160x120 -grab_x 320 -grab_y 240 -i "$DISPLAY" \
    -thread_queue_size 4096 -f pulse -fragment_size 1764 -sample_rate 44100 -channels 2 -i sync.monitor \
    -map 0:v -map 1:a -fps_mode passthrough -enc_time_base:v -1 -c:v rawvideo -pix_fmt gray -c:a pcm_s16le \
    "$work/recording.nut" 2>"$work/ffmpeg.log" &
  recorder=$!
  sound_wait 10 test -s "$work/recording.nut"
}

# start_sound_recording FILE: the sink's monitor alone, stamped with the wall
# clock, into FILE; ffmpeg's pid in $recorder.
start_sound_recording() {
  ffmpeg -nostdin -v error -y -copyts \
    -f pulse -fragment_size 1764 -sample_rate 44100 -channels 2 -i sync.monitor \
    -c:a pcm_s16le "$1" 2>"$work/ffmpeg.log" &
  recorder=$!
  sound_wait 10 test -s "$1"
}

# stop_recording [FILE]: ends ffmpeg as Ctrl-C would, so that the file
# ($work/recording.nut unless named) is whole
stop_recording() {
  kill -INT "$recorder"
  for _ in $(seq 100); do kill -0 "$recorder" 2>/dev/null || break; sleep 0.1; done
  wait "$recorder" 2>/dev/null
  [ -s "${1:-$work/recording.nut}" ]
}
