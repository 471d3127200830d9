/* "AI Preference Suite": values kept by the host between runs, under a prefix and a key. */
#ifndef QM_AIPREFERENCE_H
#define QM_AIPREFERENCE_H

#include "AITypes.h"

#define kAIPreferenceSuite "AI Preference Suite"
#define kAIPreferenceSuiteVersion 7

/* Getters leave *value untouched unless they return 0: kAIPreferenceNotFoundErr for a key never
 * stored, kAIPreferenceTypeErr for a value of another type. Booleans and integers read each other
 * (0 is false); reals read integers. Strings are UTF-8. */
typedef struct AIPreferenceSuite {
    AIErr (*GetBooleanPreference)(const char* prefix, const char* key, AIBoolean* value);
    AIErr (*PutBooleanPreference)(const char* prefix, const char* key, AIBoolean value);
    AIErr (*GetIntegerPreference)(const char* prefix, const char* key, ASInt32* value);
    AIErr (*PutIntegerPreference)(const char* prefix, const char* key, ASInt32 value);
    AIErr (*GetRealPreference)(const char* prefix, const char* key, double* value);
    AIErr (*PutRealPreference)(const char* prefix, const char* key, double value);
    /* Copies the text with its terminating zero into value; kSPBufferTooSmallError, with value
     * untouched, when it needs more than capacity bytes. */
    AIErr (*GetStringPreference)(const char* prefix, const char* key, char* value, size_t capacity);
    /* kAIConversionErr for text that is not UTF-8. */
    AIErr (*PutStringPreference)(const char* prefix, const char* key, const char* value);
    AIErr (*RemovePreference)(const char* prefix, const char* key);
    /* A block of bytes stored as it is. The get copies exactly size bytes: a stored block of
     * another size is kAIPreferenceTypeErr, with buffer untouched. */
    AIErr (*GetBlockPreference)(const char* prefix, const char* key, void* buffer, size_t size);
    AIErr (*PutBlockPreference)(const char* prefix, const char* key, const void* buffer,
                                size_t size);
} AIPreferenceSuite;

#endif
