#pragma once

#include "documents/abstractnodedocument.h"

#include "activewindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QWindow>

// How an open cell editor is left.
enum class Leave { Enter, Tab, ClickTable, ClickName, ListEnter };
Q_DECLARE_METATYPE(Leave)

// A document's child table as a user meets it: the document shown and
// active (a document of its own as a window, or one in the main window),
// cells opened with a double-click, keys and clicks sent to the window,
// which hands them on as it does for real input (to the open list, the
// focused field, the widget under the pointer).
class UserTable
{
public:
    explicit UserTable(AbstractNodeDocument& document) : m_document(document)
    {
        if (document.isWindow()) {
            document.resize(1100, 900);
            showActive(document);
        }
    }
    QTreeView* view() const { return m_document.form().childrenView; }
    QAbstractItemModel* model() const { return view()->model(); }
    QWindow* window() const { return m_document.window()->windowHandle(); }
    int rows() const { return model()->rowCount(view()->rootIndex()); }
    QModelIndex cell(int row, int column) const { return model()->index(row, column, view()->rootIndex()); }
    QString text(int row, int column) const { return cell(row, column).data().toString(); }
    QPoint inWindow(QWidget* widget, const QPoint& at) const { return widget->mapTo(widget->window(), at); }

    void click(QWidget* widget, const QPoint& at)
    {
        QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(widget, at));
    }
    // The editor the double-click opened; null when none opened.
    QWidget* openCell(const QModelIndex& index)
    {
        view()->scrollTo(index);
        const QPoint at = inWindow(view()->viewport(), view()->visualRect(index).center());
        QTest::mouseDClick(window(), Qt::LeftButton, {}, at);
        QTest::qWait(20);
        return view()->indexWidget(index);
    }
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    // A cell edited as a user edits it: opened with a double-click, its line
    // selected and overwritten, left with the key or click given.
    void typeInto(const QModelIndex& cell, const QString& text, Leave how = Leave::Enter)
    {
        QWidget* editor = openCell(cell);
        QVERIFY2(editor, qPrintable(cell.data().toString()));
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            line = editor->findChild<QLineEdit*>();
        QVERIFY(line);
        line->setFocus();
        line->selectAll();
        type(text);
        leave(how);
        QTRY_VERIFY(view()->indexWidget(cell) == nullptr);
    }
    // Picks the entry in the box's list with a click on it.
    void choose(QComboBox* box, const QString& entry)
    {
        if (!box->view()->isVisible())
            QTest::keyClick(window(), Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(box->view()->isVisible());
        const int target = box->findText(entry);
        QVERIFY(target >= 0);
        QAbstractItemView* list = box->view();
        const QRect item = list->visualRect(list->model()->index(target, 0));
        QTest::mouseClick(list->window()->windowHandle(), Qt::LeftButton, {},
                          list->viewport()->mapTo(list->window(), item.center()));
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(box->currentText(), entry);
    }
    // Picks the entry with the keys of the open list, and Enter.
    void chooseWithKeys(QComboBox* box, const QString& entry)
    {
        if (!box->view()->isVisible())
            QTest::keyClick(window(), Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(box->view()->isVisible());
        const int target = box->findText(entry);
        QVERIFY(target >= 0);
        for (int at = box->view()->currentIndex().row(); at != target; at += at < target ? 1 : -1)
            QTest::keyClick(window(), at < target ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(window(), Qt::Key_Return);
    }
    void leave(Leave how)
    {
        // A click outside an open completion list only closes the list.
        if ((how == Leave::ClickTable || how == Leave::ClickName) && QApplication::activePopupWidget()) {
            click(view()->viewport(), QPoint(view()->viewport()->width() / 2, view()->viewport()->height() - 4));
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
        switch (how) {
        case Leave::ListEnter:
            break;
        case Leave::Enter:
            QTest::keyClick(window(), Qt::Key_Return);
            break;
        case Leave::Tab:
            QTest::keyClick(window(), Qt::Key_Tab);
            break;
        case Leave::ClickTable: {
            // The free space below the rows.
            QWidget* viewport = view()->viewport();
            click(viewport, QPoint(viewport->width() / 2, viewport->height() - 4));
            break;
        }
        case Leave::ClickName: {
            QLineEdit* name = m_document.form().name;
            QVERIFY(name->isVisible() && name->isEnabled());
            click(name, name->rect().center());
            QTRY_VERIFY(name->hasFocus());
            break;
        }
        }
        QTest::qWait(20);
    }

private:
    AbstractNodeDocument& m_document;
};

inline const char* leaveName(Leave how)
{
    switch (how) {
    case Leave::Enter: return "Enter";
    case Leave::Tab: return "Tab";
    case Leave::ClickTable: return "click in the table";
    case Leave::ClickName: return "click on the Name field";
    case Leave::ListEnter: return "Enter in the list";
    }
    return "";
}

