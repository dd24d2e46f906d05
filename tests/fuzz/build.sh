#!/usr/bin/env bash
# Builds the fuzz harnesses (libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) and the seed writer into build/fuzz/.
# Objects are rebuilt only when their source or a header changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=$root/build/fuzz
mkdir -p "$out/obj"
cxx=${CXX_FUZZ:-clang++}
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -D_FILE_OFFSET_BITS=64 -I"$root" -I"$root/tests/fuzz")
core=(base/AnsiText.cpp base/ByteSource.cpp base/Sha256.cpp engine/package/DeltaDecoder.cpp engine/package/DosDateTime.cpp
      engine/package/Manifest.cpp engine/package/PackageLayout.cpp engine/package/PackageReader.cpp engine/package/PayloadStream.cpp
      engine/package/PeSignature.cpp engine/package/SplitFields.cpp engine/package/WindowsNames.cpp
      platform/TextCp936_posix.cpp run/PackageTags.cpp
      base/PngDecoding.cpp base/PngDecodingChunks.cpp base/PngDecodingFormat.cpp base/PngDecodingRows.cpp)
harnesses=(fuzz_trailer fuzz_manifest fuzz_package fuzz_png fuzz_delta)

# Newest header of the sources the harnesses use: a change there rebuilds all.
newest_header=$(ls -t "$root"/engine/package/*.h "$root"/base/*.h "$root"/run/*.h "$root"/tests/fuzz/*.h | head -1)

compile() {  # source object [extra flags...]
    local src=$1 obj=$2
    shift 2
    if [[ ! -e $obj || $src -nt $obj || $newest_header -nt $obj ]]; then
        echo "compiling ${src#"$root"/}"
        "$cxx" "${flags[@]}" "$@" -c "$src" -o "$obj"
    fi
}

objects=()
for src in "${core[@]}"; do
    obj=$out/obj/$(basename "${src%.cpp}").o
    # Library objects get fuzzer instrumentation but no main.
    compile "$root/$src" "$obj"
    objects+=("$obj")
done
for h in "${harnesses[@]}"; do
    compile "$root/tests/fuzz/$h.cpp" "$out/obj/$h.o"
    "$cxx" "${flags[@]}" "$out/obj/$h.o" "${objects[@]}" -lz -o "$out/$h"
done

# The seed writer is an ordinary program (build/fuzz/make_seeds tests/fuzz/corpus).
seed_sources=(tests/fuzz/make_seeds.cpp engine/package/DeltaEncoder.cpp engine/package/SuffixArray.cpp base/Sha256.cpp engine/package/PackageWriter.cpp engine/package/ChunkedDeflate.cpp engine/package/Manifest.cpp
              base/AnsiText.cpp engine/package/SplitFields.cpp engine/package/DosDateTime.cpp
              engine/package/WindowsNames.cpp platform/TextCp936_posix.cpp)
rebuild_seeds=0
[[ -e $out/make_seeds ]] || rebuild_seeds=1
for src in "${seed_sources[@]}"; do [[ $root/$src -nt $out/make_seeds ]] && rebuild_seeds=1; done
if ((rebuild_seeds)); then
    echo "compiling tests/fuzz/make_seeds.cpp"
    "$cxx" -std=c++20 -O1 -I"$root" "${seed_sources[@]/#/$root/}" -lz -pthread -o "$out/make_seeds"
fi
echo "harnesses in ${out#"$root"/}: ${harnesses[*]}"
