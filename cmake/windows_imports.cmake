# Import libraries for system DLLs, made by llvm-dlltool from the .def files in
# windows-imports/: quillane_import_library(NAME) defines the target
# quillane_imports_NAME to link against.
function(quillane_import_library name)
  if(TARGET quillane_imports_${name})
    return()
  endif()
  set(source ${PROJECT_SOURCE_DIR}/cmake/windows-imports/${name}.def)
  set(def ${CMAKE_BINARY_DIR}/imports/${name}.def)
  set(lib ${CMAKE_BINARY_DIR}/imports/${name}.lib)
  file(READ ${source} text)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(machine i386)
  else()
    set(machine i386:x86-64)
    # Only 32-bit names carry the argument bytes.
    string(REGEX REPLACE "@[0-9]+" "" text "${text}")
  endif()
  file(WRITE ${def} "${text}")
  # -k: the DLL exports the names without the stdcall suffix.
  add_custom_command(OUTPUT ${lib}
    COMMAND ${QUILLANE_DLLTOOL} -m ${machine} -k -d ${def} -l ${lib}
    DEPENDS ${source}
    VERBATIM)
  add_custom_target(quillane_imports_${name}_lib DEPENDS ${lib})
  add_library(quillane_imports_${name} STATIC IMPORTED GLOBAL)
  set_target_properties(quillane_imports_${name} PROPERTIES IMPORTED_LOCATION ${lib})
  add_dependencies(quillane_imports_${name} quillane_imports_${name}_lib)
endfunction()
