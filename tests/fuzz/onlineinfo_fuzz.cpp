// Fuzz target for the news program's readers of outside input. The first byte picks the
// reader: 0 the data file, 1 the service's SOAP answer, 2 an encrypted answer field,
// 3 the settings file, 4 the command line.
#include "base64_codec.h"
#include "command_line.h"
#include "command_line_split.h"
#include "field_cipher.h"
#include "getsoftware_exchange.h"
#include "info_file.h"
#include "news_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

CipherKeys Keys() {
    CipherKeys keys;
    MakeCipherKeys("Q7#kT2!wZr9$uL", "H4t&Wq8*Xc", keys);
    return keys;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

void DataFile(const std::string& bytes) {
    std::vector<InfoItem> items;
    if (ReadInfoArchive(bytes, items) != 0) return;
    // What was read writes back and reads again to the same items.
    std::vector<InfoItem> again;
    Check(ReadInfoArchive(WriteInfoArchive(items), again) == 0 && again.size() == items.size());
    for (size_t i = 0; i < items.size(); ++i)
        Check(again[i].title == items[i].title && again[i].confirmed == items[i].confirmed);
}

void SoapAnswer(const std::string& xml) {
    GetSoftwareAnswer answer;
    if (ReadGetSoftwareAnswer(xml, answer) != 0) return;
    std::vector<InfoItem> items;
    if (MakeInfoItems(answer, Keys(), items) == 0)
        Check(items.size() == answer.version_title.size());
}

void AnswerField(const std::string& text) {
    Base64Buffer buffer;
    if (DecodeBase64(buffer, text) == 0) Check(buffer.data.size() == size_t(buffer.length) + 1);
    std::string plain;
    if (DecryptResult(Keys(), text, plain) != 0) Check(plain.empty());
}

void Settings(const std::string& text) {
    NewsSettings s = ParseNewsSettings(text, "fuzz.conf");
    if (s.problem.empty()) Check(!s.endpoint.empty() && !s.service_namespace.empty());
}

void CommandLine(const std::string& line) {
    NewsAppData app;
    ReadNewsArguments(SplitCommandLine(line), app);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5) {
    case 0:
        DataFile(rest);
        break;
    case 1:
        SoapAnswer(rest);
        break;
    case 2:
        AnswerField(rest);
        break;
    case 3:
        Settings(rest);
        break;
    case 4:
        CommandLine(rest);
        break;
    }
    return 0;
}
