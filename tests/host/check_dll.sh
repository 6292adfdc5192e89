#!/usr/bin/env bash
# Reads a plugin DLL's headers and fails unless they are what a host needs:
#   ARCH i686:   a 32-bit x86 module whose one export is _AvisynthPluginInit2@4,
#                whose exception handlers are listed for Windows to run (no
#                "no SEH" mark, a handler table in the load configuration);
#   ARCH x86_64: a 64-bit module whose one export is AvisynthPluginInit2;
# and whose imports are all system DLLs. With --c-interface the one export is
# the C interface's entry instead: _avisynth_c_plugin_init@4 on i686,
# avisynth_c_plugin_init on x86_64; --entry NAME checks for that one export
# (another host's module).
# Usage: check_dll.sh [--c-interface | --entry NAME] ARCH DLL, or check_dll.sh ARCH --saved
# FILE on saved `llvm-readobj --file-headers --coff-exports --coff-imports --coff-load-config` output.
set -euo pipefail
entry_name=AvisynthPluginInit2 entry=
if [ "$1" = --c-interface ]; then
  entry_name=avisynth_c_plugin_init
  shift
elif [ "$1" = --entry ]; then
  entry=$2
  shift 2
fi
arch=$1
if [ "$2" = --saved ]; then
  headers=$(<"$3")
else
  readobj=$(command -v llvm-readobj || command -v llvm-readobj-14)
  headers=$("$readobj" --file-headers --coff-exports --coff-imports --coff-load-config "$2")
fi
case $arch in
  i686) machine=IMAGE_FILE_MACHINE_I386 entry=${entry:-_${entry_name}@4} ;;
  x86_64) machine=IMAGE_FILE_MACHINE_AMD64 entry=${entry:-$entry_name} ;;
  *) echo "unknown architecture $arch" >&2; exit 2 ;;
esac
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

grep -q "Machine: $machine " <<<"$headers" || fail "machine: not $machine"

# Exports with code behind them; the linker leaves an empty ordinal 0 beside them.
exports=$(awk '/^Export \{/{name=""; rva=""} /^  Name: /{name=$2} /^  RVA: /{rva=$2}
               /^\}/{ if (rva != "" && rva != "0x0") print name }' <<<"$headers")
[ "$exports" = "$entry" ] || fail "exports: '${exports//$'\n'/ }', not just $entry"

imports=$(awk '/^Import \{/{inside=1} inside && /^  Name: /{print $2; inside=0}' <<<"$headers")
for name in $imports; do
  case "${name,,}" in
    kernel32.dll | msvcrt.dll) ;;
    *) fail "imports: $name is not a system DLL" ;;
  esac
done

if [ "$arch" = i686 ]; then
  ! grep -q IMAGE_DLL_CHARACTERISTICS_NO_SEH <<<"$headers" || fail "exceptions: marked as having no handlers"
  handlers=$(sed -n 's/^  SEHandlerCount: //p' <<<"$headers")
  [ "${handlers:-0}" -gt 0 ] || fail "exceptions: no handler table in the load configuration"
fi
echo "ok: $machine, export $entry, imports: ${imports//$'\n'/ }${handlers:+, $handlers exception handlers listed}"
