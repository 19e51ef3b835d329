#!/usr/bin/env bash
# Fuzzes the font reader with libFuzzer for a while (default 20 seconds), starting from the stored
# inputs in fontinstaller/fuzz/corpus. New inputs go to build/fuzz/corpus, never into the repository.
# Usage: scripts/fuzz-font-reader.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}

compiler=$(command -v clang++-14 || command -v clang++)
mkdir -p build/fuzz/corpus
"$compiler" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. \
    fontinstaller/FontReader.cpp fontinstaller/fuzz/FontReaderFuzzer.cpp -o build/fuzz/font_reader_fuzzer
build/fuzz/font_reader_fuzzer -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    build/fuzz/corpus fontinstaller/fuzz/corpus 2>&1 | tail -n 12
