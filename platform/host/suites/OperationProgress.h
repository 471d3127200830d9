// The progress display and the cancel key for one of the host's own long operations (unite,
// merge, offset, stroke outlines): the display counts the operation's steps, under the text a
// plug-in has set or, when none is open, under the operation's name, and is put back as it
// was afterwards. Each step polls the cancel key, counted with the plug-ins' polls, so a user
// (or qmhost --cancel-at) can stop the operation; it then changes nothing and answers
// kCanceledErr.
#pragma once

#include "HostInternal.h"
#include "geometry/PathGeometry.h"

class OperationProgress {
  public:
    OperationProgress(Host& host, const char* name);
    ~OperationProgress();
    OperationProgress(const OperationProgress&) = delete;
    OperationProgress& operator=(const OperationProgress&) = delete;

    const qmgeo::Progress& progress() const { return progress_; }

  private:
    static void Report(void* context, long done, long total);
    static bool Stop(void* context);

    Host& host_;
    HostProgress before_;
    std::string name_;
    bool shown_ = false;
    qmgeo::Progress progress_;
};
