#pragma once

#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <vector>

// What a keyboard and a screen reader find in a window, for the tests of every window.

// The controls Tab visits, starting at the one that has the focus and ending when the focus is
// back there (or after maxSteps presses, so a chain that never closes cannot hang the test).
inline std::vector<QWidget*> TabRound(int maxSteps = 40)
{
    std::vector<QWidget*> visited;
    QWidget* const first = QApplication::focusWidget();
    QWidget* current = first;
    while (current && static_cast<int>(visited.size()) < maxSteps) {
        visited.push_back(current);
        QTest::keyClick(current, Qt::Key_Tab);
        current = QApplication::focusWidget();
        if (current == first)
            break;
    }
    return visited;
}

// The name a screen reader reads for a window or a control.
inline QString SpokenName(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The spoken names of the window's own controls (its direct children that are shown), sorted;
// a control without a name is listed as "(unnamed)".
inline QStringList SpokenControlNames(QWidget& window)
{
    QStringList names;
    for (QWidget* control : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!control->isVisibleTo(&window))
            continue;
        const QString name = SpokenName(control);
        names << (name.isEmpty() ? QStringLiteral("(unnamed)") : name);
    }
    names.sort();
    return names;
}
