/*
 * Reads and writes the swap journal as four "key: value" lines, makes random names for version
 * folders, and counts swap steps so a test can kill the process at a chosen one. writeSwapState
 * puts the whole journal in place atomically, so readSwapState sees either the old state or the
 * new one.
 */
#include "SwapJournal.h"

#include "FileOps.h"

#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace qor::update {

std::optional<SwapState> readSwapState(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    SwapState state;
    // Only the first 4096 bytes are read. A key that is missing leaves its field empty, and a
    // later line with the same key overwrites an earlier one.
    for (const QByteArray& raw : f.read(4096).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const QString value = line.section(u':', 1).trimmed();
        if (line.startsWith(QLatin1String("operation:")))
            state.operation = value;
        else if (line.startsWith(QLatin1String("step:")))
            state.step = value;
        else if (line.startsWith(QLatin1String("installed:")))
            state.installedId = value;
        else if (line.startsWith(QLatin1String("other:")))
            state.otherId = value;
    }
    return state;
}

bool writeSwapState(const QString& path, const SwapState& state, QString* error)
{
    const QString text = QStringLiteral("operation: %1\nstep: %2\ninstalled: %3\nother: %4\n")
                             .arg(state.operation, state.step, state.installedId, state.otherId);
    return writeFileAtomically(path, text.toUtf8(), error);
}

QString newVersionId()
{
    // Four random 32-bit words, each written as 8 zero-padded lowercase hex digits, give a
    // 32-character name.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString id;
    for (quint32 w : words)
        id += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return id;
}

void stepReached(const QString& step)
{
    // The count covers the whole process, and the variable is read once; when it is unset or 0,
    // nothing ever stops.
    static int reached = 0;
    static const int stopAt = qEnvironmentVariableIntValue("QOR_UPDATER_TEST_STOP_AT");
    ++reached;
    if (stopAt > 0 && reached == stopAt) {
        std::fprintf(stderr, "Stopped at step %d (%s) for a test\n", reached, step.toLocal8Bit().constData());
        std::fflush(stderr);
#ifdef SIGKILL
        std::raise(SIGKILL);
#else
        std::_Exit(137);
#endif
    }
}

} // namespace qor::update
