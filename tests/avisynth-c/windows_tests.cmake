# The Windows builds of the C-interface module: their headers checked, and
# each run under wine in the stand-in core built beside it.
set(check_dll ${PROJECT_SOURCE_DIR}/tests/host/check_dll.sh)
set(standin ${PROJECT_SOURCE_DIR}/tests/host/msvc/run_standin.sh)
set(prefix ${CMAKE_BINARY_DIR}/tests/host/wineprefix)  # made by StandIn.winePrefix
foreach(arch IN ITEMS i686 x86_64)
  get_property(dir GLOBAL PROPERTY QUILLANE_WINDOWS_BUILD_${arch})
  if(NOT dir)
    continue()
  endif()
  add_test(NAME DllCheck.${arch}.BuiltQuillaneCDll
           COMMAND bash ${check_dll} --c-interface ${arch} ${dir}/host/QuillaneC.dll)
  add_test(NAME StandIn.${arch}.QuillaneC
           COMMAND bash ${standin} ${prefix} ${dir}/tests/avisynth-c/msvc/avsc_standin.exe ${dir}/host/QuillaneC.dll -)
  set_tests_properties(StandIn.${arch}.QuillaneC PROPERTIES FIXTURES_REQUIRED standin SKIP_RETURN_CODE 77 TIMEOUT 300)
  # Each control plugin's fault must be reported.
  set(controls
    "2:FAIL frame 0 is a writable copy of the shared source frame"
    "3:FAIL the threading mode asked for with set_cache_hints.509.: 0")
  if(arch STREQUAL i686)
    list(PREPEND controls "1:FAIL the entry takes its 4 bytes of arguments off the stack .__stdcall.: 0")
  endif()
  foreach(control IN LISTS controls)
    string(REGEX MATCH "^([0-9]):(.*)$" _ "${control}")
    set(name StandIn.${arch}.QuillaneCCaughtControl${CMAKE_MATCH_1})
    add_test(NAME ${name}
             COMMAND bash ${standin} ${prefix} ${dir}/tests/avisynth-c/msvc/avsc_standin.exe
                     ${dir}/tests/avisynth-c/msvc/avsc_control_plugin_${CMAKE_MATCH_1}.dll - --expect-failure "${CMAKE_MATCH_2}")
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED standin SKIP_RETURN_CODE 77 TIMEOUT 300)
  endforeach()
endforeach()
