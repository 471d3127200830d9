// "ADM Image Suite": off-screen pictures.
#include "AdmBoundary.h"
#include "AdmSuites.h"
#include "WxADMImage.h"

// Every slot stays null until InitAdmImageSuite fills it.
ADMImageSuite AdmImageSuite = {};

namespace {

// An exception while constructing the image gives null.
AdmImageHandle Create(int32_t width, int32_t height) {
    return AdmGuard("ADM Image Create", AdmImageHandle(nullptr),
                    [&] { return new WxADMImage(width, height); });
}

void Destroy(AdmImageHandle image) {
    // Deleting a null handle does nothing.
    AdmGuardVoid("ADM Image Destroy", [&] { delete image; });
}

// Unlike Destroy, this and the calls below go through the handle, so the image must be non-null.
// An exception gives a null pixel pointer.
uint8_t* BeginPixelAccess(AdmImageHandle image) {
    return AdmGuard("ADM Image BeginPixelAccess", static_cast<uint8_t*>(nullptr),
                    [&] { return image->BeginPixelAccess(); });
}

void EndPixelAccess(AdmImageHandle image) {
    AdmGuardVoid("ADM Image EndPixelAccess", [&] { image->EndPixelAccess(); });
}

// An exception gives a null drawer.
AdmDrawerHandle BeginDrawer(AdmImageHandle image) {
    return AdmGuard("ADM Image BeginDrawer", AdmDrawerHandle(nullptr),
                    [&] { return image->BeginDrawer(); });
}

void EndDrawer(AdmImageHandle image) {
    AdmGuardVoid("ADM Image EndDrawer", [&] { image->EndDrawer(); });
}

} // namespace

void InitAdmImageSuite() {
    AdmImageSuite.Create = Create;
    AdmImageSuite.Destroy = Destroy;
    AdmImageSuite.BeginPixelAccess = BeginPixelAccess;
    AdmImageSuite.EndPixelAccess = EndPixelAccess;
    AdmImageSuite.BeginDrawer = BeginDrawer;
    AdmImageSuite.EndDrawer = EndDrawer;
}
