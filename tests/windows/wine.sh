#!/usr/bin/env bash
# Runs one Windows program under Wine in a session of its own (an 800 x 600
# Xvfb, the given prefix), at most SECONDS, and exits with its status.
# usage: wine.sh PREFIX SECONDS PROGRAM [ARGS...]
set -uo pipefail
prefix="$1"
seconds="$2"
shift 2
. "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"
trap wine_session_end EXIT
wine_session_start "$prefix"
timeout -k 5 "$seconds" wine "$@"
