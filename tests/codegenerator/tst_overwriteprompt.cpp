// The overwrite question of code generation as the window shows it: the
// engine's question reaches the window's ask handler, which shows
// DialogOverwriteFiles; the button pressed and the two boxes decide the
// engine's mode, the file on disk and the two settings the engine keeps.

#include "codegenerator/windowaskhandler.h"

#include "core/values/askuser.h"
#include "core/values/settingsaccessors.h"
#include "dialogs/dialogoverwritefiles.h"
#include "modaldriver.h"
#include "templates/engine/templateprocessor.h"
#include "templatesandbox.h"
#include "fieldprobe.h"
#include "testmain.h"
#include "usersettingsfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>

#include <memory>
#include <vector>

namespace {

// Each question's dialog in turn gets one step: a button's text to press,
// "Enter", or "Escape"; the boxes are set first.
struct Step
{
    QString press;
    // Not applied for "Enter", where the box has to keep the state it opened with.
    bool implementationBox = false;
    bool dontAsk = false;
};

} // namespace

// A test fills a sandbox with templates and old output, queues its steps with answer() and only
// then calls generate(), which does not return until the modal dialogs have been dealt with. The
// handler is installed once for m_window and stays for all tests.
class TestOverwritePrompt : public QObject
{
    Q_OBJECT

private:
    QWidget m_window;
    // Kept until the next init(), because answer() adds a driver from inside the callback of the
    // one before. Through the pointers the vector can grow without moving the driver that is
    // running.
    std::vector<std::unique_ptr<ModalDriver>> m_drivers;
    QStringList m_shown;
    // The implementation box as each dialog opened, read before the step changes it.
    QList<bool> m_boxAtStart;

    // Answers the dialogs of the steps one after another as they open.
    void answer(QList<Step> steps)
    {
        if (steps.isEmpty())
            return;
        // The first step is taken off this copy of the list; the callback holds the rest and
        // passes it to answer() for the next dialog.
        const Step step = steps.takeFirst();
        m_drivers.push_back(std::make_unique<ModalDriver>([this, step, steps](QWidget* modal) {
            auto* dialog = qobject_cast<DialogOverwriteFiles*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->parentWidget(), &m_window);
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (!label->text().isEmpty())
                    m_shown.append(label->text());
            }
            m_boxAtStart.append(dialog->overwriteImplementationFiles());
            if (step.press != QLatin1String("Enter"))
                FieldProbe::checkBox(dialog, "Overwrite Implementation Files")->setChecked(step.implementationBox);
            FieldProbe::checkBox(dialog, "Don't ask again")->setChecked(step.dontAsk);
            // The next driver must be in place before this dialog closes, since generation then
            // goes on and may ask its next question at once.
            answer(steps);
            // Return presses the default button; the table expects the result of YesToAll from it.
            if (step.press == QLatin1String("Enter")) {
                ModalDriver::key(Qt::Key_Return)(dialog);
            } else if (step.press == QLatin1String("Escape")) {
                ModalDriver::key(Qt::Key_Escape)(dialog);
            } else {
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    // Texts are compared with their mnemonic marks, so a step has to say
                    // "YesTo&All", for example.
                    if (button->text() == step.press)
                        button->click();
                }
            }
        }));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(UserSettingsFile::isolate());
        WindowAskHandler::install(&m_window);
    }
    void cleanupTestCase() { WindowAskHandler::uninstall(&m_window); }
    void init()
    {
        m_drivers.clear();
        m_shown.clear();
        m_boxAtStart.clear();
    }
    // A mode stored by a "don't ask again" row would otherwise be the starting mode of the next
    // row, which expects 3.
    void cleanup() { UserSettingsFile::remove(); }

    // For each of the two kinds of file, five answers with four settings of the boxes, plus one
    // row for Enter: 42 rows.
    void table_data()
    {
        QTest::addColumn<bool>("implementationFile");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("dontAsk");
        // In these rows Yes leads to 0, YesToAll to 1 or, with the box ticked, to 2, No and Escape
        // to 3, NoToAll to 4. A processor with nothing stored starts at 3.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("written");
        // -1: nothing stored.
        QTest::addColumn<int>("storedMode");
        QTest::addColumn<bool>("storedImplementation");
        // The mode of a second processor made after the run, which shows what the stored settings
        // bring back.
        QTest::addColumn<int>("nextMode");

        for (const bool implementationFile : {false, true}) {
            const char* kind = implementationFile ? "implementation file" : "file";
            for (const bool box : {false, true}) {
                for (const bool dontAsk : {false, true}) {
                    const QByteArray boxes = QByteArray(box ? "box ticked" : "box clear")
                                             + (dontAsk ? ", don't ask again" : "");
                    // Yes and No answer for one file, so nothing is stored even when "Don't ask
                    // again" is ticked.
                    QTest::addRow("%s, Yes, %s", kind, boxes.constData())
                        << implementationFile << "&Yes" << box << dontAsk << 0 << true << -1 << false << 3;
                    QTest::addRow("%s, No, %s", kind, boxes.constData())
                        << implementationFile << "&No" << box << dontAsk << 3 << false << -1 << false << 3;
                    // Mode 2 is stored in two parts. With both boxes ticked the run ends in 2, the
                    // settings hold 1 and true, and the next processor puts them together to 2
                    // again.
                    QTest::addRow("%s, YesToAll, %s", kind, boxes.constData())
                        << implementationFile << "YesTo&All" << box << dontAsk << (box ? 2 : 1) << true
                        << (dontAsk ? 1 : -1) << (dontAsk && box) << (dontAsk ? (box ? 2 : 1) : 3);
                    // The implementation box is stored here as well, but the next mode is 4 with
                    // or without it.
                    QTest::addRow("%s, NoToAll, %s", kind, boxes.constData())
                        << implementationFile << "NoToAll" << box << dontAsk << 4 << false << (dontAsk ? 4 : -1)
                        << (dontAsk && box) << (dontAsk ? 4 : 3);
                    // Escape counts as No, and ticked boxes are not stored.
                    QTest::addRow("%s, Escape, %s", kind, boxes.constData())
                        << implementationFile << "Escape" << box << dontAsk << 3 << false << -1 << false << 3;
                }
            }
            // The implementation box starts as the file's mark.
            QTest::addRow("%s, Enter at once", kind) << implementationFile << "Enter" << implementationFile << false
                                                     << (implementationFile ? 2 : 1) << true << -1 << false << 3;
        }
    }

    void table()
    {
        QFETCH(bool, implementationFile);
        QFETCH(QString, press);
        QFETCH(bool, box);
        QFETCH(bool, dontAsk);
        QFETCH(int, mode);
        QFETCH(bool, written);
        QFETCH(int, storedMode);
        QFETCH(bool, storedImplementation);
        QFETCH(int, nextMode);

        TemplateSandbox sandbox;
        // The question comes up because the output file already exists; "old" and "new" tell later
        // whether it was written.
        sandbox.write(QStringLiteral("out/sub/f.txt"), "old");
        // The template writes to that same file. For an implementation file the DONOTOVERWRITE
        // mark goes in at %1; the other percent signs have no digit after them, so arg() leaves
        // them alone.
        sandbox.write(QStringLiteral("master.vo2"),
                      QStringLiteral("[% OUTPUTNAME OutputPath + \"/sub/f.txt\" %]%1new")
                          .arg(implementationFile ? QStringLiteral("[% DONOTOVERWRITE %]") : QString())
                          .toUtf8());
        answer({Step{press, box, dontAsk}});
        TemplateProcessor& processor = sandbox.newProcessor();
        QCOMPARE(processor.overwriteMode(), 3);
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));

        // Only the file's name is shown, the box as the file's mark.
        QCOMPARE(m_shown, QStringList{QStringLiteral("Do you want to overwrite the file f.txt?")});
        QCOMPARE(m_boxAtStart, QList<bool>{implementationFile});
        QCOMPARE(processor.overwriteMode(), mode);
        QCOMPARE(sandbox.read(QStringLiteral("out/sub/f.txt")), written ? QByteArray("new") : QByteArray("old"));
        const std::unique_ptr<QSettings> settings = openUserSettings();
        settings->beginGroup(QStringLiteral("Codegeneration"));
        // With -1 both keys must be absent, not just hold a default value.
        if (storedMode < 0) {
            QVERIFY(!settings->contains(QStringLiteral("OverwriteFiles")));
            QVERIFY(!settings->contains(QStringLiteral("OverwriteImplementationFiles")));
        } else {
            QCOMPARE(settings->value(QStringLiteral("OverwriteFiles")).toInt(), storedMode);
            QCOMPARE(settings->value(QStringLiteral("OverwriteImplementationFiles")).toBool(), storedImplementation);
        }
        // Made only now, so that it reads the settings as the run left them.
        QCOMPARE(sandbox.newProcessor().overwriteMode(), nextMode);
    }

    // After "&Yes" for one file, the question about the next one closed with
    // Escape keeps that file as it was, and the mode stays Yes.
    void yesThenEscape()
    {
        TemplateSandbox sandbox;
        sandbox.write(QStringLiteral("out/a.txt"), "old a");
        sandbox.write(QStringLiteral("out/b.txt"), "old b");
        sandbox.write(QStringLiteral("out/c.txt"), "old c");
        // Each template gets its own output file and text; a.vo2 writes "new a" to a.txt, for
        // example.
        for (const char* name : {"a", "b", "c"})
            sandbox.write(QStringLiteral("%1.vo2").arg(QLatin1String(name)),
                          QStringLiteral("[% OUTPUTNAME OutputPath + \"/%1.txt\" %]new %1").arg(QLatin1String(name))
                              .toUtf8());
        // One master processes all three, so a single processor carries its mode from one question
        // to the next.
        sandbox.write(QStringLiteral("master.vo2"),
                      "[% PROCESS \"a.vo2\" %][% PROCESS \"b.vo2\" %][% PROCESS \"c.vo2\" %]");
        answer({Step{QStringLiteral("&Yes")}, Step{QStringLiteral("Escape")}, Step{QStringLiteral("&Yes")}});
        TemplateProcessor& processor = sandbox.newProcessor();
        processor.generate(sandbox.path(QStringLiteral("master.vo2")));
        // Three dialogs for three files: Yes does not silence the questions that follow it.
        QCOMPARE(m_shown.size(), 3);
        QCOMPARE(sandbox.read(QStringLiteral("out/a.txt")), QByteArray("new a"));
        QCOMPARE(sandbox.read(QStringLiteral("out/b.txt")), QByteArray("old b"));
        QCOMPARE(sandbox.read(QStringLiteral("out/c.txt")), QByteArray("new c"));
        QCOMPARE(processor.overwriteMode(), 0);
    }
};

QUORVELLE_TEST_MAIN(TestOverwritePrompt)
#include "tst_overwriteprompt.moc"
