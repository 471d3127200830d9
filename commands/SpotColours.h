// Named spot colours and swatches the commands keep in the document (the cut contour, the
// emboss swatches). These raise host errors into the caller's frame.
#pragma once

#include "AICustomColor.h"
#include "AISwatchList.h"
#include "AIUnicodeString.h"

// A host string of a UTF-8 text, disposed of with its holder.
struct HostString {
    AIUnicodeStringRef ref = nullptr;
    explicit HostString(const char* text);
    HostString(const HostString&) = delete;
    HostString& operator=(const HostString&) = delete;
    ~HostString();
};

// The first custom colour of the name, created with the definition, or set back to it when the
// user changed it. A lookup that fails otherwise than with "not found" raises its error.
AICustomColorHandle EnsureSpotColour(const char* name, const AICustomColor& definition);
// The colour record painting the custom colour at full strength.
AIColor FullTint(AICustomColorHandle colour);
// The swatch of that name in the document's list, or null; a failed look-up raises its error.
AISwatchRef FindSwatch(const char* name);
// A new swatch of that name and colour after the last one.
void AppendSwatch(const char* name, const AIColor& colour);
