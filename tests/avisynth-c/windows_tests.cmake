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
endforeach()
