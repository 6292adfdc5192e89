#include <dlfcn.h>

#include "host_functions.h"

namespace quillane::avsc {

// The core is the library the entry was called from. It is already loaded,
// so this only takes another reference to it, whatever scope the host gave
// it; a host that links the core into its program is searched globally.
HostLibrary::HostLibrary(const void* addressInHost) {
    Dl_info info{};
    if (addressInHost != nullptr && dladdr(addressInHost, &info) != 0 && info.dli_fname != nullptr)
        handle_ = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (handle_ != nullptr && dlsym(handle_, "avs_add_function") == nullptr) {
        dlclose(handle_);
        handle_ = nullptr;
    }
    if (handle_ == nullptr && dlsym(RTLD_DEFAULT, "avs_add_function") != nullptr) handle_ = RTLD_DEFAULT;
}

HostLibrary::~HostLibrary() {
    if (handle_ != nullptr && handle_ != RTLD_DEFAULT) dlclose(handle_);
}

void* HostLibrary::lookUp(const char* name, unsigned) const { return dlsym(handle_, name); }

}  // namespace quillane::avsc
