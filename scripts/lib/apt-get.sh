# Sourced by the scripts that install Debian packages: `apt_get ARGS...` runs apt-get (through sudo when not
# root) once no other apt or dpkg holds apt's locks. A fresh machine's background updater holds them for
# minutes, and apt-get then fails at once ("Could not get lock"); `apt-get update` ignores
# DPkg::Lock::Timeout, so the scripts wait themselves.

apt_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)
apt_wait_seconds=${APT_WAIT_SECONDS:-1800}

# Whether a process holds a lock on one of apt_locks (POSIX or flock locks, as /proc/locks lists them).
apt_lock_held() {
    lslocks --noheadings --output PATH 2>/dev/null | grep -qxF -f <(printf '%s\n' "${apt_locks[@]}")
}

wait_for_apt_locks() {
    local waited=0
    while apt_lock_held; do
        if ((waited == 0)); then
            echo "Waiting for another package manager to release apt's locks..."
        fi
        if ((waited >= apt_wait_seconds)); then
            echo "apt's locks are still held after ${waited} s; try again later" >&2
            return 1
        fi
        sleep 1
        waited=$((waited + 1))
    done
}

apt_get() {
    local sudo=()
    [[ $(id -u) -eq 0 ]] || sudo=(sudo)
    local errors attempt
    errors=$(mktemp)
    # Another apt may still take the locks between our look and apt-get's: then wait and try again.
    for attempt in 1 2 3 4 5; do
        wait_for_apt_locks || break
        if "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=60 "$@" 2>"$errors"; then
            cat "$errors" >&2
            rm -f "$errors"
            return 0
        fi
        grep -qE 'Could not get lock|Unable to lock' "$errors" || break
    done
    cat "$errors" >&2
    rm -f "$errors"
    return 1
}
