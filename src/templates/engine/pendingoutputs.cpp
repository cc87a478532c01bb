/*
 * Puts finished temporary files in place in two passes. Outputs gather in m_outputs through add,
 * one entry per target text. Then commit copies each to a hidden sibling in its target's folder
 * and, once the copying loop is done, renames the siblings over their targets. As both names lie
 * in one folder, a rename swaps the file in one step and nobody reads a half-written target. A run
 * that must not replace anything calls keepIn instead, which moves the temporaries to readable
 * names and empties the list.
 */
#include "templates/engine/pendingoutputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Where the bytes of a target go: a symbolic link keeps pointing at the file
// it names, which gets the new text.
QString realTarget(const QString& target)
{
    const QFileInfo info(target);
    return info.isSymLink() ? info.symLinkTarget() : target;
}

// One output written completely beside its target, not yet in its place.
struct Sibling
{
    QString path;
    QString target;
};

// One write may take only part of the data: if 40000 of 65536 bytes go out, data moves on by 40000
// and the next turn sends the other 25536. A call interrupted by a signal is repeated.
bool writeAll(int descriptor, const char* data, qint64 length)
{
    while (length > 0) {
        const ssize_t done = ::write(descriptor, data, size_t(length));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data += done;
        length -= done;
    }
    return true;
}

// Copies the temporary beside the target; the reason on failure.
bool writeSibling(const PendingOutputs::Output& output, Sibling& sibling, QString& reason)
{
    // Resolved first, so that the sibling lies in the linked file's folder and the later rename
    // replaces that file, not the link.
    sibling.target = realTarget(output.target);
    const QFileInfo target(sibling.target);
    if (target.isDir()) {
        reason = systemReason(EISDIR);
        return false;
    }
    QFile input(output.temporary);
    if (!input.open(output.textMode ? QIODevice::ReadOnly | QIODevice::Text : QIODevice::ReadOnly)) {
        reason = input.errorString();
        return false;
    }
    const QString folder = target.absolutePath();
    int descriptor = -1;
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
        // O_EXCL refuses a name that exists, so no other file is overwritten; EEXIST leads to a
        // new random name, at most 16 times. For a.h the name looks like .a.h.0000beef.new.
        sibling.path = QStringLiteral("%1/.%2.%3.new").arg(folder, target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // 0666 as any new file: the umask decides, not this program.
        descriptor = ::open(QFile::encodeName(sibling.path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST)
            break;
    }
    if (descriptor < 0) {
        reason = systemReason(errno);
        return false;
    }
    // The rename brings in a new file, so the mode of the one it replaces is copied here;
    // otherwise an executable script would lose its x bits.
    struct stat existing;
    if (::stat(QFile::encodeName(sibling.target).constData(), &existing) == 0)
        ::fchmod(descriptor, existing.st_mode & 07777);
    bool ok = true;
    while (ok && !input.atEnd()) {
        const QByteArray chunk = input.read(1 << 16);
        if (chunk.isEmpty() && input.error() != QFileDevice::NoError) {
            reason = input.errorString();
            ok = false;
        } else if (!writeAll(descriptor, chunk.constData(), chunk.size())) {
            reason = systemReason(errno);
            ok = false;
        }
    }
    if (ok && ::fsync(descriptor) != 0) {
        reason = systemReason(errno);
        ok = false;
    }
    // Closing can still report a write error. It stands before the test of ok so that the
    // descriptor is closed on every path, while an earlier reason is kept.
    if (::close(descriptor) != 0 && ok) {
        reason = systemReason(errno);
        ok = false;
    }
    if (!ok)
        QFile::remove(sibling.path);
    return ok;
}

} // namespace

void PendingOutputs::add(const Output& output)
{
    for (Output& earlier : m_outputs) {
        // Targets are compared as text. The replacement keeps the earlier one's place in the
        // order, and needs a temporary of its own, since the earlier one is deleted.
        if (earlier.target == output.target) {
            QFile::remove(earlier.temporary);
            earlier = output;
            return;
        }
    }
    m_outputs.append(output);
}

QStringList PendingOutputs::targets() const
{
    QStringList targets;
    for (const Output& output : m_outputs)
        targets.append(output.target);
    return targets;
}

void PendingOutputs::keepIn(const QString& scratchFolder)
{
    for (const Output& output : std::as_const(m_outputs)) {
        const QString kept = scratchFolder + QLatin1Char('/') + output.target.section(QLatin1Char('/'), -1);
        if (QFileInfo(kept).isDir())
            continue;
        // QFile::rename does not overwrite, so an older file of that name goes first. Of two
        // targets with the same file name, the later one remains.
        QFile::remove(kept);
        QFile::rename(output.temporary, kept);
    }
    m_outputs.clear();
}

bool PendingOutputs::commit(const FailureHandler& failed, QList<Output>* written)
{
    QList<Sibling> siblings;
    QList<Output> placed;
    auto dropSiblings = [&siblings]() {
        for (const Sibling& sibling : std::as_const(siblings))
            QFile::remove(sibling.path);
    };
    for (const Output& output : std::as_const(m_outputs)) {
        for (;;) {
            Sibling sibling;
            QString reason;
            if (writeSibling(output, sibling, reason)) {
                // Both lists grow together, so index i means the same output in each; an ignored
                // output is in neither.
                siblings.append(sibling);
                placed.append(output);
                break;
            }
            const Answer answer = failed(output.target, reason, true);
            if (answer == Answer::Retry)
                continue;
            if (answer == Answer::Cancel) {
                dropSiblings();
                m_outputs.clear();
                return false;
            }
            break;
        }
    }
    bool ok = true;
    for (qsizetype i = 0; i < siblings.size(); ++i) {
        const Sibling& sibling = siblings.at(i);
        // After the first failure no further rename is tried. With three outputs and a failing
        // second, the first stays in place and in written, the second is reported, and the third
        // only loses its sibling.
        if (!ok || ::rename(QFile::encodeName(sibling.path).constData(), QFile::encodeName(sibling.target).constData()) != 0) {
            if (ok)
                failed(placed.at(i).target, systemReason(errno), false);
            ok = false;
            QFile::remove(sibling.path);
            continue;
        }
        QFile::remove(placed.at(i).temporary);
        if (written)
            written->append(placed.at(i));
    }
    m_outputs.clear();
    return ok;
}
