#!/usr/bin/env bash
# Fuzzes the Jet database reader with libFuzzer for a while (default 20 seconds): builds the fuzz preset's
# target and starts it from the stored inputs in platform/jet/fuzz/corpus. New inputs go to
# build/fuzz/jet-corpus, never into the repository.
# Usage: scripts/fuzz-jet-reader.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target jet_reader_fuzzer >/dev/null
mkdir -p build/fuzz/jet-corpus
# A reader that lets a file's claims set its cost fails these limits; ASan's quarantine alone would pass
# 256 MB without its own limit.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16 \
    build/fuzz/platform/jet/jet_reader_fuzzer -max_total_time="$seconds" -max_len=131072 -rss_limit_mb=256 \
    -malloc_limit_mb=64 -timeout=2 -print_final_stats=1 build/fuzz/jet-corpus platform/jet/fuzz/corpus 2>&1 | tail -n 12
