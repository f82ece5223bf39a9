#include "engine/services/shared_library.h"

#include <dlfcn.h>

namespace Engine {

SharedLibrary SharedLibrary::Open(const std::string& file) {
    SharedLibrary lib(file);
#ifdef __EMSCRIPTEN__
    lib._error = file + " is not part of the browser build";
#else
    lib._handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib._handle) {
        const char* why = dlerror();
        lib._error = file + " could not be loaded (" + (why ? why : "not found") + ")";
    }
#endif
    return lib;
}

void* SharedLibrary::Symbol(const char* symbol) {
    if (!_handle) return nullptr;  // never opened in the browser build
    dlerror();  // a stale error from elsewhere must not be taken for this lookup's
    void* found = dlsym(_handle, symbol);
    if (!found && _error.empty()) _error = _file + " has no function " + symbol;
    return found;
}

bool SharedLibrary::IsLoaded(const std::string& file) {
#ifdef __EMSCRIPTEN__
    (void)file;
    return false;
#else
    void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle) return false;
    dlclose(handle);  // NOLOAD took a reference of its own
    return true;
#endif
}

}  // namespace Engine
