#include "app/command_line.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>

#include "app/quillmere_form.h"
#include "platform/drives.h"
#include "platform/help.h"
#include "platform/screen_cursor.h"
#include "platform/widgets/radio_group.h"

namespace app {

namespace {
// Capitals of the ASCII letters only, as the size fields take them.
QString AsciiUpper(QString text) {
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
    return text;
}
}  // namespace

CommandLine SplitCommandLine(const QStringList& arguments) {
    CommandLine line;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-'))) {
            if (argument.size() > 1) line.Switches << argument.mid(1);
            continue;
        }
        if (!line.Path.isEmpty()) line.Path += QLatin1Char(' ');
        line.Path += argument;
    }
    return line;
}

CommandSwitch ReadSwitch(const QString& text) {
    if (text.isEmpty()) return {};
    const QString letter = AsciiUpper(text.left(1));
    CommandSwitch result{letter.front().toLatin1(), text.mid(1)};
    if (QStringLiteral("OLID").contains(letter)) result.Value = AsciiUpper(result.Value);
    return result;
}

PathKind KindOfPath(const QString& path) {
    if (path.size() > 4 && path.right(4).compare(QLatin1String(".QMF"), Qt::CaseInsensitive) == 0)
        return PathKind::ResultsFile;
    if (!path.isEmpty() && QFileInfo(path).isDir()) return PathKind::Directory;
    return PathKind::Nothing;
}

}  // namespace app

void TQuillmereForm::ProcessCommandLine() {
    const app::CommandLine line = app::SplitCommandLine(Arguments);
    CmdUnchanged = CmdIncrease = CmdDecrease = false;
    for (const QString& text : line.Switches) ApplySwitch(text);
    if (CmdUnchanged || CmdIncrease || CmdDecrease) {
        IncludeUnchangedCheck->setChecked(CmdUnchanged);
        IncludeUpCheck->setChecked(CmdIncrease);
        IncludeDownCheck->setChecked(CmdDecrease);
    }
    RunCommandPath(line.Path);
    platform::SetScreenCursor(platform::CursorKind::Default);
    if (BatchRun) close();  // no user to end the run: it ends as if -X had been given
}

void TQuillmereForm::RunCommandPath(const QString& path) {
    if (path.isEmpty()) {
        if (!CmdCompare1.isEmpty())
            CompareButtonClick(this);
        else
            SetDirectory(platform::DriveRoot(CurrentDrive()));
        return;
    }
    // A path that is neither a results file nor a directory is ignored without a message.
    const app::PathKind kind = app::KindOfPath(path);
    if (kind == app::PathKind::ResultsFile) OpenResultsFile(path);
    if (kind == app::PathKind::Directory) WalkCommandPath(path);
}

void TQuillmereForm::WalkCommandPath(const QString& path) {
    const QString before = CurrentDrive();
    if (!SetDirectory(path)) return;
    DriveVisited.insert(CurrentDrive());
    // Moving onto another file system is a drive change, which may detect its cluster size.
    if (CurrentDrive() != before && AutoDetectCheck->isChecked()) DetectClusterSize(false);
    StartButtonClick();
}

void TQuillmereForm::ApplySwitch(const QString& text) {
    const app::CommandSwitch s = app::ReadSwitch(text);
    const bool hasValue = !s.Value.isEmpty();
    auto showUnit = [this](int index) {
        DispSizeGroup->SetItemIndex(index);
        DispSizeGroupClick();
    };
    // One line per switch, as in the usage text.
    // clang-format off
    switch (s.Letter) {
        case '0': case '1': case '2': case '3': DecPlacesGroup->SetItemIndex(s.Letter - '0'); break;
        case 'A': SortRadioGroup->SetItemIndex(0); break;
        case 'S': SortRadioGroup->SetItemIndex(1); break;
        case 'F': SortRadioGroup->SetItemIndex(2); break;
        case 'B': showUnit(0); break;
        case 'K': showUnit(1); break;
        case 'M': showUnit(2); break;
        case 'G': showUnit(3); break;
        case 'O': if (hasValue) MaxFilterEdit->setText(s.Value); break;
        case 'L': if (hasValue) ClusterEdit->setText(s.Value); break;
        case 'T': DetectByRadio->SetItemIndex(0); break;
        case 'E': DetectByRadio->SetItemIndex(1); break;
        case 'U':
            AutoDetectCheck->setChecked(true);
            DetectClusterSize(false);
            break;
        case 'N': CmdUnchanged = true; break;
        case 'I':
            CmdIncrease = true;
            if (hasValue) MaxCompareEdit->setText(s.Value);
            break;
        case 'D':
            CmdDecrease = true;
            if (hasValue) MinCompareEdit->setText(s.Value);
            break;
        case 'C':
            if (!hasValue) break;
            if (CmdCompare1.isEmpty())
                CmdCompare1 = s.Value;
            else if (CmdCompare2.isEmpty())
                CmdCompare2 = s.Value;
            break;
        case 'V': if (hasValue && CmdSaveTo.isEmpty()) CmdSaveTo = s.Value; break;
        case 'P': CmdPrint = true; break;
        case 'X': CmdExit = true; break;
        case 'Z': CmdNoCancel = true; break;
        case '?': platform::ShowHelp(10001); break;
        default: break;
    }
    // clang-format on
}
