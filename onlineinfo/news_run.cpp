/*
 * Carries out one run in order: arguments, stored marks, fetched items, merge, then the dialog or
 * a message. Each failing step returns its code at once, and later steps are skipped.
 */
#include "news_run.h"

#include "command_line.h"
#include "getsoftware_exchange.h"
#include "info_file.h"
#include "news_errors.h"
#include "news_messages.h"

void MergeStoredMarks(NewsAppData& app) {
    for (const InfoItem& stored : app.stored) {
        for (InfoItem& item : app.current) {
            // Items match on release date and title only, so a changed URL or details text keeps
            // the mark.
            if (item.release_date != stored.release_date || item.title != stored.title) continue;
            item.confirmed = stored.confirmed;
            if (app.notify) item.hidden = stored.confirmed;
            break;
        }
    }
}

int32_t RunNews(const std::vector<std::string>& args, NewsAppData& app,
                const NewsSettings& settings, const NewsUi& ui) {
    if (!ReadNewsArguments(args, app)) {
        ui.show_message(ui.context, NewsMessage(kMsgBadParameter, UserNewsLanguage()));
        return kErrInvalidParameter;
    }
    int32_t err = LoadInfoFile(app, ui);
    // LoadInfoFile has already shown its message, so the run only passes the code up.
    if (err != kNewsOk) return err;
    err = FetchInfoItems(settings, ui, app.version, app.current, app.product, app.notify);
    if (err != kNewsOk) return err;
    MergeStoredMarks(app);
    size_t shown = 0;
    for (const InfoItem& item : app.current)
        shown += item.hidden == 0;
    if (shown > 0) {
        ui.run_list_dialog(ui.context, app);
    } else if (!app.notify) {
        ui.show_message(ui.context, NewsMessage(kMsgNoInformation, UserNewsLanguage()));
    }
    return kNewsOk;
}
