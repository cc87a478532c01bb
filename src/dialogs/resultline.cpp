/*
 * Creates the label and recolours it for each outcome, with the message alone deciding between
 * success and failure.
 */
#include "dialogs/resultline.h"

#include <QCoreApplication>
#include <QLabel>

QLabel* makeResultLine(QWidget* parent)
{
    auto* line = new QLabel(QCoreApplication::translate("ResultLine", "Result:"), parent);
    // Without this the label would not paint the Window colour that showResult sets.
    line->setAutoFillBackground(true);
    line->setMargin(1);
    return line;
}

void showResult(QLabel* line, const QString& message)
{
    QPalette palette = line->palette();
    // Fixed to black so that the text does not follow a light-on-dark theme on the coloured
    // background.
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Window, message.isEmpty() ? Qt::green : Qt::red);
    line->setPalette(palette);
    line->setText(message.isEmpty() ? QCoreApplication::translate("ResultLine", "Succeeded") : message);
}
