// Creating and ending the host, and the host's view of the programs plug-ins start.
#include "HostInternal.h"
#include "suites/Suites.h"

#include "process_start.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

// The one host of the process. host_create sets it only after preparation succeeds, and
// host_destroy clears it. While it is set, PrepareHost refuses a second host.
Host* g_host = nullptr;

namespace {

// Fills the registry group by group. host_create calls this after g_host is set and InitHostPlugin
// has run.
void RegisterSuites(Host& host) {
    RegisterBasicSuites(host);
    RegisterPluginSuites(host);
    RegisterMenuSuite(host);
    RegisterNotifierSuite(host);
    RegisterPreferenceSuite(host);
    RegisterUnicodeStringSuite(host);
    RegisterUserSuite(host);
    RegisterWindowSuites(host);
    RegisterToolSuite(host);
    RegisterUrlSuite(host);
    RegisterStringFormatSuite(host);
    RegisterArtworkSuites(host);
}

// Readies everything that can fail, before the host becomes the process's host.
bool PrepareHost(Host& host, std::string* reason) {
    if (g_host) {
        *reason = "a host already runs in this process";
        return false;
    }
    if (!LoadPreferenceFile(host, reason)) return false;
    const std::string& log = host.config.call_log_file;
    if (!log.empty()) {
        host.call_log = std::fopen(log.c_str(), "w");
        if (!host.call_log) {
            *reason = log + ": cannot write the call log";
            return false;
        }
        setvbuf(host.call_log, nullptr, _IOLBF, 0); // whole lines even if a plug-in crashes
    }
    // The toolkit starts last and only when gui is asked for. If it fails, host_create closes the
    // call log opened above.
    return !host.config.gui || StartToolkit(host, reason);
}

} // namespace

Host* host_create(const HostConfig& config, std::string* error) {
    auto host = std::make_unique<Host>();
    host->config = config;
    std::string reason;
    // On failure, the unique_ptr frees the Host and g_host stays null.
    if (!PrepareHost(*host, &reason)) {
        if (host->call_log) std::fclose(host->call_log);
        if (error) *error = reason;
        return nullptr;
    }
    // g_host is set before plug-in setup and suite registration. release hands ownership to the
    // caller, who returns it through host_destroy.
    g_host = host.get();
    InitHostPlugin(*host);
    RegisterSuites(*host);
    return host.release();
}

void host_destroy(Host* host) {
    if (!host) return;
    // Shutdown messages go out while plug-in code and the toolkit still exist. Recording and the
    // dialog timer end before the toolkit stops, and plug-in code is unloaded after that.
    host_shutdown(host);
    host_record_process_starts(host, false);
    StopDialogScript(*host);
    StopToolkit(*host);
    for (auto& plugin : host->plugins)
        UnloadPluginCode(*plugin);
    // Strings and memory blocks that plug-ins never disposed of are freed here.
    for (auto* string : host->strings)
        delete string;
    for (auto& [block, size] : host->blocks)
        std::free(block);
    if (host->call_log) std::fclose(host->call_log);
    g_host = nullptr;
    delete host;
}

// ---- Programs started by plug-ins -----------------------------------------------------------

void host_record_process_starts(Host* host, bool on) {
    // Removing any earlier record file first means on=false just stops recording, and on=true
    // always starts a fresh, empty file.
    if (!host->process_record_file.empty()) {
        std::remove(host->process_record_file.c_str());
        host->process_record_file.clear();
        unsetenv(kProcessStartRecordVariable);
    }
    if (!on) return;
    std::error_code ec;
    auto folder = std::filesystem::temp_directory_path(ec);
    // The error_code form avoids an exception when no temporary folder can be found.
    if (ec) folder = "/tmp";
    // The process id keeps hosts in different processes apart; for example, pid 4321 gives
    // qmhost-starts-4321.jsonl.
    host->process_record_file =
        (folder / ("qmhost-starts-" + std::to_string(getpid()) + ".jsonl")).string();
    std::remove(host->process_record_file.c_str());
    // Programs that plug-ins start afterwards inherit this variable and find the record file
    // through it.
    setenv(kProcessStartRecordVariable, host->process_record_file.c_str(), 1);
}

std::vector<HostStartedProcess> host_started_processes(Host* host) {
    std::vector<HostStartedProcess> list;
    std::vector<StartedProgram> starts;
    // Gives an empty list when not recording or when ReadProgramStarts reports a failure.
    if (host->process_record_file.empty() ||
        !ReadProgramStarts(host->process_record_file, &starts, nullptr))
        return list;
    for (auto& start : starts)
        list.push_back({start.program, start.args});
    return list;
}
