#include "game/services/Singleton.h"

#include <cstdlib>
#include <memory>
#include <thread>

#if defined(__GNUG__) || defined(__clang__)
#include <cxxabi.h>
#endif

namespace Kestrune::SingletonDetail {
namespace {
// Static initialisation runs on the thread that starts the process, before any worker exists.
const std::thread::id s_MainThread = std::this_thread::get_id();
}  // namespace

bool OnMainThread() { return std::this_thread::get_id() == s_MainThread; }

std::string TypeName(const std::type_info& type) {
    std::string name = type.name();
#if defined(__GNUG__) || defined(__clang__)
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    if (status == 0 && demangled) name = demangled.get();
#endif
    // Keep the last component of a qualified name; template arguments may hold "::" too.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

}  // namespace Kestrune::SingletonDetail
