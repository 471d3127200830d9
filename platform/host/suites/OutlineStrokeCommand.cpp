// The host's own menu item "OffsetPath v22": the strokes of the selected paths outlined into
// filled shapes by the host's geometry. It sits in a group of the host's own, "Path", placed
// at "Export Document".
#include "geometry/PathGeometry.h"
#include "suites/OperationProgress.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

namespace {

constexpr const char* kPathMenuGroup = "Path";

SPErr OutlineStrokes(Host& host) {
    if (!host.document) return kNoDocumentErr;
    OperationProgress shown(host, "Outline Stroke");
    return ToError(qmgeo::OutlineSelectedStrokes(*host.document, shown.progress()));
}

} // namespace

void RegisterOutlineStrokeCommand(Host& host) {
    host_add_menu_group(&host, kPathMenuGroup, kExportDocumentMenuGroup);
    AddHostMenuItem(host, kPathMenuGroup, "OffsetPath v22", "Outline Stroke", OutlineStrokes);
}
