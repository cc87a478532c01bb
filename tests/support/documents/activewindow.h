#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// A shown, active document, so that the checks can move the focus.
inline void showActive(QWidget& document)
{
    document.show();
    QApplication::setActiveWindow(&document);
    QVERIFY(QTest::qWaitForWindowActive(&document));
}

// The focus is on the field or one of its parts.
inline bool hasFocus(QWidget* field)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}
