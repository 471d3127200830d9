#include "AdmPictures.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include "AdmPluginContext.h"

namespace {

wxImage DecodeResource(int32_t id, AdmResourceKind kind) {
    const AdmResource* resource = AdmFindResource(id, kind);
    if (!resource || !resource->png || resource->size == 0) return wxImage();
    wxMemoryInputStream in(resource->png, resource->size);
    wxImage image;
    if (!image.LoadFile(in, wxBITMAP_TYPE_PNG)) return wxImage();
    return image;
}

} // namespace

AdmPicture AdmLoadPicture(int32_t id) {
    AdmPicture picture;
    if (id == 0) return picture;
    wxImage image = DecodeResource(id, kAdmIconResource);
    picture.isIcon = image.IsOk();
    if (!image.IsOk()) image = DecodeResource(id, kAdmBitmapResource);
    if (image.IsOk()) picture.bitmap = wxBitmap(image);
    return picture;
}

wxCursor AdmLoadCursor(int32_t id) {
    const AdmResource* resource = AdmFindResource(id, kAdmCursorResource);
    wxImage image = DecodeResource(id, kAdmCursorResource);
    if (!resource || !image.IsOk()) return wxCursor();
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, resource->hotSpotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, resource->hotSpotY);
    return wxCursor(image);
}
