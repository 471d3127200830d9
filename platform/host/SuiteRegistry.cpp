// The suite registry: suite tables by name and version. Each suite is registered at the
// version that belongs to the host version being stood in for; tests can withhold a suite,
// offer it at another version or add tables of their own.
#include "HostInternal.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

SuiteEntry* FindEntry(Host& host, const char* name, int version) {
    for (auto& entry : host.suites)
        if (entry.version == version && entry.name == name) return &entry;
    return nullptr;
}

int VersionForHost(SuiteVersions versions, int host_version) {
    if (host_version <= 21) return versions.v21;
    if (host_version == 22) return versions.v22;
    if (host_version == 23) return versions.v23;
    return versions.v24;
}

} // namespace

void RegisterSuiteAt(Host& host, const char* name, int version, const void* table, size_t size) {
    if (SuiteEntry* entry = FindEntry(host, name, version)) {
        entry->table = table;
        entry->size = size;
        return;
    }
    host.suites.push_back({name, version, table, size});
}

void ServeSuite(Host& host, const char* name, SuiteVersions versions,
                std::initializer_list<SuiteLayout> layouts) {
    int version = VersionForHost(versions, host.config.host_version);
    const SuiteLayout* chosen = nullptr;
    for (const auto& layout : layouts)
        if (layout.from <= version && (!chosen || layout.from > chosen->from)) chosen = &layout;
    if (chosen) RegisterSuiteAt(host, name, version, chosen->table, chosen->size);
}

// ---- SP Basic's acquisition slots -----------------------------------------------------------

namespace {

SPErr RegistryAcquireSuite(const char* name, ASInt32 version, const void** suite) {
    if (!suite) return kSPBadParameterError;
    *suite = nullptr;
    if (!name) return kSPBadParameterError;
    SuiteEntry* entry = FindEntry(*g_host, name, version);
    if (!entry) return kSPSuiteNotFoundError;
    ++entry->acquired;
    *suite = entry->table;
    return kSPNoError;
}

SPErr RegistryReleaseSuite(const char* name, ASInt32 version) {
    if (!name) return kSPBadParameterError;
    SuiteEntry* entry = FindEntry(*g_host, name, version);
    if (!entry) return kSPSuiteNotFoundError;
    if (entry->acquired == 0) return kSPSuiteNotAcquiredError;
    --entry->acquired;
    return kSPNoError;
}

std::vector<int> ServedVersions(const Host& host, const std::string& name) {
    std::vector<int> versions;
    for (const auto& entry : host.suites)
        if (entry.name == name) versions.push_back(entry.version);
    std::sort(versions.begin(), versions.end());
    return versions;
}

std::string ServedText(const Host& host, const std::string& name) {
    std::vector<int> versions = ServedVersions(host, name);
    if (versions.empty()) return "not served";
    std::string text = "served";
    for (size_t i = 0; i < versions.size(); ++i)
        text += (i == 0 ? " " : i + 1 == versions.size() ? " and " : ", ") +
                std::to_string(versions[i]);
    return text;
}

// Noted for the plug-in whose message is being delivered, so a failed start-up can be explained.
void NoteRequest(Host& host, const char* name, ASInt32 version, bool acquired) {
    if (host.delivering.empty() || !name) return;
    auto& requests = host.delivering.back()->suite_requests;
    auto found = std::find_if(requests.begin(), requests.end(),
                              [&](const SPPlugin::SuiteRequest& r) { return r.name == name; });
    if (found == requests.end()) found = requests.insert(requests.end(), {name, {}, false});
    if (std::find(found->versions.begin(), found->versions.end(), version) == found->versions.end())
        found->versions.push_back(version);
    found->acquired = found->acquired || acquired;
}

void LogRequest(Host& host, const char* function, const char* name, ASInt32 version,
                SPErr result) {
    if (!host.call_log && !host.record_calls) return;
    std::string detail = name ? std::string(name) + " " + std::to_string(version) + ", " +
                                    ServedText(host, name)
                              : "no suite name";
    WriteCallLog(host, kSPBasicSuite, function, 0, result, false, detail);
}

} // namespace

SPErr BasicAcquireSuite(const char* name, ASInt32 version, const void** suite) {
    try {
        SPErr result = RegistryAcquireSuite(name, version, suite);
        NoteRequest(*g_host, name, version, result == kSPNoError);
        LogRequest(*g_host, "AcquireSuite", name, version, result);
        return result;
    } catch (const std::bad_alloc&) {
        return kSPOutOfMemoryError;
    }
}

SPErr BasicReleaseSuite(const char* name, ASInt32 version) {
    try {
        SPErr result = RegistryReleaseSuite(name, version);
        LogRequest(*g_host, "ReleaseSuite", name, version, result);
        return result;
    } catch (const std::bad_alloc&) {
        return kSPOutOfMemoryError;
    }
}

// ---- Test seams -----------------------------------------------------------------------------

int host_suite_version(Host* host, const std::string& name) {
    int version = 0;
    for (const auto& entry : host->suites)
        if (entry.name == name) version = std::max(version, entry.version);
    return version;
}

void host_withhold_suite(Host* host, const std::string& name) {
    std::erase_if(host->suites, [&](const SuiteEntry& e) { return e.name == name; });
}

void host_offer_suite_version(Host* host, const std::string& name, int version) {
    const void* table = nullptr;
    size_t size = 0;
    for (const auto& entry : host->suites)
        if (entry.name == name) table = entry.table, size = entry.size;
    if (!table) return;
    host_withhold_suite(host, name);
    host->suites.push_back({name, version, table, size});
}

void host_add_suite(Host* host, const std::string& name, int version, const void* table) {
    RegisterSuiteAt(*host, name.c_str(), version, table, 0);
}

std::vector<HostSuiteTable> host_suite_tables(Host* host) {
    std::vector<HostSuiteTable> tables;
    for (const auto& entry : host->suites)
        tables.push_back({entry.name, entry.version, entry.table, entry.size});
    return tables;
}

int host_suite_acquisitions(Host* host, const std::string& name) {
    int count = 0;
    for (const auto& entry : host->suites)
        if (entry.name == name) count += entry.acquired;
    return count;
}

std::vector<HostSuiteRequest> host_plugin_suite_requests(Host* host, int index) {
    std::vector<HostSuiteRequest> list;
    if (index < 0 || index >= int(host->plugins.size())) return list;
    for (const auto& request : host->plugins[size_t(index)]->suite_requests)
        list.push_back({request.name, request.versions, ServedVersions(*host, request.name),
                        request.acquired});
    return list;
}

const SPBasicSuite* host_basic_suite(Host*) {
    return g_basic_suite;
}
