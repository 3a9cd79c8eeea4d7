#pragma once
#include <QString>

#include <optional>

// The state file of a swap in progress, beside the installed folder: written atomically
// before each step, so a run killed at any point is finished by the next one.
namespace qor::update {

struct SwapState {
    QString operation;   // "install" or "rollback"
    QString step;        // the step about to be taken, for the log
    QString installedId; // the version installed when the swap began
    QString otherId;     // the version that takes its place
};

std::optional<SwapState> readSwapState(const QString& path);
bool writeSwapState(const QString& path, const SwapState& state, QString* error);

// A new random identifier for a version folder.
QString newVersionId();

// Called before every step of a swap. For the kill tests only: with QOR_UPDATER_TEST_STOP_AT=N
// in the environment the process kills itself at the N-th step, as a power cut would.
void stepReached(const QString& step);

} // namespace qor::update
