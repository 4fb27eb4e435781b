#!/bin/bash
# vgaview's bash completion, driven as bash drives it: bash-completion's own
# helpers loaded, then COMP_WORDS, COMP_CWORD, COMP_LINE and COMP_POINT set
# for a command line and the completion function called; COMPREPLY, sorted,
# is what a Tab would offer. The pictures and folders are a fixture's; the
# long options offered are those `vgaview --help` lists.
#   bash_completion_test.sh COMPLETION_FILE VGAVIEW
set -u
completion=$1
vgaview=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
. "$(dirname "$0")/support/script_helpers.sh"
make_work_folder

loader=/usr/share/bash-completion/bash_completion
[ -r "$loader" ] || { echo "no $loader: install bash-completion"; exit 1; }
# shellcheck source=/dev/null
. "$loader"
# shellcheck source=../packaging/vgaview.bash-completion
. "$completion"
complete -p vgaview >/dev/null 2>&1 || fail "no completion registered for vgaview"

cd "$work" || exit 1
mkdir pictures captures
touch train.tga photo.PNG snap.jpg notes.txt anim.gif clip.webp Shot.Jpeg UP.WEBP -- -odd.tga

# offers LINE EXPECTED: what a Tab at the end of LINE offers, space-separated.
offers() {
    local line=$1 expected=$2
    COMP_LINE=$line
    COMP_POINT=${#line}
    # The words as bash splits them, with a last empty word after a space.
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    # bash splits at "=" too (COMP_WORDBREAKS): --display=w is three words.
    local split=() word
    for word in "${COMP_WORDS[@]}"; do
        if [[ $word == --*=* ]]; then
            split+=("${word%%=*}" "=" "${word#*=}")
        else
            split+=("$word")
        fi
    done
    COMP_WORDS=("${split[@]}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vgaview vgaview "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ')
    got=${got% }
    [ "$got" = "$expected" ] || fail "'$line': offers '$got', not '$expected'"
}

cases=(
    "vgaview -|-- --as-is --capture= --display= --fit= --help --save-tga= --terminal= --version -V -c -d -h -t"
    "vgaview --fit=c|contain cover"
    "vgaview --fit |contain cover"
    "vgaview --terminal=s|sixel spaces"
    "vgaview --di|--display="
    "vgaview --display=|none terminal window"
    "vgaview --display=t|terminal"
    "vgaview -d |none terminal window"
    "vgaview -d w|window"
    "vgaview --capture=|captures pictures"
    "vgaview -c p|pictures"
    "vgaview |ALL"
    "vgaview t|train.tga"
    "vgaview -d none |ALL"
    "vgaview --display=none |ALL"
    "vgaview -t blocks --fit contain |ALL"
    "vgaview --save-tga out.tga |ALL"
    "vgaview --save-tga=out.tga |ALL"
    "vgaview --save-tga out.tga train.tga |"
    "vgaview --save-tga |-odd.tga captures pictures train.tga" # a value, never an option
    "vgaview train.tga |ALL"
    "vgaview train.tga --v|--version"
    "vgaview -- -|-odd.tga"
    "vgaview --help |"
)
# ALL: every picture of the folder's, each kind vgaview takes in any case,
# and its folders; notes.txt is no picture.
all=$(printf '%s\n' anim.gif captures clip.webp photo.PNG pictures Shot.Jpeg snap.jpg train.tga \
    UP.WEBP | LC_ALL=C sort | tr '\n' ' ')
for case in "${cases[@]}"; do
    expected=${case#*|}
    offers "${case%%|*}" "${expected/ALL/${all% }}"
done

# The long options, as bash-completion reads them from the help.
listed=$(_parse_help "$vgaview" | LC_ALL=C sort | tr '\n' ' ')
[ -n "$listed" ] || fail "no options read from $vgaview --help"
offers "vgaview --" "-- ${listed% }"

[ "$failures" -eq 0 ] && echo "bash completion: all passed"
[ "$failures" -eq 0 ]
