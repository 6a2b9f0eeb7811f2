# What the scripts that time a program of bench/ in fresh processes share.
# Sourced from the repository's top folder, with the program's name and the
# number of runs:
#   . bench/fresh_runs.sh travik_viewer_fresh "${1:-5}"
# It sets runs, program (the one built in ${BUILD:-build}/bench; without it
# the script ends here) and work (a scratch folder, removed at exit), and
# defines median (of the numbers on its input, one a line) and field NAME
# (the number after NAME= on its input).
runs=$2
program=${BUILD:-build}/bench/$1
[ -x "$program" ] || { echo "build first: $program is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }
