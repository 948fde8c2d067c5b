#!/usr/bin/env bash
# The generated bash completion of vaultkeeper-cli completes subcommands, options, categories (in
# any case), models after --sim, and files where a subcommand takes a file.
# Usage: completion.sh COMPLETION_FILE
set -u
source "$1" || exit 1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/F.AC7"

# Completes the last word of a command line (a trailing blank: a new, empty word) into COMPREPLY.
complete_line() {
    read -ra COMP_WORDS <<<"$1"
    [[ $1 == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vaultkeeper_cli
}
complete_has() {
    complete_line "$1"
    [[ " ${COMPREPLY[*]} " == *" $2 "* ]] && return 0
    echo "FAIL: \"$1\" completes to (${COMPREPLY[*]}), not $2"
    failures=$((failures + 1))
}
complete_lacks() {
    complete_line "$1"
    [[ " ${COMPREPLY[*]} " == *" $2 "* ]] || return 0
    echo "FAIL: \"$1\" offers $2"
    failures=$((failures + 1))
}
# compopt only works inside a real completion; here it is a no-op.
compopt() { :; }

complete_has "vaultkeeper-cli ide" identify
complete_has "vaultkeeper-cli --js" --json
complete_has "vaultkeeper-cli --sim Ferro-B" Ferro-B1
complete_has "vaultkeeper-cli --sim Ferro-B1 list rhy" RHYTHM
complete_has "vaultkeeper-cli --sim Ferro-B1 --sim-dir $work send RHYTHM 3 $work/F." "$work/F.AC7"
complete_has "vaultkeeper-cli convert-song $work/F." "$work/F.AC7"
complete_has "vaultkeeper-cli --sim-dir $work " identify
complete_lacks "vaultkeeper-cli --sim-dir $work list " identify
complete_lacks "vaultkeeper-cli list RHYTHM " RHYTHM
[ $failures -eq 0 ]
