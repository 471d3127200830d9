/* "AI Document Suite": properties of the current document and writing it to a file.
 *
 * Version 16 is AIDocumentSuite; version 17 (AIDocumentSuite17) serves the same operations
 * with one slot more before RedrawDocument, so that RedrawDocument and the three file
 * operations sit one place later. Every slot but that one answers kNoDocumentErr without a
 * current document. */
#ifndef QM_AIDOCUMENT_H
#define QM_AIDOCUMENT_H

#include "AIFileFormat.h"
#include "AITypes.h"

#define kAIDocumentSuite "AI Document Suite"
#define kAIDocumentSuiteVersion 16
#define kAIDocumentSuiteVersion17 17

/* Ruler units. */
#define kUndefinedUnits 0
#define kInchesUnits 1
#define kCentimetersUnits 2
#define kPointsUnits 3
#define kPicasUnits 4
#define kMillimetersUnits 5
#define kPixelsUnits 6
#define kQUnits 7

typedef struct AIDocumentSuite {
    AIErr (*GetDocumentRulerUnits)(ASInt16* units);
    /* Any value outside the codes above is stored as kUndefinedUnits. */
    AIErr (*SetDocumentRulerUnits)(ASInt16 units);
    /* Sets file to the document's file; a document never saved names itself by the name it was
     * opened under, without a folder. kSPBadParameterError for an unknown file path. */
    AIErr (*GetDocumentFileSpecification)(AIFilePathRef file);
    /* Asks for the document to be drawn again. */
    AIErr (*RedrawDocument)(void);
    /* The format a save writes the document in; kSPBadParameterError for an unknown format. */
    AIErr (*SetDocumentFileFormat)(AIFileFormatHandle format);
    /* The host's formats take no parameters: null clears them, anything else is
     * kSPBadParameterError. */
    AIErr (*SetDocumentFileFormatParameters)(void* parameters);
    /* Writes the document to file in the format named fileFormatName; the document keeps its
     * own file and format. No parameter dialog is shown, whatever askForParms says.
     * kAINotFoundErr for a name no format has, kSPUnimplementedError for a format the host
     * cannot write yet, kSPBadParameterError for an unknown or empty file path. A failed write
     * leaves no file behind; when the host knows why (a full disk, art it cannot write), it
     * says so in its own error alert and answers kAIAlreadyReportedErr. */
    AIErr (*WriteDocument)(AIFilePathRef file, const char* fileFormatName, AIBoolean askForParms);
} AIDocumentSuite;

/* Version 17: the slots of version 16, as documented there. */
typedef struct AIDocumentSuite17 {
    AIErr (*GetDocumentRulerUnits)(ASInt16* units);
    AIErr (*SetDocumentRulerUnits)(ASInt16 units);
    AIErr (*GetDocumentFileSpecification)(AIFilePathRef file);
    /* The slot version 17 adds; the stand-in offers nothing here (kSPUnimplementedError). */
    AIErr (*Reserved17)(void);
    AIErr (*RedrawDocument)(void);
    AIErr (*SetDocumentFileFormat)(AIFileFormatHandle format);
    AIErr (*SetDocumentFileFormatParameters)(void* parameters);
    AIErr (*WriteDocument)(AIFilePathRef file, const char* fileFormatName, AIBoolean askForParms);
} AIDocumentSuite17;

#endif
