// The plug-in loader: opens a shared object, checks its property list (kind 'SPEA', interface
// version 2) before running any of its code beyond its constructors, and finds the entry point
// by the name the list holds.
#include "HostInternal.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace {

// A cursor over the little-endian bytes of a property list; every read is bounds-checked.
struct Reader {
    const unsigned char* data;
    size_t size;
    size_t at = 0;

    bool Take(size_t n) {
        if (n > size - at) return false;
        at += n;
        return true;
    }
    bool Int16(int32_t* value) {
        if (!Take(2)) return false;
        *value = int16_t(data[at - 2] | data[at - 1] << 8);
        return true;
    }
    bool Int32(int32_t* value) {
        if (!Take(4)) return false;
        const unsigned char* p = data + at - 4;
        *value = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                         uint32_t(p[3]) << 24);
        return true;
    }
};

std::string CodeText(int32_t code) {
    char text[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
    return text;
}

bool Fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

} // namespace

bool ParsePropertyList(const unsigned char* data, size_t size, std::string* entry,
                       std::string* error) {
    if (!data) return Fail(error, "the property list is empty");
    Reader in{data, size};
    int32_t header, version, count;
    if (!in.Int16(&header) || !in.Int32(&version) || !in.Int32(&count))
        return Fail(error, "the property list is cut short in its header");
    if (header != kPIPLHeaderWord || version != kPIPLListVersion)
        return Fail(error, "the property list has an unknown header");
    if (count < 0) return Fail(error, "the property list has a negative property count");

    bool have_kind = false, have_version = false, have_entry = false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t vendor, key, id, length;
        if (!in.Int32(&vendor) || !in.Int32(&key) || !in.Int32(&id) || !in.Int32(&length))
            return Fail(error, "the property list is cut short in property " + std::to_string(i));
        if (length < 0 || size_t(length) > in.size - in.at)
            return Fail(error, "property '" + CodeText(key) + "' runs past the end of the list");
        const unsigned char* value = in.data + in.at;
        size_t padded = (size_t(length) + 3) & ~size_t(3);
        if (!in.Take(std::min(padded, in.size - in.at)))
            return Fail(error, "the property list is cut short");
        if (vendor != kADBEVendor) continue;
        Reader field{value, size_t(length)};
        int32_t number;
        if (key == kKindProperty) {
            if (!field.Int32(&number)) return Fail(error, "property 'kind' is too short");
            if (number != kSPPluginKind)
                return Fail(error, "the plug-in's kind is '" + CodeText(number) + "', not 'SPEA'");
            have_kind = true;
        } else if (key == kInterfaceVersionProperty) {
            if (!field.Int32(&number)) return Fail(error, "property 'ivrs' is too short");
            if (number != kSPInterfaceVersion)
                return Fail(error, "the plug-in's interface version is " + std::to_string(number) +
                                       ", not 2");
            have_version = true;
        } else if (key == kEntryPointProperty) {
            const void* end = std::memchr(value, 0, size_t(length));
            if (!end) return Fail(error, "the entry point's name is not terminated");
            *entry = reinterpret_cast<const char*>(value);
            if (entry->empty()) return Fail(error, "the entry point's name is empty");
            have_entry = true;
        }
    }
    if (!have_kind) return Fail(error, "the property list has no 'kind'");
    if (!have_version) return Fail(error, "the property list has no interface version");
    if (!have_entry) return Fail(error, "the property list names no entry point");
    return true;
}

bool LoadPluginCode(SPPlugin& plugin, std::string* error, bool* library_only) {
    void* library = dlopen(plugin.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return Fail(error, plugin.path + ": " + dlerror());
    auto* list = static_cast<const SPPropertyListResource*>(dlsym(library, kSPPropertyListSymbol));
    std::string entry, reason;
    if (library_only) *library_only = !list;
    if (!list) {
        reason = "it exports no property list (" kSPPropertyListSymbol ")";
    } else if (list->resourceID != kPIPLResourceID) {
        reason = "its property list has id " + std::to_string(list->resourceID) + ", not 16000";
    } else if (!ParsePropertyList(list->data, list->size, &entry, &reason)) {
    } else if (!(plugin.entry =
                     reinterpret_cast<SPPluginEntryProc>(dlsym(library, entry.c_str())))) {
        reason = "its entry point \"" + entry + "\" is not exported";
    }
    if (!reason.empty()) {
        dlclose(library);
        return Fail(error, plugin.path + ": not a host plug-in: " + reason);
    }
    plugin.library = library;
    plugin.entry_name = entry;
    return true;
}

void UnloadPluginCode(SPPlugin& plugin) {
    if (plugin.library) dlclose(plugin.library);
    plugin.library = nullptr;
    plugin.entry = nullptr;
}
