#!/usr/bin/env bash
# Fuzzes the Jet database reader with libFuzzer for a while (default 20 seconds), starting from the stored
# inputs in platform/jet/fuzz/corpus. New inputs go to build/fuzz/jet-corpus, never into the repository.
# Usage: scripts/fuzz-jet-reader.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}

compiler=$(command -v clang++-14 || command -v clang++)
mkdir -p build/fuzz/jet-corpus
"$compiler" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I. \
    platform/jet/Rc4.cpp platform/jet/JetHeader.cpp platform/jet/JetText.cpp \
    platform/jet/JetPages.cpp platform/jet/JetTableDefinition.cpp platform/jet/JetDatabase.cpp \
    platform/jet/fuzz/JetReaderFuzzer.cpp -o build/fuzz/jet_reader_fuzzer
build/fuzz/jet_reader_fuzzer -max_total_time="$seconds" -max_len=131072 -rss_limit_mb=2048 \
    -print_final_stats=1 build/fuzz/jet-corpus platform/jet/fuzz/corpus 2>&1 | tail -n 12
