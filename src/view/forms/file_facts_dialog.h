#pragma once
// The "Largest Files" and "Owners" lists of a result, each a table that a screen reader
// reads as one (column heads, a row per file or owner). A file's row has Copy Path and Open
// in File Manager (its folder), as buttons and in the row's menu. Created anew for every use
// with the results window as owner.

#include <QDialog>

#include "view/facts_table.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace platform {
class Desktop;
class MessageResponder;
}  // namespace platform

namespace view {

class FileFactsDialog : public QDialog {
    Q_OBJECT
public:
    // desktop: the opener of the file manager; boxes: where the dialog tells what it could
    // not do (both outlive the dialog).
    FileFactsDialog(QWidget* owner, const FactsTable& table, FactsList list,
                    platform::Desktop& desktop, platform::MessageResponder& boxes);

    // The file of the current row to the clipboard; its folder in the file manager.
    void CopyCurrentPath();
    void OpenCurrentInFileManager();

private:
    void ShowRowMenu(QPoint at);
    // The full path of the current row's file; empty when there is none.
    QString CurrentPath() const;

    const FactsTable table_;
    platform::Desktop& desktop_;
    platform::MessageResponder& boxes_;
    QLabel* noteLabel_;
    QTableWidget* factsTable_;
    QPushButton* copyPathButton_;
    QPushButton* openButton_;
    QPushButton* closeButton_;
};

}  // namespace view
