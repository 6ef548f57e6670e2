# Sourced by the shell data scripts (from the repository's root, with the script's arguments).
# A script makes its files under "$MADE", laid out like the repository (data/..., tests/data/...),
# keeps its own scraps in "$WORK", and ends with `hand_over`: tools/artfiles.py writes what changed
# into the repository or, with --check, names every file that would change and writes nothing.
for arg in "$@"; do
    [ "$arg" = --check ] || { echo "usage: $(basename "$0") [--check]" >&2; exit 2; }
done
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
MADE=$SCRATCH/made
WORK=$SCRATCH/work
mkdir -p "$MADE" "$WORK"
DATA_ARGS=("$@")

hand_over() {
    /usr/bin/python3 tools/artfiles.py "$(basename "$0")" "$MADE" "${DATA_ARGS[@]}"
}
