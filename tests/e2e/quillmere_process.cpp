/*
 * Runs a program through QProcess to its end and returns its output decoded as UTF-8. RunQuillmere
 * feeds standard input, closes it, waits and kills on a timeout; PdfText uses the same time limit
 * but folds every failure into an empty string.
 */
#include "quillmere_process.h"

#include <QProcess>

namespace e2e {

namespace {
constexpr int kTimeLimitMs = 30000;  // a hang, not a slow run, is what this catches
}

QProcessEnvironment NoDisplayEnvironment(const QProcessEnvironment& extra) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    // Inserted after the removals, so extra can set one of the three names again.
    environment.insert(extra);
    return environment;
}

RunOutcome RunQuillmere(const QStringList& arguments, const QProcessEnvironment& environment,
                        const QByteArray& input) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QM_BUILD_DIR "/quillmere"), arguments);
    RunOutcome outcome;
    if (!process.waitForStarted()) return outcome;
    process.write(input);
    // Takes effect once the queued input is written. Without it a program that reads to the end of
    // its input would wait until the time limit.
    process.closeWriteChannel();
    outcome.Finished = process.waitForFinished(kTimeLimitMs);
    if (!outcome.Finished) {
        process.kill();
        // Waits for the kill to take effect, so that exitStatus below reports a crash and the exit
        // code becomes -1.
        process.waitForFinished();
    }
    outcome.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.Out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.Err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

QString PdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(kTimeLimitMs) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace e2e
