#!/usr/bin/env bash
# The release archives as people download them, packed by cpack into a folder
# of the test's own (the build folders' release/ is left alone).
# usage: release.sh CASE BUILD_DIR   (FJOLBAR_WINDOWS_BUILD: the Windows build)
#   linux    the tar.gz: program, data set, README.txt and LICENSE.txt; the
#            glibc and libstdc++ its README names are the newest versions the
#            binary asks for, and the distributions it names the oldest
#            that have both
#   windows  the zip: the same, the notices of what fjolbar.exe links
#            statically, CRLF text; it imports only system DLLs, and the
#            Windows its README names is the oldest that has every import
#   web      the web zip (FJOLBAR_WEB_BUILD: the browser build): the site as
#            the build made it, README.txt, LICENSE.txt and the notices of
#            what the program links in; its data set is this build's
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/script.sh"

# pack BUILD: unpacks BUILD's archive into $work/unpacked; $folder is its one folder.
pack() {
  (cd "$1" && cpack -B "$work/pack" >"$work/cpack.log" 2>&1) || fail "cpack in $1: $(tail -n 3 "$work/cpack.log")"
  archive=$(ls "$work"/pack/fjolbar-*.{zip,tar.gz} 2>/dev/null)
  [ "$(wc -w <<<"$archive")" = 1 ] || fail "cpack in $1 made no archive, or more than one"
  size=$(stat -c %s "$archive")
  echo "$(basename "$archive"): $size bytes"
  [ "$size" -le $((15 * 1024 * 1024)) ] || fail "$(basename "$archive") is over 15 MB"
  mkdir "$work/unpacked"
  (cd "$work/unpacked" && cmake -E tar xf "$archive") || fail "$(basename "$archive") does not unpack"
  folder=$(ls -d "$work"/unpacked/*)
  [ "$(wc -w <<<"$folder")" = 1 ] || fail "the archive does not hold one folder"
}

has_files() {
  local f
  for f in "$@"; do
    [ -s "$folder/$f" ] || fail "the archive has no $f"
  done
}

# needs_in_readme PATTERN VALUE: the README's text matching PATTERN is VALUE.
readme_says() {
  local said
  said=$(tr -d '\r' <"$folder/README.txt" | tr '\n' ' ' | grep -oE "$1" | head -n 1)
  echo "README.txt: '$said', from the binary: '$2'"
  [ "$said" = "$2" ] || fail "README.txt says '${said:-nothing}' where the binary needs '$2'"
}

# shipped_notices: the Windows archive holds the notices of what fjolbar.exe
# links statically, credits the IJG, and its text has CRLF line ends.
shipped_notices() {
  # What fjolbar.exe links statically, each with words its licence must hold.
  while IFS='|' read -r file words; do
    has_files "LICENSES/$file"
    grep -qF "$words" "$folder/LICENSES/$file" || fail "LICENSES/$file does not hold \"$words\""
  done <<'NOTICES'
libjpeg-turbo-LICENSE.md|Redistribution and use in source and binary forms
libjpeg-turbo-README.ijg|Independent JPEG Group
mingw-w64-runtime.txt|winpthreads
gcc-runtime.txt|GCC RUNTIME LIBRARY EXCEPTION
NOTICES
  # The IJG's terms ask for this in the documentation of a program shipped without its source.
  tr -d '\r' <"$folder/README.txt" | tr '\n' ' ' | grep -qF "based in part on the work of the Independent JPEG Group" ||
    fail "README.txt does not credit the Independent JPEG Group"
  # Notepad before Windows 10 shows a text without CR as one long line.
  for f in "$folder"/README.txt "$folder"/LICENSE.txt "$folder"/LICENSES/*; do
    f="${f#"$folder"/}"
    [ "$(grep -c $'[^\r]$\|^$' "$folder/$f")" = 0 ] || fail "$f has lines without CRLF"
  done
  tr -d '\r' <"$folder/LICENSE.txt" | cmp -s - "$source_dir/LICENSE" || fail "LICENSE.txt is not the project's LICENSE"
}

# oldest_windows: fjolbar.exe imports only system DLLs; the oldest Windows
# with every import it needs, by name in $name.
oldest_windows() {
  imports=$(x86_64-w64-mingw32-objdump -p "$folder/fjolbar.exe")
  dlls=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$imports" | sort -u)
  echo "imports:" $dlls
  for dll in $dlls; do
    case "$dll" in
    opengl32.dll | glu32.dll | gdi32.dll | user32.dll | kernel32.dll | winmm.dll | msacm32.dll | msvcrt.dll) ;;
    *) fail "fjolbar.exe imports $dll, which Windows does not have" ;;
    esac
  done
  # The oldest Windows it loads on: the subsystem version in its header, and
  # the newest of its imports that came after XP.
  subsystem=$(awk '/MajorSubsystemVersion/ {a = $2} /MinorSubsystemVersion/ {b = $2} END {print a "." b}' <<<"$imports")
  functions=$(awk '/^\t[0-9a-f]+[ \t]+[0-9]+[ \t]+[A-Za-z_]/ {print $NF}' <<<"$imports" | sort -u)
  [ -n "$functions" ] || fail "no imported functions read from fjolbar.exe"
  oldest=$( (
    echo "$subsystem header"
    awk 'NR == FNR {v[$1] = $2; next} $1 in v {print v[$1] " " $1}' - <(echo "$functions") <<'AFTER_XP'
GetTickCount64 6.0
InitializeConditionVariable 6.0
SleepConditionVariableCS 6.0
SleepConditionVariableSRW 6.0
WakeConditionVariable 6.0
WakeAllConditionVariable 6.0
InitializeSRWLock 6.0
AcquireSRWLockExclusive 6.0
AcquireSRWLockShared 6.0
ReleaseSRWLockExclusive 6.0
ReleaseSRWLockShared 6.0
InitOnceExecuteOnce 6.0
InitOnceBeginInitialize 6.0
InitOnceComplete 6.0
InitializeCriticalSectionEx 6.0
CreateEventExA 6.0
CreateEventExW 6.0
CreateMutexExW 6.0
CreateSemaphoreExW 6.0
GetFileInformationByHandleEx 6.0
SetFileInformationByHandle 6.0
GetFinalPathNameByHandleW 6.0
CreateSymbolicLinkW 6.0
QueryFullProcessImageNameW 6.0
CancelIoEx 6.0
GetQueuedCompletionStatusEx 6.0
GetLocaleInfoEx 6.0
LCMapStringEx 6.0
CompareStringEx 6.0
TryAcquireSRWLockExclusive 6.1
TryAcquireSRWLockShared 6.1
GetActiveProcessorCount 6.1
GetCurrentProcessorNumberEx 6.1
SetThreadGroupAffinity 6.1
GetSystemTimePreciseAsFileTime 6.2
CreateFile2 6.2
WaitOnAddress 6.2
WakeByAddressSingle 6.2
WakeByAddressAll 6.2
GetCurrentThreadStackLimits 6.2
SetThreadDescription 10.0
GetThreadDescription 10.0
AFTER_XP
  ) | sort -V | tail -n 1)
  echo "oldest Windows: $oldest"
  name=$(awk -v v="${oldest% *}" 'BEGIN {
    split("5.1 XP|5.2 XP|6.0 Vista|6.1 7|6.2 8|6.3 8.1|10.0 10", t, "|")
    for (i in t) { split(t[i], p, " "); if (p[1] == v) print p[2] }
  }')
  [ -n "$name" ] || fail "no Windows release has version $oldest"
}

case "$case_name" in
linux)
  pack "$build"
  has_files fjolbar README.txt LICENSE.txt data/music/velmora.mp3 data/flashpoints
  cmp -s "$folder/LICENSE.txt" "$source_dir/LICENSE" || fail "LICENSE.txt is not the project's LICENSE"
  # Everything but our own code comes from the system, so there is no third
  # party's notice to ship.
  needed=$(objdump -p "$folder/fjolbar" | awk '$1 == "NEEDED" {print $2}')
  for lib in libstdc++.so.6 libjpeg.so.62; do
    grep -qx "$lib" <<<"$needed" || fail "fjolbar does not load $lib from the system: it needs its notice"
  done
  symbols=$(objdump -T "$folder/fjolbar")
  newest() { grep -oE "\(?$1[0-9.]+\)?" <<<"$symbols" | tr -d '()' | sed "s/^$1//" | sort -V | tail -n 1; }
  glibc=$(newest GLIBC_)
  glibcxx=$(newest GLIBCXX_)
  [ -n "$glibc" ] && [ -n "$glibcxx" ] || fail "no glibc or libstdc++ versions in fjolbar's symbols"
  # Each distribution release: its glibc and its libstdc++'s newest GLIBCXX.
  oldest() {
    awk -v d="$1" -v g="$glibc" -v x="$glibcxx" '
      function ge(a, b,   i, n, m, p, q) {
        n = split(a, p, "."); m = split(b, q, ".")
        for (i = 1; i <= (n > m ? n : m); i++) if (p[i] + 0 != q[i] + 0) return p[i] + 0 > q[i] + 0
        return 1
      }
      $1 == d && ge($3, g) && ge($4, x) { print $1 " " $2; exit }' <<'TABLE'
Debian 10 2.28 3.4.25
Debian 11 2.31 3.4.28
Debian 12 2.36 3.4.30
Debian 13 2.41 3.4.33
Ubuntu 20.04 2.31 3.4.28
Ubuntu 22.04 2.35 3.4.30
Ubuntu 24.04 2.39 3.4.33
TABLE
  }
  debian=$(oldest Debian)
  ubuntu=$(oldest Ubuntu)
  [ -n "$debian" ] && [ -n "$ubuntu" ] || fail "no Debian or Ubuntu release has glibc $glibc and GLIBCXX_$glibcxx"
  readme_says 'glibc [0-9.]*[0-9]' "glibc $glibc"
  readme_says 'GLIBCXX_[0-9.]*[0-9]' "GLIBCXX_$glibcxx"
  readme_says '\(Debian [0-9]+ or later, Ubuntu [0-9.]+ or later\)' "($debian or later, $ubuntu or later)"
  ;;
windows)
  windows="${FJOLBAR_WINDOWS_BUILD:?}"
  if [ -f "$windows/SKIPPED" ]; then
    echo "skipped: the Windows build was skipped: $(cat "$windows/SKIPPED")"
    exit 77
  fi
  [ -f "$windows/CPackConfig.cmake" ] || { echo "skipped: no Windows build in $windows"; exit 77; }
  pack "$windows"
  has_files fjolbar.exe README.txt LICENSE.txt data/music/velmora.mp3 data/flashpoints
  shipped_notices
  oldest_windows
  readme_says 'Windows [A-Za-z0-9.]+ or later' "Windows $name or later"
  ;;
web)
  web="${FJOLBAR_WEB_BUILD:?}"
  [ -f "$web/CPackConfig.cmake" ] || { echo "skipped: no web build in $web"; exit 77; }
  pack "$web"
  has_files README.txt LICENSE.txt LICENSES/emscripten.txt LICENSES/libjpeg-turbo-LICENSE.md \
    LICENSES/libjpeg-turbo-README.ijg
  for f in index.html page.js page.css scenes.png fjolbar.js fjolbar.wasm fjolbar.data; do
    cmp -s "$folder/$f" "$web/site/$f" || fail "the archive's $f is not the build's"
  done
  # Every file of the data set, in the package the page loads.
  while read -r kind global path rest; do
    [ "$path" = "-" ] && continue
    grep -qF "\"/$path\"" "$folder/fjolbar.js" || fail "the page's data set has no $path"
  done < <("$build/tests/fjolbar_list_data_files")
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
