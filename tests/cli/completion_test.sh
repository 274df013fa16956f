#!/usr/bin/env bash
# The bash completion of projkit-cli, as bash-completion loads it: the options come from the
# program's --help (--legacy among them), and the values of -e, -p, -j, --delimiter, --angles,
# --angle-format, --hemisphere and --zone-letters from what they accept.
# Usage: completion_test.sh <completion-file> <projkit-cli>
set -u
source /usr/share/bash-completion/bash_completion
source "$1"
PATH="$(dirname "$2"):$PATH"
failures=0
expect() {
    local want=$1
    shift
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _projkit_cli projkit-cli "${@: -1}" "${@: -2:1}"
    if [[ "${COMPREPLY[*]}" != "$want" ]]; then
        echo "completing '$*': got '${COMPREPLY[*]}', expected '$want'" >&2
        failures=$((failures + 1))
    fi
}
expect "--csv --columns --convergence" projkit-cli --c
expect "--delimiter" projkit-cli --csv --del
expect "--jobs" projkit-cli -z 18S --j
expect "WGS\ 72 WGS\ 84" projkit-cli -e w
expect "International\ 1924 I\ don\'t\ care" projkit-cli --spheroid i
expect "1 10 11 12 13 14 15 16 17" projkit-cli -p 1
expect ", ; tab |" projkit-cli --csv --delimiter ""
expect "--angles --angle-format" projkit-cli --angl
expect "dms dms-hemisphere dm-hemisphere" projkit-cli --angle-format dm
expect "--delimiter --decimal-comma" projkit-cli --csv --de
expect "north south column" projkit-cli -i --hemisphere ""
expect "hemisphere" projkit-cli -i --zone-letters h
expect "--legacy" projkit-cli --le
# A bare dash offers option names alone: no word of the help's prose, such as a negative range.
expect_options_only() {
    COMP_LINE="projkit-cli $1"
    COMP_POINT=${#COMP_LINE}
    COMP_WORDS=(projkit-cli "$1")
    COMP_CWORD=1
    COMPREPLY=()
    _projkit_cli projkit-cli "$1" projkit-cli
    local word
    for word in "${COMPREPLY[@]}"; do
        if [[ ! $word =~ ^--?[A-Za-z][A-Za-z-]*=?$ ]]; then
            echo "completing '$1': '$word' is not an option" >&2
            failures=$((failures + 1))
        fi
    done
    if [[ $1 == - && ! " ${COMPREPLY[*]} " == *" --zone "* ]]; then
        echo "completing '-': no --zone among '${COMPREPLY[*]}'" >&2
        failures=$((failures + 1))
    fi
}
expect_options_only -
expect_options_only -9
exit $((failures > 0))
