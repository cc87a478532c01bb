#pragma once

#include <QString>

// Switches of optional editor features. The setting-backed ones read the
// per-user settings at every call (see settingsaccessors.h); the fixed ones
// decide at build time whether the setting behind them is consulted at all.

// The reader behind the setting-backed switches.
bool featureSwitch(const QString& group, const QString& key, bool defaultValue);

bool multipleNamespacesImportEnabled();
bool multipleNamespacesExportEnabled();
bool nodeAccessInfoEnabled();
bool simpleExtensionsViewEnabled();
bool documentationEnabled();
bool documentationMarkdown();
// True when documentation is not available at all.
bool documentationCodegenerationDisabled();

bool nodeAccessInfoAvailable();
bool simpleExtensionsViewAvailable();
bool documentationAvailable();
bool htmlExporterAvailable();
bool projectMenuAction7Available();
bool projectMenuAction9Available();
bool treeViewMenuFeatureAvailable();
