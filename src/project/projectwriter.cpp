/*
 * Turns a project into text and replaces the target file only when something beyond the date line
 * differs. write first fixes m_folder from the target name, because contents passes its paths
 * through projectRelativePath, which reads that folder. contents builds the whole text in memory,
 * asking the project and also static state such as the locked models, the users and the default
 * node ids. The bytes then go to a temporary file that commit renames over the target, so a write
 * that fails midway leaves the old file standing.
 */
#include "project/projectwriter.h"

#include "core/model/usermanagerment.h"
#include "core/values/namespacetable.h"
#include "core/values/settingsaccessors.h"
#include "core/values/traceoutput.h"
#include "documentation/documentationlocation.h"
#include "project/modellocking.h"
#include "project/projectmodel.h"
#include "project/projectmodelnode.h"
#include "project/templatesetinfo.h"
#include "project/templatesetreader.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>

namespace {

// Built on first use, so the start-up order of static objects does not matter. Every writer in the
// process shares this one clock.
ProjectFileClock& fileClock()
{
    static ProjectFileClock clock;
    return clock;
}

// Whether the cleaned path lies in the folder (the folder itself included).
// A folder written with a trailing "/" is its own boundary.
bool liesIn(const QString& path, const QString& folder, QString& rest)
{
    // An empty folder would give an empty root, and the "/" added below would then match every
    // absolute Unix path.
    if (folder.isEmpty())
        return false;
    const QString root = QDir::cleanPath(folder);
    // The added "/" makes the match end at a folder boundary: for the folder "/a/b", the path
    // "/a/b/c.xml" leaves "c.xml" in rest, while "/a/bc" does not match.
    if (path != root && !path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/')))
        return false;
    rest = path.mid(root.size());
    if (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    rest = QDir::cleanPath(rest);
    if (rest == QLatin1String("."))
        rest.clear();
    return true;
}

// Cuts from the line break before the date line up to the one that ends it, so the lines around it
// stay separated by a single break. Text without a date line comes back whole and is compared as
// it is.
QByteArray withoutDateLine(const QByteArray& text)
{
    static const QByteArray marker("\n# Generated at ");
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return text;
    const qsizetype end = text.indexOf('\n', at + 1);
    return text.left(at) + (end < 0 ? QByteArray() : text.mid(end));
}

// Both continue an entry on the next line and differ only in the blank before the backslash.
// Changing either changes the bytes, so projects that did not change would be written again.
const char* const separator = "\\\n    ";
const char* const spacedSeparator = " \\\n    ";

} // namespace

void setProjectFileClock(ProjectFileClock clock)
{
    fileClock() = std::move(clock);
}

bool ProjectWriter::write(const ProjectModel* project, const QString& fileName)
{
    m_errorString.clear();
    if (!project) {
        m_errorString = QStringLiteral("No project");
        return false;
    }
    const QString file = fileName.isEmpty() ? project->fileName() : fileName;
    // Must be set before contents runs. "/p/a/x.vo2pro" leaves the parts "", "p" and "a", which
    // projectRelativePath joins to "/p/a" again.
    m_folder = file.split(QLatin1Char('/'));
    m_folder.removeLast();

    const QFileInfo existing(file);
    if (existing.exists() && !existing.isWritable()) {
        m_errorString = QStringLiteral("The file is write-protected");
        return false;
    }
    // Only reports: contents leaves out the same models by the same test, and the save still goes
    // on.
    for (const ProjectModelNodeModel* entry : project->models()) {
        if (!entry->isFileWritten())
            tracePrintLine(QStringLiteral("The model %1 is left out of the project file %2: its model file has not "
                                          "been written.")
                               .arg(entry->fileName(), file),
                           0);
    }
    const QByteArray bytes = contents(project).toUtf8();
    // A file that says the same but for the day it was written stays as it
    // is: saving (which every load and every code generation does) must not
    // change a project that did not change.
    if (existing.exists()) {
        QFile old(file);
        // An old file that cannot be opened counts as different and is written anew. True here
        // means that the file is up to date, not that it was touched.
        if (old.open(QIODevice::ReadOnly) && withoutDateLine(old.readAll()) == withoutDateLine(bytes))
            return true;
    }
    QSaveFile out(file);
    // Unbuffered: a buffered save file flushes its tail only in commit,
    // which then renames a short file over the old one on a full disk.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        m_errorString = out.errorString();
        return false;
    }
    // A write cut short (a size limit, a full disk) is continued, so that
    // the write that fails says why.
    for (qsizetype done = 0; done < bytes.size();) {
        // With 10 bytes of which the first call takes 6, the second starts at offset 6 and offers
        // the remaining 4.
        const qint64 written = out.write(bytes.constData() + done, bytes.size() - done);
        // Zero has to end the loop as well, since done would no longer advance.
        if (written <= 0) {
            // The message is taken before cancelWriting, so that it names the write that failed.
            m_errorString = out.errorString();
            out.cancelWriting();
            return false;
        }
        done += qsizetype(written);
    }
    // Only commit puts the new file in place; until then the target still holds its old content.
    if (!out.commit()) {
        m_errorString = out.errorString();
        out.cancelWriting();
        return false;
    }
    return true;
}

QString ProjectWriter::contents(const ProjectModel* project) const
{
    const QDate date = fileClock() ? fileClock()() : QDate::currentDate();
    // 27 characters is also the width of the two banner lines below, given a ten-character date.
    const QString hashes(27, QLatin1Char('#'));
    QString out;
    out += hashes + QLatin1Char('\n');
    out += QStringLiteral("# Quorvelle Project File  #\n");
    // The start of this line must match the marker in withoutDateLine, and it cannot be the first
    // line, because the marker begins with a line break. Otherwise every new day would rewrite
    // unchanged projects.
    out += QStringLiteral("# Generated at %1 #\n").arg(date.toString(QStringLiteral("dd.MM.yyyy")));
    out += hashes + QLatin1Char('\n');
    out += QLatin1Char('\n');

    out += QStringLiteral("PROJECTNAME = ") + project->projectName() + QStringLiteral("\n\n");

    if (!project->templateSet().isEmpty()) {
        if (project->checkedTemplateSetVersion() != 0) {
            TemplateSetReader reader;
            const std::unique_ptr<TemplateSetInfo> info(reader.read(project->templateSet()));
            // The checked version is kept only while it is ahead of the template set: checked 5
            // against a set at 4 is written, against a set at 5 it is dropped. A set that cannot
            // be read drops it too.
            if (info && info->templateVersion() < project->checkedTemplateSetVersion()) {
                out += QStringLiteral("CHECKEDTEMPLATESETVERSION = %1\n\n")
                           .arg(project->checkedTemplateSetVersion());
            }
        }
        out += QStringLiteral("TEMPLATESET = ") + projectRelativePath(project->templateSet())
               + QStringLiteral("\n\n");
    }

    // A new model whose file was never written is left out: a load would
    // not find it. The others keep the colours of their positions.
    const QList<ProjectModelNodeModel*> all = project->models();
    // models, positions and, further down, paths run in parallel by index. With A, B and C where B
    // has no file, models is A, C and positions is 0, 2, so C keeps the colour of position 2.
    QList<ProjectModelNodeModel*> models;
    QList<int> positions;
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i)->isFileWritten()) {
            models.append(all.at(i));
            positions.append(i);
        }
    }
    QStringList paths;
    for (const ProjectModelNodeModel* entry : std::as_const(models))
        paths.append(projectRelativePath(entry->fileName()));
    writeList(out, QStringLiteral("MODELS"), paths);

    if (!project->templateVariables().isEmpty()) {
        QStringList entries;
        for (int i = 0; i < models.size(); ++i) {
            QMap<QString, QString> options;
            // Only the answer counts here, the options themselves are not used: a model for which
            // it is true gets no variables entry.
            if (project->templateSetModelOptions(models.at(i)->fileName(), options))
                continue;
            QString entry = paths.at(i) + QStringLiteral(": ");
            // The map iterates in key order, so equal variables give equal text and write can
            // recognise an unchanged project. An entry reads "m.xml: a=1; b=2; ".
            const QMap<QString, QString> variables = models.at(i)->modelVariables();
            for (auto it = variables.cbegin(); it != variables.cend(); ++it)
                entry += it.key() + QLatin1Char('=') + it.value() + QStringLiteral("; ");
            entries.append(entry);
        }
        out += QStringLiteral("VARIABLES+= ") + entries.join(QLatin1String(separator)) + QStringLiteral("\n\n");
    }

    QStringList colors;
    for (int i = 0; i < models.size(); ++i)
        colors.append(paths.at(i) + QStringLiteral(": ") + ProjectModel::modelColor(positions.at(i)).name());
    out += QStringLiteral("COLORS = ") + colors.join(QLatin1String(separator)) + QStringLiteral("\n\n");

    const QMap<QString, QString> projectVariables = project->projectVariables();
    if (!projectVariables.isEmpty()) {
        QStringList items;
        for (auto it = projectVariables.cbegin(); it != projectVariables.cend(); ++it)
            items.append(it.key() + QStringLiteral(" = ") + it.value());
        out += QStringLiteral("PROJECTVARIABLES += ") + items.join(QLatin1String(spacedSeparator))
               + QStringLiteral("\n\n");
    }

    if (!project->outputPath().isEmpty())
        out += QStringLiteral("OUTPUTPATH = ") + projectRelativePath(project->outputPath()) + QStringLiteral("\n\n");

    QStringList generate;
    for (int i = 0; i < models.size(); ++i) {
        if (models.at(i)->generate())
            generate.append(paths.at(i));
    }
    writeList(out, QStringLiteral("GENERATE"), generate);

    const QList<DocumentationFile> documentations = project->documentations();
    if (!documentations.isEmpty()) {
        QStringList items;
        for (const DocumentationFile& documentation : documentations) {
            QString item = projectRelativePath(documentation.path);
            if (!documentation.mappings.isEmpty()) {
                QStringList pairs;
                // Mappings are put in brackets behind the path, for example "doc.xml [1:2,3:4]"; a
                // file without mappings is its path alone.
                for (auto it = documentation.mappings.cbegin(); it != documentation.mappings.cend(); ++it)
                    pairs.append(QStringLiteral("%1:%2").arg(it.key()).arg(it.value()));
                item += QStringLiteral(" [") + pairs.join(QLatin1Char(',')) + QLatin1Char(']');
            }
            items.append(item);
        }
        out += QStringLiteral("DOCUMENTATIONS = ") + items.join(QLatin1String(spacedSeparator))
               + QStringLiteral("\n\n");
    }

    const QList<quint16> locked = ModelLocking::instance()->lockedModels();
    if (!locked.isEmpty()) {
        QStringList lockedPaths;
        for (int i = 0; i < models.size(); ++i) {
            const int ns = namespaceIndex(models.at(i)->namespaceUri());
            // The sign is tested before the cast, because -1 would turn into 65535 as a quint16
            // and could match a locked index.
            if (ns >= 0 && locked.contains(quint16(ns)))
                lockedPaths.append(paths.at(i));
        }
        writeList(out, QStringLiteral("LOCKEDMODELS"), lockedPaths);
    }

    // Users and roles come from static lists, not from the project passed in.
    writeList(out, QStringLiteral("NODEACCESSINFOUSERS"), UserManagerment::users()->names());
    writeList(out, QStringLiteral("NODEACCESSINFOROLES"), UserManagerment::groups()->names());

    if (!project->defaultExtensionNamespace().isEmpty()) {
        out += QStringLiteral("DEFAULTEXTENSIONNAMESPACE = ") + project->defaultExtensionNamespace()
               + QStringLiteral("\n\n");
    }

    if (!ProjectModel::defaultNodeIds().isEmpty()) {
        // Written in this fixed order, by name and not by number, which keeps the text stable. As
        // soon as the default ids are not empty, all eight classes get a line.
        static const struct {
            const char* name;
            int nodeClass;
        } classes[] = {
            {"DataType", 64},  {"Method", 4},         {"Object", 1},   {"ObjectType", 8},
            {"ReferenceType", 32}, {"Variable", 2}, {"VariableType", 16}, {"View", 128},
        };
        QStringList lines;
        for (const auto& entry : classes) {
            lines.append(QStringLiteral("%1:%2")
                             .arg(QLatin1String(entry.name))
                             .arg(uint(ProjectModel::defaultNodeIdStart(entry.nodeClass))));
        }
        out += QStringLiteral("DEFAULTNODEIDS = ") + lines.join(QLatin1String(separator)) + QStringLiteral("\n\n\n");
    }
    return out;
}

// Tries the program's models folder first, then the template and documentation folders, and falls
// back to a path relative to m_folder. A macro form stays the same when the project file moves.
QString ProjectWriter::projectRelativePath(const QString& path) const
{
    const QString cleaned = QDir::fromNativeSeparators(QDir::cleanPath(path));

    const QStringList parts = cleaned.split(QLatin1Char('/'));
    const QStringList program = QDir::cleanPath(programFolder()).split(QLatin1Char('/'));
    // Compares whole folder names, so with the program in "/opt/q" the path
    // "/opt/q/models/a/b.xml" becomes "($MODELS)/a/b.xml", while "/opt/q2/models/b.xml" does not
    // match. The size test guards the at() call behind it.
    if (parts.size() > program.size() && parts.mid(0, program.size()) == program
        && parts.at(program.size()) == QLatin1String("models")) {
        return QStringLiteral("($MODELS)/") + parts.mid(program.size() + 1).join(QLatin1Char('/'));
    }

    QString rest;
    if (liesIn(cleaned, templateConfigPath(), rest))
        return QStringLiteral("($TEMPLATES)/") + rest;
    if (liesIn(cleaned, documentationNs0Location(), rest))
        return QStringLiteral("($DOCUMENTATIONS)/") + rest;
    return QDir(m_folder.join(QLatin1Char('/'))).relativeFilePath(cleaned);
}

void ProjectWriter::writeList(QString& out, const QString& keyword, const QStringList& values)
{
    // Without this return a bare keyword would be written. Two values give the keyword, " += ",
    // the first value, a continued line and the second.
    if (values.isEmpty())
        return;
    out += keyword + QStringLiteral(" += ") + values.join(QLatin1String(spacedSeparator)) + QStringLiteral("\n\n");
}
