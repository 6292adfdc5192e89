# 32-bit Windows (AviSynth 2.5/2.6 and AviSynth+ x86).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUILLANE_MSVC_TARGET i686-pc-windows-msvc)
include(${CMAKE_CURRENT_LIST_DIR}/msvc.cmake)
