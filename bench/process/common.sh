# Sourced by the whole-process benchmarks: a scratch folder ($work, gone at exit), a virtual
# display of their own (start_display, which sets DISPLAY and silences sound), and the
# medians and ratios they report.
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to the file.
start_display() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/display")"
    export SDL_AUDIODRIVER=dummy
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# CPU seconds a command takes over `seconds`, after `settle` seconds of start-up; it is killed
# after.  cpu_seconds SETTLE SECONDS COMMAND...
cpu_seconds() {
    local settle=$1 seconds=$2
    shift 2
    "$@" >/dev/null 2>&1 &
    local pid=$! before after
    sleep "$settle"
    before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    sleep "$seconds"
    after=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.4f", t / hz }'
}

# The shipped settings with the remote configuration on a port where nothing listens, as
# offline, so no run waits on the network: written to $work/settings.json.
write_offline_settings() {
    sed 's#"remoteConfigUrl": *"[^"]*"#"remoteConfigUrl": "http://127.0.0.1:9/remote-config.json"#' \
        content/settings.json >"$work/settings.json"
}
