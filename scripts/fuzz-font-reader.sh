#!/usr/bin/env bash
# Fuzzes the font reader with libFuzzer for a while (default 20 seconds): builds the fuzz preset's target
# and starts it from the stored inputs in fontinstaller/fuzz/corpus. New inputs go to build/fuzz/corpus,
# never into the repository.
# Usage: scripts/fuzz-font-reader.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target font_reader_fuzzer >/dev/null
mkdir -p build/fuzz/corpus
build/fuzz/fontinstaller/font_reader_fuzzer -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    build/fuzz/corpus fontinstaller/fuzz/corpus 2>&1 | tail -n 12
