/* Compiles every host header as C and reports the record sizes C sees, so the test can check
 * that C and C++ agree on the layouts. */
#include "HostAPI.h"

size_t HostApiSizeFromC(int which) {
    switch (which) {
    case 0:
        return sizeof(SPMessageData);
    case 1:
        return sizeof(AIMenuMessage);
    case 2:
        return sizeof(AINotifierMessage);
    case 3:
        return sizeof(AIToolMessage);
    case 4:
        return sizeof(SPBasicSuite);
    case 5:
        return sizeof(AIMenuSuite);
    case 6:
        return sizeof(AIUserSuite);
    case 7:
        return sizeof(SPPropertyListResource);
    case 8:
        return sizeof(SPPlatformFileSpecification);
    case 9:
        return sizeof(AIPreferenceSuite);
    case 10:
        return sizeof(AIArtSpec);
    case 11:
        return sizeof(AIDocumentSuite17);
    case 12:
        return sizeof(AIPathStyle);
    case 13:
        return sizeof(AIPathSegment);
    case 14:
        return sizeof(AIGradientStop);
    case 15:
        return sizeof(AICustomColor);
    case 16:
        return sizeof(AIRasterRecord);
    case 17:
        return sizeof(AITile);
    case 18:
        return sizeof(AIUserSuite14);
    case 19:
        return sizeof(AIRasterizeSettings);
    case 20:
        return sizeof(AIDrawArtData);
    case 21:
        return offsetof(AIDrawArtData, output);
    default:
        return 0;
    }
}

long HostApiFourCharFromC(void) {
    return kNoDocumentErr;
}
