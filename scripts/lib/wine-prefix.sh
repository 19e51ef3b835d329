# Sourced: the Wine settings every Wine run here uses (scripts/wine-test.sh, the windows-x64 preset's
# emulator, uses them too).
# use_wine_prefix DIR exports them for the prefix DIR: no Mono or Gecko (no prompts), no menu entries or file
# associations, and the menu folders each Wine start makes go into the prefix, not the home.
# make_wine_prefix makes that prefix when it has none yet.
# start_wine_server starts one server for every Wine process to come, and Wine's own services with a first
# process, so that neither is counted in what follows.

use_wine_prefix() {
    export WINEPREFIX=$1 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
    export XDG_DATA_HOME=$WINEPREFIX/xdg/data XDG_CONFIG_HOME=$WINEPREFIX/xdg/config
}

make_wine_prefix() {
    [[ -f "$WINEPREFIX/system.reg" ]] && return 0
    echo "== Wine prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # wineboot may report that it could not start the desktop, yet make the prefix.
    wineboot --init >/dev/null 2>&1 || true
    wineserver --wait
    [[ -f "$WINEPREFIX/system.reg" ]] || { echo "wineboot made no Wine prefix" >&2; return 1; }
}

start_wine_server() {
    wineserver --persistent
    wine cmd /c exit
}
