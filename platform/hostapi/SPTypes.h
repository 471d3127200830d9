/* Basic types, handles and error codes shared by every host suite.
 *
 * Four-character codes are multi-character constants: the first character lands in the most
 * significant byte ('DOC?' == 0x444F433F). Every suite function returns an SPErr, 0 for success,
 * unless its comment says otherwise. Strings handed across as char* are UTF-8. */
#ifndef QM_SPTYPES_H
#define QM_SPTYPES_H

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
#define SP_EXTERN_C extern "C"
#define SP_BEGIN_DECLS extern "C" {
#define SP_END_DECLS }
#else
#define SP_EXTERN_C
#define SP_BEGIN_DECLS
#define SP_END_DECLS
#endif

typedef int32_t ASInt32;
typedef uint32_t ASUInt32;
typedef int16_t ASInt16;
typedef uint16_t ASUInt16;
typedef unsigned char ASBoolean;
typedef ASInt32 ASErr;
typedef ASInt32 SPErr;
typedef ASBoolean SPBoolean;

#define kSPNoError 0
#define kASNoError 0

/* Host error codes. */
#define kSPUnimplementedError '!IMP' /* the host does not serve this operation */
#define kSPOutOfMemoryError '!MEM'   /* an allocation failed */
#define kSPBadParameterError 'Parm'  /* a null, unknown or out-of-range argument */
#define kSPBufferTooSmallError                                                                     \
    'Buf!' /* the answer does not fit the caller's buffer; nothing written */
#define kSPSuiteNotFoundError                                                                      \
    'S!Fd' /* no suite of that name and version; the pointer is set null */
#define kSPSuiteNotAcquiredError 'S!Aq' /* a release of a suite that is not acquired */
#define kSPPluginNotFoundError 'P!Fd'   /* an unknown plug-in reference */
#define kCantHappenErr 'CANT'           /* the host's generic failure */
#define kNoDocumentErr 'DOC?'           /* the operation needs an open document */
#define kTooManyMenuItemsErr '>MIT'     /* a menu item or group could not be added */
#define kCanceledErr 'STOP'             /* the user cancelled a host dialog */
#define kAIPreferenceNotFoundErr 'PRF?' /* no preference under that prefix and key */
#define kAIPreferenceTypeErr 'PRF!'     /* the stored preference has another type */
#define kAIConversionErr 'CNV!'         /* text that is not valid in the target encoding */
#define kAIContextMismatchErr 'CTX!'    /* an application context popped out of order */
#define kAIAlreadyReportedErr 129       /* failed, and the host has told the user why */
/* Document objects. */
#define kAIBadHandleErr 'HDL!'       /* null, unknown, or naming an object that is gone */
#define kAIIndexOutOfRangeErr 'IDX!' /* an index at or past the count */
#define kAINotFoundErr 'NFD?'        /* a lookup by name found nothing */
#define kAICantDisposeErr 'DSP!'     /* the object cannot go: the last layer, a layer's group */
#define kAITooManySegmentsErr 'SEG!' /* a path would hold more than 32767 segments */

/* A plug-in as the host knows it; opaque to plug-ins. */
typedef struct SPPlugin* SPPluginRef;
/* Access to a plug-in held by the host (keeps its code loaded); opaque. */
typedef struct SPAccess* SPAccessRef;

/* A file in the host's file system: a wide path, zero-terminated. */
#define kSPMaxPathLength 1024
typedef struct SPPlatformFileSpecification {
    wchar_t path[kSPMaxPathLength];
} SPPlatformFileSpecification;

#endif
