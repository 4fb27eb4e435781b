#!/bin/sh
# Runs shellcheck over the project's shell scripts (those of scripts/, tests/,
# bench/ and .ci/ that sh or bash runs, and packaging/'s bash completion),
# with the tree's .shellcheckrc.
#   shell_scripts_test.sh SOURCE_DIR
cd "$1" || exit 1
files=$(git ls-files scripts tests bench .ci packaging 2>/dev/null) ||
    files=$(find scripts tests bench .ci packaging -type f)
scripts=""
for file in $files; do
    case "$file" in
    *.sh | *.bash-completion) scripts="$scripts $file" ;;
    *) head -n 1 "$file" | grep -Eq '^#!(/usr)?/bin/(env )?(ba)?sh' && scripts="$scripts $file" ;;
    esac
done
# shellcheck disable=SC2086 # one word a file: the tree's names have no blanks
shellcheck $scripts && echo "shellcheck: $(echo $scripts | wc -w) scripts clean"
