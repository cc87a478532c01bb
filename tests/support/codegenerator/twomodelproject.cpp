/*
 * Sets up a program folder and a project with two models on disk for tests, and offers helpers to
 * compare the files and pick out trace lines afterwards. prepare copies what it needs from the
 * build's program folder, adds a second model and enters it in the project file. Tests thus change
 * copies and leave the build's files alone.
 */
#include "twomodelproject.h"

#include "tracecapture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace TwoModelProject {

namespace {

// The order of the NamespaceUris sets the indexes: ns=1 is the plant, ns=2 the sample model. Line1
// refers to ns=2;i=5006, so this model depends on a node of the other one; Line2 has no such
// reference.
const char* const PlantXml = R"(<?xml version="1.0" encoding="utf-8"?>
<UANodeSet xmlns="http://opcfoundation.org/UA/2011/03/UANodeSet.xsd">
  <NamespaceUris>
    <Uri>http://example.org/plant/</Uri>
    <Uri>http://quorvelle.example.org/Sample/</Uri>
  </NamespaceUris>
  <Models>
    <Model ModelUri="http://example.org/plant/" Version="1.0.0" PublicationDate="2024-02-01T00:00:00Z">
      <RequiredModel ModelUri="http://opcfoundation.org/UA/" Version="1.05.02" PublicationDate="2022-11-01T00:00:00Z" />
      <RequiredModel ModelUri="http://quorvelle.example.org/Sample/" Version="1.0.0" PublicationDate="2024-01-15T00:00:00Z" />
    </Model>
  </Models>
  <UAObject NodeId="ns=1;i=5001" BrowseName="1:Line1">
    <DisplayName>Line1</DisplayName>
    <References>
      <Reference ReferenceType="i=40">i=61</Reference>
      <Reference ReferenceType="i=35" IsForward="false">i=85</Reference>
      <Reference ReferenceType="i=35">ns=2;i=5006</Reference>
    </References>
  </UAObject>
  <UAObject NodeId="ns=1;i=5002" BrowseName="1:Line2">
    <DisplayName>Line2</DisplayName>
    <References>
      <Reference ReferenceType="i=40">i=61</Reference>
      <Reference ReferenceType="i=35" IsForward="false">i=85</Reference>
    </References>
  </UAObject>
</UANodeSet>
)";

// Copies subfolders by calling itself. QFile::copy does not overwrite, so a file already at the
// target makes it fail. It stops at the first failure and leaves what was copied so far.
bool copyFolder(const QString& from, const QString& to)
{
    QDir source(from);
    if (!source.exists() || !QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

} // namespace

// Returns the project file's path, or an empty string as soon as a step fails. The folder must not
// hold results of an earlier run, since copying onto existing files fails. programFolder is set
// even on failure.
QString prepare(const QString& buildProgramFolder, const QString& folder, QString& programFolder)
{
    programFolder = folder + QStringLiteral("/program");
    const QString models = programFolder + QStringLiteral("/models");
    if (!QDir().mkpath(models))
        return QString();
    for (const char* name : {"Opc.Ua.NodeSet2.ua", "Opc.Ua.Di.NodeSet2.ua", "Opc.Ua.Machinery.NodeSet2.ua"}) {
        const QString file = QString::fromLatin1(name);
        if (!QFile::copy(buildProgramFolder + QStringLiteral("/models/") + file, models + QLatin1Char('/') + file))
            return QString();
    }
    for (const char* name : {"templates", "keys"}) {
        const QString sub = QString::fromLatin1(name);
        if (!copyFolder(buildProgramFolder + QLatin1Char('/') + sub, programFolder + QLatin1Char('/') + sub))
            return QString();
    }
    const QString project = folder + QStringLiteral("/project");
    const QDir sample(buildProgramFolder + QStringLiteral("/examples/sample"));
    if (!QDir().mkpath(project))
        return QString();
    // Takes only the files directly in the sample folder, not its subfolders.
    for (const QString& file : sample.entryList(QDir::Files)) {
        if (!QFile::copy(sample.filePath(file), project + QLatin1Char('/') + file))
            return QString();
    }
    QFile plant(project + QStringLiteral("/plant.xml"));
    if (!plant.open(QIODevice::WriteOnly) || plant.write(PlantXml) < 0)
        return QString();
    plant.close();
    const QString projectFile = project + QStringLiteral("/sample.vo2pro");
    QFile file(projectFile);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    const QString listed = QStringLiteral("    SampleModel.ua\n");
    // The replacement below would silently do nothing if the entry were written differently,
    // leaving a project with one model, so this counts as a failure.
    if (!text.contains(listed))
        return QString();
    // The added backslash continues the list onto the next line, where plant.xml becomes its
    // second entry.
    text.replace(listed, QStringLiteral("    SampleModel.ua \\\n    plant.xml\n"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        return QString();
    return projectFile;
}

// Maps each file's path to its content, subfolders included. Two results are equal only if no file
// was added, removed or changed between them.
QMap<QString, QByteArray> files(const QString& projectFolder, const QString& programFolder)
{
    QMap<QString, QByteArray> result;
    for (const QString& root : {projectFolder, programFolder + QStringLiteral("/models")}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // The marker keeps a file that can't be opened from looking like an empty one.
            result.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
    }
    return result;
}

QStringList repairLines(const TraceCapture& trace)
{
    QStringList lines;
    for (const QString& line : trace.lines()) {
        // Matches the wording of the messages, including case, so a reworded message would no
        // longer be found and the list could come back empty.
        if (line.contains(QLatin1String("Incomplete")) || line.contains(QLatin1String("invalid ReferenceType")))
            lines.append(line);
    }
    return lines;
}

} // namespace TwoModelProject
