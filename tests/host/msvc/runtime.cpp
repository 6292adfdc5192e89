// What a program from the host's compiler expects of the runtime library it
// does not link here: a process entry, the allocation functions and two
// markers. The C runtime itself is the system's msvcrt.dll.

#include "system.h"

int main(int argc, char** argv);

extern "C" {

int _fltused = 0;

// The table type_info objects point at. Matching a thrown type to a catch
// compares type descriptors and their names, so no entry of it is ever used.
extern const void* const typeInfoTable[1] __asm__("??_7type_info@@6B@") = {nullptr};

void __std_terminate() { abort(); }

int mainCRTStartup() {
    int argc = 0;
    char** argv = nullptr;
    char** env = nullptr;
    int startupInfo = 0;
    __getmainargs(&argc, &argv, &env, 0, &startupInfo);
    exit(main(argc, argv));
}
}

void* operator new(size_t bytes) {
    void* memory = malloc(bytes ? bytes : 1);
    if (memory == nullptr) abort();
    return memory;
}
void* operator new[](size_t bytes) { return operator new(bytes); }
void operator delete(void* memory) noexcept { free(memory); }
void operator delete(void* memory, size_t) noexcept { free(memory); }
void operator delete[](void* memory) noexcept { free(memory); }
void operator delete[](void* memory, size_t) noexcept { free(memory); }

namespace standin {

void say(const char* fmt, ...) {
    char line[1024];
    va_list args;
    va_start(args, fmt);
    int length = _vsnprintf(line, sizeof line - 1, fmt, args);
    va_end(args);
    if (length < 0 || length > static_cast<int>(sizeof line - 2)) length = static_cast<int>(sizeof line - 2);
    line[length] = '\n';
    _write(1, line, static_cast<unsigned>(length + 1));
}

}  // namespace standin
