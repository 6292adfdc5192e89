# Windows modules built as the host's compiler builds them: clang in MSVC mode
# (Debian: clang, lld, llvm), so every crossing of the host's binary interface
# (virtual tables, hidden result pointers, arguments by value, exceptions) is
# the host's by construction. There is no MSVC library here: the code builds
# freestanding and links only system DLLs, through import libraries made from
# our own .def files. The including file names QUILLANE_MSVC_TARGET.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${QUILLANE_MSVC_TARGET})
set(CMAKE_CXX_COMPILER_TARGET ${QUILLANE_MSVC_TARGET})
set(CMAKE_LINKER lld-link)
find_program(QUILLANE_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
find_program(CMAKE_AR NAMES llvm-ar llvm-ar-14 REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib llvm-ranlib-14 REQUIRED)
# No C runtime to link a test program against.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(QUILLANE_FREESTANDING ON CACHE BOOL "" FORCE)
set(QUILLANE_CLI OFF CACHE BOOL "" FORCE)
set(QUILLANE_BENCH OFF CACHE BOOL "" FORCE)

set(CMAKE_CXX_FLAGS_INIT "-ffreestanding -fexceptions -fcxx-exceptions -fno-rtti -fno-threadsafe-statics")
set(CMAKE_C_FLAGS_INIT "-ffreestanding")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld -nostdlib -Xlinker /nodefaultlib -Xlinker /noentry")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -nostdlib -Xlinker /nodefaultlib")
# No SDK libraries: the few system functions we call come through our own import libraries.
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)
