/*
 * Keeps at most one server object, and owning it is what makes a link open. OpenLink creates it,
 * ExecuteMacroLines passes commands to it and CloseLink destroys it.
 */
#include "setup/dde_client_conv.h"

#include "setup/progman_service.h"

namespace setup {

namespace {
bool IsProgman(const QString& name) {
    return name.compare(QLatin1String("PROGMAN"), Qt::CaseInsensitive) == 0;
}
}  // namespace

DdeClientConv::DdeClientConv(QString service, QString topic, QString serviceApplication)
    : ServiceApplication(std::move(serviceApplication)),
      service_(std::move(service)),
      topic_(std::move(topic)) {}

// Defined here because destroying server_ needs the complete ProgmanService type.
DdeClientConv::~DdeClientConv() = default;

void DdeClientConv::SetLink(const QString& service, const QString& topic) {
    CloseLink();
    service_ = service;
    topic_ = topic;
}

bool DdeClientConv::OpenLink() {
    CloseLink();
    if (!IsProgman(service_) || !IsProgman(topic_)) return false;
    // Held locally until Open succeeds, so a failed attempt leaves server_ null and Linked()
    // false.
    auto server = std::make_unique<ProgmanService>();
    if (!server->Open()) return false;
    server_ = std::move(server);
    return true;
}

bool DdeClientConv::ExecuteMacroLines(const QStringList& lines) {
    return server_ && server_->Execute(lines.join(QLatin1Char('\n')));
}

void DdeClientConv::CloseLink() {
    server_.reset();
}

}  // namespace setup
