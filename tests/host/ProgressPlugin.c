/* A host plug-in for the tests of the host's progress display and cancel key.
 *
 * Its menu item "Test Count" (under "Tool Palettes") counts three steps: it shows "Counting"
 * with the step and the total on the host's progress display and polls the cancel key after
 * each step. It tells the test how far it came through a message alert: "event: counted 3", or
 * "event: cancelled at N" when the Nth poll reported cancel. It closes the display either way. */
#include "HostAPI.h"
#include "TestPropertyList.h"

#include <stdio.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static const unsigned char kPipl[] = {
    TEST_PROPERTY_LIST(kSPPluginKind, kSPInterfaceVersion, TEST_ENTRY_PLUGIN_MAIN)};

EXPORT const SPPropertyListResource PluginPropertyList = {kPIPLResourceID, sizeof kPipl, kPipl};

static SPBasicSuite* basic;

static const void* Acquire(const char* name, ASInt32 version) {
    const void* suite = NULL;
    basic->AcquireSuite(name, version, &suite);
    return suite;
}

static SPErr Startup(SPMessageData* message) {
    const AIMenuSuite* menu = Acquire(kAIMenuSuite, kAIMenuSuiteVersion);
    const AIUnicodeStringSuite* strings =
        Acquire(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
    AIPlatformAddMenuItemData data;
    AIMenuItemHandle item = NULL;
    SPErr error = kCantHappenErr;
    if (menu && strings && strings->NewFromPlatform("Count", &data.itemText) == 0) {
        data.groupName = kToolPalettesMenuGroup;
        error = menu->AddMenuItem(message->self, "Test Count", &data, 0, &item);
        strings->Dispose(data.itemText);
    }
    if (menu) basic->ReleaseSuite(kAIMenuSuite, kAIMenuSuiteVersion);
    if (strings) basic->ReleaseSuite(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
    return error;
}

static void Count(void) {
    const AIUserSuite* user = Acquire(kAIUserSuite, kAIUserSuiteVersion);
    const AIUnicodeStringSuite* strings =
        Acquire(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
    AIUnicodeStringRef text = NULL;
    char line[64];
    int step;
    strings->NewFromPlatform("Counting", &text);
    user->SetProgressText(text);
    strings->Dispose(text);
    for (step = 1; step <= 3; ++step) {
        user->UpdateProgress(step, 3);
        if (user->Cancel()) break;
    }
    user->CloseProgress();
    if (step <= 3)
        snprintf(line, sizeof line, "event: cancelled at %d", step);
    else
        snprintf(line, sizeof line, "event: counted 3");
    strings->NewFromPlatform(line, &text);
    user->MessageAlert(text);
    strings->Dispose(text);
    basic->ReleaseSuite(kAIUserSuite, kAIUserSuiteVersion);
    basic->ReleaseSuite(kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
}

EXPORT SPErr PluginMain(const char* caller, const char* selector, void* message) {
    basic = ((SPMessageData*)message)->basic;
    if (strcmp(caller, kSPInterfaceCaller) == 0 &&
        strcmp(selector, kSPInterfaceStartupSelector) == 0)
        return Startup((SPMessageData*)message);
    if (strcmp(caller, kCallerAIMenu) == 0 && strcmp(selector, kSelectorAIGoMenuItem) == 0) Count();
    return 0;
}
