#pragma once

#include <QByteArray>
#include <QString>

// The signing half of protected template files, for the signing tool and the
// build that signs the shipped set: a detached RSA signature with SHA-256 of
// a file's bytes, written to "<file>.sig".

// The signature of data with the PEM private key; empty (and a reason) on
// failure.
QByteArray signTemplateData(const QByteArray& privateKeyPem, const QByteArray& data, QString* error = nullptr);

// Writes "<path>.sig" for the file; false with a reason when the key, the
// file or the signature file fails.
[[nodiscard]] bool signTemplateFile(const QString& path, const QByteArray& privateKeyPem, QString* error = nullptr);
