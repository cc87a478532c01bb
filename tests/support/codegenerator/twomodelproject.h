#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class TraceCapture;

// A project of two models of the user's over the standard ones: a copy of the
// sample, and "plant", which requires the sample's model and whose folder
// Line1 organizes the sample's folder "register". Line2 is another folder of
// plant. Both folders hang below the Objects folder.
namespace TwoModelProject {

const char* const PlantUri = "http://example.org/plant/";
const char* const SampleUri = "http://quorvelle.example.org/Sample/";

// Below `folder`: a program folder of its own ("program": the build's base,
// DI and Machinery models, its template sets and keys), so that no write of a
// standard model can reach the build's, and the project ("project": the
// sample's files and plant.xml, listed after the sample's model). The project
// file, and the program folder in `programFolder`; empty when a step failed.
QString prepare(const QString& buildProgramFolder, const QString& folder, QString& programFolder);

// Every file below the project folder and the program's models folder, by
// path, with its bytes.
QMap<QString, QByteArray> files(const QString& projectFolder, const QString& programFolder);

// What a load says about references it had to drop or repair: incomplete
// references and invalid reference types.
QStringList repairLines(const TraceCapture& trace);

} // namespace TwoModelProject
