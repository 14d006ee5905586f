#!/usr/bin/env bash
# Collects the seed inputs of the fuzz targets (tests/fuzz) from the game's own files: the maps,
# plists, fonts and texts of assets/ and tests/data, the scenarios of tests/scenarios, and the
# inputs of tests/data/fuzz-regressions that once broke a reader. Seeds
# are made afresh each time; the corpus and crash folders are only made when missing, so what
# earlier runs found is kept.
#   scripts/fuzz-seeds.sh SEEDS CORPUS CRASHES
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seeds="$1" corpus="$2" crashes="$3"
targets=(fuzz_tmx fuzz_level fuzz_layer_data fuzz_plist fuzz_fnt fuzz_base64 fuzz_scenario fuzz_help_texts
         fuzz_store_values)

rm -rf "$seeds"
for t in "${targets[@]}"; do mkdir -p "$seeds/$t" "$corpus/$t"; done
mkdir -p "$crashes"

# Copies every file of the tree whose name ends in $2 to the seeds of the targets that follow,
# named by its path so that files of the same name do not collide.
collect() {
  local pattern="$1"; shift
  local file name t
  while IFS= read -r file; do
    name="${file#"$root"/}"
    name="${name//\//_}"
    for t in "$@"; do cp "$file" "$seeds/$t/$name"; done
  done < <(find "$root/assets" "$root/tests/data" "$root/tests/scenarios" -type f -name "$pattern" | sort)
}
collect '*.tmx' fuzz_tmx fuzz_level
collect '*.plist' fuzz_plist
collect '*.fnt' fuzz_fnt
collect 'messages_*.json' fuzz_help_texts
find "$root/tests/scenarios" -name '*.json' -exec cp {} "$seeds/fuzz_scenario/" \;

# The base64 layers of the maps: their text for the base64 target, and their bytes behind the
# layer-data target's head (compression, width - 1, height - 1).
n=0
for file in $(grep -l 'encoding="base64"' -r "$root/assets" "$root/tests/data" --include='*.tmx' | sort); do
  while IFS= read -r layer; do
    [[ "$layer" =~ width=\"([0-9]+)\"\ height=\"([0-9]+)\" ]] || continue
    w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]}
    case "$layer" in
      *'compression="zlib"'*) c=1 ;;
      *'compression="gzip"'*) c=2 ;;
      *'compression='*) continue ;;
      *) c=0 ;;
    esac
    text="${layer#*<data encoding=\"base64\"*>}"
    text="${text%%</data>*}"
    n=$((n + 1))
    printf '%s' "$text" >"$seeds/fuzz_base64/layer_$n"
    {
      printf "\\$(printf '%03o' "$c")\\$(printf '%03o' $(((w - 1) % 16)))\\$(printf '%03o' $(((h - 1) % 16)))"
      printf '%s' "$text" | base64 -d -i 2>/dev/null || true
    } >"$seeds/fuzz_layer_data/layer_$n"
  done < <(tr -d '\n' <"$file" | grep -o '<layer [^>]*>[^<]*<data encoding="base64"[^>]*>[^<]*</data>')
done
printf 'TWFu\n  QQ==' >"$seeds/fuzz_base64/wrapped"

# Inputs that once broke a reader, kept under the name of the target that found them.
for t in "${targets[@]}"; do
  [[ -d "$root/tests/data/fuzz-regressions/$t" ]] && cp "$root/tests/data/fuzz-regressions/$t"/* "$seeds/$t/"
done

# Stored values as the game writes them, and some it never writes.
i=0
for v in 0 1 12 -7 3.5 2147483647 -2147483648 1e10 -1e400 nan inf true false YES no ' 42' 0x1A 1,5 ''; do
  i=$((i + 1))
  printf '%s' "$v" >"$seeds/fuzz_store_values/value_$i"
done
