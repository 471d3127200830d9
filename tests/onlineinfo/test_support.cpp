#include "test_support.h"

#include "info_file.h"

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
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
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
