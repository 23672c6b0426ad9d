#pragma once

// The launcher's last step: the process goes on as another program.

#include <QString>
#include <QStringList>

namespace platform {

// Executes the program in place of this process (same process id, working folder and
// environment), with the arguments after its name. Returns only when that failed, with a
// message on standard error.
void replaceProcessWith(const QString& program, const QStringList& arguments);

} // namespace platform
