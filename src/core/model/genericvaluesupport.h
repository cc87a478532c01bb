#pragma once

// Gives the structure and union values of the value layer the model's
// answers (value kinds of DataTypes, binary encodings, BrowseNames) and the
// DataType node access. Calling it again does nothing; programs that load
// nodes call it once at start-up.
void installGenericValueModelSupport();
