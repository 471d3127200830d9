// The layer's calls into the host: texts go over as host strings made from UTF-8, paths and codes
// come back as UTF-8. Every string made here is disposed of here.
#include <memory>
#include <vector>

#include "AdmHostSuites.h"

namespace {

// HostString and ReadString need all three of these calls. GetLength is optional and is tested on
// its own in ReadString.
bool HaveStrings() {
    return sAIUnicodeString && sAIUnicodeString->NewFromPlatform && sAIUnicodeString->Dispose &&
           sAIUnicodeString->GetPlatformString;
}

// A host string owned for the length of one call.
class HostString {
  public:
    // Starts empty. It serves as the out-parameter slot that a host call fills through out().
    HostString() = default;
    // A null text, missing string calls or a failed creation leave ref_ null. The null is then
    // passed on to the host call as it is.
    explicit HostString(const char* text) {
        if (text && HaveStrings() && sAIUnicodeString->NewFromPlatform(text, &ref_) != kSPNoError)
            ref_ = nullptr;
    }
    ~HostString() {
        if (ref_) sAIUnicodeString->Dispose(ref_);
    }
    // Copying is deleted so that each reference is disposed exactly once.
    HostString(const HostString&) = delete;
    HostString& operator=(const HostString&) = delete;
    AIUnicodeStringRef get() const { return ref_; }
    // A host call stores its new string in this slot, and the destructor disposes of it
    // afterwards.
    AIUnicodeStringRef* out() { return &ref_; }

  private:
    AIUnicodeStringRef ref_ = nullptr;
};

// The host string as UTF-8; false when it cannot be read.
bool ReadString(AIUnicodeStringRef ref, std::string* text) {
    if (!ref || !HaveStrings()) return false;
    size_t length = 0;
    // When GetLength is absent, length stays 0 and the buffer holds only the terminator.
    if (sAIUnicodeString->GetLength && sAIUnicodeString->GetLength(ref, &length) != kSPNoError)
        return false;
    // Four bytes per code point cover any UTF-8 text, plus the terminator.
    std::vector<char> buffer(length * 4 + 1);
    // For example, a 5-code-point string gives a 21-byte buffer.
    if (sAIUnicodeString->GetPlatformString(ref, buffer.data(), buffer.size()) != kSPNoError)
        return false;
    *text = buffer.data();
    return true;
}

// Returns false when the host slot is null or the message string could not be made. Otherwise it
// returns whether the host call succeeded.
bool Alert(AIErr (*alert)(AIUnicodeStringRef), const char* text) {
    if (!alert) return false;
    HostString message(text);
    if (!message.get()) return false;
    return alert(message.get()) == kSPNoError;
}

// The filter the layer's file dialogs offer: the caller's text as description, every file.
struct OneFilter {
    // filter holds the raw references owned by the two HostString members, so it is valid only
    // while this object lives.
    explicit OneFilter(const char* description) : description_(description), pattern_("*") {
        filter.description = description_.get();
        filter.pattern = pattern_.get();
    }
    HostString description_;
    HostString pattern_;
    AIFileDialogFilter filter{};
};

} // namespace

bool AdmHostErrorAlert(const char* text) {
    return sAIUser && Alert(sAIUser->ErrorAlert, text);
}

bool AdmHostMessageAlert(const char* text) {
    return sAIUser && Alert(sAIUser->MessageAlert, text);
}

bool AdmHostGetFile(const char* title, const char* filter, const char* startPath,
                    std::string* path) {
    if (!sAIUser || !sAIUser->GetFileDialog) return false;
    HostString hostTitle(title), start(startPath), chosen;
    // A null filter becomes an empty description, so one filter is always passed, hence the count
    // of 1.
    OneFilter filters(filter ? filter : "");
    if (sAIUser->GetFileDialog(hostTitle.get(), &filters.filter, 1, start.get(), chosen.out()) !=
        kSPNoError)
        return false;
    // A success from the dialog with a null or unreadable chosen path still returns false.
    return ReadString(chosen.get(), path);
}

bool AdmHostGetDirectory(const char* title, const char* startPath, std::string* path) {
    if (!sAIUser || !sAIUser->GetDirectoryDialog) return false;
    HostString hostTitle(title), start(startPath), chosen;
    if (sAIUser->GetDirectoryDialog(hostTitle.get(), start.get(), chosen.out()) != kSPNoError)
        return false;
    return ReadString(chosen.get(), path);
}

bool AdmHostPutFile(const char* title, const char* filter, const char* startPath,
                    const char* defaultName, std::string* path) {
    if (!sAIUser || !sAIUser->PutFileDialog) return false;
    HostString hostTitle(title), start(startPath), name(defaultName), chosen;
    OneFilter filters(filter ? filter : "");
    if (sAIUser->PutFileDialog(hostTitle.get(), &filters.filter, 1, name.get(), start.get(),
                               chosen.out()) != kSPNoError)
        return false;
    return ReadString(chosen.get(), path);
}

bool AdmHostGetRulerUnits(int32_t* units) {
    if (!sAIDocument || !sAIDocument->GetDocumentRulerUnits) return false;
    ASInt16 ruler = 0;
    if (sAIDocument->GetDocumentRulerUnits(&ruler) != kSPNoError) return false;
    *units = ruler;
    return true;
}

bool AdmHostSetRulerUnits(int32_t units) {
    if (!sAIDocument || !sAIDocument->SetDocumentRulerUnits) return false;
    // A value outside ASInt16's range does not survive the narrowing cast.
    return sAIDocument->SetDocumentRulerUnits(static_cast<ASInt16>(units)) == kSPNoError;
}

bool AdmHostGetLocale(std::string* code) {
    if (!sAIUser || !sAIUser->GetLocaleCode) return false;
    HostString hostCode;
    if (sAIUser->GetLocaleCode(hostCode.out()) != kSPNoError) return false;
    return ReadString(hostCode.get(), code);
}
