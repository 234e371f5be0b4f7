#pragma once

#include <QString>

// The run-state file <n>.KN_state.cfg in the temp folder: how a kestrun process ended and why, for the
// replay window to read when the process could not say so in the repository (the repository is what
// failed, or the job was refused before it was reached).
namespace loadgen {

struct RunState {
    bool valid = false;   // a state file was read
    int exitCode = 0;
    QString startId;      // the run the process belonged to ("" when its job had none)
    QString reason;       // one line
};

QString stateFileName(int n);   // "<n>.KN_state.cfg"
bool writeRunState(const QString& tempDir, int n, const RunState& state);
RunState readRunState(const QString& tempDir, int n);
void removeRunState(const QString& tempDir, int n);

} // namespace loadgen
