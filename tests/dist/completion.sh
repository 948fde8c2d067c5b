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

# complete "WORDS ..." EXPECTED: the last word is completed; EXPECTED must be among the answers.
complete_has() {
    local line=$1 expected=$2
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vaultkeeper_cli 2>/dev/null
    local answer
    for answer in "${COMPREPLY[@]}"; do
        [[ $answer == "$expected" ]] && return 0
    done
    echo "FAIL: \"$line\" completes to (${COMPREPLY[*]}), not $expected"
    failures=$((failures + 1))
}
complete_lacks() {
    local line=$1 unexpected=$2
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vaultkeeper_cli 2>/dev/null
    if [[ " ${COMPREPLY[*]} " == *" $unexpected "* ]]; then
        echo "FAIL: \"$line\" offers $unexpected"
        failures=$((failures + 1))
    fi
}
# compopt only works inside a real completion; here it is a no-op.
compopt() { :; }

complete_has "vaultkeeper-cli ide" identify
complete_has "vaultkeeper-cli --js" --json
complete_has "vaultkeeper-cli --sim Ferro-B" Ferro-B1
complete_has "vaultkeeper-cli --sim Ferro-B1 list rhy" RHYTHM
complete_has "vaultkeeper-cli --sim Ferro-B1 --sim-dir $work send RHYTHM 3 $work/F." "$work/F.AC7"
complete_has "vaultkeeper-cli --sim-dir $work " identify
complete_lacks "vaultkeeper-cli --sim-dir $work list " identify
complete_lacks "vaultkeeper-cli list RHYTHM " RHYTHM
[ $failures -eq 0 ]
