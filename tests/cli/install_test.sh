#!/usr/bin/env bash
# Installs the build into a scratch prefix and uses what landed there: the
# command cleans the sample as the build's own does, the man page documents
# every option --help lists, bash completes the options, and each plugin
# module that was built sits where it belongs (share/quillane/win32/..., lib/avisynth/...).
# Usage: install_test.sh BUILD_DIR SAMPLE MAN_PAGE_MADE(ON|OFF) [PATH_IN_PREFIX=BUILT_FILE ...]
set -euo pipefail
build=$1 sample=$2 man_made=$3
shift 3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$prefix.log" || { cat "$prefix.log"; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

bin=$prefix/bin/quillane
[ -x "$bin" ] || fail "no bin/quillane"
[ "$("$bin" --version)" = "Quillane ver 0.1" ] || fail "the installed binary does not run"
"$bin" --quiet "$sample" "$prefix/installed.y4m"
"$build/cli/quillane" --quiet "$sample" "$prefix/built.y4m"
cmp -s "$prefix/installed.y4m" "$prefix/built.y4m" || fail "the installed binary cleans differently"

for arg in "$@"; do
  installed=${arg%%=*} built=${arg#*=}
  cmp -s "$prefix/$installed" "$built" || fail "$installed is missing or differs"
done

untested=()
man_page=$prefix/share/man/man1/quillane.1
if [ "$man_made" = ON ]; then
  [ -s "$man_page" ] || fail "no man page"
  options=$("$bin" --help | grep -oE '^  (-[a-z], )?--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*$')
  [ "$(echo "$options" | wc -l)" -ge 15 ] || fail "--help lists too few options: $options"
  for option in $options; do
    grep -qF -- "\\fB${option//-/\\-}\\fR" "$man_page" || fail "the man page lacks $option"
  done
  grep -q '^\.SH SYNOPSIS' "$man_page" || fail "the man page has no synopsis"
else
  [ ! -e "$man_page" ] || fail "a man page without help2man?"
  untested+=("the man page (help2man is not installed)")
fi

completion=$prefix/share/bash-completion/completions/quillane
[ -s "$completion" ] || fail "no bash completion"
if [ -r /usr/share/bash-completion/bash_completion ]; then
  # What bash offers after the words given, the last one being completed.
  complete_words() {
    PATH="$prefix/bin:$PATH" bash -c '
      source /usr/share/bash-completion/bash_completion
      source "$0"
      COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
      COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
      _quillane quillane "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
      printf "%s\n" "${COMPREPLY[@]}"' "$completion" "$@"
  }
  [ "$(complete_words quillane --thr | sort | tr "\n" " ")" = "--threads --threshold " ] || fail "--thr does not complete to --threads and --threshold"
  [ "$(complete_words quillane --isa av | sort | tr '\n' ' ')" = "avx2 avx512 " ] || fail "--isa values do not complete"
  complete_words quillane pre | grep -qx preview || fail "preview does not complete"
  [ -z "$(complete_words quillane --strength "")" ] || fail "--strength offers something"
  [ -z "$(complete_words quillane --frames "")" ] || fail "--frames offers something"
  [ "$(complete_words quillane --preset h)" = "heavy-grain" ] || fail "--preset values do not complete"
  [ "$(complete_words quillane --preset "" | wc -l)" = 3 ] || fail "--preset offers other than the three presets"
else
  untested+=("the completion (bash-completion is not installed)")
fi

if [ ${#untested[@]} -gt 0 ]; then
  printf 'not checked: %s\n' "${untested[@]}"
  exit 77
fi
echo "installed: bin/quillane, its man page, bash completion and $# Windows plugins"
