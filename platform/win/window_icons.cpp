// Modules and their icons (GetModuleHandleW, LoadImageW). A module's handle is its base
// address, as on Windows; its icons are the PNG files compiled into it (ModuleIconPng).
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "code_page.h"
#include "window_handles.h"
#include "window_widgets.h"

namespace {

struct Icon {
    const unsigned char* png;
    size_t size;
};

// One icon per module and id, kept for the life of the process.
std::map<std::pair<HMODULE, int>, std::unique_ptr<Icon>> gIcons;

std::nullptr_t Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

struct ModuleSearch {
    std::string wanted; // empty: the main program
    HMODULE found = nullptr;
};

// The lowest address of the module's loaded segments: where its file is mapped.
uintptr_t BaseAddress(const dl_phdr_info* info) {
    uintptr_t lowest = UINTPTR_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD)
            lowest = std::min<uintptr_t>(lowest, info->dlpi_phdr[i].p_vaddr);
    uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    return lowest == UINTPTR_MAX ? 0 : (info->dlpi_addr + lowest) & ~(page - 1);
}

int MatchModule(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<ModuleSearch*>(data);
    const bool main = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    // The main program comes first and has no name of its own.
    std::string name = main ? RealPath("/proc/self/exe") : RealPath(info->dlpi_name);
    if (search->wanted.empty() ? !main : name.empty() || name != search->wanted) return 0;
    search->found = reinterpret_cast<HMODULE>(BaseAddress(info));
    return 1;
}

// The module this code is linked into.
HMODULE OwnModule() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnModule), &info) == 0) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

} // namespace

HMODULE GetModuleHandleW(const wchar_t* path) {
    ModuleSearch search;
    if (path != nullptr) {
        std::string narrow(std::wcslen(path) * 4 + 1, '\0');
        if (WideToNarrow(path, -1, narrow.data(), int(narrow.size())) > 0)
            search.wanted = RealPath(narrow.c_str());
        if (search.wanted.empty()) return Fail(ERROR_MOD_NOT_FOUND);
    }
    dl_iterate_phdr(MatchModule, &search);
    return search.found != nullptr ? search.found : Fail(ERROR_MOD_NOT_FOUND);
}

HANDLE LoadImageW(HINSTANCE instance, const wchar_t* name, UINT type, int width, int height, UINT) {
    const auto id = reinterpret_cast<uintptr_t>(name);
    if (type != IMAGE_ICON) return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
    if (instance == nullptr || instance != OwnModule() || id == 0 || id > 0xFFFF || width != 0 ||
        height != 0)
        return Fail(ERROR_INVALID_PARAMETER);
    auto key = std::make_pair(instance, int(id));
    auto known = gIcons.find(key);
    if (known != gIcons.end()) return known->second.get();
    size_t size = 0;
    const unsigned char* png = ModuleIconPng(int(id), &size);
    if (png == nullptr || size == 0) return Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    auto icon = std::make_unique<Icon>(Icon{png, size});
    return gIcons.emplace(key, std::move(icon)).first->second.get();
}

const unsigned char* IconPng(HICON handle, size_t* size) {
    for (const auto& [key, icon] : gIcons) {
        if (reinterpret_cast<HICON>(icon.get()) != handle) continue;
        *size = icon->size;
        return icon->png;
    }
    *size = 0;
    return nullptr;
}
