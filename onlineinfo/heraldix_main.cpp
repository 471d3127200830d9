// Heraldix: fetches the product news, shows them in a list and remembers the user's marks.
#include "news_dialog.h"

#include <curl/curl.h>
#include <wx/app.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> g_args; // as the system passed them, before the toolkit reads any

std::string ExecutableBaseName() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe = n > 0 ? std::string(path, n) : "Heraldix";
    return exe.substr(exe.rfind('/') + 1);
}

} // namespace

class CVEZivideDaveApp : public wxApp {
  public:
    bool OnInit() override {
        exit_code_ = RunHeraldix(ExecutableBaseName(), g_args);
        return true;
    }
    // No message loop runs after the dialog.
    int OnRun() override { return exit_code_; }

  private:
    int exit_code_ = 0;
};

wxIMPLEMENT_APP_NO_MAIN(CVEZivideDaveApp);

int main(int argc, char** argv) {
    g_args.assign(argv, argv + argc);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    int rc = wxEntry(argc, argv);
    curl_global_cleanup();
    return rc;
}
