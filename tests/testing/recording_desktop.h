#pragma once
// A desktop for tests: it records the cursors shown and what it is asked to open (answering
// as OpenWorks says, or as Opener does when set) and shows the manual with Viewer when one
// is set.

#include <QUrl>
#include <functional>
#include <vector>

#include "platform/desktop.h"

namespace testing_support {

class RecordingDesktop : public platform::Desktop {
public:
    RecordingDesktop() = default;
    RecordingDesktop(const RecordingDesktop&) = delete;
    RecordingDesktop& operator=(const RecordingDesktop&) = delete;

    bool Open(const QUrl& url) override {
        Opened.push_back(url);
        return Opener ? Opener(url) : OpenWorks;
    }
    bool ViewManual(const QUrl& url) override {
        if (!Viewer) return false;
        Viewer(*this, url);
        return true;
    }

    std::vector<platform::CursorKind> Cursors;  // every cursor shown, in order
    std::vector<QUrl> Opened;
    bool OpenWorks = true;
    std::function<bool(const QUrl&)> Opener;
    std::function<void(platform::Desktop&, const QUrl&)> Viewer;

protected:
    void ShowCursor(platform::CursorKind kind) override { Cursors.push_back(kind); }
};

}  // namespace testing_support
