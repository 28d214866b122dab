/*
 * Presents the list of the results window to assistive technology as a table of five columns, with
 * a row per directory and a last one for the free space. Factory wraps the window in an interface
 * whose first child is that table; the table makes cells on request and keeps them by row and
 * column. Texts, places and states are read from the window at each query, so a cell stores just
 * its position. InstallResultsAccessibility has to run before Qt first builds the window's
 * interface. Afterwards the window reports changes through ResultsListChanged and
 * CurrentRowChanged, which do nothing while accessibility is inactive.
 */
#include "view/forms/results_list_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <map>
#include <utility>

#include "view/forms/results_window.h"
#include "view/text/facts_text.h"

namespace view {

namespace {

constexpr int kColumns = 5;
// Lies outside the data rows, so header cells can share the cell map and the class of the others.
constexpr int kHeaderRow = -1;
constexpr int kSizeStarColumn = 4;
const char* const kTitles[kColumns] = {"Name", "Files", "Files*", "Size", "Size*"};

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

class ResultsTable;

// Where a row of the table is drawn in the list: the free-space row after a blank one.
int Drawn(int row, const ResultsWindow& w) {
    // With 3 directories, table rows 0 to 2 are drawn at the same list rows, and table row 3, the
    // free space, at list row 4; list row 3 stays blank and has no table row.
    return row == w.Rows().Count() ? row + 1 : row;
}

// One cell of the table, or a column's header cell (row kHeaderRow).
class ResultsCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // Keeps a plain pointer to the table, so a cell must not outlive it; the table's destructor
    // drops its cells first.
    ResultsCell(ResultsTable* table, int row, int column)
        : table_(table), row_(row), column_(column) {}

    bool isValid() const override;
    // A cell has no QObject behind it, which is why it is registered with QAccessible and tracked
    // by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override {
        return row_ == kHeaderRow ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Qt turns the void pointer straight back into the interface asked for. With two base
        // classes their addresses differ, so the cast to the exact base is needed before the type
        // is lost.
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    ResultsTable* table_;
    int row_;
    int column_;
};

// The list as a table; its cells are made as they are asked for and dropped when the rows
// change.
class ResultsTable : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    explicit ResultsTable(ResultsWindow* window) : window_(window) {}
    ~ResultsTable() override { Reset(); }

    ResultsWindow* Window() const { return window_; }
    // Returns the cell at a place, making and registering it on first use; later calls give the
    // same object, so focus and selection reports name the same cell. Row -1 is valid here and
    // means the header, even in an empty table. Other places outside the table give null.
    QAccessibleInterface* Cell(int row, int column) const {
        if (column < 0 || column >= kColumns || row < kHeaderRow || row >= rowCount())
            return nullptr;
        // The id 0 is a placeholder that is replaced at once when the entry is new. The map holds
        // ids because QAccessible owns the registered cells.
        auto [at, made] = cells_.try_emplace({row, column}, 0);
        if (made)
            at->second = QAccessible::registerAccessibleInterface(
                new ResultsCell(const_cast<ResultsTable*>(this), row, column));
        return QAccessible::accessibleInterface(at->second);
    }
    // Deleting by id also destroys the cell, so pointers handed out earlier are dead after this.
    void Reset() {
        for (const auto& [place, id] : cells_) QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }
    // The column a window x falls in; -1 right of the figures.
    int ColumnAt(int x) const {
        // col[k + 1] is the right edge of column k. The first edge beyond x decides, so an x left
        // of col[0] still counts as column 0, which agrees with the cell's rect.
        const auto& col = window_->Layout().Geometry().Col;
        for (int k = 0; k < kColumns; ++k)
            if (x < col[k + 1]) return k;
        return -1;
    }

    // The guarded pointer turns null when the window is destroyed, and the table then reports
    // itself invalid.
    bool isValid() const override { return window_; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override {
        // Focus is shown on the name cell of the current row, the same cell that CurrentRowChanged
        // announces.
        return window_->hasFocus() ? Cell(window_->CurrentRow(), 0) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point arrives in screen coordinates, while RowRect works in those of the window.
        const QPoint at = window_->mapFromGlobal(QPoint(x, y));
        for (int row = window_->TopRow(); row < rowCount(); ++row) {
            const QRect r = window_->RowRect(Drawn(row, *window_));
            // An empty rectangle means the row is not in view, so the search from the top row can
            // stop.
            if (r.isEmpty()) break;
            // Right of the figures ColumnAt gives -1, for which Cell returns null.
            if (r.contains(at)) return Cell(row, ColumnAt(at.x()));
        }
        return nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(window_.data());
    }
    QAccessibleInterface* child(int index) const override {
        // Children are counted row by row: index 7 is row 1, column 2. Negative indexes are
        // refused first, since -5 would otherwise divide to row -1, column 0 and yield a header
        // cell.
        return index < 0 ? nullptr : Cell(index / kColumns, index % kColumns);
    }
    int childCount() const override { return rowCount() * kColumns; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // The cast is needed because tableCellInterface() is not a const method.
        const auto* cell =
            child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
        // Header cells are not among the counted children; they are reached through
        // columnHeaderCells.
        if (!cell || cell->rowIndex() == kHeaderRow) return -1;
        return cell->rowIndex() * kColumns + cell->columnIndex();
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return QStringLiteral("Results");
        if (t != QAccessible::Description) return {};
        if (window_->Layout().Result().Filter().CompareMode)
            return QStringLiteral(
                "A comparison: a positive figure grew since the earlier result, a negative "
                "one shrank.");
        return QStringLiteral(
            "Every directory with its own files and size and, starred, "
            "with its subdirectories.");
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        return QRect(window_->mapToGlobal(QPoint(0, 0)), window_->ListArea().size());
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.focused = window_->hasFocus();
        s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Cell would take row -1 as the header, which is no data row to a caller of the table
        // interface.
        return row < 0 ? nullptr : Cell(row, column);
    }
    int selectedCellCount() const override { return rowCount() > 0 ? kColumns : 0; }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        // Selection is always the one current row as a whole, so its five cells are listed
        // together.
        if (rowCount() > 0)
            for (int k = 0; k < kColumns; ++k) cells << Cell(window_->CurrentRow(), k);
        return cells;
    }
    QString columnDescription(int column) const override {
        return column >= 0 && column < kColumns ? QString::fromLatin1(kTitles[column]) : QString();
    }
    // Gives what the figures do not tell: the level, a change mark if there is one, the full path
    // and, when file ages were asked for, the newest file's time. A row at level 2 without a mark
    // reads "Level 2, " and then its path.
    QString rowDescription(int row) const override {
        if (row < 0 || row >= rowCount()) return {};
        // Must precede the record lookup: this row's index is one past the last directory.
        if (IsFreeSpaceRow(row)) return QStringLiteral("Free space on the drive");
        const ResultRows& rows = window_->Rows();
        const tally::TDirRecord& r = rows.Row(row);
        QString text = QStringLiteral("Level %1, ").arg(r.Level);
        const std::string_view mark = ChangeMark(r);
        if (!mark.empty())
            text += QStringLiteral("%1 directory, ").arg(QLatin1String(mark.data(), mark.size()));
        text += FromUtf8(rows.Path(row));
        // A time of 0 counts as no newest file and is left out.
        if (r.NewestFile != 0 && window_->Layout().Result().Header().Facts.Asked.Ages)
            text += QStringLiteral(", newest file ") + FileTimeText(r.NewestFile);
        return text;
    }
    // The last row of the table is the list's free-space row, after every directory's.
    bool IsFreeSpaceRow(int row) const { return row == window_->Rows().Count(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return rowCount() > 0 ? 1 : 0; }
    int columnCount() const override { return kColumns; }
    int rowCount() const override {
        // 3 directories give 4 rows, but an empty list gives 0 and not 1: without directories
        // there is no free-space row either.
        const int rows = window_ ? window_->Rows().Count() : 0;
        return rows > 0 ? rows + 1 : 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        return rowCount() > 0 ? QList<int>{window_->CurrentRow()} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        return rowCount() > 0 && row == window_->CurrentRow();
    }
    bool selectRow(int row) override {
        // The free-space row can be read but not made current through this call.
        if (row < 0 || row >= rowCount() || IsFreeSpaceRow(row)) return false;
        window_->SetCurrentRow(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Qt calls this while it delivers the model reset sent by ResultsListChanged; that is how old
    // cells are dropped.
    void modelChange(QAccessibleTableModelChangeEvent*) override { Reset(); }

private:
    QPointer<ResultsWindow> window_;
    // Mutable because Qt's const queries fill it on demand.
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

bool ResultsCell::isValid() const {
    // A cell kept past a shrinking of the list becomes invalid here. A header cell's -1 is below
    // any row count, so it stays valid as long as the table does.
    return table_->isValid() && row_ < table_->rowCount();
}
QWindow* ResultsCell::window() const {
    return table_->window();
}
QAccessibleInterface* ResultsCell::parent() const {
    return table_;
}
QAccessibleInterface* ResultsCell::table() const {
    return table_;
}
bool ResultsCell::isSelected() const {
    return row_ != kHeaderRow && table_->isRowSelected(row_);
}
QList<QAccessibleInterface*> ResultsCell::columnHeaderCells() const {
    return {table_->Cell(kHeaderRow, column_)};
}

QString ResultsCell::text(QAccessible::Text t) const {
    const ResultsWindow& w = *table_->Window();
    // The name cell alone carries the row's description, so it is not repeated for the four
    // figures.
    if (t == QAccessible::Description && row_ != kHeaderRow && column_ == 0)
        return table_->rowDescription(row_);
    if (t != QAccessible::Name) return {};
    if (row_ == kHeaderRow) return QString::fromLatin1(kTitles[column_]);
    if (table_->IsFreeSpaceRow(row_)) {
        if (column_ == 0) return QStringLiteral("Free Space");
        // The free space is a single figure, shown under "Size*"; the other figure cells of that
        // row are empty.
        if (column_ != kSizeStarColumn) return {};
        return FromUtf8(FreeSpaceText(w.Layout().Units(), w.Layout().Result().Header().FreeSpace));
    }
    const tally::TDirRecord& r = w.Rows().Row(row_);
    if (column_ == 0) return FromUtf8(MarkedName(w.Rows().Name(row_), r));
    // RowFigures has no entry for the name, so "Size*", column 4, is its item 3.
    return FromUtf8(RowFigures(w.Layout().Units(), r)[column_ - 1]);
}

QRect ResultsCell::rect() const {
    const ResultsWindow& w = *table_->Window();
    const auto& col = w.Layout().Geometry().Col;
    const int height = w.Layout().Geometry().RowHeight;
    const QRect row =
        row_ == kHeaderRow ? QRect(0, 0, w.ListArea().width(), height) : w.RowRect(Drawn(row_, w));
    if (row.isEmpty()) return {};
    // The first column also takes in the margin left of col[0]. With edges of 200 and 260 at
    // col[1] and col[2], column 1 starts at 200 and is 60 wide.
    const int left = column_ == 0 ? 0 : col[column_];
    const QRect cell(left, row.top(), col[column_ + 1] - left, row.height());
    return QRect(w.mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::State ResultsCell::state() const {
    QAccessible::State s;
    s.readOnly = true;
    // A header cell can be neither selected nor focused, and its row -1 must not reach RowRect.
    if (row_ == kHeaderRow) return s;
    s.selectable = s.focusable = true;
    s.selected = isSelected();
    s.focused = s.selected && table_->Window()->hasFocus();
    // Scrolled-out rows still exist as cells; they are marked as out of view by their empty
    // rectangle.
    s.invisible = s.offscreen = table_->Window()->RowRect(Drawn(row_, *table_->Window())).isEmpty();
    return s;
}

// The window with the table as its first child, before its own controls.
class ResultsWindowAccessible : public QAccessibleWidget {
public:
    // Registering the table hands its ownership to QAccessible. The id is kept so that the
    // destructor can delete the table along with this interface.
    explicit ResultsWindowAccessible(ResultsWindow* window)
        : QAccessibleWidget(window, QAccessible::Dialog), table_(new ResultsTable(window)) {
        tableId_ = QAccessible::registerAccessibleInterface(table_);
    }
    ~ResultsWindowAccessible() override { QAccessible::deleteAccessibleInterface(tableId_); }

    ResultsTable* Table() const { return table_; }

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        // The table takes index 0 and shifts the window's own controls by one: child 3 here is
        // child 2 of the base class. childCount and indexOfChild have to keep the same shift.
        return index == 0 ? table_ : QAccessibleWidget::child(index - 1);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == table_) return 0;
        const int index = QAccessibleWidget::indexOfChild(child);
        // A failed search must stay -1; adding one would turn it into 0, the table's index.
        return index < 0 ? -1 : index + 1;
    }
    QAccessibleInterface* focusChild() const override {
        // Focus on the window itself means the list, and the table's focusChild then narrows it to
        // a cell. Otherwise one of the controls may have it.
        if (widget()->hasFocus()) return table_;
        return QAccessibleWidget::focusChild();
    }

private:
    ResultsTable* table_;
    QAccessible::Id tableId_ = 0;
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // Qt passes the class name with its namespace, so renaming or moving the class requires
    // changing this text too. Null for other classes lets Qt go on to its other interfaces.
    if (className == QLatin1String("view::ResultsWindow"))
        return new ResultsWindowAccessible(static_cast<ResultsWindow*>(object));
    return nullptr;
}

ResultsTable* TableOf(ResultsWindow& window) {
    // Checked first so that no interfaces are built while nothing is using them.
    if (!QAccessible::isActive()) return nullptr;
    // The cast gives null if Qt holds a different interface for the window, for instance one made
    // before the factory was installed.
    auto* shown =
        dynamic_cast<ResultsWindowAccessible*>(QAccessible::queryAccessibleInterface(&window));
    return shown ? shown->Table() : nullptr;
}

}  // namespace

void InstallResultsAccessibility() {
    // The static's initializer runs on the first call alone, so repeated calls install nothing
    // more.
    static const bool installed = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)installed;
}

// Pass rowsChanged as true whenever the rows are replaced or their number changes, since existing
// cells address rows by index. With false the cells are kept and listeners are told to read the
// visible data again.
void ResultsListChanged(ResultsWindow& window, bool rowsChanged) {
    ResultsTable* table = TableOf(window);
    if (!table) return;
    if (rowsChanged) {
        QAccessibleTableModelChangeEvent reset(table, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
        return;
    }
    QAccessibleEvent shown(table, QAccessible::VisibleDataChanged);
    QAccessible::updateAccessibility(&shown);
}

void CurrentRowChanged(ResultsWindow& window) {
    ResultsTable* table = TableOf(window);
    // An empty list has no cell for the current row, and the events below need one.
    if (!table || window.Rows().Count() == 0) return;
    QAccessibleInterface* cell = table->Cell(window.CurrentRow(), 0);
    QAccessibleEvent selected(cell, QAccessible::Selection);
    QAccessible::updateAccessibility(&selected);
    // Selection is reported even without focus, but a focus event would wrongly pull a screen
    // reader away from the control that has it.
    if (!window.hasFocus()) return;
    QAccessibleEvent focus(cell, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace view
