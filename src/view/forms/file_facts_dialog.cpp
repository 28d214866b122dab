/*
 * Shows a facts table as a read-only grid, with commands to copy a row's path or open its folder
 * in the file manager. The constructor builds the widgets; the buttons and the row menu then run
 * the same two methods. Both of these get their file from CurrentPath, which takes the entry of
 * Paths with the current row's number. The grid's rows must therefore stay in the order of table_:
 * sorting them in the widget would pair rows with the wrong files.
 */
#include "view/forms/file_facts_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/desktop.h"
#include "platform/help.h"
#include "platform/message_box.h"
#include "platform/name_text.h"

namespace view {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString TitleOf(FactsList list) {
    return list == FactsList::LargestFiles ? QStringLiteral("Largest Files")
                                           : QStringLiteral("Owners");
}

// Known is tested before the rows: a list that was not gathered has no rows either, and must not
// read as one that was gathered and came out empty. An empty note means there are rows to show,
// and the constructor then hides the label.
QString NoteOf(const FactsTable& table, FactsList list) {
    if (!table.Known)
        return list == FactsList::LargestFiles
                   ? QStringLiteral("The walk of this result did not look for the largest files.")
                   : QStringLiteral("The walk of this result did not total the owners.");
    if (table.Rows.empty()) return QStringLiteral("Nothing to list.");
    return {};
}

// The parent owns the button and deletes it. An "&" in text makes the letter after it the button's
// Alt key.
QPushButton* Button(QWidget* parent, const char* text, const char* name) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

FileFactsDialog::FileFactsDialog(QWidget* owner, const FactsTable& table, FactsList list,
                                 platform::Desktop& desktop, platform::MessageResponder& boxes)
    : QDialog(owner), table_(table), desktop_(desktop), boxes_(boxes) {
    setObjectName(list == FactsList::LargestFiles ? QStringLiteral("largestFilesDialog")
                                                  : QStringLiteral("ownersDialog"));
    setWindowTitle(TitleOf(list));
    noteLabel_ = new QLabel(NoteOf(table_, list), this);
    noteLabel_->setObjectName(QStringLiteral("noteLabel"));
    noteLabel_->setHidden(noteLabel_->text().isEmpty());

    factsTable_ = new QTableWidget(static_cast<int>(table_.Rows.size()),
                                   static_cast<int>(table_.Heads.size()), this);
    factsTable_->setObjectName(QStringLiteral("factsTable"));
    factsTable_->setAccessibleName(TitleOf(list));
    QStringList heads;
    for (const std::string& h : table_.Heads) heads << FromUtf8(h);
    factsTable_->setHorizontalHeaderLabels(heads);
    for (int row = 0; row < factsTable_->rowCount(); ++row) {
        // Each row needs a cell for every head, since the loop below indexes cells by column
        // without a check.
        const std::vector<std::string>& cells = table_.Rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < factsTable_->columnCount(); ++column) {
            auto* item = new QTableWidgetItem(FromUtf8(cells[static_cast<std::size_t>(column)]));
            // All columns but the last hold figures, set to the right so that their digits line
            // up. With the heads Size, Files and User, columns 0 and 1 go right and User goes
            // left.
            const bool figure = column + 1 < factsTable_->columnCount();
            item->setTextAlignment(figure ? Qt::AlignRight | Qt::AlignVCenter
                                          : Qt::AlignLeft | Qt::AlignVCenter);
            // The table widget takes ownership of item.
            factsTable_->setItem(row, column, item);
        }
    }
    factsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    factsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    factsTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    factsTable_->verticalHeader()->hide();
    factsTable_->horizontalHeader()->setStretchLastSection(true);
    factsTable_->resizeColumnsToContents();
    // With this policy a right click arrives as the customContextMenuRequested signal connected
    // below.
    factsTable_->setContextMenuPolicy(Qt::CustomContextMenu);
    // A current row from the start lets the buttons work before the user has picked one.
    if (factsTable_->rowCount() > 0) factsTable_->setCurrentCell(0, 0);
    connect(factsTable_, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { ShowRowMenu(at); });

    copyPathButton_ = Button(this, "Copy &Path", "copyPathButton");
    openButton_ = Button(this, "&Open in File Manager", "openButton");
    closeButton_ = Button(this, "&Close", "closeButton");
    // Enter closes, as in the program's other lists; the row's commands have their keys.
    copyPathButton_->setAutoDefault(false);
    // A push button in a dialog is auto-default unless told otherwise, and would take Enter from
    // Close while it has the focus.
    openButton_->setAutoDefault(false);
    closeButton_->setDefault(true);
    // Owners have no paths and an empty list has no row to act on, so in both cases the two
    // commands are hidden.
    const bool files = list == FactsList::LargestFiles && !table_.Rows.empty();
    copyPathButton_->setVisible(files);
    openButton_->setVisible(files);
    connect(copyPathButton_, &QPushButton::clicked, this, [this] { CopyCurrentPath(); });
    connect(openButton_, &QPushButton::clicked, this, [this] { OpenCurrentInFileManager(); });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyPathButton_);
    buttons->addWidget(openButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(noteLabel_);
    layout->addWidget(factsTable_);
    layout->addLayout(buttons);
    resize(720, 480);
    // The arrow keys move through the rows as soon as the dialog opens.
    factsTable_->setFocus();
}

QString FileFactsDialog::CurrentPath() const {
    const int row = factsTable_->currentRow();
    // currentRow is -1 when no cell is current. For owners Paths is empty, so the second test
    // turns every row away and callers get an empty path.
    if (row < 0 || static_cast<std::size_t>(row) >= table_.Paths.size()) return {};
    return platform::NameText(table_.Paths[static_cast<std::size_t>(row)]);
}

void FileFactsDialog::CopyCurrentPath() {
    const QString path = CurrentPath();
    // Without a path the clipboard keeps what it holds.
    if (!path.isEmpty()) QApplication::clipboard()->setText(path);
}

void FileFactsDialog::OpenCurrentInFileManager() {
    const QString path = CurrentPath();
    if (path.isEmpty()) return;
    // The folder holding the file is opened, not the file itself: /data/a/b.txt leads to /data/a.
    const QUrl folder = platform::LocalFileUrl(platform::NameBytes(QFileInfo(path).absolutePath()));
    if (!desktop_.Open(folder))
        platform::MessageDlg(boxes_, QStringLiteral("The file manager could not be started."),
                             platform::MsgKind::Information, platform::MsgButtons::Ok);
}

void FileFactsDialog::ShowRowMenu(QPoint at) {
    if (CurrentPath().isEmpty()) return;
    // The menu can live on the stack because exec returns only once it has closed.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("fileMenu"));
    menu.setTitle(CurrentPath());
    menu.setAccessibleName(menu.title());
    // The texts come from the buttons, so a caption changed there changes here too.
    menu.addAction(copyPathButton_->text(), this, [this] { CopyCurrentPath(); });
    menu.addAction(openButton_->text(), this, [this] { OpenCurrentInFileManager(); });
    // A table widget reports the position relative to its viewport, so the viewport must map it;
    // mapping from the table itself would put the menu too high by the header's height.
    menu.exec(factsTable_->viewport()->mapToGlobal(at));
}

}  // namespace view
