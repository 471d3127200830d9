/* "AI Color Conversion Suite": converting colour values between the host's colour spaces. */
#ifndef QM_AICOLORCONVERSION_H
#define QM_AICOLORCONVERSION_H

#include "AITypes.h"

#define kAIColorConversionSuite "AI Color Conversion Suite"
#define kAIColorConversionSuiteVersion 10

/* Colour spaces of the conversions. */
#define kAIColorConvGray 0
#define kAIColorConvRGB 1
#define kAIColorConvCMYK 2
#define kAIColorConvLab 3

typedef struct AIColorConversionSuite {
    /* Converts the components of one colour (0 to 1 each) from one space into another. */
    AIErr (*ConvertSampleColor)(ASInt32 srcSpace, const AIReal* srcColor, ASInt32 dstSpace,
                                AIReal* dstColor, AIBoolean* inGamut);
    AIErr (*ConvertImageColor)(ASInt32 srcSpace, const AIReal* srcColor, ASInt32 dstSpace,
                               AIReal* dstColor, AIBoolean* inGamut);
    AIErr (*ConvertSampleBuffer)(ASInt32 srcSpace, const void* src, ASInt32 dstSpace, void* dst,
                                 ASInt32 count);
    AIErr (*ConvertImageBuffer)(ASInt32 srcSpace, const void* src, ASInt32 dstSpace, void* dst,
                                ASInt32 count);
    AIErr (*IsColorInGamut)(ASInt32 space, const AIReal* color, ASInt32 gamutSpace,
                            AIBoolean* inGamut);
} AIColorConversionSuite;

#endif
