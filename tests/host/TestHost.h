// A host without a toolkit, with the test plug-in loaded, for the headless host tests.
#pragma once

#include "Host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

// A folder of its own for one test, removed afterwards.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        char pattern[] = "/tmp/qmhost-test-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

struct HostFixture : ::testing::Test {
    TempFolder temp;
    Host* host = nullptr;

    Host* Create(HostConfig config = {}) {
        config.gui = false;
        if (config.prefs_file.empty()) config.prefs_file = temp / "prefs.json";
        std::string error;
        host = host_create(config, &error);
        EXPECT_NE(host, nullptr) << error;
        return host;
    }
    int LoadTestPlugin() {
        std::string error;
        int index = host_load_plugin(host, TEST_PLUGIN, &error);
        EXPECT_EQ(index, 0) << error;
        return index;
    }
    // A suite of the host, as a plug-in acquires it.
    template <typename Suite> const Suite* Get(const char* name, int version) {
        const void* suite = nullptr;
        EXPECT_EQ(host_basic_suite(host)->AcquireSuite(name, version, &suite), 0)
            << name << " " << version;
        return static_cast<const Suite*>(suite);
    }
    // What the test plug-in reported, in order, since the last call.
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (const auto& alert : host_alerts(host))
            if (alert.text.rfind("event: ", 0) == 0) events.push_back(alert.text.substr(7));
        host_clear_alerts(host);
        return events;
    }
    void TearDown() override {
        if (host) host_destroy(host);
    }
};
