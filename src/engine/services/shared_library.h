#pragma once
// SharedLibrary: a system library opened when the game first needs it instead of being linked (libcurl for
// downloads, libnotify for desktop notifications), so a run or a test process that never uses it does not
// map and relocate it, and everything under it, at start-up. A missing library or function is an error that
// names both, for the caller to report; the browser build opens nothing (a page aborts on dlopen).
#include <string>

namespace Engine {

class SharedLibrary {
public:
    // Opens the library by its file name ("libcurl.so.4"). It stays open for the rest of the run, whatever
    // becomes of this object: the functions found in it may be kept.
    static SharedLibrary Open(const std::string& file);

    // Finds a function by its name and stores it in fn. A miss leaves fn null and, if it is the first error,
    // says so in error(); nothing is looked up in a library that could not be opened.
    template <class Fn>
    void Find(Fn*& fn, const char* symbol) {
        fn = reinterpret_cast<Fn*>(Symbol(symbol));
    }

    // The library opened and every function asked for so far was found.
    bool ok() const { return _handle && _error.empty(); }
    // Why not: "libcurl.so.4 could not be loaded (...)", "libnotify.so.4 has no function notify_init".
    const std::string& error() const { return _error; }

    // Whether the process has this library loaded already (by anyone), without loading it.
    static bool IsLoaded(const std::string& file);

private:
    explicit SharedLibrary(std::string file) : _file(std::move(file)) {}
    void* Symbol(const char* symbol);

    std::string _file;
    void* _handle = nullptr;
    std::string _error;
};

}  // namespace Engine
