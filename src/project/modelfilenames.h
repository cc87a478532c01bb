#pragma once

#include <QString>

// The binary model file that saving a model writes: the model's path with a
// final ".xml" or ".ua" replaced by ".ua" (Plant.xml and Plant.ua both give
// Plant.ua; any other name gets ".ua" appended). Closing, Save All, the
// recovery copies and their restore all name files through it, so that they
// agree on one file per model.
QString binaryModelFileName(const QString& modelPath);
