#include "test_support.h"

#include "QmhostRun.h"
#include "field_cipher.h"
#include "info_file.h"
#include "loopback_soap_server.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "heraldix-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path) {
    return qmrun::Read(path);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    qmrun::Write(path, bytes);
}

namespace {

void Record(void* context, const std::string& text) {
    static_cast<RecordingUi*>(context)->messages.push_back(text);
}

void RunDialog(void* context, NewsAppData& app) {
    auto* ui = static_cast<RecordingUi*>(context);
    ui->dialogs.push_back(app.current);
    for (int index : ui->tick_on_close)
        app.current.at(index).confirmed = 1;
    SaveInfoFile(app, ui->Table());
}

} // namespace

NewsUi RecordingUi::Table() {
    return NewsUi{kNewsUiVersion, this, Record, RunDialog};
}

std::string EncryptedField(const std::string& text) {
    CipherKeys keys;
    MakeCipherKeys("Q7#kT2!wZr9$uL", "H4t&Wq8*Xc", keys);
    std::string out;
    if (EncryptParameter(keys, text, out) != 0) throw std::runtime_error("cannot encrypt " + text);
    return out;
}

std::string NumberedItemsAnswer(int count) {
    std::string titles, urls, dates;
    for (int i = 1; i <= count; ++i) {
        std::string n = std::to_string(i);
        titles += "<string>" + EncryptedField("<Item " + n + "><Details " + n + ">") + "</string>";
        urls += "<string>" + EncryptedField("http://news.test/" + n) + "</string>";
        dates += "<string>" + EncryptedField("2019040" + n) + "</string>";
    }
    return SoapResponse("<versionTitle>" + titles + "</versionTitle><infoUrl>" + urls +
                        "</infoUrl><updataSize>" + dates + "</updataSize>");
}
