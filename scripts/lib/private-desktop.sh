# Sourced: start_private_desktop DIR [bare] starts a private X server at 96 DPI with a window manager (none
# when bare: the benchmarks time a window's mapping without one), keeping its logs in DIR, and exports its
# display as LUMENO_E2E_DISPLAY; stop_private_desktop ends both.

start_private_desktop() {
    local dir=$1 mode=${2:-}
    # Xvfb picks a free display number and writes it to fd 3.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
    private_xvfb_pid=$!
    for _ in $(seq 50); do [[ -s "$dir/display" ]] && break; sleep 0.1; done
    [[ -s "$dir/display" ]] || { cat "$dir/xvfb.log"; echo "Xvfb did not start" >&2; return 1; }
    export LUMENO_E2E_DISPLAY=":$(head -n1 "$dir/display")"
    [[ $mode == bare ]] && return 0
    DISPLAY=$LUMENO_E2E_DISPLAY openbox >"$dir/openbox.log" 2>&1 &
    private_openbox_pid=$!
    # A window mapped while the window manager is still starting may never be mapped at all: wait until it
    # manages the screen.
    for _ in $(seq 100); do
        DISPLAY=$LUMENO_E2E_DISPLAY xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    cat "$dir/openbox.log"
    echo "openbox did not start" >&2
    return 1
}

stop_private_desktop() {
    kill "${private_openbox_pid:-}" "${private_xvfb_pid:-}" 2>/dev/null || true
}
