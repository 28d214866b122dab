/*
 * Builds the contents of desktop menu files in memory and returns them as UTF-8 bytes; writing
 * them to disk is left to the caller. The two entry files share EntryFile, which escapes the name
 * itself but takes the remaining keys ready made. A program path passes through two layers of
 * escaping, first for the Exec argument and then for the string value. The merged menu comes from
 * an XML writer, which escapes its own text.
 */
#include "setup/desktop_entry.h"

#include <QXmlStreamWriter>

namespace setup {

namespace {

// Characters that make an argument of an Exec key need quotes.
bool IsReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// extra is appended as it is, so its values must already be escaped and its last line must end
// with a newline.
QByteArray EntryFile(const QString& type, const QString& name, const QString& extra) {
    QString text = QStringLiteral("[Desktop Entry]\nType=") + type + QStringLiteral("\nName=") +
                   DesktopStringValue(name) + QLatin1Char('\n') + extra;
    return text.toUtf8();
}

}  // namespace

QString DesktopStringValue(const QString& text) {
    QString value;
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\':
                value += QLatin1String("\\\\");
                break;
            case '\n':
                value += QLatin1String("\\n");
                break;
            case '\t':
                value += QLatin1String("\\t");
                break;
            case '\r':
                value += QLatin1String("\\r");
                break;
            default:
                value += c;
        }
    }
    // A leading space would be taken for the space around "=".
    if (value.startsWith(QLatin1Char(' '))) value.replace(0, 1, QLatin1String("\\s"));
    return value;
}

QString DesktopExecArgument(const QString& program) {
    QString argument;
    // An empty program still has to be an argument, so it becomes a pair of quotes.
    bool quote = program.isEmpty();
    for (const QChar c : program) {
        if (IsReserved(c)) quote = true;
        // These four are reserved as well, so the backslash put before one of them ends up inside
        // quotes.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\'))
            argument += QLatin1Char('\\');
        argument += c;
        // A percent sign of the path is not a field code.
        if (c == QLatin1Char('%')) argument += c;
    }
    if (quote) argument = QLatin1Char('"') + argument + QLatin1Char('"');
    // The string value layer doubles the backslashes just added: a$b becomes "a\$b" as an argument
    // and "a\\$b" in the file.
    return DesktopStringValue(argument);
}

QByteArray DirectoryEntryFile(const QString& name) {
    return EntryFile(QStringLiteral("Directory"), name, QStringLiteral("Icon=folder\n"));
}

QByteArray LauncherFile(const QString& name, const QString& program) {
    return EntryFile(QStringLiteral("Application"), name,
                     QStringLiteral("Exec=") + DesktopExecArgument(program) +
                         QStringLiteral("\nIcon=quillmere\nTerminal=false\n"));
}

QByteArray MergedMenuFile(const QString& menuName, const QString& directoryFile,
                          const QString& desktopFile) {
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeDTD(
        QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">"));
    w.writeStartElement(QStringLiteral("Menu"));
    w.writeTextElement(QStringLiteral("Name"), QStringLiteral("Applications"));
    // The inner menu is the submenu; the outer one names the menu it is merged into.
    w.writeStartElement(QStringLiteral("Menu"));
    w.writeTextElement(QStringLiteral("Name"), menuName);
    w.writeTextElement(QStringLiteral("Directory"), directoryFile);
    w.writeStartElement(QStringLiteral("Include"));
    w.writeTextElement(QStringLiteral("Filename"), desktopFile);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

}  // namespace setup
