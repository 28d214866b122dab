#pragma once
// Runs build/quillmere as a shell would on a machine without a display, and what it left:
// exit status, standard output and standard error.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace e2e {

struct RunOutcome {
    bool Finished = false;  // false: killed after the time limit, or it never started
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// The environment of the run: the test's own without DISPLAY, WAYLAND_DISPLAY and
// QT_QPA_PLATFORM, plus extra.
QProcessEnvironment NoDisplayEnvironment(const QProcessEnvironment& extra = {});

// input: what the run reads on standard input (which then ends).
RunOutcome RunQuillmere(const QStringList& arguments,
                        const QProcessEnvironment& environment = NoDisplayEnvironment(),
                        const QByteArray& input = {});

// The text of a PDF (pdftotext -layout), empty when it cannot be read.
QString PdfText(const QString& pdf);

}  // namespace e2e
