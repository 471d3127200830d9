// The suite registry: suite tables by name and version. Each suite is registered at the
// version that belongs to the host version being stood in for; tests can withhold a suite,
// offer it at another version or add tables of their own.
#include "HostInternal.h"

#include <algorithm>
#include <cstring>

namespace {

// Versions of the suites this host serves, for host versions 21 to 24.
struct SuiteVersions {
    const char* name;
    int v21, v22, v23, v24;
};

const SuiteVersions kSuiteVersions[] = {
    {kSPBasicSuite, 4, 4, 4, 4},         {kSPBlocksSuite, 2, 2, 2, 2},
    {kSPAccessSuite, 3, 3, 3, 3},        {kSPPluginsSuite, 6, 6, 6, 6},
    {kSPInterfaceSuite, 2, 2, 2, 2},     {kAIRuntimeSuite, 12, 12, 12, 13},
    {kAINotifierSuite, 4, 4, 4, 4},      {kAIMenuSuite, 11, 11, 11, 11},
    {kAIPanelSuite, 3, 3, 4, 4},         {kAIContextSuite, 8, 9, 9, 10},
    {kAIPreferenceSuite, 6, 7, 7, 7},    {kAIUserSuite, 14, 15, 16, 17},
    {kAIUnicodeStringSuite, 8, 8, 8, 8}, {kAIBlockSuite, 4, 4, 4, 4},
    {kAIUndoSuite, 8, 8, 9, 9},          {kAIDocumentSuite, 16, 16, 16, 17},
    {kAIPluginSuite, 5, 5, 5, 5},
};

SuiteEntry* FindEntry(Host& host, const char* name, int version) {
    for (auto& entry : host.suites)
        if (entry.version == version && entry.name == name) return &entry;
    return nullptr;
}

} // namespace

// Hosts before 21 serve the 21 versions, hosts after 24 the 24 versions.
int SuiteVersionForHost(const char* name, int host_version) {
    for (const auto& row : kSuiteVersions) {
        if (std::strcmp(row.name, name) != 0) continue;
        if (host_version <= 21) return row.v21;
        if (host_version == 22) return row.v22;
        if (host_version == 23) return row.v23;
        return row.v24;
    }
    return 0;
}

void RegisterSuiteAt(Host& host, const char* name, int version, const void* table) {
    if (SuiteEntry* entry = FindEntry(host, name, version)) {
        entry->table = table;
        return;
    }
    host.suites.push_back({name, version, table});
}

void RegisterSuite(Host& host, const char* name, const void* table) {
    RegisterSuiteAt(host, name, SuiteVersionForHost(name, host.config.host_version), table);
}

// ---- SP Basic's acquisition slots -----------------------------------------------------------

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
    for (const auto& entry : host->suites)
        if (entry.name == name) table = entry.table;
    if (!table) return;
    host_withhold_suite(host, name);
    host->suites.push_back({name, version, table});
}

void host_add_suite(Host* host, const std::string& name, int version, const void* table) {
    RegisterSuiteAt(*host, name.c_str(), version, table);
}

int host_suite_acquisitions(Host* host, const std::string& name) {
    int count = 0;
    for (const auto& entry : host->suites)
        if (entry.name == name) count += entry.acquired;
    return count;
}

const SPBasicSuite* host_basic_suite(Host*) {
    return g_basic_suite;
}
