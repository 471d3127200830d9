// A plug-in that lets an exception out of its entry point on every message after start-up,
// to show that the host stops it there.
#include "HostAPI.h"
#include "TestPropertyList.h"

#include <cstring>
#include <stdexcept>

namespace {

const unsigned char kPipl[] = {
    TEST_PROPERTY_LIST(kSPPluginKind, kSPInterfaceVersion, TEST_ENTRY_PLUGIN_MAIN)};

} // namespace

extern "C" __attribute__((visibility("default")))
const SPPropertyListResource PluginPropertyList = {kPIPLResourceID, sizeof kPipl, kPipl};

extern "C" __attribute__((visibility("default"))) SPErr PluginMain(const char* caller,
                                                                   const char* selector, void*) {
    if (std::strcmp(caller, kSPInterfaceCaller) == 0 &&
        std::strcmp(selector, kSPInterfaceStartupSelector) == 0)
        return 0;
    throw std::runtime_error("escaped");
}
