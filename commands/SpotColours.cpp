#include "SpotColours.h"

#include "ErrorTrap.h"
#include "SuitePointers.h"

HostString::HostString(const char* text) {
    RaiseError(sAIUnicodeString->NewFromPlatform(text, &ref));
}

HostString::~HostString() {
    if (ref != nullptr) sAIUnicodeString->Dispose(ref);
}

AICustomColorHandle EnsureSpotColour(const char* name, const AICustomColor& definition) {
    HostString text(name);
    AICustomColorHandle colour = nullptr;
    // Only the host's "not found" means there is none: after any other failure a colour of
    // the name may well exist, and a second one would split its plate.
    AIErr error = sAICustomColor->GetCustomColorByName(text.ref, &colour);
    if (error == kCustomColorNotFoundErr) {
        RaiseError(sAICustomColor->NewCustomColor(&definition, text.ref, &colour));
    } else if (error != 0) {
        RaiseError(error);
    } else {
        RaiseError(sAICustomColor->SetCustomColor(colour, &definition));
    }
    return colour;
}

AIColor FullTint(AICustomColorHandle colour) {
    AIColor color{};
    color.kind = kCustomColor;
    color.c.c.color = colour;
    color.c.c.tint = 0.0;
    return color;
}

AISwatchRef FindSwatch(const char* name) {
    HostString text(name);
    AISwatchRef swatch = nullptr;
    // A failed look-up says nothing of absence: a second swatch of the name would follow.
    RaiseError(sAISwatchList->GetSwatchByName(nullptr, text.ref, &swatch));
    return swatch;
}

void AppendSwatch(const char* name, const AIColor& colour) {
    HostString text(name);
    ASInt32 count = 0;
    AISwatchRef swatch = nullptr;
    RaiseError(sAISwatchList->CountSwatches(nullptr, &count));
    RaiseError(sAISwatchList->InsertNthSwatch(nullptr, count, &swatch));
    RaiseError(sAISwatchList->SetAIColor(swatch, &colour));
    RaiseError(sAISwatchList->SetSwatchName(swatch, text.ref));
}
