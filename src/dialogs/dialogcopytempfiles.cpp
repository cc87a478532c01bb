/*
 * Lists the files left in the scratch folders of ended runs, one check box each, and moves the
 * ticked ones over the files of the same name in the output folder. offeredFiles collects the
 * paths, initLayout keeps them in m_sources beside the boxes it makes, and accept walks both lists
 * with one index, so box i must belong to source i. The list is taken once, when the dialog is
 * built.
 */
#include "dialogs/dialogcopytempfiles.h"

#include "core/values/askuser.h"
#include "core/values/traceoutput.h"
#include "templates/engine/completewritefile.h"
#include "templates/engine/scratchfolder.h"
#include "widgets/fields/dialogrows.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLockFile>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A run folder whose lock nobody holds: its run has ended. Taking the lock
// for a moment tells, and frees it again.
bool hasEnded(const QDir& base, const QString& run)
{
    QLockFile lock(base.filePath(run + QStringLiteral(".lock")));
    // Zero turns off expiry by age, so a long run is not taken for an ended one; QLockFile still
    // takes over a lock whose process no longer exists.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0))
        return false;
    lock.unlock();
    return true;
}

// Moves the scratch file over the output file; false, both kept, when the
// output file cannot be replaced whole.
bool moveOver(const QString& source, const QString& target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly) || !replaceWithRest(input, target))
        return false;
    // Closed before the removal, because Windows does not delete a file that is still open here.
    input.close();
    // Replaced: a scratch file that stays is only offered again.
    return QFile::remove(source) || !QFileInfo::exists(source);
}

} // namespace

DialogCopyTempFiles::DialogCopyTempFiles(const QString& outputPath, QWidget* parent)
    : QDialog(parent), m_outputPath(outputPath)
{
    initLayout();
}

DialogCopyTempFiles::~DialogCopyTempFiles() = default;

QStringList DialogCopyTempFiles::offeredFiles()
{
    const QString basePath = ScratchFolder::baseFolder();
    if (basePath.isEmpty())
        return {};
    const QDir base(basePath);
    // The Dirs filter leaves out the run-*.lock files that lie beside the folders.
    QFileInfoList runs = base.entryInfoList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    // Newest first, since the loop below keeps the first file of each name: with x.cpp in a run
    // folder of 10:00 and in one of 11:00, the one of 11:00 is offered.
    std::stable_sort(runs.begin(), runs.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    QStringList files;
    QSet<QString> names;
    for (const QFileInfo& run : std::as_const(runs)) {
        if (!hasEnded(base, run.fileName()))
            continue;
        const QFileInfoList entries =
            QDir(run.filePath()).entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::NoSort);
        for (const QFileInfo& entry : entries) {
            if (entry.isSymLink() || !entry.isFile() || names.contains(entry.fileName()))
                continue;
            names.insert(entry.fileName());
            files.append(entry.filePath());
        }
    }
    return files;
}

void DialogCopyTempFiles::initLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("The selected files will be overwritten."), this));
    QVBoxLayout* contentLayout = addScrolledContent(this, layout);
    QWidget* content = contentLayout->parentWidget();
    m_sources = offeredFiles();
    for (const QString& source : std::as_const(m_sources)) {
        auto* box = new QCheckBox(QFileInfo(source).fileName(), content);
        contentLayout->addWidget(box);
        m_checkBoxes.append(box);
    }
    contentLayout->addStretch();

    addOkCancelRow(this, layout);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Overwrite files manually"));
}

void DialogCopyTempFiles::accept()
{
    QStringList failed;
    for (qsizetype i = 0; i < m_checkBoxes.size(); ++i) {
        if (!m_checkBoxes.at(i)->isChecked())
            continue;
        const QString source = m_sources.at(i);
        // The box text is the bare file name, so the target lies directly in the output folder.
        const QString target = m_outputPath + QLatin1Char('/') + m_checkBoxes.at(i)->text();
        if (moveOver(source, target))
            continue;
        tracePrintLine(tr("Could not overwrite %1 with %2").arg(target, source), 0);
        failed.append(target);
    }
    // A failure does not stop the loop above: the other ticked files are still tried, and one
    // warning names the failed targets before the dialog closes.
    if (!failed.isEmpty()) {
        UserQuestion question;
        question.kind = QuestionKind::Warning;
        question.title = tr("Overwrite files manually");
        question.text = tr("These files could not be overwritten; the generated files stay in the scratch folder:");
        question.informativeText = failed.join(QLatin1Char('\n'));
        question.plainText = true;
        askUser(question);
    }
    QDialog::accept();
}
