# 64-bit Windows (AviSynth+ x64).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(QUILLANE_MSVC_TARGET x86_64-pc-windows-msvc)
include(${CMAKE_CURRENT_LIST_DIR}/msvc.cmake)
