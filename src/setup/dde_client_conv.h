#pragma once
// A DDE client conversation: a service and topic, the application that provides the
// service, and a link that code opens and closes. The one service on this desktop is the
// built-in program manager ("PROGMAN", topic "PROGMAN"), so no application is started.

#include <QString>
#include <QStringList>
#include <memory>

namespace setup {

class ProgmanService;

class DdeClientConv {
public:
    DdeClientConv(QString service = {}, QString topic = {}, QString serviceApplication = {});
    ~DdeClientConv();
    DdeClientConv(const DdeClientConv&) = delete;
    DdeClientConv& operator=(const DdeClientConv&) = delete;

    // Names the service and topic of the next link; an open link is closed first.
    void SetLink(const QString& service, const QString& topic);
    QString DdeService() const { return service_; }
    QString DdeTopic() const { return topic_; }
    QString ServiceApplication;

    // True when a server answers for the service and topic (names compared without case).
    bool OpenLink();
    // Sends the lines as one execute transaction; false when no link is open or the server
    // rejects it.
    bool ExecuteMacroLines(const QStringList& lines);
    void CloseLink();
    bool Linked() const { return server_ != nullptr; }

private:
    QString service_;
    QString topic_;
    std::unique_ptr<ProgmanService> server_;
};

}  // namespace setup
