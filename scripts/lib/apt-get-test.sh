#!/usr/bin/env bash
# Tests scripts/lib/apt-get.sh: it waits while another process holds apt's locks, tries again when apt-get
# still finds a lock taken, and gives up on other errors at once. Uses a lock file and a stand-in apt-get of
# its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$here/apt-get.sh"
apt_locks=("$work/lock")

# Waits for a held lock, and returns only once it is released.
touch "$work/lock"
(flock "$work/lock" bash -c "touch '$work/held'; sleep 2; touch '$work/released'") &
while [[ ! -e $work/held ]]; do sleep 0.05; done
wait_for_apt_locks >"$work/said"
[[ -e $work/released ]] || fail "returned while the lock was still held"
grep -q "Waiting for another package manager" "$work/said" || fail "said nothing while waiting"
wait

# Gives up, saying so, when the lock stays held too long.
(flock "$work/lock" bash -c "touch '$work/held2'; sleep 5") &
while [[ ! -e $work/held2 ]]; do sleep 0.05; done
if apt_wait_seconds=1 wait_for_apt_locks >/dev/null 2>"$work/error"; then fail "waited for ever"; fi
grep -q "still held" "$work/error" || fail "no reason given"
kill %1 2>/dev/null || true
wait 2>/dev/null || true

# A stand-in apt-get that finds the lock taken on its first call only.
mkdir "$work/bin"
cat >"$work/bin/apt-get" <<'STANDIN'
#!/usr/bin/env bash
calls=$(($(cat "$CALLS" 2>/dev/null || echo 0) + 1))
echo "$calls" >"$CALLS"
if [[ $MODE == lock-once && $calls == 1 ]]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 1 (apt-get)" >&2
    exit 100
fi
if [[ $MODE == broken ]]; then
    echo "E: Unable to locate package nosuch" >&2
    exit 100
fi
exit 0
STANDIN
chmod +x "$work/bin/apt-get"
export CALLS=$work/calls
PATH="$work/bin:$PATH" MODE=lock-once apt_get update 2>/dev/null || fail "did not try again after a taken lock"
[[ $(cat "$CALLS") == 2 ]] || fail "expected two calls, got $(cat "$CALLS")"
rm -f "$CALLS"
if PATH="$work/bin:$PATH" MODE=broken apt_get install nosuch 2>"$work/error"; then fail "a failure passed"; fi
[[ $(cat "$CALLS") == 1 ]] || fail "tried again after an error that is no lock"
grep -q "Unable to locate package" "$work/error" || fail "apt-get's error was not shown"
echo "ok"
