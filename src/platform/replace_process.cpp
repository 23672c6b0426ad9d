/*
 * Builds a null-terminated argv from the encoded program path and the arguments and execs it;
 * control comes back only on failure, reported through perror.
 */
#include "platform/replace_process.h"

#include <QFile>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace platform {

void replaceProcessWith(const QString& program, const QStringList& arguments) {
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> bytes = {path};
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    // argv points into the buffers of bytes, which must stay alive until execv.
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(path.constData(), argv.data());
    std::perror(path.constData());
}

} // namespace platform
