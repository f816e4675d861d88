# shellcheck shell=sh
# Sourced by the bench scripts that need a display: keeps DISPLAY when there is one, else starts a
# private Xvfb for the run (stopped by stop_private_display, which the caller's exit trap calls).
xvfb_pid=
display_file=$(mktemp /tmp/juggle-display-XXXXXX)
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
    xvfb_pid=$!
    n=0
    while [ ! -s "$display_file" ] && [ "$n" -lt 50 ]; do sleep 0.1; n=$((n + 1)); done
    DISPLAY=:$(cat "$display_file")
    export DISPLAY
fi
rm -f "$display_file"
stop_private_display() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
